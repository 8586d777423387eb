# Conversions to gmp's exact numbers; the other way, every function of the
# package takes bigq and bigz matrices as input. gmp's as.bigq() and
# as.bigz() are no generics, so these have names of their own.

as_bigq <- function(x, which = NULL) {
  m <- rows_of(x, which, sys.call())
  q <- gmp::as.bigq(as.vector(m))
  dim(q) <- dim(m)
  q
}

as_bigz <- function(x, which = NULL) {
  call <- sys.call()
  m <- rows_of(x, which, call)
  if (any(grepl("/", m, fixed = TRUE)))
    tuvex_stop(call, "`x` holds fractions, which bigz cannot: use as_bigq()")
  z <- gmp::as.bigz(as.vector(m))
  dim(z) <- dim(m)
  z
}

# The matrix `which` of an object: conv-points or cone-points of a point set,
# inequalities or equations of a system (the first of each by default).
rows_of <- function(x, which, call) {
  x <- as_object(x, "any", "x", call)
  parts <- if (inherits(x, "tuvex_poi")) c("conv", "cone") else c("inequalities", "equations")
  if (is.null(which)) which <- parts[1]
  if (!is.character(which) || length(which) != 1L || !which %in% parts)
    tuvex_stop(call, "`which` must be \"", parts[1], "\" or \"", parts[2], "\"")
  x[[which]]
}

# Canonical-form input of bigq and bigz values: their strings, in shape.
bigq_strings <- function(x) {
  shape <- dim(x)
  if (is.null(shape)) shape <- c(1L, length(x))
  # converting an empty gmp matrix to strings is not safe in gmp
  s <- if (length(x)) as.character(x) else character()
  matrix(as.vector(s), shape[1], shape[2])
}
