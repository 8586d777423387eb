generators <- rbind(c(1, 1), c(0, 0), c(0, 1), c(1, 0))

test_that("query points are classified against the cone of each apex point", {
  skip_if_not(mode_available("cones"))
  r <- cone_reduction(generators, rbind(c(2, 3), c(2, "1/2"), c(1, 1), c(5, 1)), labels = c(1, 0, 0, 0))
  expect_s3_class(r, "tuvex_cones")
  # the cone is {y : y1 >= 1, y2 >= 1}; the apex itself belongs to it
  expect_identical(r$cone, c(1L, NA, 1L, 1L))
  expect_identical(r$apex, matrix(c("1", "1"), 1))
  expect_length(r$cones, 1L)
  expect_identical(row_set(r$cones[[1]]$inequalities), row_set(rbind(c(-1, 0, 0), c(0, -1, 0))))
  expect_match(format(r)[1], "1 cone; 3 of 4 query points inside")
})

test_that("several cones: the first in apex order holds a point; no apex, no cone", {
  skip_if_not(mode_available("cones"))
  g <- rbind(c(0, 0), c(1, 1), c(2, 2))
  r <- cone_reduction(g, rbind(c(3, 3), c("3/2", "3/2"), c(-1, 0)), labels = c(0, 7, 7))
  expect_identical(r$cone, c(1L, 1L, NA))
  expect_identical(nrow(r$apex), 2L)
  none <- cone_reduction(generators, rbind(c(1, 1)), labels = c(0, 0, 0, 0))
  expect_identical(none$cone, NA_integer_)
  expect_length(none$cones, 0L)
  expect_identical(cone_reduction(generators, matrix(0, 0, 2), c(1, 0, 0, 0))$cone, integer())
  expect_identical(tuvex_log(), "")
})

test_that("cone_reduction() names the argument that is wrong", {
  cases <- list(
    list(quote(cone_reduction(generators, rbind(c(1, 1, 1)), c(1, 0, 0, 0))),
         "`queries` has 3 columns but `generators` has 2"),
    list(quote(cone_reduction(generators, rbind(c(1, 1)), c(1, 0))),
         "`labels` has 2 values but `generators` has 4 rows"),
    list(quote(cone_reduction(generators, rbind(c(1, 1)), c("a", 0, 0, 0))), "`labels` must hold whole numbers"),
    list(quote(cone_reduction(generators, rbind(c(1, 0.1)), c(1, 0, 0, 0))), "`queries` must hold integers"),
    list(quote(cone_reduction(matrix(0, 0, 2), rbind(c(1, 1)), integer())), "`generators` has no rows")
  )
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, label = deparse(case[[1]]))
})
