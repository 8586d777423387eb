# The dimension mode (-D, -Dl): dimension and affine hull of a point set.

test_that("the small cases: one point, a line, full dimension, cone-points only", {
  local_workdir()
  write_points("one.poi", matrix(c(2, 5), 1))
  res <- tuvex_call("one.poi", "-D")
  expect_equal(res[1:2], list(2L, 0L))
  # two independent equations that the point satisfies
  eq <- res[[3]] / res[[4]]
  expect_equal(exact_rank(eq[, 1:2]), 2)
  expect_equal(eq[, 1:2] %*% c(2, 5), eq[, 3, drop = FALSE])

  write_points("line.poi", rbind(c(1, 1, 1), c(2, 3, 4), c(3, 5, 7)))
  res <- tuvex_call("line.poi", "-D")
  expect_equal(res[[2]], 1L)
  expect_equal(dim(res[[3]]), c(2L, 4L))
  expect_match(last_call_log(), "DIMENSION OF THE POLYHEDRON : 1\n\nequations :\n", fixed = TRUE)

  write_points("full.poi", cube_points(3))
  res <- tuvex_call("full.poi", "-D")
  expect_equal(res[[2]], 3L)
  expect_null(res[[3]])
  expect_null(res[[4]])
  expect_false(grepl("equations :", last_call_log(), fixed = TRUE))

  # two directions span a plane through the origin in dimension 3
  write_points("cone.poi", NULL, rbind(c(1, 0, 1), c(0, 1, 1)))
  res <- tuvex_call("cone.poi", "-D")
  expect_equal(res[[2]], 2L)
  expect_equal(res[[3]] %*% c(1, 0, 1, 0), matrix(0))
})

test_that("random points in affine subspaces: their dimension and equations they satisfy", {
  local_workdir()
  cases <- expand.grid(d = 2:6, k = 0:5, seed = 1:3)
  cases <- cases[cases$k < cases$d, ]
  for (i in seq_len(nrow(cases))) {
    d <- cases$d[i]; k <- cases$k[i]
    pts <- withr::with_seed(cases$seed[i] * 100 + d * 10 + k, {
      base <- sample(-3:3, d, replace = TRUE)
      dirs <- matrix(sample(-2:2, k * d, replace = TRUE), k, d)
      coef <- matrix(sample(-2:2, (k + 3) * k, replace = TRUE), k + 3, k)
      sweep(coef %*% dirs, 2, base, `+`)
    })
    expected <- exact_rank(cbind(pts, 1)) - 1
    write_points("s.poi", pts)
    for (opts in "-D") {
      res <- tuvex_call("s.poi", opts)
      label <- sprintf("%s d=%d k=%d seed=%d", opts, d, k, cases$seed[i])
      expect_equal(res[[2]], as.integer(expected), label = label)
      if (expected < d) {
        eq <- res[[3]] / res[[4]]
        expect_equal(nrow(eq), d - expected, label = label)
        expect_equal(exact_rank(eq[, 1:d, drop = FALSE]), d - expected, label = label)
        expect_true(all(abs(pts %*% t(eq[, 1:d, drop = FALSE]) - rep(eq[, d + 1], each = nrow(pts))) < 1e-9),
                    label = label)
      }
    }
  }
})
