test_that("point sets and systems convert to and from gmp's bigq matrices", {
  skip_if_not_installed("gmp")
  p <- poi(rbind(c("1/3", 2), c(-1, "5/7")), cone = c(0, 1))
  q <- as.bigq(p)
  expect_s3_class(q, "bigq")
  expect_identical(dim(q), c(2L, 2L))
  expect_identical(poi(q), poi(p$conv))
  expect_identical(as.vector(as.character(as.bigq(p, "cone"))), c("0", "1"))
  s <- ieq(rbind(c("-3/4", 1, 2)), equations = c(1, 1, 0))
  expect_identical(ieq(as.bigq(s), equations = as.bigq(s, "equations")), s)
  # large values stay exact
  big <- gmp::as.bigq("123456789012345678901", 7)
  expect_error(poi(big), "does not fit in 32 bits")
  expect_identical(as.character(as.bigq(rTuvex:::new_poi(matrix("123456789012345678901/7"), NULL, 1L))),
                   "123456789012345678901/7")
  # other values go to gmp as they are
  expect_identical(as.bigq(3L, 4L), gmp::as.bigq(3L, 4L))
})
