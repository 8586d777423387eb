# Conversions to and from the exact rationals of the gmp package.

as.bigq <- function(n, ...) {
  UseMethod("as.bigq")
}

as.bigq.default <- function(n, ...) {
  need_gmp()
  gmp::as.bigq(n, ...)
}

as.bigq.tuvex_poi <- function(n, which = c("conv", "cone"), ...) {
  strings_bigq(n[[match.arg(which)]])
}

as.bigq.tuvex_ieq <- function(n, which = c("inequalities", "equations"), ...) {
  strings_bigq(n[[match.arg(which)]])
}

need_gmp <- function() {
  if (!requireNamespace("gmp", quietly = TRUE))
    stop("the gmp package is needed for bigq values", call. = FALSE)
}

# A bigq matrix of canonical strings.
strings_bigq <- function(x) {
  need_gmp()
  q <- gmp::as.bigq(as.vector(x))
  dim(q) <- dim(x)
  q
}

# Canonical-form input of bigq and bigz values: their strings, in shape.
bigq_strings <- function(x) {
  shape <- dim(x)
  if (is.null(shape)) shape <- c(1L, length(x))
  # converting an empty gmp matrix to strings is not safe in gmp
  s <- if (length(x)) as.character(x) else character()
  matrix(as.vector(s), shape[1], shape[2])
}
