\name{project}
\alias{project}
\title{Projection of a System by Elimination of Variables}
\description{
  Projects the solution set of a system onto some of its variables, eliminating
  the others one after another by Fourier-Motzkin elimination.
}
\usage{
project(x, eliminate, raw = FALSE, long = FALSE)
}
\arguments{
  \item{x}{a system: an \code{\link{ieq}} object, a matrix of inequality rows,
    lines such as \code{"x1 + x2 <= 1"}, or the name of an \file{.ieq} file.}
  \item{eliminate}{the variables to eliminate, in the order of elimination:
    numbers such as \code{c(3, 1)} or names such as \code{c("x3", "x1")}. For a
    file it may be left out; then the file's own \code{ELIMINATION_ORDER} line is
    used.}
  \item{raw}{if \code{TRUE}, the rows of the elimination as they are, in all
    the variables of \code{x}.}
  \item{long}{\code{FALSE} (the default) for automatic precision: the
    computation starts in 32-bit rationals and goes on in exact long numbers
    (GMP) from the first overflow, so it never stops on the size of a number;
    \code{TRUE} for long numbers from the start, which saves the switch where
    overflow is certain.}
}
\details{
  The equations of \code{x} are used to eliminate variables first; the
  inequalities are then eliminated one variable after another.

  By default the result is the projected polyhedron in irredundant form (see
  \code{\link{irredundant}}): a system in the kept variables only, whose
  columns are named after them (\code{"x2"}, \code{"x4"}, ..., or the
  column names of \code{x}), with independent equations spanning the affine
  hull of the projection and one inequality per facet. It prints in those
  names, is plotted when two variables are kept (\code{\link{plot.tuvex_ieq}}),
  and can be projected further by the names. A projection without solutions
  gives the single inequality \code{0 <= -1} and a message saying so.

  With \code{raw = TRUE} the result is the system the elimination leaves, in
  all the variables of \code{x}, with coefficients 0 for the eliminated ones:
  the elimination drops the combinations its index-set rule excludes, but may
  keep inequalities that are redundant (implied by the others).
}
\value{
  An \code{\link{ieq}} object.
}
\seealso{\code{\link{vertices}}, \code{\link{irredundant}}, \code{\link{plot.tuvex_ieq}};
  \code{\link[rcdd]{redundant}} in rcdd for the irredundant form, rcdd's own projection being
  \code{\link[rcdd]{scdd}} of the vertices with the coordinates dropped.}
\examples{
triangle <- ieq(c("x1 >= 0", "x2 >= 0", "x1 + x2 <= 1"))
project(triangle, eliminate = 1)

solid <- ieq(c("x1 >= 0", "x1 <= 1", "x2 >= 0", "x2 <= 1", "x3 >= 0",
               "x1 + x2 + x3 <= 2"))
p <- project(solid, c("x3", "x2"))
p
project(solid, c("x3", "x2"), raw = TRUE)

# onto two coordinates: a polygon that can be plotted
q <- project(solid, "x1")
q
plot(q)
}
