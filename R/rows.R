# Point sets and systems as collections of rows: a point set's rows are its
# conv-points, then its cone-points; a system's rows are its equations, then
# its inequalities. Selecting, counting, combining and printing go by these
# rows.

dim.tuvex_poi <- function(x) c(nrow(x$conv) + nrow(x$cone), poi_dim(x))

dim.tuvex_ieq <- function(x) c(nrow(x$equations) + nrow(x$inequalities), ieq_dim(x) + 1L)

length.tuvex_poi <- function(x) dim(x)[1L]

length.tuvex_ieq <- function(x) dim(x)[1L]

# The rows that x[i] selects, as row numbers.
row_index <- function(i, total, call) {
  if (missing(i)) return(seq_len(total))
  keep <- seq_len(total)[i]
  if (anyNA(keep)) tuvex_stop(call, "rows are numbered 1 to ", total, ": subscript out of bounds")
  keep
}

`[.tuvex_poi` <- function(x, i, j, ...) {
  call <- sys.call()
  if (!missing(j)) tuvex_stop(call, "select points by rows only: x[i] or x[i, ]")
  keep <- row_index(i, length(x), call)
  v <- nrow(x$conv)
  conv <- keep[keep <= v]
  cone <- keep[keep > v]
  new_poi(x$conv[conv, , drop = FALSE], x$cone[cone - v, , drop = FALSE], poi_dim(x),
          incidence = if (!is.null(x$incidence)) x$incidence[c(conv, cone), , drop = FALSE])
}

`[.tuvex_ieq` <- function(x, i, j, ...) {
  call <- sys.call()
  if (!missing(j)) tuvex_stop(call, "select equations and inequalities by rows only: x[i] or x[i, ]")
  keep <- row_index(i, length(x), call)
  e <- nrow(x$equations)
  ineq <- keep[keep > e] - e
  new_ieq(x$equations[keep[keep <= e], , drop = FALSE], x$inequalities[ineq, , drop = FALSE], x$valid,
          ieq_dim(x), incidence = if (!is.null(x$incidence)) x$incidence[ineq, , drop = FALSE])
}

head.tuvex_poi <- function(x, n = 6L, ...) x[utils::head(seq_len(length(x)), n)]

head.tuvex_ieq <- head.tuvex_poi

tail.tuvex_poi <- function(x, n = 6L, ...) x[utils::tail(seq_len(length(x)), n)]

tail.tuvex_ieq <- tail.tuvex_poi

# The objects of the arguments of rbind() and c(), all of one kind and one
# dimension; NULL arguments are dropped.
combined_objects <- function(args, kind, call) {
  args <- args[!vapply(args, is.null, NA)]
  # lines have the variables of the first system
  first <- as_object(args[[1]], kind, "argument 1", call)
  n <- if (kind == "ieq") ieq_dim(first) else 1L
  objects <- c(list(first), lapply(seq_along(args)[-1], function(i)
    as_object(args[[i]], kind, paste("argument", i), call, n)))
  n <- vapply(objects, if (kind == "poi") poi_dim else ieq_dim, 1L)
  if (any(n != n[1])) {
    i <- which(n != n[1])[1]
    tuvex_stop(call, "argument ", i, " has ", n[i], if (kind == "poi") " coordinates" else " variables",
               " but argument 1 has ", n[1])
  }
  objects
}

# The union of point sets.
rbind.tuvex_poi <- function(..., deparse.level = 1) {
  objects <- combined_objects(list(...), "poi", sys.call())
  new_poi(do.call(rbind, lapply(objects, `[[`, "conv")), do.call(rbind, lapply(objects, `[[`, "cone")),
          poi_dim(objects[[1]]))
}

# The intersection of systems; a valid point is kept when every system has
# the same one.
rbind.tuvex_ieq <- function(..., deparse.level = 1) {
  objects <- combined_objects(list(...), "ieq", sys.call())
  valid <- lapply(objects, `[[`, "valid")
  new_ieq(do.call(rbind, lapply(objects, `[[`, "equations")),
          do.call(rbind, lapply(objects, `[[`, "inequalities")),
          if (all(vapply(valid, identical, NA, valid[[1]]))) valid[[1]], ieq_dim(objects[[1]]))
}

c.tuvex_poi <- function(...) rbind.tuvex_poi(...)

c.tuvex_ieq <- function(...) rbind.tuvex_ieq(...)

as.data.frame.tuvex_poi <- function(x, row.names = NULL, optional = FALSE, ..., exact = FALSE) {
  values <- rbind(x$conv, x$cone)
  if (!exact) values <- rational_doubles(values)
  colnames(values) <- paste0("x", seq_len(poi_dim(x)))
  data.frame(type = rep(c("conv", "cone"), c(nrow(x$conv), nrow(x$cone))), values,
             row.names = row.names, stringsAsFactors = FALSE)
}

as.data.frame.tuvex_ieq <- function(x, row.names = NULL, optional = FALSE, ..., exact = FALSE) {
  values <- rbind(x$equations, x$inequalities)
  if (!exact) values <- rational_doubles(values)
  colnames(values) <- c(paste0("x", seq_len(ieq_dim(x))), "rhs")
  data.frame(type = rep(c("equation", "inequality"), c(nrow(x$equations), nrow(x$inequalities))),
             values, row.names = row.names, stringsAsFactors = FALSE)
}

# The rows that print() shows: the first n.
shown_rows <- function(n, total) {
  if (!is.numeric(n) || length(n) != 1L || is.na(n) || n < 0)
    stop("`n` must be a number of rows, 0 or more", call. = FALSE)
  seq_len(min(n, total))
}

# The line that counts the rows print() left out.
more_rows <- function(total, shown) {
  if (total > shown) cat(sprintf("... %d more row%s\n", total - shown, plural(total - shown)))
}

print_incidence <- function(incidence) {
  if (!is.null(incidence))
    cat(sprintf("incidence: %d x %d logical matrix in $incidence\n", nrow(incidence), ncol(incidence)))
}
