# Cone reduction: classifying query points against the union of the cones
# of labelled generator points.

cone_reduction <- function(generators, queries, labels) {
  call <- sys.call()
  g <- rational_matrix(generators, "generators", call)
  q <- rational_matrix(queries, "queries", call)
  if (!nrow(g)) tuvex_stop(call, "`generators` has no rows")
  if (ncol(q) != ncol(g))
    tuvex_stop(call, "`queries` has ", ncol(q), " columns but `generators` has ", ncol(g))
  if (!is.numeric(labels) || anyNA(labels) || any(labels != round(labels)) ||
      any(abs(labels) > max_int32))
    tuvex_stop(call, "`labels` must hold whole numbers: 0 for a base point, any other value for an apex point")
  if (length(labels) != nrow(g))
    tuvex_stop(call, "`labels` has ", length(labels), " values but `generators` has ", nrow(g), " rows")
  the$log <- ""
  # exact "p/q" strings are read by the library as they are
  res <- tryCatch(.Call("rConeReduction", g, q, as.integer(labels), PACKAGE = "rTuvex"),
                  error = function(e) tuvex_stop(call, conditionMessage(e)))
  cone <- rep(NA_integer_, nrow(q))
  cone[setdiff(seq_len(nrow(q)), res[[1]])] <- res[[2]]
  d <- ncol(g)
  cones <- Map(function(num, den) new_ieq(NULL, rational_from_parts(num, den), NULL, d),
               res[[3]], res[[4]])
  structure(list(cone = cone, apex = g[labels != 0, , drop = FALSE], cones = unname(cones)),
            class = "tuvex_cones")
}

format.tuvex_cones <- function(x, ...) {
  inside <- which(!is.na(x$cone))
  c(sprintf("%d cone%s; %d of %d query point%s inside", length(x$cones), plural(length(x$cones)),
            length(inside), length(x$cone), plural(length(x$cone))),
    unlist(lapply(seq_along(x$cones), function(c) {
      c(sprintf("cone %d (relative to its apex %s) holds query point%s %s", c, paste(x$apex[c, ], collapse = " "),
                plural(sum(x$cone == c, na.rm = TRUE)),
                if (any(x$cone == c, na.rm = TRUE)) paste(which(x$cone == c), collapse = ", ") else "none"),
        paste0("  ", system_lines(x$cones[[c]])))
    })))
}

print.tuvex_cones <- function(x, ...) {
  writeLines(format(x))
  invisible(x)
}
