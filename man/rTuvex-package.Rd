\name{rTuvex-package}
\alias{rTuvex-package}
\alias{rTuvex}
\docType{package}
\title{Exact Conversion Between Vertex and Facet Descriptions of Polyhedra}
\description{
  rTuvex converts between the two descriptions of a convex polyhedron in exact
  rational arithmetic: from points to the equations of their affine hull and the
  facets (\code{\link{facets}}), from a system of equations and inequalities to
  its vertices, extreme rays and lines (\code{\link{vertices}}), and from a
  system to its projection onto some of its variables (\code{\link{project}});
  \code{\link{irredundant}} leaves out the rows or points that do not change a
  polyhedron.
  Validity tools tell which points satisfy a system (\code{\link{valid_points}}),
  which inequalities hold for a point set (\code{\link{valid_inequalities}}),
  which points violate or lie on each inequality
  (\code{\link{points_per_inequality}}) and which integral points a system has
  within bounds (\code{\link{integral_points}}); \code{\link{cone_reduction}}
  classifies points against a union of polyhedral cones.
}
\details{
  Point sets are \code{\link{poi}} objects (conv-points, whose convex hull is
  taken, and cone-points, directions whose cone is added), systems are
  \code{\link{ieq}} objects. Every value is an exact rational, stored as a string
  \code{"p"} or \code{"p/q"} of any size. The computations run in automatic
  precision: 32-bit rationals first, exact long numbers (GMP) from the first
  overflow on. The computations take an object, a matrix, or the name of a
  \file{.poi} or \file{.ieq} file (see \code{\link{read_poi}}); each runs in a
  temporary directory, and \code{\link{tuvex_log}} returns the account of the
  last call.
}
\section{Options}{
  \describe{
    \item{\code{rTuvex.progress}}{\code{TRUE} or \code{FALSE}: whether a
      computation that runs for more than a second shows a status line
      (\dQuote{elimination step k of T, N rows so far}, redrawn at most four
      times a second) on the console; a number of seconds instead of
      \code{TRUE} shows it once a computation has run for that long. Unset,
      it is shown in interactive sessions only, not in scripts, \pkg{knitr}
      documents or tests. The command-line tool shows it with
      \option{--progress}.}
    \item{\code{rTuvex.threads}}{A whole number: how many threads the
      pair tests of large elimination steps, the sort of large results and,
      while the arithmetic is in 32 bits, the passes over their rows (the
      rows' values, their scaling, the new rows and their compaction) use. Unset, the available cores
      up to 8, and 2 under \command{R CMD check} and in tests. Results and
      the log are the same for every number; small steps run on one thread.
      The file interface \code{rTuvexInterface} always uses one. The
      command-line tool takes \option{--threads N}.}
  }
}
\seealso{\code{vignette("getting-started", package = "rTuvex")};
  \link{tuvex-rows}, \code{\link{canonical}}, \code{\link{as_rcdd}},
  \code{\link{as_bigq}}; the packages rcdd (\code{\link[rcdd]{scdd}}), gmp and
  geometry.}
\examples{
square <- poi(rbind(c(0, 0), c(1, 0), c(0, 1), c(1, 1)))
f <- facets(square)
f
vertices(f)
}
\keyword{package}
