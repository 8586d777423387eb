test_that("summaries count rows and tell dimension, boundedness and the sizes of the numbers", {
  p <- poi(rbind(c(0, 0, 0), c(1, 0, 0), c(0, "1/25", 0)), cone = c(1, 1, 0))
  s <- summary(p)
  expect_s3_class(s, "summary.tuvex_poi")
  expect_identical(s[c("conv", "cone", "dimension", "hull_dimension", "equations", "bounded")],
                   list(conv = 3L, cone = 1L, dimension = 3L, hull_dimension = 2L, equations = 1L, bounded = FALSE))
  expect_identical(capture.output(print(s)),
                   c("point set in dimension 3: 3 conv-points, 1 cone-point",
                     "polyhedron of dimension 2, unbounded; its affine hull has 1 equation",
                     "numbers: numerators of 1 digit, denominators of 1 to 2 digits"))
  s <- summary(facets(p[1:3]))
  expect_identical(s[c("equations", "inequalities", "dimension", "solution_dimension", "bounded")],
                   list(equations = 1L, inequalities = 3L, dimension = 3L, solution_dimension = 2L, bounded = TRUE))
  expect_output(print(s), "system in 3 variables: 1 equation, 3 inequalities\nsolution set of dimension 2, bounded")
  # an origin outside the solution set is no obstacle; an empty one is said so
  expect_output(print(summary(ieq(c("x1 <= -1", "-x1 <= 3")))), "solution set of dimension 1, bounded")
  expect_output(print(summary(ieq(c("x1 <= -1", "-x1 <= -1")))), "solution set: empty")
})
