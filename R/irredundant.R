# Exact linear programs on systems and point sets: a point in the relative
# interior of a system, and the irredundant form of a system (its affine
# hull and its facets) or of a point set (its vertices and extreme rays).

irredundant <- function(x) {
  call <- sys.call()
  source <- as_source(x, "any", "x", call)
  object <- if (is.null(source$object)) read_source_file(source$path) else source$object
  if (inherits(object, "tuvex_poi")) {
    kept <- .Call("rTuvexExtreme", object$conv, object$cone, PACKAGE = "rTuvex")
    return(new_poi(object$conv[kept[[1]], , drop = FALSE], object$cone[kept[[2]], , drop = FALSE],
                   poi_dim(object)))
  }
  irredundant_system(object)
}

# The object of a .poi or .ieq file.
read_source_file <- function(path) {
  if (grepl("[.]poi$", path)) read_poi(path) else read_ieq(path)
}

# Independent equations spanning the affine hull (the system's own, then
# its implicit equalities), and the facet-defining inequalities, each row as
# the system has it. A system without solutions becomes 0 <= -1.
irredundant_system <- function(x) {
  r <- .Call("rTuvexIrredundant", x$equations, x$inequalities, PACKAGE = "rTuvex")
  n <- ieq_dim(x)
  if (!r[[1]]) {
    message("the system has no solution: its irredundant form is 0 <= -1")
    empty <- matrix(c(rep("0", n), "-1"), 1L)
    colnames(empty) <- colnames(x$inequalities)
    return(new_ieq(x$equations[0L, , drop = FALSE], empty, NULL, n))
  }
  rows <- rbind(x$equations, x$inequalities)
  new_ieq(rows[r[[2]], , drop = FALSE], x$inequalities[r[[3]], , drop = FALSE], x$valid, n)
}

# A point of the relative interior of a system's solution set:
# list(feasible, point (canonical strings, NULL when infeasible), implicit:
# per inequality, TRUE when it holds with equality on the whole set).
interior_point <- function(x) {
  r <- .Call("rTuvexInterior", x$equations, x$inequalities, PACKAGE = "rTuvex")
  list(feasible = r[[1]], point = r[[2]], implicit = r[[3]])
}

# TRUE when the origin satisfies the equations and every inequality strictly.
origin_interior <- function(x) {
  n <- ieq_dim(x)
  all(x$equations[, n + 1L] == "0") && !any(startsWith(x$inequalities[, n + 1L], "-") |
                                              x$inequalities[, n + 1L] == "0")
}
