# The status line of long eliminations: off in tests and scripts unless the
# option rTuvex.progress asks for it; it never changes results or the log.

test_that("the option decides, and without it tests and scripts stay quiet", {
  # the seconds before the line shows, NA for none
  cases <- list(list(option = TRUE, delay = 1), list(option = FALSE, delay = NA_real_),
                list(option = NULL, delay = NA_real_), list(option = 0, delay = 0),
                list(option = 2.5, delay = 2.5), list(option = -1, delay = NA_real_))
  for (case in cases) {
    withr::local_options(rTuvex.progress = case$option)
    expect_identical(rTuvex:::progress_wanted(), case$delay, label = format(case$option))
  }
})

test_that("an elimination shows its steps on standard error, with the same result and log", {
  # facets of 80 points in dimension 7, the line shown from the start
  pts <- withr::with_seed(3, matrix(sample(-9:9, 80 * 7, TRUE), ncol = 7))
  run <- function(progress) {
    withr::local_options(rTuvex.progress = progress)
    file <- withr::local_tempfile()
    con <- file(file, "w")
    sink(con, type = "message")
    result <- tryCatch(facets(pts, long = TRUE), finally = {
      sink(type = "message")
      close(con)
    })
    list(result = result, log = tuvex_log(), err = readChar(file, file.size(file), useBytes = TRUE))
  }
  quiet <- run(FALSE)
  shown <- run(0)
  expect_identical(quiet$err, "")
  steps <- regmatches(shown$err, gregexpr("\relimination step [0-9]+ of 72, [0-9]+ rows so far", shown$err))[[1]]
  expect_gt(length(steps), 0)
  # the line is cleared at the end
  expect_match(shown$err, "\r +\r$")
  expect_identical(shown$result, quiet$result)
  expect_identical(timeless_log(shown$log), timeless_log(quiet$log))
})
