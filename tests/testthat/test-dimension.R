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
    for (opts in c("-D", "-Dl")) {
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

# hull_dimension(), the R function of the mode.

test_that("the dimension and the affine hull of a few point sets", {
  one <- hull_dimension(c(3, "1/2"))
  expect_s3_class(one, "tuvex_dim")
  expect_identical(one$dimension, 0L)
  expect_identical(nrow(one$equations), 2L)
  line <- hull_dimension(rbind(c(0, 0, 0), c(1, 1, 1), c(2, 2, 2)))
  expect_identical(line$dimension, 1L)
  # both equations hold at every point of the line
  e <- as.numeric(as.matrix(rTuvex:::dim_system(line), "equations") %*% c(5, 5, 5, -1))
  expect_identical(e, c(0, 0))
  full <- hull_dimension(poi(rbind(c(0, 0), c(1, 0), c(0, 1))))
  expect_identical(full$dimension, 2L)
  expect_identical(full$equations, matrix(character(), 0, 3))
  # cone-points alone give the dimension of their cone
  expect_identical(hull_dimension(poi(cone = rbind(c(1, 0, 0), c(0, 1, 0))))$dimension, 2L)
})

test_that("the dimension prints with its equations", {
  d <- hull_dimension(rbind(c(0, 1), c(1, 1)))
  expect_identical(format(d), c("dimension 1", "affine hull:", "  x2 == 1"))
  expect_output(print(hull_dimension(rbind(c(0, 1), c(1, 0), c(1, 1)))), "^dimension 2$")
  expect_error(hull_dimension(ieq(c(1, 1))), "`x` must be a point set", fixed = TRUE)
})
