# Point sets: conv-points, whose convex hull is taken, and cone-points,
# directions whose cone is added.

poi <- function(conv = NULL, cone = NULL) {
  call <- sys.call()
  if (is_file_text(conv) && is.null(cone)) {
    x <- parse_file_text(conv, "conv", call)
    if (!inherits(x, "tuvex_poi"))
      tuvex_stop(call, "`conv` holds the lines of an .ieq file: use ieq() for them")
    return(x)
  }
  if (!is.null(attr(conv, "representation")) && is.null(cone))
    return(from_rcdd_matrix(conv, "poi", "conv", call))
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
  as.vector(file_lines(x))
}

print.tuvex_poi <- function(x, n = 10L, ...) {
  v <- nrow(x$conv)
  r <- nrow(x$cone)
  cat(sprintf("<tuvex_poi> %d conv-point%s and %d cone-point%s in dimension %d\n",
              v, plural(v), r, plural(r), poi_dim(x)))
  shown <- shown_rows(n, v + r)
  conv <- shown[shown <= v]
  cone <- shown[shown > v] - v
  if (length(conv)) writeLines(c("conv-points:", paste0("  ", format_rows(x$conv[conv, , drop = FALSE]))))
  if (length(cone)) writeLines(c("cone-points:", paste0("  ", format_rows(x$cone[cone, , drop = FALSE]))))
  more_rows(v + r, length(shown))
  print_incidence(x$incidence)
  invisible(x)
}

plural <- function(n) if (n == 1L) "" else "s"

as.matrix.tuvex_poi <- function(x, which = c("conv", "cone"), ...) {
  rational_doubles(x[[match.arg(which)]])
}

as.character.tuvex_poi <- function(x, which = c("conv", "cone"), ...) {
  x[[match.arg(which)]]
}
