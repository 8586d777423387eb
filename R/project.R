# Projection: eliminating variables by Fourier-Motzkin elimination.

project <- function(x, eliminate, long = FALSE) {
  call <- sys.call()
  options <- option_word("F", long = long, call = call)
  source <- as_source(x, "ieq", "x", call)
  if (missing(eliminate)) {
    if (is.null(source$path))
      tuvex_stop(call, "`eliminate` is missing: name the variables to eliminate, in order")
  } else {
    # a file's own ELIMINATION_ORDER is replaced
    object <- if (is.null(source$path)) source$object else read_ieq(source$path)
    order <- elimination_order(eliminate, ieq_dim(object), call)
    source <- object_source(object, "x", call,
                            sections = c("ELIMINATION_ORDER", paste(order, collapse = " ")))
  }
  result_object(tuvex_run(options, list(source), call))
}

# The ELIMINATION_ORDER line: for each variable 0 (kept) or its place k in
# the elimination order. `eliminate` holds variable numbers or names "x2".
elimination_order <- function(eliminate, n, call) {
  if (is.character(eliminate)) {
    ok <- grepl("^x[0-9]+$", eliminate)
    eliminate <- ifelse(ok, suppressWarnings(as.numeric(sub("x", "", eliminate))), NA)
  }
  if (!is.numeric(eliminate) || anyNA(eliminate) || any(eliminate != round(eliminate)) ||
      any(eliminate < 1 | eliminate > n))
    tuvex_stop(call, "`eliminate` must name variables of the system: numbers 1 to ", n,
               " or names x1 to x", n)
  if (anyDuplicated(eliminate))
    tuvex_stop(call, "`eliminate` names variable ", eliminate[anyDuplicated(eliminate)], " twice")
  order <- integer(n)
  order[eliminate] <- seq_along(eliminate)
  order
}
