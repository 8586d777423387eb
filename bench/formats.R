# Input writers for the four tools. Numbers are integer-valued doubles (exact
# below 2^53, which every generator stays under); rational points come as
# list(num, den), point i being num[i, ] / den[i]. The tools' results are
# read by bench/canon.cpp, exactly.

exact_limit <- 2^53

int_text <- function(x) {
  if (any(!is.finite(x)) || any(abs(x) >= exact_limit) || any(x != round(x)))
    stop("not an exact integer: cannot write the instance exactly", call. = FALSE)
  format(x, scientific = FALSE, trim = TRUE)
}

gcd_vec <- function(a, b) {
  n <- max(length(a), length(b))
  a <- rep_len(abs(a), n)
  b <- rep_len(abs(b), n)
  while (any(b > 0)) {
    i <- b > 0
    r <- a[i] %% b[i]
    a[i] <- b[i]
    b[i] <- r
  }
  a
}

# The rows of a matrix of strings joined by spaces.
join_rows <- function(m) do.call(paste, unname(as.data.frame(m, stringsAsFactors = FALSE)))

# Points as text, entry by entry: integers, or "p/q" in lowest terms.
point_text <- function(pts) {
  if (!is.list(pts)) return(matrix(int_text(pts), nrow(pts)))
  den <- matrix(pts$den, nrow(pts$num), ncol(pts$num))
  matrix(fraction_text(pts$num, den), nrow(pts$num))
}

point_matrix <- function(pts) if (is.list(pts)) pts$num else pts

# Points as a tuvex .poi file.
write_poi <- function(path, pts) {
  writeLines(c(sprintf("DIM = %d", ncol(point_matrix(pts))), "CONV_SECTION", join_rows(point_text(pts)), "END"), path)
}

# The same points as a V-representation for cdd and lrs.
write_ext <- function(path, pts) {
  m <- point_matrix(pts)
  type <- if (is.list(pts)) "rational" else "integer"
  writeLines(c("V-representation", "begin", sprintf("%d %d %s", nrow(m), ncol(m) + 1, type),
               paste("1", join_rows(point_text(pts))), "end"), path)
}

# The same points for Normaliz: rows (num, den) of its "vertices" type.
write_nmz_points <- function(path, pts) {
  m <- point_matrix(pts)
  den <- if (is.list(pts)) pts$den else rep(1, nrow(m))
  writeLines(c(sprintf("amb_space %d", ncol(m)), sprintf("vertices %d", nrow(m)),
               join_rows(matrix(int_text(cbind(m, den)), nrow(m)))), path)
}

# The system A x <= b (integer matrix and vector) as a tuvex .ieq file, with a
# valid point given as "p" or "p/q" strings (NULL: none, the origin is used).
write_ieq <- function(path, A, b, valid = NULL) {
  mag <- ifelse(abs(A) == 1, "", paste0(int_text(abs(A)), " "))
  terms <- matrix(ifelse(A == 0, "", paste0(ifelse(A < 0, " - ", " + "), mag, "x", col(A))), nrow(A))
  lhs <- do.call(paste0, unname(as.data.frame(terms, stringsAsFactors = FALSE)))
  lhs <- sub("^ \\+ ", "", sub("^ - ", "-", lhs))
  lhs[!nzchar(lhs)] <- "0"
  head <- sprintf("DIM = %d", ncol(A))
  if (!is.null(valid)) head <- c(head, "VALID", paste(valid, collapse = " "))
  writeLines(c(head, "INEQUALITIES_SECTION", paste(lhs, "<=", int_text(b)), "END"), path)
}

# The same system as an H-representation for cdd and lrs: rows (b, -A).
write_ine <- function(path, A, b) {
  writeLines(c("H-representation", "begin", sprintf("%d %d integer", nrow(A), ncol(A) + 1),
               join_rows(matrix(int_text(cbind(b, -A)), nrow(A))), "end"), path)
}

# The same system for Normaliz: rows (-A, b) of "inhom_inequalities", meaning
# -A x + b >= 0.
write_nmz_system <- function(path, A, b) {
  writeLines(c(sprintf("amb_space %d", ncol(A)), sprintf("inhom_inequalities %d", nrow(A)),
               join_rows(matrix(int_text(cbind(-A, b)), nrow(A)))), path)
}
