# Exact rational cells. Every rational matrix of the package is a character
# matrix of canonical strings: "p" for an integer, "p/q" otherwise, in lowest
# terms with q > 0, of any size.

max_int32 <- 2147483647

# Raises an error of the given class (bad input by default) whose call is
# the user's call; every error of the package inherits "tuvex_error".
tuvex_stop <- function(call, ..., class = "tuvex_input_error") {
  stop(structure(class = c(class, "tuvex_error", "error", "condition"),
                 list(message = paste0(...), call = call)))
}

# Decimal text of whole doubles, exact (the C library prints a whole double
# digit for digit), without exponent or negative zero.
whole_text <- function(x) {
  x[x == 0] <- 0
  sprintf("%.0f", x)
}

# Decimal text of 2^k for whole k >= 0; beyond the range of doubles the
# digits of 2^1023 are doubled.
power_of_two_text <- function(k) {
  out <- whole_text(2^pmin(k, 1023))
  for (i in which(k > 1023)) {
    digits <- rev(as.integer(strsplit(out[i], "")[[1]]))
    for (step in seq_len(k[i] - 1023)) {
      digits <- digits * 2L
      carry <- 0L
      for (j in seq_along(digits)) {
        v <- digits[j] + carry
        digits[j] <- v %% 10L
        carry <- v %/% 10L
      }
      if (carry) digits <- c(digits, carry)
    }
    out[i] <- paste(rev(digits), collapse = "")
  }
  out
}

# Canonical strings of finite doubles at their exact binary value: a double
# that is not whole is m / 2^k with m odd, already in lowest terms.
double_text <- function(x) {
  out <- whole_text(x)
  frac <- which(x != trunc(x))
  if (length(frac)) {
    m <- x[frac]
    k <- integer(length(m))
    while (length(open <- which(m != trunc(m)))) {
      m[open] <- m[open] * 2  # exact: scaling by two
      k[open] <- k[open] + 1L
    }
    out[frac] <- paste0(whole_text(m), "/", power_of_two_text(k))
  }
  out
}

# Canonical text of rationals written "p" or "p/q" (blanks already removed):
# NA where an entry is not one or has a zero denominator.
rational_text <- function(x) {
  .Call("rTuvexRational", as.character(x), PACKAGE = "rTuvex")
}

rational_pattern <- "^[+-]?[0-9]+(/[0-9]+)?$"

# Where a cell of a matrix is, for messages: "row 2, column 3".
cell_text <- function(i, nrow) {
  sprintf("row %d, column %d", (i - 1L) %% nrow + 1L, (i - 1L) %/% nrow + 1L)
}

# Why a value is not an exact rational, for messages.
not_rational <- function(value) {
  if (is.na(value)) return(paste(format(value), "is not a number"))
  if (is.numeric(value)) return(paste(format(value), "is not a finite number"))
  if (!nzchar(trimws(value))) return("an empty string is not a number")
  if (grepl("^[+-]?[0-9]+/[+-]?0+$", gsub("[[:space:]]", "", value)))
    return(paste0("\"", value, "\" has a zero denominator"))
  paste0("\"", value, "\" is not an integer or a fraction p/q")
}

# Turns matrix-like input (integers, doubles, strings such as "-3/4", gmp
# bigq/bigz values, a data frame, or a vector taken as one row) into a
# canonical character matrix. Doubles are taken at their exact binary value
# (0.1 is 3602879701896397/36028797018963968; the string "0.1" is refused,
# "1/10" is one tenth). `arg` names the argument in error messages.
rational_matrix <- function(x, arg, call) {
  if (is.data.frame(x)) x <- as.matrix(x)
  if (inherits(x, c("bigq", "bigz"))) x <- bigq_strings(x)
  shape <- dim(x)
  if (is.null(shape)) shape <- c(if (length(x)) 1L else 0L, length(x))
  if (length(shape) != 2L) tuvex_stop(call, "`", arg, "` must be a matrix")
  values <- as.vector(x)
  if (is.factor(x) || !(is.numeric(values) || is.character(values) || all(is.na(values))))
    tuvex_stop(call, "`", arg, "` must hold integers, doubles or rationals such as \"-3/4\"")
  out <- if (is.numeric(values)) {
    rep(NA_character_, length(values))
  } else {
    rational_text(gsub("[[:space:]]", "", values))
  }
  if (is.numeric(values)) {
    ok <- is.finite(values)
    out[ok] <- double_text(as.numeric(values[ok]))
  }
  bad <- which(is.na(out))
  if (length(bad))
    tuvex_stop(call, "`", arg, "`, ", cell_text(bad[1], shape[1]), ": ", not_rational(values[bad[1]]))
  matrix(out, shape[1], shape[2])
}

# Canonical strings from the engine's numerator and denominator matrices,
# which are integer matrices, or character matrices of decimal integers when
# values do not fit in 32 bits.
rational_from_parts <- function(num, den) {
  out <- paste0(as.character(num), "/", as.character(den))
  matrix(rational_text(out), nrow(num), ncol(num))
}

# Numerators and denominators of canonical strings, as strings.
split_rationals <- function(x) {
  slash <- regexpr("/", x, fixed = TRUE)
  has <- slash > 0L
  num <- x
  num[has] <- substr(x[has], 1L, slash[has] - 1L)
  den <- rep("1", length(x))
  den[has] <- substr(x[has], slash[has] + 1L, nchar(x[has]))
  list(num = num, den = den)
}

# Doubles of canonical strings (the nearest doubles), keeping the shape.
rational_doubles <- function(x) {
  parts <- split_rationals(as.vector(x))
  out <- as.numeric(parts$num) / as.numeric(parts$den)
  dim(out) <- dim(x)
  out
}

# Rows of rationals, one string per row, each column right-aligned.
format_rows <- function(x) {
  if (!length(x)) return(character(nrow(x)))
  cells <- vapply(seq_len(ncol(x)), function(j) formatC(x[, j], width = max(nchar(x[, j]))),
                  character(nrow(x)))
  dim(cells) <- dim(x)
  apply(cells, 1L, paste, collapse = "  ")
}
