# rcdd's H- and V-representation matrices, against rcdd itself.

square <- poi(rbind(c(0, 0), c(1, 0), c(0, 1), c(1, 1)))

test_that("systems become H-representations and point sets V-representations", {
  h <- as_rcdd(ieq(rbind(c(1, "1/2", 3)), equations = c(0, 1, -2)))
  expect_identical(attr(h, "representation"), "H")
  expect_identical(unclass(h)[, 1:4], rbind(c("1", "-2", "0", "-1"), c("0", "3", "-1", "-1/2")))
  v <- as_rcdd(poi(c(1, 2), cone = c(0, -1)))
  expect_identical(attr(v, "representation"), "V")
  expect_identical(unclass(v)[, 1:4], rbind(c("0", "1", "1", "2"), c("0", "0", "0", "-1")))
})

test_that("rcdd matrices are read as what their representation attribute says, or refused", {
  skip_if_not_installed("rcdd")
  h <- rcdd::makeH(rbind(c(1, 0), c(0, 1), c(-1, 0), c(0, -1)), c(1, 1, 0, 0))
  expect_true(ieq(h) == facets(square))
  expect_true(vertices(h) == square)
  # rcdd's own answer, exact in rationals, reads back to ours
  v <- rcdd::scdd(rcdd::d2q(h))$output
  expect_true(poi(v) == vertices(h))
  expect_true(facets(v) == ieq(h))
  # equations (linearity 1) and lines
  hl <- rcdd::makeH(rbind(c(1, 0, 0)), 1, rbind(c(0, 0, 1)), 0)
  expect_identical(ieq(hl)$equations, matrix(c("0", "0", "1", "0"), 1))
  vl <- rcdd::scdd(rcdd::d2q(hl))$output
  expect_true(poi(vl) == vertices(hl))
  expect_true(ieq(as_rcdd(ieq(hl))) == ieq(hl))
  expect_true(poi(as_rcdd(square)) == square)
  cases <- list(
    list(quote(ieq(rcdd::makeV(rbind(c(0, 0))))), "`inequalities` is an rcdd V-representation (points and rays), not a system: convert it with poi()"),
    list(quote(facets(h)), "`x` is an rcdd H-representation (a system), not a point set: convert it with ieq()"),
    list(quote(poi(structure(matrix(0, 1, 3), representation = "X"))), "neither \"H\" nor \"V\""),
    list(quote(poi(structure(matrix(c(2, 1, 0), 1), representation = "V"))), "`conv`, row 1: the linearity column must hold 0 or 1"),
    list(quote(poi(structure(matrix(c(1, 1, 0), 1), representation = "V"))), "`conv`, row 1: the second column of a V-representation"),
    list(quote(ieq(structure(matrix(0, 1, 2), representation = "H"))), "must have the columns of an rcdd matrix")
  )
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, label = deparse(case[[1]]))
})

test_that("large eliminations agree with rcdd, on one thread and on two", {
  skip_if_not_installed("rcdd")
  # The vertices of a system with many redundant inequalities, where the pair
  # tests run on the few elements that decide them, and the facets of points
  # near a sphere, where the rows share few tight elements and the pairs are
  # found by counting them.
  box <- withr::with_seed(7, matrix(sample(-50:50, 200 * 3, TRUE), 200, 3))
  h <- rcdd::makeH(box, rep(1, 200))
  sphere <- withr::with_seed(8, {
    x <- matrix(stats::rnorm(200 * 5), 200, 5)
    unique(round(30 * x / sqrt(rowSums(x^2))))
  })
  cdd_vertices <- poi(rcdd::scdd(rcdd::d2q(h))$output)
  cdd_facets <- ieq(rcdd::scdd(rcdd::d2q(rcdd::makeV(sphere)))$output)
  for (threads in 1:2) {
    withr::local_options(rTuvex.threads = threads)
    expect_true(vertices(h) == cdd_vertices, label = paste("vertices,", threads, "threads"))
    expect_true(facets(sphere) == cdd_facets, label = paste("facets,", threads, "threads"))
  }
})
