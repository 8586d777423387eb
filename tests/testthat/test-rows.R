# Point sets and systems as collections of rows.

points <- poi(rbind(c(0, 0), c(1, 0), c("1/2", 1)), cone = rbind(c(0, 1), c(1, 1)))
system <- ieq(rbind(c(-1, 0, 0), c(0, -1, 0), c(1, 1, 2)), equations = c(1, -1, 0), valid = c("1/2", "1/2"))

test_that("dim, nrow and length count rows; ncol the columns of as.matrix", {
  cases <- list(list(points, c(5L, 2L)), list(system, c(4L, 3L)),
                list(poi(matrix(numeric(), 0, 3)), c(0L, 3L)), list(ieq(valid = 1:2), c(0L, 3L)))
  for (case in cases) {
    expect_identical(dim(case[[1]]), case[[2]])
    expect_identical(nrow(case[[1]]), case[[2]][1])
    expect_identical(length(case[[1]]), case[[2]][1])
  }
})

test_that("[ selects rows, conv-points before cone-points and equations before inequalities", {
  expect_identical(points[c(4, 2)], poi(c(1, 0), cone = c(0, 1)))
  expect_identical(points[-(1:3), ], poi(cone = rbind(c(0, 1), c(1, 1))))
  expect_identical(points[c(TRUE, FALSE)], poi(rbind(c(0, 0), c("1/2", 1)), cone = c(1, 1)))
  expect_identical(system[c(1, 4)], ieq(c(1, 1, 2), equations = c(1, -1, 0), valid = c("1/2", "1/2")))
  expect_identical(system[0], ieq(valid = c("1/2", "1/2")))
  # incidence rows follow their rows
  f <- facets(poi(rbind(c(0, 0), c(1, 0), c(0, 1))), incidence = TRUE)
  expect_identical(f[2:3]$incidence, f$incidence[2:3, ])
  expect_error(points[6], "rows are numbered 1 to 5: subscript out of bounds", fixed = TRUE)
  expect_error(points[1, 2], "select points by rows only", fixed = TRUE)
  expect_error(system[NA], "subscript out of bounds", fixed = TRUE)
})

test_that("head and tail take rows as base R does for matrices", {
  expect_identical(head(points, 2), points[1:2])
  expect_identical(head(points, -4), points[1])
  expect_identical(tail(system, 1), system[4])
  expect_identical(tail(system, -1), system[2:4])
  expect_identical(head(system, 10), system)
})

test_that("rbind and c unite point sets and intersect systems, checking dimensions", {
  u <- rbind(points, poi(c(5, 5), cone = c(-1, 0)))
  expect_identical(u$conv, rbind(points$conv, c("5", "5")))
  expect_identical(u$cone, rbind(points$cone, c("-1", "0")))
  expect_identical(c(points, rbind(c(5, 5))), rbind(points, poi(c(5, 5))))
  both <- rbind(system, "x1 <= 1")
  expect_identical(both$inequalities, rbind(system$inequalities, c("1", "0", "1")))
  expect_identical(both$equations, system$equations)
  # the valid point stays where every system has the same one
  expect_null(both$valid)
  expect_identical(c(system, system)$valid, system$valid)
  # the intersection of two squares is their common part
  a <- facets(poi(rbind(c(0, 0), c(2, 0), c(0, 2), c(2, 2))))
  b <- facets(poi(rbind(c(1, 1), c(3, 1), c(1, 3), c(3, 3))))
  ab <- c(a, b)
  ab$valid <- c("3/2", "3/2")
  expect_true(vertices(ab) == poi(rbind(c(1, 1), c(2, 1), c(1, 2), c(2, 2))))
  expect_error(rbind(points, poi(1:3)), "argument 2 has 3 coordinates but argument 1 has 2", fixed = TRUE)
  expect_error(c(system, ieq(c(1, 1))), "argument 2 has 1 variables but argument 1 has 2", fixed = TRUE)
  expect_error(rbind(points, system), "`argument 2` must be a point set", fixed = TRUE)
})

test_that("as.data.frame gives one row per row, as doubles or exact strings", {
  d <- as.data.frame(points)
  expect_identical(names(d), c("type", "x1", "x2"))
  expect_identical(d$type, c("conv", "conv", "conv", "cone", "cone"))
  expect_identical(d$x1, c(0, 1, 0.5, 0, 1))
  expect_identical(as.data.frame(points, exact = TRUE)$x1, c("0", "1", "1/2", "0", "1"))
  d <- as.data.frame(system)
  expect_identical(names(d), c("type", "x1", "x2", "rhs"))
  expect_identical(d$type, c("equation", rep("inequality", 3)))
  expect_identical(d$rhs, c(0, 0, 0, 2))
  expect_identical(nrow(as.data.frame(ieq(valid = 1:2))), 0L)
})
