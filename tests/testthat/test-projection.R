# The projection mode (-F): elimination of the variables named by the
# ELIMINATION_ORDER line.

test_that("the triangle projects onto x2, with 0/1 in the column of x1", {
  local_workdir()
  write_system("tri.ieq", rbind(c(-1, 0), c(0, -1), c(1, 1)), c(0, 0, 1), order = c(1, 0))
  res <- tuvex_call("tri.ieq", "-F")
  expect_equal(res[[1]], 0L)
  expect_null(res[[2]])
  expect_null(res[[3]])
  expect_equal(dim(res[[4]]), c(0L, 3L))
  expect_equal(res[[6]], matrix(as.integer(c(0, -1, 0, 0, 1, 1)), 2, byrow = TRUE))
  expect_equal(res[[7]], matrix(1L, 2, 3))
  expect_null(res[[8]])
  expect_equal(tuvex_call("tri.ieq", "-Fl")[1:7], res[1:7])
})

test_that("a missing or invalid ELIMINATION_ORDER line is reported", {
  local_workdir()
  A <- rbind(c(-1, 0), c(0, -1), c(1, 1))
  for (order in list(c(2, 0), c(1, 1), c(-1, 0), c(0, 2), c(3, 1))) {
    write_system("bad.ieq", A, c(0, 0, 1), order = order)
    expect_error(tuvex_call("bad.ieq", "-F"), "Invalid format of 'ELIMINATION_ORDER' line", fixed = TRUE)
  }
  write_system("none.ieq", A, c(0, 0, 1))
  expect_error(tuvex_call("none.ieq", "-F"), "Need 'ELIMINATION_ORDER' to eliminate variables", fixed = TRUE)
  expect_equal(last_log_line(), "Need 'ELIMINATION_ORDER' to eliminate variables")
})

test_that("an equation on an eliminated variable is dropped, one on a kept variable is returned", {
  local_workdir()
  # x >= 0, x1 + ... + x4 = 1 without x1: x2, x3, x4 >= 0, x2 + x3 + x4 <= 1
  write_system("simplex.ieq", -diag(4), rep(0, 4), matrix(1, 1, 4), 1, order = c(1, 0, 0, 0))
  res <- tuvex_call("simplex.ieq", "-F")
  expect_equal(nrow(res[[4]]), 0)
  expect_equal(point_keys(rat(res[[6]], res[[7]])),
               point_keys(rbind(c(0, -1, 0, 0, 0), c(0, 0, -1, 0, 0), c(0, 0, 0, -1, 0), c(0, 1, 1, 1, 1))))
  # the cube [-1, 1]^3 with x2 = x3, x1 eliminated: the equation stays
  cube <- box_system(rep(-1, 3), rep(1, 3))
  write_system("cube.ieq", cube$A, cube$b, matrix(c(0, 1, -1), 1), 0, order = c(1, 0, 0))
  res <- tuvex_call("cube.ieq", "-F")
  eq <- rat(res[[4]], res[[5]])
  expect_equal(nrow(eq), 1)
  expect_equal(eq[1, ] / eq[1, 2], c(0, 1, -1, 0))
  expect_projection_of(res, cube$A, cube$b, matrix(c(0, 1, -1), 1), 0, keep = 2:3)
})

test_that("generated systems: the result is exactly the projection of their vertices and rays", {
  local_workdir()
  case <- function(s, order, label, E = NULL, f = NULL) list(A = s$A, b = s$b, E = E, f = f, order = order,
                                                            label = label)
  cases <- c(
    list(case(box_system(c(0, -1, 0), c(1, 2, 3)), c(0, 1, 0), "box"),
         case(cross_system(3), c(1, 0, 0), "cross-polytope 3"),
         case(cross_system(4), c(0, 2, 0, 1), "cross-polytope 4, two variables"),
         case(cross_system(4), c(3, 1, 0, 2), "cross-polytope 4, three variables")),
    lapply(1:4, function(seed) {
      d <- 3 + seed %% 2
      order <- withr::with_seed(seed, sample(c(1:(d - 2), rep(0, 2))))
      case(points_system(9, d, seed), order, paste("facets of points, seed", seed))
    }),
    list(case(box_system(rep(-1, 4), rep(1, 4)), c(0, 1, 0, 0), "4-cube and two planes",
              rbind(c(1, 0, 1, 0), c(0, 1, -1, 1)), c(1, 0))),
    lapply(1:3, function(seed) case(unbounded_system(4, 3, seed), c(0, 0, 1), paste("unbounded, seed", seed))),
    list(case(unbounded_system(5, 4, 9), c(2, 0, 1, 0), "unbounded in 4d, two variables"))
  )
  for (c in cases) {
    write_system("s.ieq", c$A, c$b, c$E, c$f, order = c$order)
    keep <- which(c$order == 0)
    for (opts in c("-F", "-Fl")) {
      res <- tuvex_call("s.ieq", opts)
      expect_projection_of(res, c$A, c$b, c$E, c$f, keep, info = paste(c$label, opts))
    }
  }
})
