test_that("values from the library become canonical strings, small and large", {
  from_parts <- rTuvex:::rational_from_parts
  # integer matrices, possibly unreduced (as a file wrote them)
  num <- matrix(c(2L, -3L, 0L, 7L), 2)
  den <- matrix(c(4L, 1L, 5L, 7L), 2)
  expect_identical(from_parts(num, den), matrix(c("1/2", "-3", "0", "1"), 2))
  # character matrices of exact decimal integers, beyond 32 bits
  num <- matrix(c("123456789012345678901", "-4294967296", "6", "-98765432109876543210"), 2)
  den <- matrix(c("1", "3", "4", "12345678901234567891"), 2)
  expect_identical(from_parts(num, den),
                   matrix(c("123456789012345678901", "-4294967296/3", "3/2",
                            "-98765432109876543210/12345678901234567891"), 2))
  # doubles of large values are the nearest doubles
  expect_equal(rTuvex:::rational_doubles(matrix(c("123456789012345678901", "-1/3"))),
               matrix(c(123456789012345678901, -1 / 3)))
})

test_that("only values within 32 bits go to files", {
  fits <- rTuvex:::fits_32
  expect_true(fits(c("2147483647", "-2147483647/2147483647", "0")))
  expect_false(fits("2147483648"))
  expect_false(fits("1/2147483648"))
  expect_false(fits("-123456789012345678901"))
})
