# The status line of long computations ("elimination step k of T, N rows so
# far" on the console, redrawn at most four times a second once a call has
# run for a second). It is shown in interactive sessions and nowhere else
# (not in scripts, knitr documents or tests) unless options(rTuvex.progress =
# TRUE or FALSE) says otherwise.

progress_wanted <- function() {
  option <- getOption("rTuvex.progress")
  if (!is.null(option)) return(isTRUE(option))
  interactive() && !isTRUE(getOption("knitr.in.progress")) && !identical(Sys.getenv("TESTTHAT"), "true")
}

# Switches the library's status line for the calls that follow.
set_progress <- function(on) {
  invisible(.Call("rTuvexProgress", on, PACKAGE = "rTuvex"))
}
