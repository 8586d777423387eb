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

test_that("format and print show points as rows of rationals", {
  p <- poi(conv = rbind(c(0, 1), c("1/2", -3)), cone = c(1, 0))
  expect_identical(format(p), c("conv-points:", "    0   1", "  1/2  -3",
                                "cone-points:", "  1  0"))
  expect_output(print(p), "^<tuvex_poi> 2 conv-points and 1 cone-point in dimension 2\nconv-points:")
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
    list(quote(poi(conv = rbind(c(1, 0.5)))), "`conv` must hold integers, whole numbers or rationals such as \"-3/4\": cell [1, 2] (0.5) is not"),
    list(quote(poi(cone = c("1/2", "a"))), "`cone` must hold integers, whole numbers or rationals such as \"-3/4\": cell [1, 2] (a) is not"),
    list(quote(poi(conv = c(1, NA))), "`conv` must hold integers, whole numbers or rationals"),
    list(quote(poi(conv = c(TRUE, FALSE))), "`conv` must hold integers, whole numbers or rationals"),
    list(quote(poi(conv = factor(1:2))), "`conv` must hold integers, whole numbers or rationals"),
    list(quote(poi(conv = c(1, Inf))), "`conv` must hold integers"),
    list(quote(poi(conv = "3/0")), "`conv` has a zero denominator: cell [1, 1] (3/0)"),
    list(quote(poi(conv = "1/-2")), "`conv` must hold integers"),
    list(quote(poi(conv = 2147483648)), "`conv` holds a value that does not fit in 32 bits: cell [1, 1]"),
    list(quote(poi(conv = "1/2147483648")), "`conv` holds a value that does not fit in 32 bits"),
    list(quote(poi(conv = "123456789012345678901/3")), "`conv` holds a value that does not fit in 32 bits"),
    list(quote(poi(conv = matrix(1:4, 2), cone = 1:3)), "`cone` has 3 columns but `conv` has 2"),
    list(quote(poi(conv = array(1:8, c(2, 2, 2)))), "`conv` must be a matrix"),
    list(quote(poi(conv = matrix(0, 2, 0))), "points must have at least one coordinate")
  )
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, label = deparse(case[[1]]))
  # a value that fits after reduction is accepted
  expect_identical(poi(conv = "4294967294/2")$conv, matrix("2147483647"))
})
