# The threads of large elimination steps: options(rTuvex.threads = N), by
# default the available cores up to 8, and two under R CMD check (which sets
# _R_CHECK_LIMIT_CORES_) and in tests. Results and logs are the same for every
# number. The file interface (rTuvexInterface) always runs on one thread.

threads_wanted <- function(call = NULL) {
  option <- getOption("rTuvex.threads")
  if (!is.null(option)) {
    if (!is.numeric(option) || length(option) != 1L || is.na(option) || option < 1 || option != round(option))
      tuvex_stop(call, "options(rTuvex.threads) must be a whole number of at least 1")
    return(as.integer(min(option, 1024)))
  }
  if (!tolower(Sys.getenv("_R_CHECK_LIMIT_CORES_")) %in% c("", "false") || identical(Sys.getenv("TESTTHAT"), "true")) return(2L)
  NA_integer_
}

# Sets the library's thread count for the calls that follow (NA: its default).
set_threads <- function(n) {
  invisible(.Call("rTuvexThreads", n, PACKAGE = "rTuvex"))
}
