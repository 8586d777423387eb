# Systems of linear equations a.x == b and inequalities a.x <= b.

ieq <- function(inequalities = NULL, equations = NULL, valid = NULL) {
  call <- sys.call()
  lines <- list(inequalities = inequalities, equations = equations)
  is_text <- vapply(lines, is_lines, NA)
  if (any(is_text)) {
    if (!all(is_text | vapply(lines, is.null, NA)))
      tuvex_stop(call, "give the system either as lines such as \"x1 + x2 <= 1\" or as matrices, not both")
    x <- parse_system(unlist(lines, use.names = FALSE), valid, call)
  } else {
    rows <- lapply(names(lines), function(arg)
      if (is.null(lines[[arg]])) NULL else rational_matrix(lines[[arg]], arg, call))
    widths <- vapply(rows, function(r) if (is.null(r)) NA_integer_ else ncol(r), 1L)
    n <- if (any(!is.na(widths))) widths[!is.na(widths)][1] - 1L else
      if (!is.null(valid)) length(valid) else
        tuvex_stop(call, "give `inequalities`, `equations` or `valid`")
    for (i in which(!is.na(widths) & widths != n + 1L))
      tuvex_stop(call, "`", names(lines)[i], "` has ", widths[i], " columns but ",
                 "the system has ", n + 1L, " (coefficients, then the right-hand side)")
    if (n < 1L) tuvex_stop(call, "a system needs at least one variable ",
                           "(coefficient columns, then the right-hand side)")
    x <- new_ieq(rows[[2]], rows[[1]], NULL, n)
  }
  if (!is.null(valid)) x$valid <- valid_point(valid, ieq_dim(x), call)
  x
}

# A tuvex_ieq from canonical matrices (NULL for an empty part).
new_ieq <- function(equations, inequalities, valid, n, incidence = NULL) {
  empty <- matrix(character(), 0L, n + 1L)
  structure(list(equations = if (is.null(equations)) empty else equations,
                 inequalities = if (is.null(inequalities)) empty else inequalities,
                 valid = valid, incidence = incidence),
            class = "tuvex_ieq")
}

# Number of variables of a system.
ieq_dim <- function(x) ncol(x$inequalities) - 1L

# The names of the variables of a system: its column names (a projection
# names the coordinates it kept), or x1, x2, ...
variable_names <- function(x) {
  names <- colnames(x$inequalities)[seq_len(ieq_dim(x))]
  if (is.null(names)) paste0("x", seq_len(ieq_dim(x))) else names
}

# TRUE for a character vector of lines in the system's syntax (a vector of
# rationals alone is one row).
is_lines <- function(x) {
  is.character(x) && is.null(dim(x)) && !all(grepl(rational_pattern, gsub("[[:space:]]", "", x)))
}

# The valid point as canonical strings; the origin, which the engine assumes
# when none is given, is stored as NULL.
valid_point <- function(valid, n, call) {
  v <- rational_matrix(valid, "valid", call)
  if (length(v) != n)
    tuvex_stop(call, "`valid` has ", length(v), " coordinates but the system has ", n, " variables")
  v <- as.vector(v)
  if (all(v == "0")) NULL else v
}

# Parses lines in the system's own syntax with the library's reader: they are
# written to an inequality file and read back. Each line's relation decides
# whether it is an equation or an inequality.
parse_system <- function(lines, valid, call) {
  lines <- unlist(strsplit(lines, "\n", fixed = TRUE))
  lines <- lines[!is.na(lines) & grepl("[^[:space:]]", lines)]
  if (!length(lines)) tuvex_stop(call, "the system has no lines")
  # compacted as the reader sees them: no blanks, no label, no comment
  compact <- sub("#.*", "", sub("^\\([^)]*\\)", "", gsub("[[:space:]]", "", lines)))
  bad <- which(!grepl("^[-+0-9x]", compact) | !grepl("[<>=]", compact))
  if (length(bad))
    tuvex_stop(call, "line \"", lines[bad[1]], "\" is not an equation or inequality ",
               "such as \"x1 + x2 <= 1\"")
  index <- regmatches(compact, gregexpr("x[0-9]+", compact))
  index <- as.integer(sub("x", "", unlist(index)))
  n <- max(c(index, length(valid), 0L))
  if (n < 1L) tuvex_stop(call, "the lines name no variable x1, x2, ...")
  text <- c(paste("DIM =", n), "INEQUALITIES_SECTION", lines, "END")
  res <- tryCatch(tuvex_run("-R", list(list(lines = text, name = "lines.ieq", n = n)), call),
                  tuvex_error = function(e) {
                    # the reader names the file and the line; name the user's line
                    m <- regmatches(e$message, regexec("^lines[.]ieq, line ([0-9]+) ?: ?(.*)$",
                                                       e$message))[[1]]
                    if (!length(m)) stop(e)
                    tuvex_stop(call, "line \"", text[as.integer(m[2])], "\": ", trimws(m[3]))
                  })
  ieq_from_list(res$value, n)
}

# One row (coefficients, then right-hand side) in the system's syntax, with
# the given names of the variables.
row_text <- function(row, relation, vars) {
  n <- length(row) - 1L
  coef <- row[seq_len(n)]
  terms <- which(coef != "0")
  neg <- startsWith(coef[terms], "-")
  mag <- sub("^-", "", coef[terms])
  body <- ifelse(mag == "1", vars[terms], paste0(mag, " ", vars[terms]))
  lhs <- if (!length(terms)) "0" else
    paste0(ifelse(neg[1], "-", ""), body[1],
           paste0(ifelse(neg[-1], " - ", " + "), body[-1], collapse = ""))
  list(lhs = lhs, rhs = paste(relation, row[n + 1L]))
}

# The rows of a system in its syntax, equations first; the left sides are
# padded so that the relations line up. Files name the variables x1, x2, ...
system_lines <- function(x, vars = paste0("x", seq_len(ieq_dim(x)))) {
  parts <- c(apply(x$equations, 1L, row_text, relation = "==", vars = vars),
             apply(x$inequalities, 1L, row_text, relation = "<=", vars = vars))
  if (!length(parts)) return(character())
  lhs <- vapply(parts, `[[`, "", "lhs")
  paste(formatC(lhs, width = -max(nchar(lhs))), vapply(parts, `[[`, "", "rhs"))
}

format.tuvex_ieq <- function(x, ...) {
  system_lines(x, variable_names(x))
}

print.tuvex_ieq <- function(x, ...) {
  e <- nrow(x$equations)
  k <- nrow(x$inequalities)
  cat(sprintf("<tuvex_ieq> %d equation%s and %d inequalit%s in %d variable%s\n",
              e, plural(e), k, if (k == 1L) "y" else "ies", ieq_dim(x), plural(ieq_dim(x))))
  writeLines(paste0("  ", format(x)))
  if (!is.null(x$valid)) cat("valid point:", x$valid, "\n")
  if (!is.null(x$incidence))
    cat(sprintf("incidence: %d x %d logical matrix in $incidence\n",
                nrow(x$incidence), ncol(x$incidence)))
  invisible(x)
}

as.matrix.tuvex_ieq <- function(x, which = c("inequalities", "equations"), ...) {
  rational_doubles(x[[match.arg(which)]])
}

as.character.tuvex_ieq <- function(x, which = c("inequalities", "equations"), ...) {
  x[[match.arg(which)]]
}
