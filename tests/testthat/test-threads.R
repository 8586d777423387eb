# The threads of large elimination steps: options(rTuvex.threads) and the
# tool's --threads change neither results nor logs. Tests use at most two.

test_that("the option sets the thread count; unset, tests and checks use two", {
  cases <- list(list(option = 1, threads = 1L), list(option = 2L, threads = 2L),
                list(option = 5000, threads = 1024L), list(option = NULL, threads = 2L))
  for (case in cases) {
    withr::local_options(rTuvex.threads = case$option)
    expect_identical(rTuvex:::threads_wanted(), case$threads, label = format(case$option))
  }
  withr::local_envvar(TESTTHAT = "false", `_R_CHECK_LIMIT_CORES_` = "TRUE")
  withr::local_options(rTuvex.threads = NULL)
  expect_identical(rTuvex:::threads_wanted(), 2L)
})

test_that("a thread count that is not a whole number of at least 1 is an input error", {
  pts <- rbind(c(0, 0), c(1, 0), c(0, 1))
  for (bad in list(0, -2, 1.5, NA, "2", c(1, 2), TRUE)) {
    withr::local_options(rTuvex.threads = bad)
    expect_error(facets(pts), "rTuvex.threads", class = "tuvex_input_error", label = format(bad))
  }
})

test_that("one and two threads give the same result and log", {
  # steps of many pairs (which go to the threads): random points in general
  # position, the cyclic polytope (many new rows superseded) and 0/1 points
  # (many zero rows); then the vertices of a system
  random <- withr::with_seed(1, matrix(sample(-100:100, 60 * 6, TRUE), 60, 6))
  cyclic <- outer(seq_len(30) - 15, seq_len(6), `^`)
  zero_one <- withr::with_seed(2, unique(matrix(sample(0:1, 90 * 8, TRUE), 90, 8)))
  on <- function(threads, f, x) {
    withr::local_options(rTuvex.threads = threads)
    list(result = f(x), log = timeless_log(tuvex_log()))
  }
  for (case in list(list(facets, random), list(facets, cyclic), list(facets, zero_one),
                    list(vertices, facets(cyclic)))) {
    one <- on(1L, case[[1]], case[[2]])
    two <- on(2L, case[[1]], case[[2]])
    expect_identical(two, one)
  }
})

test_that("the tool's --threads keeps its output and log; a bad count ends with status 1", {
  local_workdir()
  pts <- withr::with_seed(1, matrix(sample(-100:100, 60 * 6, TRUE), 60, 6))
  writeLines(c("DIM = 6", "CONV_SECTION", apply(pts, 1, paste, collapse = " "), "END"), "random.poi")
  run <- function(threads) {
    dir.create(threads)
    file.copy("random.poi", threads)
    res <- withr::with_dir(threads, run_cli("--threads", threads, "-T", "random.poi"))
    res$log <- timeless_log(readLines(file.path(threads, "tuvex.log")))
    res
  }
  one <- run("1")
  expect_identical(one$status, 0L)
  expect_identical(run("2"), one)
  # --progress and --threads in either order
  res <- run_cli("--progress", "--threads", "2", "-T", "random.poi")
  expect_identical(res$out, one$out)
  for (bad in c("0", "x", "2.5", "")) {
    res <- run_cli("--threads", bad, "-T", "random.poi")
    expect_identical(res$status, 1L, label = bad)
    expect_match(res$err[1], "--threads wants a whole number", label = bad)
  }
})
