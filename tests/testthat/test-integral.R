test_that("integral points come in lexicographic order, the first coordinate slowest", {
  p <- integral_points(c("x1 >= 0", "x2 >= 0", "2 x1 + 3 x2 <= 6"), lower = 0, upper = 3)
  expect_s3_class(p, "tuvex_poi")
  expect_identical(p$conv, matrix(as.character(c(0, 0, 0, 1, 1, 2, 3, 0, 1, 2, 0, 1, 0, 0)), 7))
  # equations must hold exactly; bounds may be negative
  q <- integral_points("x1 + x2 == 2", lower = c(-1, 0), upper = c(3, 3))
  expect_identical(q$conv, rbind(c("-1", "3"), c("0", "2"), c("1", "1"), c("2", "0")))
  # a system without rows keeps the whole box; none found is an empty set
  expect_identical(nrow(integral_points(ieq(valid = c(1, 1)), 0, 1)$conv), 4L)
  expect_identical(dim(integral_points("x1 + x2 >= 10", 0, 2)$conv), c(0L, 2L))
})

test_that("a file's own bounds are used unless bounds are given", {
  local_workdir()
  write_input("b.ieq", "DIM = 2", "LOWER_BOUNDS", "0 0", "UPPER_BOUNDS", "1 2", "INEQUALITIES_SECTION",
              "x1 + x2 <= 1", "END")
  expect_identical(integral_points("b.ieq")$conv, rbind(c("0", "0"), c("0", "1"), c("1", "0")))
  expect_identical(nrow(integral_points("b.ieq", 0, 0)$conv), 1L)
})

test_that("integral_points() names the argument that is wrong", {
  sys <- ieq(c("x1 >= 0", "x2 >= 0"))
  cases <- list(
    list(quote(integral_points(sys)), "`lower` and `upper` are missing"),
    list(quote(integral_points(sys, lower = 0)), "give both `lower` and `upper`"),
    list(quote(integral_points(sys, c(0, 2), c(1, 1))), "`lower` exceeds `upper` in coordinate 2"),
    list(quote(integral_points(sys, 0, c(1, 1, 1))), "`upper` has 3 values but the system has 2 variables"),
    list(quote(integral_points(sys, 0.5, 1)), "`lower` must hold whole numbers"),
    list(quote(integral_points(sys, 0, "1")), "`upper` must hold whole numbers"),
    list(quote(integral_points(poi(1), 0, 1)), "`system` must be a system")
  )
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, label = deparse(case[[1]]))
})
