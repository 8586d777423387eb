test_that("poi() takes integers, whole doubles and exact rational strings", {
  p <- poi(conv = rbind(c(0L, 2L), c("-3/4", " 6 / 8 "), c(1e3, -0)), cone = c("0/5", "-2"))
  expect_identical(p$conv, matrix(c("0", "-3/4", "1000", "2", "3/4", "0"), 3))
  expect_identical(p$cone, matrix(c("0", "-2"), 1))
  expect_null(p$incidence)
  expect_s3_class(p, "tuvex_poi")
  # a data frame and a vector (one point) are taken as rows
  expect_identical(poi(data.frame(a = 1:2, b = 3:4))$conv, matrix(c("1", "2", "3", "4"), 2))
  expect_identical(poi(cone = 1:3)$conv, matrix(character(), 0, 3))
})

test_that("format gives the lines of the point file, which read back whole; print shows rows", {
  p <- poi(conv = rbind(c(0, 1), c("1/2", -3)), cone = c(1, 0))
  expect_identical(format(p), c("DIM = 2", "CONV_SECTION", "0 1", "1/2 -3", "CONE_SECTION", "1 0", "END"))
  expect_identical(poi(format(p)), p)
  expect_identical(capture.output(print(p)),
                   c("<tuvex_poi> 2 conv-points and 1 cone-point in dimension 2", "conv-points:",
                     "    0   1", "  1/2  -3", "cone-points:", "  1  0"))
  # a screenful: the first rows, then a count of the others
  big <- poi(cbind(1:25, 0), cone = rbind(c(0, 1), c(0, -1)))
  out <- capture.output(print(big))
  expect_identical(out[c(2, 12, 13)], c("conv-points:", "  10  0", "... 17 more rows"))
  expect_identical(capture.output(print(big, n = 26))[28:30], c("cone-points:", "  0  1", "... 1 more row"))
  expect_identical(capture.output(print(poi(matrix(numeric(), 0, 2)))),
                   "<tuvex_poi> 0 conv-points and 0 cone-points in dimension 2")
  expect_error(print(big, n = -1), "`n` must be a number of rows")
})

test_that("as.matrix gives doubles and as.character exact strings", {
  p <- poi(conv = rbind(c("1/3", 2)), cone = rbind(c(-1, "5/2")))
  expect_identical(as.matrix(p), matrix(c(1 / 3, 2), 1))
  expect_identical(as.matrix(p, "cone"), matrix(c(-1, 2.5), 1))
  expect_identical(as.character(p), matrix(c("1/3", "2"), 1))
  expect_identical(as.character(p, which = "cone"), matrix(c("-1", "5/2"), 1))
  expect_error(as.matrix(p, "lines"), "'arg' should be one of")
})

test_that("poi() names the argument that is wrong", {
  cases <- list(
    list(quote(poi()), "give `conv` or `cone`"),
    list(quote(poi(cone = c("1/2", "a"))), "`cone`, row 1, column 2: \"a\" is not an integer or a fraction p/q"),
    list(quote(poi(conv = rbind(1:2, c(1, NA)))), "`conv`, row 2, column 2: NA is not a number"),
    list(quote(poi(conv = c(NA, NA))), "`conv`, row 1, column 1: NA is not a number"),
    list(quote(poi(conv = rbind(1:2, c("1", NA)))), "`conv`, row 2, column 2: NA is not a number"),
    list(quote(poi(conv = rbind(c(0, 1), c(NaN, 0)))), "`conv`, row 2, column 1: NaN is not a number"),
    list(quote(poi(conv = c("1", ""))), "`conv`, row 1, column 2: an empty string is not a number"),
    list(quote(poi(conv = c(TRUE, FALSE))), "`conv` must hold integers, doubles or rationals"),
    list(quote(poi(conv = factor(1:2))), "`conv` must hold integers, doubles or rationals"),
    list(quote(poi(conv = c(1, Inf))), "`conv`, row 1, column 2: Inf is not a finite number"),
    list(quote(poi(conv = "3/0")), "`conv`, row 1, column 1: \"3/0\" has a zero denominator"),
    list(quote(poi(conv = "1/-2")), "`conv`, row 1, column 1: \"1/-2\" is not an integer or a fraction p/q"),
    list(quote(poi(conv = "0.1")), "`conv`, row 1, column 1: \"0.1\" is not an integer or a fraction p/q"),
    list(quote(poi(conv = matrix(1:4, 2), cone = 1:3)), "`cone` has 3 columns but `conv` has 2"),
    list(quote(poi(conv = array(1:8, c(2, 2, 2)))), "`conv` must be a matrix"),
    list(quote(poi(conv = matrix(0, 2, 0))), "points must have at least one coordinate")
  )
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, label = deparse(case[[1]]))
  # values of any size are taken exactly
  expect_identical(poi(conv = c("4294967294/2", "-00123456789012345678901/3"))$conv,
                   matrix(c("2147483647", "-123456789012345678901/3"), 1))
  expect_identical(poi(2^70)$conv, matrix("1180591620717411303424"))
})

test_that("numeric point matrices, as geometry's convhulln takes them, go both ways", {
  set.seed(5)
  x <- matrix(round(runif(30, -10, 10), 2), ncol = 3)
  p <- poi(x)
  # doubles are exact, so the matrix comes back exactly
  expect_identical(as.matrix(p), x)
  expect_true(all(contains(facets(p), x)))
  expect_identical(poi(as.matrix(p)), p)
})
