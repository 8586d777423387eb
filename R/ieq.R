# Systems of linear equations a.x == b and inequalities a.x <= b.

ieq <- function(inequalities = NULL, equations = NULL, valid = NULL) {
  call <- sys.call()
  if (is_file_text(inequalities) && is.null(equations) && is.null(valid)) {
    x <- parse_file_text(inequalities, "inequalities", call)
    if (!inherits(x, "tuvex_ieq"))
      tuvex_stop(call, "`inequalities` holds the lines of a .poi file: use poi() for them")
    return(x)
  }
  given <- list(inequalities = inequalities, equations = equations)
  given <- given[!vapply(given, is.null, NA)]
  rcdd <- vapply(given, function(g) !is.null(attr(g, "representation")), NA)
  if (any(rcdd)) {
    if (length(given) > 1L)
      tuvex_stop(call, "`", names(given)[rcdd][1], "` is an rcdd matrix, which holds the equations ",
                 "(linearity 1) and the inequalities: give it alone")
    x <- from_rcdd_matrix(given[[1]], "ieq", names(given)[1], call)
  } else if (any(vapply(given, is_lines, NA))) {
    if (!all(vapply(given, is_lines, NA)))
      tuvex_stop(call, "give the system either as lines such as \"x1 + x2 <= 1\" or as matrices, not both")
    x <- parse_system(given, valid, call)
  } else {
    rows <- Map(rational_matrix, given, names(given), list(call))
    widths <- vapply(rows, ncol, 1L)
    n <- if (length(widths)) widths[1] - 1L else if (!is.null(valid)) length(valid) else
      tuvex_stop(call, "give `inequalities`, `equations` or `valid`")
    for (i in which(widths != n + 1L))
      tuvex_stop(call, "`", names(rows)[i], "` has ", widths[i], " columns but ",
                 "the system has ", n + 1L, " (coefficients, then the right-hand side)")
    if (n < 1L) tuvex_stop(call, "a system needs at least one variable ",
                           "(coefficient columns, then the right-hand side)")
    x <- new_ieq(rows$equations, rows$inequalities, NULL, n)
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
  is.character(x) && is.null(dim(x)) && is.null(attr(x, "representation")) &&
    !all(grepl(rational_pattern, gsub("[[:space:]]", "", x[!is.na(x)])))
}

# The valid point as canonical strings; the origin, which the engine assumes
# when none is given, is stored as NULL.
valid_point <- function(valid, n, call) {
  v <- rational_matrix(valid, "valid", call)
  if (length(v) != n)
    tuvex_stop(call, "`valid` has ", length(v), " coordinates but the system has ", n, " variable",
               plural(n))
  v <- as.vector(v)
  if (all(v == "0")) NULL else v
}

# Parses lines in the system's own syntax (a named list of character vectors,
# one per argument) with the library's reader: they are written to an
# inequality file and read back. Each line's relation decides whether it is
# an equation or an inequality. The system has the variables up to the
# highest one named, and at least n.
parse_system <- function(given, valid, call, n = 1L) {
  lines <- character()
  where <- character()
  for (arg in names(given)) {
    g <- given[[arg]]
    for (i in seq_along(g)) {
      if (is.na(g[i]) || !nzchar(trimws(g[i])))
        tuvex_stop(call, "`", arg, "`, element ", i, ": ", if (is.na(g[i])) "NA" else "an empty string",
                   " is not an equation or inequality")
      pieces <- strsplit(g[i], "\n", fixed = TRUE)[[1]]
      pieces <- pieces[grepl("[^[:space:]]", pieces)]
      lines <- c(lines, pieces)
      shown <- ifelse(nchar(pieces) > 60, paste0(substr(pieces, 1, 57), "..."), pieces)
      where <- c(where, sprintf("`%s`, line \"%s\"", arg, shown))
    }
  }
  if (!length(lines)) tuvex_stop(call, "the system has no lines")
  # compacted as the reader sees them: no blanks, no label, no comment
  compact <- sub("#.*", "", sub("^\\([^)]*\\)", "", gsub("[[:space:]]", "", lines)))
  bad <- which(!grepl("^[-+0-9x]", compact) | !grepl("[<>=]", compact))
  if (length(bad))
    tuvex_stop(call, where[bad[1]], " is not an equation or inequality such as \"x1 + x2 <= 1\"")
  index <- regmatches(compact, gregexpr("x[0-9]+", compact))
  named <- max(c(as.numeric(sub("x", "", unlist(index))), 0))
  if (named < 1) tuvex_stop(call, "the lines name no variable x1, x2, ...")
  n <- max(named, n)
  if (!is.null(valid) && length(valid) != n)
    tuvex_stop(call, "`valid` has ", length(valid), " coordinates but the lines name variables up to x", n,
               " (write a term \"0 x", length(valid), "\" in a line for more variables)")
  # written without blanks, which the reader drops anyway
  text <- structure(c(paste("DIM =", n), "INEQUALITIES_SECTION", gsub("[[:space:]]", "", lines), "END"),
                    rows = c(NA, NA, where, NA))
  res <- tuvex_run("-R", list(list(lines = text, name = "lines.ieq", n = n)), call)
  ieq_from_list(res$value, n)
}

# TRUE for the lines of a whole .poi or .ieq file (as format() gives them).
is_file_text <- function(x) {
  is.character(x) && is.null(dim(x)) && length(x) > 0L && !anyNA(x) &&
    grepl("^[[:space:]]*DIM[[:space:]]*=", x[grepl("[^[:space:]]", x)][1])
}

# The object the lines of a .poi or .ieq file stand for, read by the library.
parse_file_text <- function(x, arg, call) {
  lines <- unlist(strsplit(x, "\n", fixed = TRUE))
  compact <- gsub("[[:space:]]", "", lines)
  suffix <- if (any(compact == "INEQUALITIES_SECTION")) "ieq" else "poi"
  text <- structure(lines, rows = sprintf("`%s`, line %d", arg, seq_along(lines)))
  result_object(tuvex_run("-R", list(list(lines = text, name = paste0("text.", suffix), n = NA_integer_)),
                          call))
}

# The rows of a system as printed, equations first, with the given names of
# the variables; the left sides (from the library's file writer) are padded
# so that the relations line up.
system_lines <- function(x, vars = paste0("x", seq_len(ieq_dim(x)))) {
  rows <- rbind(x$equations, x$inequalities)
  if (!nrow(rows)) return(character())
  lhs <- .Call("rTuvexLeftSides", rows, as.character(vars), PACKAGE = "rTuvex")
  relation <- rep(c("==", "<="), c(nrow(x$equations), nrow(x$inequalities)))
  paste(formatC(lhs, width = -max(nchar(lhs))), relation, rows[, ncol(rows)])
}

format.tuvex_ieq <- function(x, ...) {
  as.vector(file_lines(x))
}

print.tuvex_ieq <- function(x, n = 10L, ...) {
  e <- nrow(x$equations)
  k <- nrow(x$inequalities)
  cat(sprintf("<tuvex_ieq> %d equation%s and %d inequalit%s in %d variable%s\n",
              e, plural(e), k, if (k == 1L) "y" else "ies", ieq_dim(x), plural(ieq_dim(x))))
  shown <- shown_rows(n, e + k)
  if (length(shown)) writeLines(paste0("  ", system_lines(x[shown], vars = variable_names(x))))
  more_rows(e + k, length(shown))
  if (!is.null(x$valid)) cat("valid point:", x$valid, "\n")
  print_incidence(x$incidence)
  invisible(x)
}

as.matrix.tuvex_ieq <- function(x, which = c("inequalities", "equations"), ...) {
  rational_doubles(x[[match.arg(which)]])
}

as.character.tuvex_ieq <- function(x, which = c("inequalities", "equations"), ...) {
  x[[match.arg(which)]]
}
