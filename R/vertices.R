# Vertex enumeration: the vertices, extreme rays and lines of the solution
# set of a system.

vertices <- function(x, incidence = FALSE, long = FALSE) {
  call <- sys.call()
  options <- option_word("T", incidence = incidence, long = long, call = call)
  source <- as_source(x, "ieq", "x", call)
  object <- if (is.null(source$object)) read_ieq(source$path) else source$object
  implicit <- logical(nrow(object$inequalities))
  # Without a valid point the polar form is built around a point of the
  # relative interior; the inequalities that hold with equality on the whole
  # set are handed on as equations.
  if (is.null(object$valid) && !origin_interior(object)) {
    inside <- interior_point(object)
    if (!inside$feasible) {
      message("the system has no solution: its point set is empty")
      return(new_poi(NULL, NULL, ieq_dim(object),
                     incidence = if (incidence) matrix(FALSE, 0L, length(implicit))))
    }
    implicit <- inside$implicit
    moved <- new_ieq(rbind(object$equations, object$inequalities[implicit, , drop = FALSE]),
                     object$inequalities[!implicit, , drop = FALSE], inside$point, ieq_dim(object))
    source <- object_source(moved, "x", call)
  }
  p <- result_object(tuvex_run(options, list(source), call))
  if (!is.null(p$incidence)) p$incidence <- point_incidence(p, implicit)
  p
}

# The library gives one incidence row per cone-point, then per conv-point,
# none for the lines, which head the cone-points as pairs of opposite
# directions, and one column per inequality it was given. Rows are put in
# the order of the points of the object (conv, then cone); a line lies in
# the hyperplane direction of every inequality, and every point on the
# hyperplane of an implicit equality (which the library got as an equation).
point_incidence <- function(p, implicit) {
  inc <- p$incidence
  v <- nrow(p$conv)
  c <- nrow(inc) - v
  lines <- nrow(p$cone) - c
  inc <- rbind(inc[c + seq_len(v), , drop = FALSE],
               matrix(TRUE, lines, ncol(inc)),
               inc[seq_len(c), , drop = FALSE])
  full <- matrix(TRUE, nrow(inc), length(implicit))
  full[, !implicit] <- inc
  full
}
