# Vertex enumeration: the vertices, extreme rays and lines of the solution
# set of a system.

vertices <- function(x, incidence = FALSE, long = FALSE) {
  call <- sys.call()
  options <- option_word("T", incidence = incidence, long = long, call = call)
  p <- result_object(tuvex_run(options, list(as_source(x, "ieq", "x", call)), call))
  if (!is.null(p$incidence)) p$incidence <- point_incidence(p)
  p
}

# The library gives one incidence row per cone-point, then per conv-point,
# none for the lines, which head the cone-points as pairs of opposite
# directions. Rows are put in the order of the points of the object (conv,
# then cone); a line lies in the hyperplane direction of every inequality.
point_incidence <- function(p) {
  inc <- p$incidence
  v <- nrow(p$conv)
  c <- nrow(inc) - v
  lines <- nrow(p$cone) - c
  rbind(inc[c + seq_len(v), , drop = FALSE],
        matrix(TRUE, lines, ncol(inc)),
        inc[seq_len(c), , drop = FALSE])
}
