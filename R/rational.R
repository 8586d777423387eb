# Exact rational cells. Every rational matrix of the package is a character
# matrix of canonical strings: "p" for an integer, "p/q" otherwise, in lowest
# terms with q > 0. Strings keep values of any size exact; values that the
# engine reads back from files must fit in 32 bits.

max_int32 <- 2147483647

# Raises an error whose call is the user's call.
tuvex_stop <- function(call, ...) {
  stop(simpleError(paste0(...), call))
}

# Greatest common divisor of whole doubles (exact below 2^53), elementwise.
gcd_double <- function(a, b) {
  a <- abs(a)
  b <- abs(b)
  while (any(nz <- b != 0)) {
    r <- a[nz] %% b[nz]
    a[nz] <- b[nz]
    b[nz] <- r
  }
  a
}

# Decimal text of whole doubles without exponent or negative zero.
whole_text <- function(x) {
  x[x == 0] <- 0
  sprintf("%.0f", x)
}

# Canonical strings from numerator and denominator doubles (exact, |.| < 2^53).
canonical_from_doubles <- function(num, den) {
  neg <- den < 0
  num[neg] <- -num[neg]
  den[neg] <- -den[neg]
  g <- gcd_double(num, den)
  g[g == 0] <- 1
  num <- num / g
  den <- den / g
  out <- whole_text(num)
  frac <- den != 1
  out[frac] <- paste0(out[frac], "/", whole_text(den[frac]))
  out
}

rational_pattern <- "^[+-]?[0-9]+(/[0-9]+)?$"

# Turns matrix-like input (integers, whole doubles, strings such as "-3/4",
# gmp bigq/bigz values, a data frame, or a vector taken as one row) into a
# canonical character matrix. `arg` names the argument in error messages.
# Every value must fit in 32 bits, the range of the file reader.
rational_matrix <- function(x, arg, call) {
  if (is.data.frame(x)) x <- as.matrix(x)
  if (inherits(x, c("bigq", "bigz"))) x <- bigq_strings(x)
  shape <- dim(x)
  if (is.null(shape)) shape <- c(if (length(x)) 1L else 0L, length(x))
  if (length(shape) != 2L) tuvex_stop(call, "`", arg, "` must be a matrix")
  values <- as.vector(x)
  if (is.factor(x) || !(is.numeric(values) || is.character(values)))
    tuvex_stop(call, "`", arg, "` must hold integers, whole numbers or rationals such as \"-3/4\"")
  where <- function(i) {
    r <- (i - 1L) %% shape[1] + 1L
    sprintf("cell [%d, %d] (%s)", r, (i - 1L) %/% shape[1] + 1L, format(values[i]))
  }
  if (is.numeric(values)) {
    bad <- which(!is.finite(values) | values != round(values))
    if (length(bad))
      tuvex_stop(call, "`", arg, "` must hold integers, whole numbers or rationals such as \"-3/4\": ",
                 where(bad[1]), " is not")
    num <- as.numeric(values)
    den <- rep(1, length(num))
  } else {
    text <- gsub("[[:space:]]", "", values)
    bad <- which(is.na(text) | !grepl(rational_pattern, text))
    if (length(bad))
      tuvex_stop(call, "`", arg, "` must hold integers, whole numbers or rationals such as \"-3/4\": ",
                 where(bad[1]), " is not")
    parts <- strsplit(text, "/", fixed = TRUE)
    num <- as.numeric(vapply(parts, `[`, "", 1L))
    den <- as.numeric(vapply(parts, function(p) if (length(p) > 1L) p[2L] else "1", ""))
    bad <- which(den == 0)
    if (length(bad))
      tuvex_stop(call, "`", arg, "` has a zero denominator: ", where(bad[1]))
    big <- which(abs(num) >= 2^53 | den >= 2^53)
    if (length(big))
      tuvex_stop(call, "`", arg, "` holds a value that does not fit in 32 bits: ", where(big[1]))
  }
  out <- canonical_from_doubles(num, den)
  parts <- split_rationals(out)
  big <- which(abs(parts$num) > max_int32 | parts$den > max_int32)
  if (length(big))
    tuvex_stop(call, "`", arg, "` holds a value that does not fit in 32 bits: ", where(big[1]))
  matrix(out, shape[1], shape[2])
}

# Canonical strings from the engine's numerator and denominator matrices,
# which are integer matrices, or character matrices of decimal integers when
# values do not fit in 32 bits.
rational_from_parts <- function(num, den) {
  shape <- dim(num)
  num <- as.character(num)
  den <- as.character(den)
  small <- nchar(num) <= 15L & nchar(den) <= 15L
  out <- character(length(num))
  out[small] <- canonical_from_doubles(as.numeric(num[small]), as.numeric(den[small]))
  # larger values come from the long arithmetic, which keeps them reduced
  big <- !small
  out[big] <- ifelse(den[big] == "1", num[big], paste0(num[big], "/", den[big]))
  matrix(out, shape[1], shape[2])
}

# Numerators and denominators of canonical strings, as doubles (approximate
# beyond 2^53).
split_rationals <- function(x) {
  slash <- regexpr("/", x, fixed = TRUE)
  has <- slash > 0L
  num <- x
  num[has] <- substr(x[has], 1L, slash[has] - 1L)
  den <- rep("1", length(x))
  den[has] <- substr(x[has], slash[has] + 1L, nchar(x[has]))
  list(num = as.numeric(num), den = as.numeric(den))
}

# Doubles of canonical strings, keeping the shape.
rational_doubles <- function(x) {
  parts <- split_rationals(as.vector(x))
  out <- parts$num / parts$den
  dim(out) <- dim(x)
  out
}

# TRUE when every value fits in 32 bits (so it can be written to a file).
fits_32 <- function(x) {
  parts <- split_rationals(as.vector(x))
  all(abs(parts$num) <= max_int32 & parts$den <= max_int32)
}

# Rows of rationals, one string per row, each column right-aligned.
format_rows <- function(x) {
  if (!length(x)) return(character(nrow(x)))
  cells <- vapply(seq_len(ncol(x)), function(j) formatC(x[, j], width = max(nchar(x[, j]))),
                  character(nrow(x)))
  dim(cells) <- dim(x)
  apply(cells, 1L, paste, collapse = "  ")
}
