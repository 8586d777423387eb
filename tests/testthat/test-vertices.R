# Vertex enumeration: the R function vertices(), and the mode behind it (-T
# with an inequality file), which finds vertices, extreme rays and lines
# of a system through its polar.

test_that("the unit square's inequalities give its four corners", {
  v <- vertices(c("x1 >= 0", "x1 <= 1", "x2 >= 0", "x2 <= 1"))
  expect_s3_class(v, "tuvex_poi")
  expect_identical(row_set(v$conv), row_set(rbind(c(0, 0), c(1, 0), c(0, 1), c(1, 1))))
  expect_identical(nrow(v$cone), 0L)
  # the same around a valid point inside
  w <- vertices(ieq(c("x1 >= 0", "x1 <= 1", "x2 >= 0", "x2 <= 1"), valid = c("1/2", "1/2")))
  expect_identical(row_set(w$conv), row_set(v$conv))
})

test_that("rays, lines and equations come back exactly", {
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
  sys <- ieq(c("x1 + x2 <= 3", "x1 >= 1", "x2 >= 1"), valid = c(1, 1))
  v <- vertices(sys, incidence = TRUE)
  expect_identical(v$incidence, t(on_hyperplane(sys, v)))
  # rows follow the points of the object: conv-points, then cone-points
  ray <- ieq(c("x1 >= 0", "x1 <= 3", "x1 + x2 <= 5"))
  v <- vertices(ray, incidence = TRUE)
  expect_identical(v$cone, matrix(c("0", "-1"), 1))
  expect_identical(v$incidence, t(on_hyperplane(ray, v)))
  # a strip holds a line, two directions on every inequality's hyperplane
  strip <- ieq(rbind(c(-1, 0, 0), c(1, 0, 3)))
  v <- vertices(strip, incidence = TRUE)
  expect_identical(row_set(v$cone), c("0 -1", "0 1"))
  expect_identical(v$incidence, t(on_hyperplane(strip, v)))
  expect_true(all(v$incidence[3:4, ]))
})

test_that("vertices and facets are inverse on a polytope", {
  octagon <- poi(rbind(c(3, 1), c(1, 3), c(-1, 3), c(-3, 1), c(-3, -1), c(-1, -3), c(1, -3), c(3, -1),
                       c(0, 0), c("1/2", "1/3")))
  v <- vertices(facets(octagon))
  expect_identical(row_set(v$conv), row_set(octagon$conv[1:8, ]))
  cube <- as.matrix(expand.grid(0:1, 0:1, 0:1))
  expect_identical(row_set(vertices(facets(cube))$conv), row_set(poi(cube)$conv))
})

test_that("without a valid point, vertices() builds the polar around a relative-interior point", {
  local_workdir()
  write_input("far.ieq", "DIM = 2", "INEQUALITIES_SECTION", "x1 >= 1", "x1 <= 2", "x2 >= 3", "x2 <= 4", "END")
  # each system once without a valid point and once around a point inside
  # that the test knows; the two results are the same polyhedron
  cases <- list(
    list(x = c("x1 >= 1", "x1 <= 2"), valid = "3/2"),
    list(x = "far.ieq", valid = c("3/2", "7/2")),
    # the origin is a vertex: valid, but not interior
    list(x = c("x1 >= 0", "x2 >= 0", "x1 + x2 <= 1"), valid = c("1/4", "1/4")),
    list(x = c("x1 + x2 == 4", "x1 >= 3", "x2 >= 0"), valid = c("7/2", "1/2")),
    # unbounded, off the origin, with a line along x3
    list(x = c("x1 >= 2", "x2 >= x1", "x3 <= 10", "x3 >= -10", "x4 + x1 >= 5"), valid = c(3, 4, 0, 3))
  )
  for (case in cases) {
    object <- if (length(case$x) == 1L) read_ieq(case$x) else ieq(case$x)
    expected <- vertices(ieq(rbind(object$inequalities), rbind(object$equations), valid = case$valid))
    v <- vertices(case$x)
    label <- paste(case$x, collapse = ", ")
    expect_identical(row_set(v$conv), row_set(expected$conv), label = label)
    expect_identical(row_set(v$cone), row_set(expected$cone), label = label)
  }
})

test_that("lower-dimensional systems: implicit equalities are found, incidence keeps their columns", {
  cases <- list(
    # a segment: x1 = 1 from two inequalities
    list(x = c("x1 >= 1", "x1 <= 1", "x2 >= 2", "x2 <= 5", "x1 + x2 <= 10"), conv = rbind(c(1, 2), c(1, 5))),
    # a single point, no cone
    list(x = c("x1 <= 1", "x1 >= 1", "x2 <= 2", "x2 >= 2"), conv = rbind(c(1, 2))),
    # the implicit equality x1 + x2 = 2 follows from two other rows with x3 >= 0
    list(x = c("x1 + x2 <= 2", "x1 >= 0", "x2 >= 0", "x1 + x2 >= 2", "x3 >= 1", "x3 <= 2"),
         conv = rbind(c(2, 0, 1), c(0, 2, 1), c(2, 0, 2), c(0, 2, 2))),
    # equations only
    list(x = c("x1 == 1", "x2 == 2"), conv = rbind(c(1, 2)))
  )
  for (case in cases) {
    sys <- ieq(case$x)
    v <- vertices(sys, incidence = TRUE)
    label <- paste(case$x, collapse = ", ")
    expect_identical(row_set(v$conv), row_set(poi(case$conv)$conv), label = label)
    expect_identical(nrow(v$cone), 0L, label = label)
    expect_identical(v$incidence, t(on_hyperplane(sys, v)), label = label)
  }
})

test_that("an infeasible system gives an empty point set and says so in one line", {
  for (x in list(c("x1 >= 1", "x1 <= 0"), c("x1 + x2 == 1", "x1 + x2 == 2"),
                 c("x1 >= 0", "x2 >= 0", "x1 + x2 <= -1", "x3 <= 5"))) {
    expect_message(v <- vertices(x), "^the system has no solution: its point set is empty\n$")
    n <- ncol(ieq(x)$inequalities) - 1L
    expect_identical(dim(v$conv), c(0L, n))
    expect_identical(dim(v$cone), c(0L, n))
  }
  v <- suppressMessages(vertices(c("x1 >= 1", "x1 <= 0", "x1 <= 7"), incidence = TRUE))
  expect_identical(dim(v$incidence), c(0L, 3L))
})

test_that("vertices() reports the library's failures and wrong arguments", {
  expect_error(vertices(ieq(c("x1 >= 1", "x1 <= 2"), valid = 5)), "input point not valid (inequalnum : 2)",
               fixed = TRUE)
  expect_error(vertices(poi(1)), "`x` must be a system", fixed = TRUE)
  expect_error(vertices(c("x1 >= 1"), incidence = 1), "`incidence` must be TRUE or FALSE", fixed = TRUE)
})

square <- box_system(c(0, 0), c(1, 1))

test_that("square, orthant and half-plane give their vertices, rays and lines", {
  local_workdir()
  int <- function(...) matrix(as.integer(c(...)), ncol = 2, byrow = TRUE)
  write_system("square.ieq", square$A, square$b)
  res <- tuvex_call("square.ieq", "-T")
  expect_equal(res[[1]], 1L)
  expect_null(res[[2]])
  expect_equal(res[[4]], int(0, 0, 0, 1, 1, 0, 1, 1))
  expect_equal(res[[5]], int(1, 1, 1, 1, 1, 1, 1, 1))
  expect_null(res[[6]])
  # around a VALID point inside: the same corners
  write_system("square-valid.ieq", square$A, square$b, valid = c("1/2", "1/2"))
  expect_equal(tuvex_call("square-valid.ieq", "-T")[2:5], res[2:5])

  write_system("orthant.ieq", -diag(2), c(0, 0))
  res <- tuvex_call("orthant.ieq", "-T")
  expect_equal(res[[2]], int(0, 1, 1, 0))
  expect_equal(res[[4]], int(0, 0))

  # x1 >= 0 in the plane: the line along x2 as two opposite directions
  # ahead of the ray
  write_system("half.ieq", matrix(c(-1, 0), 1), 0)
  res <- tuvex_call("half.ieq", "-T")
  expect_equal(res[[2]], int(0, -1, 0, 1, 1, 0))
  expect_equal(res[[4]], int(0, 0))
})

test_that("input equations are eliminated and solved back, a repeated one is dropped", {
  local_workdir()
  E <- matrix(c(1, 1), 1)
  write_system("eq.ieq", -diag(2), c(0, 0), E, 1)
  res <- tuvex_call("eq.ieq", "-T")
  expect_equal(rat(res[[4]], res[[5]]), rbind(c(0, 1), c(1, 0)))
  expect_null(res[[2]])
  expect_match(last_call_log(), "Gauss - elimination (input - equations) :\n elimination of variable 1\n\n",
               fixed = TRUE)
  write_system("eq2.ieq", -diag(2), c(0, 0), rbind(E, 2 * E), c(1, 2))
  expect_equal(tuvex_call("eq2.ieq", "-T")[2:5], res[2:5])
})

test_that("invalid valid points, inconsistent equations and an infeasible origin are reported", {
  local_workdir()
  cases <- list(
    list(valid = c(0, 2), E = NULL, f = NULL, msg = "input point not valid (inequalnum : 2)"),
    list(valid = c(1, 1), E = matrix(c(1, -1), 1), f = 1, msg = "input point not valid (equalnum : 1)"),
    list(valid = NULL, E = rbind(c(1, 1), c(2, 2)), f = c(1, 3), msg = "input equality system has no solution")
  )
  for (c in cases) {
    write_system("bad.ieq", square$A, square$b, c$E, c$f, valid = c$valid)
    expect_error(tuvex_call("bad.ieq", "-T"), c$msg, fixed = TRUE)
    expect_equal(last_log_line(), c$msg)
  }
  # 1 <= x1 <= 2 does not hold at the origin
  write_system("far.ieq", rbind(c(1, 0), c(-1, 0), c(0, -1)), c(2, -1, 0))
  expect_error(tuvex_call("far.ieq", "-T"), "no valid point known ", fixed = TRUE)
})

test_that("the valid point is a vertex only when its tight inequalities have full rank", {
  local_workdir()
  # -x1 <= 0 and -2 x1 <= 0 are both tight at the origin (count 2 = dim) but
  # parallel: the origin lies inside the edge x1 = 0 and is no vertex.
  A <- rbind(c(-1, 0), c(-2, 0), c(1, 0), c(0, 1), c(0, -1))
  b <- c(0, 0, 1, 1, 1)
  write_system("parallel.ieq", A, b)
  res <- tuvex_call("parallel.ieq", "-Tv")
  verts <- rat(res[[4]], res[[5]])
  expect_equal(point_keys(verts), point_keys(rbind(c(0, -1), c(0, 1), c(1, -1), c(1, 1))))
  expect_equal(res[[6]], abs(verts %*% t(A) - rep(b, each = 4)) < tol)
  # the same origin with a second, independent tight inequality is a vertex
  write_system("corner.ieq", rbind(A, c(-1, -1)), c(b, 0))
  res <- tuvex_call("corner.ieq", "-Tv")
  verts <- rat(res[[4]], res[[5]])
  expect_equal(nrow(verts), 4)
  expect_true(any(apply(verts == 0, 1, all)))
})

test_that("incidence of -Tv marks the input inequalities each point lies on", {
  local_workdir()
  slab <- list(A = rbind(c(1, 1, 0), c(-1, -1, 0), c(0, 0, -1), c(0, 0, 1)), b = c(1, 1, 0, 2))
  for (sys in list(unbounded_system(3, 3, 7), slab)) {
    write_system("u.ieq", sys$A, sys$b)
    res <- tuvex_call("u.ieq", "-Tv")
    lines <- if (is.null(res[[2]])) 0 else ncol(null_space(sys$A, 3))
    p <- poi_parts(res, lines, 3)
    # one row per ray and vertex (the lines have none), one column per inequality
    expect_equal(dim(res[[6]]), c(nrow(p$rays) + nrow(p$vertices), nrow(sys$A)))
    on_row <- rbind(abs(p$rays %*% t(sys$A)) < tol,
                    abs(p$vertices %*% t(sys$A) - rep(sys$b, each = nrow(p$vertices))) < tol)
    expect_equal(res[[6]], on_row)
  }
})

test_that("generated systems: vertices and rays are exactly those of the tight sets", {
  local_workdir()
  case <- function(s, label, E = NULL, f = NULL, valid = NULL) list(A = s$A, b = s$b, E = E, f = f,
                                                                     valid = valid, label = label)
  cube4 <- box_system(rep(-1, 4), rep(1, 4))
  cases <- c(
    list(case(box_system(0, 3), "box 1"), case(box_system(c(-1, -2), c(2, 1)), "box 2"),
         case(box_system(c(0, -1, 0), c(1, 2, 3)), "box 3"), case(box_system(rep(-1, 4), c(1, 2, 1, 2)), "box 4"),
         # a box that misses the origin, around a VALID point
         case(box_system(c(2, 3), c(4, 7)), "box with VALID", valid = c(3, 5))),
    lapply(2:4, function(d) case(cross_system(d), paste("cross-polytope", d))),
    lapply(1:4, function(seed) {
      s <- points_system(8, 2 + seed %% 2, seed)
      case(s, paste("facets of points, seed", seed), valid = s$valid)
    }),
    # equations: simplices, a cube cut by one and by two planes
    lapply(3:4, function(d) case(list(A = -diag(d), b = rep(0, d)), paste("simplex", d), matrix(1, 1, d), 1)),
    list(case(box_system(rep(-1, 3), rep(1, 3)), "cube and plane", matrix(1, 1, 3), 1, c(0, "1/2", "1/2")),
         case(cube4, "4-cube and two planes", rbind(c(1, 0, 1, 0), c(0, 1, -1, 1)), c(1, 0))),
    # unbounded and pointed
    lapply(1:3, function(seed) case(unbounded_system(4, 2 + seed %% 2, seed), paste("unbounded, seed", seed))),
    list(case(list(A = rbind(c(-1, 0, 0), c(0, -1, 0), c(1, 1, -1)), b = c(0, 0, 1)), "cone with apex off the origin"),
         # containing lines
         case(list(A = rbind(c(1, 1, 0), c(-1, -1, 0), c(0, 0, -1)), b = c(1, 1, 0)), "slab times ray"),
         case(list(A = rbind(c(1, 0, 0), c(-1, 0, 0), c(0, 1, 0), c(0, -1, 0)), b = c(1, 1, 2, 0)),
              "prism with free x3", valid = c(0, 1, 5)),
         case(list(A = rbind(c(1, -1, 0, 0), c(0, 0, 1, 1)), b = c(2, 3)), "two half-spaces in 4d"),
         case(list(A = rbind(c(-1, 0, 0), c(1, 0, 0)), b = c(0, 2)), "slab and plane with lines",
              matrix(c(0, 1, 1), 1), 4))
  )
  for (c in cases) {
    write_system("s.ieq", c$A, c$b, c$E, c$f, valid = c$valid)
    for (opts in c("-T", "-Tl", "-To")) {
      res <- tuvex_call("s.ieq", opts)
      expect_vertices_of(res, c$A, c$b, c$E, c$f, info = paste(c$label, opts))
    }
  }
})

test_that("an overflow first met in the result rows switches to long numbers there too", {
  # Here the 32-bit elimination fits, and the first value beyond 32 bits is
  # a result row's, with option o and the redundant rows dropped.
  local_workdir()
  use_fixture("late-overflow.ieq")
  long <- run_cli("-Tl", "late-overflow.ieq")
  expect_identical(long$status, 0L)
  for (opts in c("-To", "-T")) {
    res <- run_cli(opts, "late-overflow.ieq")
    expect_identical(res$status, 0L, label = opts)
    expect_identical(res$out, long$out, label = opts)
  }
})

test_that("round trip: points to facets to vertices gives the non-redundant points back", {
  local_workdir()
  for (seed in 1:4) {
    d <- 2 + seed %% 2
    p <- withr::with_seed(seed * 11, unique(matrix(sample(-3:3, 10 * d, replace = TRUE), ncol = d)))
    write_points("p.poi", p)
    facets <- tuvex_call("p.poi", "-T")
    ie <- rat(facets[[6]], facets[[7]])
    expect_true(all(facets[[7]] == 1))
    write_system("f.ieq", ie[, 1:d], ie[, d + 1], valid = paste0(colSums(p), "/", nrow(p)))
    res <- tuvex_call("f.ieq", "-T")
    expect_null(res[[2]])
    expect_equal(point_keys(rat(res[[4]], res[[5]])), point_keys(hull_vertices(p)), label = paste("seed", seed))
  }
})

test_that("dropping redundant inequalities changes no vertex, ray, incidence or order", {
  local_workdir()
  grid <- unname(as.matrix(expand.grid(-1:1, -1:1, -1:1)))
  grid <- grid[rowSums(abs(grid)) > 0, ]  # v x <= 1 for the 26 points around the origin
  withr::with_seed(5, {
    rand <- matrix(sample(-6:6, 3 * 80, replace = TRUE), ncol = 3)
    rand <- rand[rowSums(abs(rand)) > 0, ]
    rand4 <- matrix(sample(-3:3, 4 * 60, replace = TRUE), ncol = 4)
    rand4 <- rand4[rowSums(abs(rand4)) > 0, ]
  })
  # instance: A, b, equations (E, f), valid point, inequalities the filter
  # drops (NA: some)
  cases <- list(
    list("grid", grid, rep(1, 26), NULL, NULL, NULL, 18L),          # the cube: 8 facets, 18 redundant
    list("copies", rbind(diag(3), diag(3), -diag(3)), rep(1, 9), NULL, NULL, NULL, 3L),
    list("rand", rand, rep(10, nrow(rand)), NULL, NULL, c("1/2", 0, -1), NA),
    list("rand4", rand4, rep(5, nrow(rand4)), NULL, NULL, NULL, NA),
    # an equation, and an unbounded polyhedron: x3 >= 0 through the valid point
    list("plane", rand[, 1:3], rep(10, nrow(rand)), rbind(c(1, 1, 1)), 0, NULL, NA),
    list("unbounded", rbind(grid[grid[, 3] >= 0, ], c(0, 0, -1)), c(rep(1, sum(grid[, 3] >= 0)), 0),
         NULL, NULL, NULL, NA)
  )
  for (case in cases) {
    file <- paste0(case[[1]], ".ieq")
    write_system(file, case[[2]], case[[3]], case[[4]], case[[5]], case[[6]])
    expect_dropping_keeps_results(file, "inequalities dropped as redundant", case[[7]])
  }
  # Rows that touch faces of a box without cutting it, then cuts through those
  # faces: the steps of the rows that cut nothing change none of the sets, and
  # a bound they tightened or loosened would show in the cuts' vertices.
  use_fixture("box-faces.ieq")
  expect_dropping_keeps_results("box-faces.ieq", "inequalities dropped as redundant", NA)
})

test_that("vertices and rays beyond 32 bits come back exactly around a valid point, in every precision", {
  skip_if_not_installed("gmp")  # the reference order
  # x1 >= 3000000007, x2 >= -5000000011, x3 >= 7/3: one vertex, the rays e1,
  # e2, e3; and the box between that vertex and (6000000011, 1, 3) with a
  # rational face: the eight corners.
  lo <- c("3000000007", "-5000000011", "7/3")
  cone <- ieq(c("-x1 <= -3000000007", "-x2 <= 5000000011", "-3 x3 <= -7"), valid = c("3000000008", "-5000000010", "3"))
  box <- ieq(c("-x1 <= -3000000007", "-x2 <= 5000000011", "-3 x3 <= -7", "x1 <= 6000000011", "x2 <= 1", "x3 <= 3"),
             valid = c("3000000008", "-5000000010", "5/2"))
  corners <- as.matrix(expand.grid(c(lo[1], "6000000011"), c(lo[2], "1"), c(lo[3], "3"), stringsAsFactors = FALSE))
  for (long in c(FALSE, TRUE)) for (incidence in c(FALSE, TRUE)) {
    v <- vertices(cone, long = long, incidence = incidence)
    label <- paste("long", long, "incidence", incidence)
    expect_identical(row_set(v$conv), paste(lo, collapse = " "), label = label)
    expect_identical(row_set(v$cone), row_set(diag(3)), label = label)
    w <- vertices(box, long = long, incidence = incidence)
    expect_identical(row_set(w$conv), row_set(corners), label = label)
    expect_identical(canonical_order(apply(w$conv, 1L, paste, collapse = " ")), 1:8, label = label)
    expect_identical(nrow(w$cone), 0L, label = label)
  }
})
