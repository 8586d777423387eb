# Memory across calls: successive calls of every mode, good ones and ones that
# end in an error, must not make the R process grow.

# Resident set size of this process in kB, after a full garbage collection.
resident_kb <- function() {
  gc(full = TRUE)
  status <- readLines("/proc/self/status")
  as.numeric(gsub("[^0-9]", "", grep("^VmRSS:", status, value = TRUE)))
}

test_that("many successive calls keep the memory of the R process flat", {
  skip_if_not(file.exists("/proc/self/status"), "no /proc/self/status")
  skip_if(nzchar(Sys.getenv("TUVEX_SANITIZED")), "the sanitizer's quarantine of freed blocks is resident")
  local_workdir()
  calls <- mode_workload(rows = 500)
  # Every round ends in a full garbage collection, so that R's own heap does
  # not grow with uncollected results; the first rounds warm up R's caches
  # and the library's row list.
  rss <- vapply(1:18, function(i) { run_workload(calls); resident_kb() }, 0)
  grown <- rss[18] - rss[3]
  # a leak of the arrays of every call (the input rows alone are 16 kB, the
  # engine's work arrays far more) would grow the process by over 30 MB
  expect_lt(grown, 4000)
})
