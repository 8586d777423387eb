# Exact points of a point set on the hyperplane of each row [a | b]:
# conv-points with a.x == b, cone-points with a.r == 0.
on_hyperplane <- function(rows, p) {
  a <- as.matrix(rows)
  pts <- rbind(as.matrix(p, "conv"), as.matrix(p, "cone"))
  rhs <- c(rep(1, nrow(p$conv)), rep(0, nrow(p$cone)))
  t(apply(a, 1L, function(r) abs(pts %*% r[-length(r)] - rhs * r[length(r)]) < 1e-9))
}

square <- poi(rbind(c(0, 0), c(1, 0), c(0, 1), c(1, 1)))

test_that("the unit square has four facets and no equation", {
  skip_if_not(mode_available("Tpoi"))
  f <- facets(square)
  expect_s3_class(f, "tuvex_ieq")
  expect_identical(row_set(f$inequalities), row_set(rbind(c(-1, 0, 0), c(1, 0, 1), c(0, -1, 0), c(0, 1, 1))))
  expect_identical(nrow(f$equations), 0L)
  expect_identical(f$valid, c("1", "1"))  # the last conv-point
  expect_null(f$incidence)
})

test_that("incidence marks exactly the points on each facet, conv-points first", {
  skip_if_not(mode_available("Tpoi"))
  p <- poi(conv = rbind(c(0, 0), c(2, 0), c(0, 2), c("1/2", "1/2")), cone = c(1, 1))
  f <- facets(p, incidence = TRUE)
  expect_identical(dim(f$incidence), c(nrow(f$inequalities), 5L))
  expect_identical(f$incidence, on_hyperplane(f, p))
  # every point lies in the polyhedron
  expect_identical(nrow(valid_points(f, p)$conv), 4L)
})

test_that("points in a plane give its equation and facets in all columns", {
  skip_if_not(mode_available("Tpoi"))
  f <- facets(rbind(c(1, 0, 0), c(0, 1, 0), c(0, 0, 1)))
  expect_identical(nrow(f$equations), 1L)
  expect_true(all(f$equations == c("1", "1", "1", "1")) || all(f$equations == c("-1", "-1", "-1", "-1")))
  expect_identical(dim(f$inequalities), c(3L, 4L))
  # each facet is one coordinate >= 0, possibly through the equation
  vals <- as.matrix(f)
  expect_true(all(abs(vals[, 4]) < 1e-9 | abs(abs(vals[, 4]) - 1) < 1e-9))
  expect_identical(f$incidence, NULL)
})

test_that("a conv-point with two directions gives the quadrant", {
  skip_if_not(mode_available("Tpoi"))
  f <- facets(poi(conv = c(0, 0), cone = rbind(c(1, 0), c(0, 1))))
  expect_identical(row_set(f$inequalities), row_set(rbind(c(-1, 0, 0), c(0, -1, 0))))
})

test_that("objects, matrices, files and long arithmetic agree", {
  skip_if_not(mode_available("Tpoi"))
  local_workdir()
  expected <- facets(square)
  write_poi(square, "sq.poi")
  expect_identical(facets(as.matrix(square)), expected)
  expect_identical(facets("sq.poi"), expected)
  expect_identical(facets(square, long = TRUE), expected)
  expect_identical(dir(), "sq.poi")
})

test_that("facets() names the argument that is wrong", {
  cases <- list(
    list(quote(facets(ieq(c(1, 1)))), "`x` must be a point set"),
    list(quote(facets("cube.ieq")), "`x` must be a point set (a tuvex_poi object, a matrix of points or a .poi file), not the .ieq file cube.ieq"),
    list(quote(facets("nowhere.poi")), "`x`: file nowhere.poi does not exist"),
    list(quote(facets(list(1, 2))), "`x` must be a point set"),
    list(quote(facets(square, incidence = NA)), "`incidence` must be TRUE or FALSE"),
    list(quote(facets(square, long = "yes")), "`long` must be TRUE or FALSE"),
    list(quote(facets(rbind(c(0, "a")))), "`x` must hold integers")
  )
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, label = deparse(case[[1]]))
})
