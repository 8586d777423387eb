# Runs every R test (the C++ unit tests run from test-cpp.R) and prints
# "N passed, N failed" as the last line.
suppressPackageStartupMessages({
  library(testthat)
  library(rTuvex)
})
results <- as.data.frame(test_dir("tests/testthat", reporter = "summary",
                                  stop_on_failure = FALSE, load_package = "none"))
failed <- sum(results$failed) + sum(results$error)
passed <- sum(results$nb) - sum(results$failed) - sum(results$skipped)
cat(sprintf("%d passed, %d failed\n", passed, failed))
quit(status = if (failed > 0) 1 else 0)
