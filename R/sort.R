# Sorting the rows of a point set or a system without changing them.

sort_rows <- function(x) {
  call <- sys.call()
  result_object(tuvex_run("-S", list(as_source(x, "any", "x", call)), call))
}
