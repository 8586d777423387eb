# The status line of long computations ("elimination step k of T, N rows so
# far" on the console, redrawn at most four times a second once a call has
# run for a second). It is shown in interactive sessions and nowhere else
# (not in scripts, knitr documents or tests) unless options(rTuvex.progress =
# TRUE or FALSE) says otherwise; a number of seconds there shows it once a
# call has run for that long.

# The seconds before the line shows, or NA when it is not shown.
progress_wanted <- function() {
  option <- getOption("rTuvex.progress")
  if (is.numeric(option) && length(option) == 1L && !is.na(option) && option >= 0) return(as.double(option))
  if (!is.null(option)) return(if (isTRUE(option)) 1 else NA_real_)
  shown <- interactive() && !isTRUE(getOption("knitr.in.progress")) && !identical(Sys.getenv("TESTTHAT"), "true")
  if (shown) 1 else NA_real_
}

# Switches the library's status line for the calls that follow: shown after
# `delay` seconds, or not at all when it is NA.
set_progress <- function(delay) {
  invisible(.Call("rTuvexProgress", !is.na(delay), if (is.na(delay)) 1 else delay, PACKAGE = "rTuvex"))
}
