# Point sets: conv-points, whose convex hull is taken, and cone-points,
# directions whose cone is added.

poi <- function(conv = NULL, cone = NULL) {
  call <- sys.call()
  conv <- if (is.null(conv)) NULL else rational_matrix(conv, "conv", call)
  cone <- if (is.null(cone)) NULL else rational_matrix(cone, "cone", call)
  n <- if (!is.null(conv)) ncol(conv) else if (!is.null(cone)) ncol(cone) else
    tuvex_stop(call, "give `conv` or `cone`: a point set needs at least one of them")
  if (!is.null(conv) && !is.null(cone) && ncol(cone) != n)
    tuvex_stop(call, "`cone` has ", ncol(cone), " columns but `conv` has ", n)
  if (n < 1L) tuvex_stop(call, "points must have at least one coordinate")
  new_poi(conv, cone, n)
}

# A tuvex_poi from canonical matrices (NULL for an empty part).
new_poi <- function(conv, cone, n, incidence = NULL) {
  empty <- matrix(character(), 0L, n)
  structure(list(conv = if (is.null(conv)) empty else conv,
                 cone = if (is.null(cone)) empty else cone,
                 incidence = incidence),
            class = "tuvex_poi")
}

# Number of coordinates of a point set.
poi_dim <- function(x) ncol(x$conv)

format.tuvex_poi <- function(x, ...) {
  c(if (nrow(x$conv)) c("conv-points:", paste0("  ", format_rows(x$conv))),
    if (nrow(x$cone)) c("cone-points:", paste0("  ", format_rows(x$cone))))
}

print.tuvex_poi <- function(x, ...) {
  cat(sprintf("<tuvex_poi> %d conv-point%s and %d cone-point%s in dimension %d\n",
              nrow(x$conv), plural(nrow(x$conv)), nrow(x$cone), plural(nrow(x$cone)), poi_dim(x)))
  writeLines(format(x))
  if (!is.null(x$incidence))
    cat(sprintf("incidence: %d x %d logical matrix in $incidence\n",
                nrow(x$incidence), ncol(x$incidence)))
  invisible(x)
}

plural <- function(n) if (n == 1L) "" else "s"

as.matrix.tuvex_poi <- function(x, which = c("conv", "cone"), ...) {
  rational_doubles(x[[match.arg(which)]])
}

as.character.tuvex_poi <- function(x, which = c("conv", "cone"), ...) {
  x[[match.arg(which)]]
}
