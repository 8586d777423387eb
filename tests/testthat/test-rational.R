test_that("doubles are taken at their exact binary value, as rcdd's d2q does", {
  skip_if_not_installed("rcdd")
  set.seed(7)
  x <- c(0.1, -0.5, 1 / 3, 2^70, -2^-60, 1e300, 5e-324, .Machine$double.xmax, 123456.789,
         runif(20, -1e6, 1e6), rnorm(20) * 10^sample(-30:30, 20))
  expect_identical(as.vector(poi(x)$conv), rcdd::d2q(x))
  expect_identical(as.vector(poi(c(-0, 3L, 0.25))$conv), c("0", "3", "1/4"))
})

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

test_that("strings are canonicalised exactly, whatever their size", {
  text <- rTuvex:::rational_text
  cases <- rbind(c("-0", "0"), c("+007", "7"), c("6/-3", NA), c("10/4", "5/2"), c("-0/9", "0"), c("3/0", NA),
                 c("3/000", NA), c("1e3", NA), c("0.5", NA), c("", NA),
                 c("246913578024691357802/2", "123456789012345678901"),
                 c("-3802951800684688204490109616128/2535301200456458802993406410752", "-3/2"))
  expect_identical(text(cases[, 1]), cases[, 2])
  huge <- paste0(strrep("9", 5000), "/3")
  expect_identical(text(huge), strrep("3", 5000))
})
