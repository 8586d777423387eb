test_that("the unit square's inequalities give its four corners", {
  skip_if_not(mode_available("Tieq"))
  v <- vertices(c("x1 >= 0", "x1 <= 1", "x2 >= 0", "x2 <= 1"))
  expect_s3_class(v, "tuvex_poi")
  expect_identical(row_set(v$conv), row_set(rbind(c(0, 0), c(1, 0), c(0, 1), c(1, 1))))
  expect_identical(nrow(v$cone), 0L)
  # the same around a valid point inside
  w <- vertices(ieq(c("x1 >= 0", "x1 <= 1", "x2 >= 0", "x2 <= 1"), valid = c("1/2", "1/2")))
  expect_identical(row_set(w$conv), row_set(v$conv))
})

test_that("rays, lines and equations come back exactly", {
  skip_if_not(mode_available("Tieq"))
  q <- vertices(c("x1 >= 0", "x2 >= 0"))
  expect_identical(q$conv, matrix(c("0", "0"), 1))
  expect_identical(row_set(q$cone), row_set(rbind(c(1, 0), c(0, 1))))
  # a half-plane holds a line: two opposite directions
  h <- vertices(ieq(rbind(c(-1, 0, 0))))
  expect_true(all(c("0 1", "0 -1") %in% row_set(h$cone)))
  # an equation removes a variable: a segment
  s <- vertices(c("x1 + x2 == 1", "x1 >= 0", "x2 >= 0"))
  expect_identical(row_set(s$conv), row_set(rbind(c(1, 0), c(0, 1))))
  # rational vertices stay rational
  t <- vertices(c("2 x1 + 3 x2 <= 1", "x1 >= 0", "x2 >= 0"))
  expect_identical(row_set(t$conv), row_set(rbind(c(0, 0), c("1/2", 0), c(0, "1/3"))))
})

test_that("incidence has a row per result point and a column per input inequality", {
  skip_if_not(mode_available("Tieq"))
  sys <- ieq(c("x1 + x2 <= 3", "x1 >= 1", "x2 >= 1"), valid = c(1, 1))
  v <- vertices(sys, incidence = TRUE)
  a <- as.matrix(sys)
  pts <- as.matrix(v)
  expect_identical(v$incidence, abs(pts %*% t(a[, 1:2]) - rep(1, nrow(pts)) %o% a[, 3]) < 1e-9)
  # lines lie on every inequality's hyperplane direction
  h <- vertices(ieq(rbind(c(-1, 0, 0), c(-1, 0, 1))), incidence = TRUE)
  expect_identical(nrow(h$incidence), nrow(h$conv) + nrow(h$cone))
})

test_that("vertices and facets are inverse on a polytope", {
  skip_if_not(mode_available("Tieq"))
  skip_if_not(mode_available("Tpoi"))
  octagon <- poi(rbind(c(2, 0), c(1, 1), c(0, 2), c(-1, 1), c(-2, 0), c(-1, -1), c(0, -2), c(1, -1),
                       c(0, 0), c("1/2", "1/3")))
  v <- vertices(facets(octagon))
  expect_identical(row_set(v$conv), row_set(octagon$conv[1:8, ]))
  cube <- as.matrix(expand.grid(0:1, 0:1, 0:1))
  expect_identical(row_set(vertices(facets(cube))$conv), row_set(poi(cube)$conv))
})

test_that("vertices() reports the library's failures and wrong arguments", {
  skip_if_not(mode_available("Tieq"))
  expect_error(vertices(c("x1 >= 1", "x1 <= 2")), "no valid point known", fixed = TRUE)
  expect_error(vertices(ieq(c("x1 >= 1", "x1 <= 2"), valid = 5)), "input point not valid (inequalnum : 2)",
               fixed = TRUE)
  expect_error(vertices(poi(1)), "`x` must be a system", fixed = TRUE)
  expect_error(vertices(c("x1 >= 1"), incidence = 1), "`incidence` must be TRUE or FALSE", fixed = TRUE)
})
