# The integral points of a system within bounds.

integral_points <- function(system, lower, upper, long = FALSE) {
  call <- sys.call()
  options <- option_word("V", long = long, call = call)
  source <- as_source(system, "ieq", "system", call)
  if (missing(lower) != missing(upper))
    tuvex_stop(call, "give both `lower` and `upper`")
  if (missing(lower)) {
    if (is.null(source$path))
      tuvex_stop(call, "`lower` and `upper` are missing: give the bounds of the box to search")
  } else {
    # a file's own bounds are replaced
    object <- if (is.null(source$path)) source$object else read_ieq(source$path)
    n <- ieq_dim(object)
    lower <- bound_values(lower, "lower", n, call)
    upper <- bound_values(upper, "upper", n, call)
    if (any(lower > upper))
      tuvex_stop(call, "`lower` exceeds `upper` in coordinate ", which(lower > upper)[1])
    source <- object_source(object, "system", call, sections = c(
      "LOWER_BOUNDS", paste(whole_text(lower), collapse = " "),
      "UPPER_BOUNDS", paste(whole_text(upper), collapse = " ")))
  }
  # the validity tools are reached with a second file name; the same name
  # twice stands for one file
  res <- tuvex_run(options, list(source, source), call)
  poi_from_list(res$value, res$n)
}

# Bounds: whole numbers in 32 bits, one per variable (a single value applies
# to every variable).
bound_values <- function(x, arg, n, call) {
  if (!is.numeric(x) || anyNA(x) || any(x != round(x)) || any(abs(x) > max_int32))
    tuvex_stop(call, "`", arg, "` must hold whole numbers")
  if (length(x) == 1L) x <- rep(x, n)
  if (length(x) != n)
    tuvex_stop(call, "`", arg, "` has ", length(x), " values but the system has ", n, " variables")
  as.numeric(x)
}
