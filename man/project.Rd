\name{project}
\alias{project}
\title{Projection of a System by Elimination of Variables}
\description{
  Projects the solution set of a system onto some of its variables, eliminating
  the others one after another by Fourier-Motzkin elimination.
}
\usage{
project(x, eliminate, long = FALSE)
}
\arguments{
  \item{x}{a system: an \code{\link{ieq}} object, a matrix of inequality rows,
    lines such as \code{"x1 + x2 <= 1"}, or the name of an \file{.ieq} file.}
  \item{eliminate}{the variables to eliminate, in the order of elimination:
    numbers such as \code{c(3, 1)} or names such as \code{c("x3", "x1")}. For a
    file it may be left out; then the file's own \code{ELIMINATION_ORDER} line is
    used.}
  \item{long}{\code{FALSE} (the default) for automatic precision: the
    computation starts in 32-bit rationals and goes on in exact long numbers
    (GMP) from the first overflow, so it never stops on the size of a number;
    \code{TRUE} for long numbers from the start, which saves the switch where
    overflow is certain.}
}
\details{
  The result is a system in all the variables of \code{x} whose coefficients
  for the eliminated variables are 0. The equations of \code{x} are used to
  eliminate variables first; the equations left are part of the result. The
  elimination drops the combinations its index-set rule excludes, but may keep
  inequalities that are redundant (implied by the others).
}
\value{
  An \code{\link{ieq}} object.
}
\seealso{\code{\link{vertices}}, \code{\link{plot.tuvex_ieq}}; \code{\link[rcdd]{redundant}} in rcdd to drop
  redundant inequalities of the result, rcdd's own projection being \code{\link[rcdd]{scdd}} of the
  vertices with the coordinates dropped.}
\examples{
triangle <- ieq(c("x1 >= 0", "x2 >= 0", "x1 + x2 <= 1"))
project(triangle, eliminate = 1)

solid <- ieq(c("x1 >= 0", "x1 <= 1", "x2 >= 0", "x2 <= 1", "x3 >= 0",
               "x1 + x2 + x3 <= 2"))
project(solid, c("x3", "x2"))
}
