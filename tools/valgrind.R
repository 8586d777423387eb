# Workload of `make valgrind`: rounds of calls of every mode, good ones and
# ones that end in an error, in a temporary directory.
suppressPackageStartupMessages({
  library(testthat)
  library(rTuvex)
})
source("tests/testthat/helper-tuvex.R")
source("tests/testthat/helper-workload.R")
rounds <- as.integer(Sys.getenv("VALGRIND_ROUNDS", "3"))
dir <- tempfile("tuvex-valgrind-")
dir.create(dir)
setwd(dir)
calls <- mode_workload(rows = 20)
for (i in seq_len(rounds)) run_workload(calls)
cat("valgrind workload:", rounds, "rounds of", length(calls), "calls\n")
