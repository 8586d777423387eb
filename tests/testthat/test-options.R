test_that("option words are accepted or rejected as the letter masks say", {
  local_workdir()
  write_input("sq.poi", "DIM = 2", "CONV_SECTION", "0 0", "1 0", "0 1", "1 1", "END")
  # accepted words reach the mode dispatch; modes not built yet report the
  # command-line error of the dispatch, never an option error
  accepted <- c("-T", "-Tv", "-Tl", "-Tvl", "-TR", "-lT", "-D", "-Dl", "-S", "-F", "-R")
  for (word in accepted) {
    err <- tryCatch({ capture.output(tuvex_call("sq.poi", word)); "" }, error = conditionMessage)
    expect_false(startsWith(err, "invalid command line"), label = word)
  }
  rejected <- list(
    "-TD" = "invalid command line (option & ~allowed_options)",
    "-DT" = "invalid command line (option & ~allowed_options)",
    "-RT" = "invalid command line (option & ~allowed_options)",
    "-v" = "invalid command line (option & ~allowed_options)",
    "-Dv" = "invalid command line (option & ~allowed_options)",
    "-T v" = "invalid command line",
    "-Tx" = "invalid command line",
    "-T1" = "invalid command line"
  )
  for (word in names(rejected)) {
    expect_error(tuvex_call("sq.poi", word), rejected[[word]], fixed = TRUE, label = word)
    expect_identical(last_log_line(), rejected[[word]], label = word)
  }
})

test_that("a word without a mode, or without a leading '-', is a command-line error", {
  local_workdir()
  write_input("sq.poi", "DIM = 1", "CONV_SECTION", "0", "END")
  expect_error(tuvex_call("sq.poi", "-"), "^invalid format of command line$")
  # without '-' the word is the file name, and "T" has no suffix
  expect_error(tuvex_call("sq.poi", "T"), "invalid format of command line (no .poi or .ieq)", fixed = TRUE)
  for (name in c("sq.POI", "sq.poi.bak", "poi", "x.ie")) {
    expect_error(tuvex_call(name, "-R"), "invalid format of command line (no .poi or .ieq)",
                 fixed = TRUE, label = name)
  }
})

test_that("the log holds one header per call, each after three newlines", {
  local_workdir()
  write_input("sq.poi", "DIM = 1", "CONV_SECTION", "0", "END")
  try(tuvex_call("a.txt", "-T"), silent = TRUE)
  try(tuvex_call("sq.poi", "-Tv"), silent = TRUE)
  text <- readChar("tuvex.log", file.size("tuvex.log"), useBytes = TRUE)
  expect_true(startsWith(text, "\n\n\nlog for -nothing -T a.txt \n\n"))
  expect_match(text, "\n\n\nlog for -nothing -Tv sq.poi \n\n", fixed = TRUE)
  expect_identical(lengths(regmatches(text, gregexpr("log for ", text))), 2L)
})

test_that("an error leaves the next call in the same session working", {
  local_workdir()
  expect_error(tuvex_call("x.poi", "-Q"), "invalid command line", fixed = TRUE)
  expect_error(tuvex_call("x.poi", "-TD"), "invalid command line (option & ~allowed_options)", fixed = TRUE)
})

test_that("without a writable log the call still reports its error", {
  local_workdir()
  dir.create("tuvex.log")  # a directory cannot be opened as the log
  err <- NULL
  said <- capture.output(
    err <- tryCatch(tuvex_call("a.txt", "-T"), error = conditionMessage), type = "message")
  expect_identical(err, "invalid format of command line (no .poi or .ieq)")
  expect_match(paste(said, collapse = "\n"), "can't open logfile tuvex.log", fixed = TRUE)
})

test_that("the entry point rejects arguments that are not strings", {
  local_workdir()
  expect_error(tuvex_call(NULL, "-T"), "file name must be a non-empty character string")
  expect_error(tuvex_call(1, "-T"), "file name must be a non-empty character string")
  expect_error(tuvex_call(NA_character_, "-T"), "file name must be a non-empty character string")
  expect_error(tuvex_call("a.poi", character()), "option word must be a non-empty character string")
  expect_error(tuvex_call("a.poi", ""), "option word must be a non-empty character string")
  expect_error(tuvex_call("a.poi", "-P", 3), "second file name must be a non-empty character string")
})

test_that("every computing function gives the same result with long numbers from the start", {
  # coefficients whose products leave 32 bits
  big <- poi(rbind(c(0, 0, 0), c(65536, 1, 0), c(0, 65537, 1), c(1, 0, 65539)))
  sys <- facets(big)
  pts <- rbind(c(-1, 0, 0), c(65536, 1, 0), c("1/3", "1/5", "1/7"))
  calls <- list(
    function(long) facets(big, long = long),
    function(long) vertices(sys, long = long),
    function(long) hull_dimension(big, long = long),
    function(long) project(sys, 3, long = long),
    function(long) valid_points(sys, pts, long = long),
    function(long) valid_inequalities(sys, pts, long = long),
    function(long) points_per_inequality(sys, pts, long = long),
    function(long) contains(sys, pts, long = long),
    function(long) integral_points(sys, 0, 2, long = long)
  )
  for (f in calls) expect_identical(f(TRUE), f(FALSE), label = deparse(body(f)))
  expect_true(vertices(sys) == big)
  expect_identical(contains(sys, pts), c(FALSE, TRUE, TRUE))
})
