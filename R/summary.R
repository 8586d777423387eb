# Summaries of point sets and systems: counts, dimensions, boundedness,
# equations and the sizes of the numbers.

summary.tuvex_poi <- function(object, ...) {
  hull <- hull_dimension(object)
  structure(list(conv = nrow(object$conv), cone = nrow(object$cone), dimension = poi_dim(object),
                 hull_dimension = hull$dimension, equations = nrow(hull$equations),
                 bounded = !any(object$cone != "0"),
                 digits = number_digits(rbind(object$conv, object$cone))),
            class = "summary.tuvex_poi")
}

summary.tuvex_ieq <- function(object, ...) {
  # the solution set, where its vertices can be computed; an empty one has
  # dimension -1
  p <- tryCatch(suppressMessages(vertices(object)), tuvex_error = function(e) NULL)
  empty <- !is.null(p) && nrow(p$conv) + nrow(p$cone) == 0L
  structure(list(equations = nrow(object$equations), inequalities = nrow(object$inequalities),
                 dimension = ieq_dim(object),
                 solution_dimension = if (is.null(p)) NA_integer_ else if (empty) -1L else hull_dimension(p)$dimension,
                 bounded = if (is.null(p)) NA else !any(p$cone != "0"),
                 digits = number_digits(rbind(object$equations, object$inequalities))),
            class = "summary.tuvex_ieq")
}

# The fewest and the most decimal digits of the numerators and of the
# denominators of canonical strings.
number_digits <- function(m) {
  parts <- split_rationals(as.vector(m))
  range_of <- function(s) if (length(s)) range(nchar(sub("^-", "", s))) else c(NA_integer_, NA_integer_)
  rbind(numerator = range_of(parts$num), denominator = range_of(parts$den))
}

digits_text <- function(d) {
  if (anyNA(d)) return("numbers: none")
  span <- function(r) paste0(paste(unique(r), collapse = " to "), " digit", plural(max(r)))
  sprintf("numbers: numerators of %s, denominators of %s", span(d[1, ]), span(d[2, ]))
}

print.summary.tuvex_poi <- function(x, ...) {
  cat(sprintf("point set in dimension %d: %d conv-point%s, %d cone-point%s\n", x$dimension,
              x$conv, plural(x$conv), x$cone, plural(x$cone)),
      sprintf("polyhedron of dimension %d, %s; its affine hull has %d equation%s\n", x$hull_dimension,
              if (x$bounded) "bounded" else "unbounded", x$equations, plural(x$equations)),
      digits_text(x$digits), "\n", sep = "")
  invisible(x)
}

print.summary.tuvex_ieq <- function(x, ...) {
  cat(sprintf("system in %d variable%s: %d equation%s, %d inequalit%s\n", x$dimension, plural(x$dimension),
              x$equations, plural(x$equations), x$inequalities, if (x$inequalities == 1L) "y" else "ies"),
      if (is.na(x$bounded)) "solution set: its vertices could not be computed\n" else
      if (x$solution_dimension < 0L) "solution set: empty\n" else
        sprintf("solution set of dimension %d, %s\n", x$solution_dimension,
                if (x$bounded) "bounded" else "unbounded"),
      digits_text(x$digits), "\n", sep = "")
  invisible(x)
}
