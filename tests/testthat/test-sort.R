# The sorting mode (-S) for point files and inequality files.

test_that("a point file comes back with the cone-points first, each group sorted", {
  local_workdir()
  write_input("p.poi", "DIM=2", "CONV_SECTION", "3 1", "1 2", "CONE_SECTION", "0 1", "-1 0", "END")
  write_input("q.poi", "DIM=2", "CONE_SECTION", "-1 0", "0 1", "CONV_SECTION", "1 2", "3 1", "END")
  res <- tuvex_call("p.poi", "-S")
  expect_equal(res[[1]], 1L)
  # by the key order: cone-points (marker 0) first; (-1, 0) has a -1 and comes after (0, 1)
  expect_equal(res[[2]], matrix(c(0L, 1L, -1L, 0L), 2, byrow = TRUE))
  expect_equal(res[[4]], matrix(c(3L, 1L, 1L, 2L), 2, byrow = TRUE))
  expect_equal(res[[3]], matrix(1L, 2, 2))
  expect_null(res[[6]])
  # the same points in another order give the same result
  expect_identical(tuvex_call("q.poi", "-S"), res)
})

test_that("fractional coordinates are ordered by numerators and returned as written", {
  local_workdir()
  write_input("f.poi", "DIM=1", "CONV_SECTION", "3/4", "2/6", "1/3", "END")
  res <- tuvex_call("f.poi", "-S")
  # numerators 1, 2, 3: 1/3 first, 2/6 kept unreduced
  expect_equal(res[[4]], matrix(c(1L, 2L, 3L)))
  expect_equal(res[[5]], matrix(c(3L, 6L, 4L)))

  # Numerators order the rows, but a run of rows for the next key is one of
  # equal values: 1/2 and 2/4 tie, so the second column decides (6 before 7).
  write_input("r.poi", "DIM=2", "CONV_SECTION", "1/2 7", "2/4 6", "END")
  res <- tuvex_call("r.poi", "-S")
  expect_equal(res[[4]], matrix(c(2L, 6L, 1L, 7L), 2, byrow = TRUE))
  expect_equal(res[[5]], matrix(c(4L, 1L, 2L, 1L), 2, byrow = TRUE))
})

test_that("an inequality file comes back with equations and inequalities each sorted", {
  local_workdir()
  write_input("s.ieq", "DIM=2", "INEQUALITIES_SECTION",
              "x1 <= 2", "x1 + x2 = 3", "2x1 + x2 <= 1", "x2 = 1", "-x1 <= 0", "END")
  res <- tuvex_call("s.ieq", "-S")
  expect_equal(res[[1]], 0L)
  expect_equal(res[[4]], matrix(c(0L, 1L, 1L, 1L, 1L, 3L), 2, byrow = TRUE))
  expect_equal(res[[6]], matrix(c(-1L, 0L, 0L, 2L, 1L, 1L, 1L, 0L, 2L), 3, byrow = TRUE))
  expect_null(res[[2]])
  expect_null(res[[8]])
  expect_match(log_text(), "outfname = s.ieq.ieq\n", fixed = TRUE)
})

# sort_rows(), the R function of the mode.

test_that("point sets and systems come back sorted, with the same rows", {
  p <- poi(rbind(c(2, 1), c(0, 3), c(1, 1)), cone = rbind(c(1, 0), c(0, 1)))
  s <- sort_rows(p)
  expect_s3_class(s, "tuvex_poi")
  expect_identical(row_set(s$conv), row_set(p$conv))
  expect_identical(row_set(s$cone), row_set(p$cone))
  expect_identical(sort_rows(s), s)
  sys <- ieq(c("x1 + x2 <= 4", "x1 >= 0", "x1 - x2 == 0", "x2 <= 3"))
  t <- sort_rows(sys)
  expect_s3_class(t, "tuvex_ieq")
  expect_identical(row_set(t$inequalities), row_set(sys$inequalities))
  expect_identical(t$equations, sys$equations)
  expect_identical(sort_rows(t), t)
  expect_identical(sort_rows(c("x1 + x2 <= 4", "x1 >= 0", "x1 - x2 == 0", "x2 <= 3")), t)
})

test_that("a file is sorted as written: fractions by their numerators", {
  local_workdir()
  write_input("m.poi", "DIM = 1", "CONV_SECTION", "2/8", "1/3", "CONE_SECTION", "1", "END")
  # the numerators 1 and 2 decide, not the values 1/3 and 1/4
  s <- sort_rows("m.poi")
  expect_identical(s$conv, matrix(c("1/3", "1/4")))
  expect_identical(s$cone, matrix("1"))
  expect_error(sort_rows(list()), "`x` must be a point set or a system", fixed = TRUE)
})
