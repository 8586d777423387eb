# Canonical form: one way to write the rows of a point set or a system, so
# that two descriptions of the same rows compare equal. The arithmetic is
# exact, on gmp's rationals.

canonical <- function(x) {
  call <- sys.call()
  x <- as_object(x, "any", "x", call)
  if (inherits(x, "tuvex_poi"))
    return(new_poi(sorted_rows(unique(x$conv)), sorted_rows(unique(primitive_rows(x$cone))), poi_dim(x)))
  eq <- echelon_rows(x$equations)
  ineq <- primitive_rows(reduced_rows(x$inequalities, eq))
  new_ieq(sorted_rows(unique(primitive_rows(eq$rows, sign = TRUE))), sorted_rows(unique(ineq)),
          x$valid, ieq_dim(x))
}

# Columns of a canonical character matrix as gmp rationals.
bigq_columns <- function(m) lapply(seq_len(ncol(m)), function(j) gmp::as.bigq(m[, j]))

# Canonical character matrix of a list of bigq (or bigz) columns.
columns_matrix <- function(cols, nrow) {
  matrix(unlist(lapply(cols, function(c) as.character(gmp::as.bigq(c)))), nrow)
}

# Each row scaled by a positive factor to integers without a common divisor;
# with `sign`, by a factor that makes its first nonzero value positive.
primitive_rows <- function(m, sign = FALSE) {
  if (!nrow(m)) return(m)
  cols <- bigq_columns(m)
  lcm <- Reduce(gmp::lcm.bigz, lapply(cols, gmp::denominator))
  ints <- lapply(cols, function(c) gmp::numerator(c * lcm))
  g <- Reduce(gmp::gcd, lapply(ints, abs))
  g[g == 0] <- 1
  if (sign) {
    lead <- Reduce(function(a, b) ifelse(a != 0, a, b), lapply(ints, function(c) as.character(sign(c))))
    g[lead == "-1"] <- -g[lead == "-1"]
  }
  columns_matrix(lapply(ints, function(c) gmp::as.bigz(c / g)), nrow(m))
}

# The equations in reduced row echelon form (rows in the order of their
# pivot columns) and the pivot columns.
echelon_rows <- function(m) {
  # gmp fails on empty matrices
  if (!nrow(m)) return(list(rows = m, pivots = integer()))
  q <- gmp::as.bigq(m)
  dim(q) <- dim(m)
  pivots <- integer()
  r <- 0L
  for (j in seq_len(ncol(m) - 1L)) {
    if (r == nrow(m)) break
    candidates <- which(as.vector(q[, j] != 0))
    candidates <- candidates[candidates > r]
    if (!length(candidates)) next
    r <- r + 1L
    p <- candidates[1]
    if (p != r) q[c(r, p), ] <- q[c(p, r), ]
    q[r, ] <- q[r, ] / q[r, j]
    for (i in setdiff(which(as.vector(q[, j] != 0)), r)) q[i, ] <- q[i, ] - q[i, j] * q[r, ]
    pivots <- c(pivots, j)
  }
  # rows without a pivot are 0 == 0 (dropped) or 0 == b (kept: no solution)
  rest <- if (r < nrow(m)) seq(r + 1L, nrow(m)) else integer()
  keep <- c(seq_len(r), rest[as.vector(q[rest, ncol(m)] != 0)])
  list(rows = matrix(as.character(q[keep, , drop = FALSE]), length(keep)), pivots = pivots)
}

# Inequalities with the pivot columns of the equations eliminated: an
# inequality and its sum with a multiple of an equation hold on the same
# solutions.
reduced_rows <- function(m, eq) {
  if (!nrow(m) || !length(eq$pivots)) return(m)
  cols <- bigq_columns(m)
  e <- bigq_columns(eq$rows)
  for (i in seq_along(eq$pivots)) {
    f <- cols[[eq$pivots[i]]]
    for (j in seq_along(cols)) cols[[j]] <- cols[[j]] - f * e[[j]][i]
  }
  columns_matrix(cols, nrow(m))
}

# Rows sorted by their values, column by column.
sorted_rows <- function(m) {
  if (nrow(m) < 2L) return(m)
  keys <- c(lapply(seq_len(ncol(m)), function(j) rational_doubles(m[, j])),
            list(apply(m, 1L, paste, collapse = " ")))
  m[do.call(order, keys), , drop = FALSE]
}

# Differences between the canonical rows of two objects of one class.
row_differences <- function(target, current, parts) {
  if (!identical(class(target), class(current)))
    return(paste("current is not a", if (inherits(target, "tuvex_poi")) "point set" else "system"))
  if (dim(target)[2L] != dim(current)[2L])
    return(sprintf("target has %d columns, current %d", dim(target)[2L], dim(current)[2L]))
  a <- canonical(target)
  b <- canonical(current)
  out <- character()
  for (part in names(parts)) {
    ka <- apply(a[[part]], 1L, paste, collapse = " ")
    kb <- apply(b[[part]], 1L, paste, collapse = " ")
    only_a <- sum(!ka %in% kb)
    only_b <- sum(!kb %in% ka)
    if (only_a) out <- c(out, sprintf("%d %s of target not in current", only_a, parts[[part]]))
    if (only_b) out <- c(out, sprintf("%d %s of current not in target", only_b, parts[[part]]))
  }
  if (length(out)) out else TRUE
}

all.equal.tuvex_poi <- function(target, current, ...) {
  row_differences(target, current, c(conv = "conv-point(s)", cone = "cone-point(s)"))
}

all.equal.tuvex_ieq <- function(target, current, ...) {
  row_differences(target, current, c(equations = "equation(s)", inequalities = "inequalit(y/ies)"))
}

# `==` and `!=` compare canonical rows: TRUE when both objects hold the same
# rows, whatever their order and scaling.
Ops.tuvex_poi <- function(e1, e2) {
  if (!.Generic %in% c("==", "!="))
    stop("`", .Generic, "` is not defined for point sets and systems; `==` and `!=` compare their rows",
         call. = FALSE)
  same <- isTRUE(row_differences(e1, e2, if (inherits(e1, "tuvex_poi")) c(conv = "", cone = "") else
    c(equations = "", inequalities = "")))
  if (.Generic == "==") same else !same
}

Ops.tuvex_ieq <- Ops.tuvex_poi
