\name{integral_points}
\alias{integral_points}
\title{Integral Points of a System Within Bounds}
\description{
  Enumerates every integer vector between lower and upper bounds, coordinate by
  coordinate, that satisfies every equation and inequality of a system.
}
\usage{
integral_points(system, lower, upper, long = FALSE)
}
\arguments{
  \item{system}{a system: an \code{\link{ieq}} object, a matrix of inequality
    rows, lines such as \code{"x1 + x2 <= 1"}, or the name of an \file{.ieq}
    file.}
  \item{lower, upper}{whole numbers, one per variable (a single number applies
    to every variable): the box to search. For a file they may be left out;
    then the file's own \code{LOWER_BOUNDS} and \code{UPPER_BOUNDS} lines are
    used.}
  \item{long}{\code{FALSE} (the default) for automatic precision: the
    computation starts in 32-bit rationals and goes on in exact long numbers
    (GMP) from the first overflow, so it never stops on the size of a number;
    \code{TRUE} for long numbers from the start, which saves the switch where
    overflow is certain.}
}
\details{
  Every point of the box is visited, so the time grows with the product of
  the box's side lengths. The points come in lexicographic order, the first
  coordinate the slowest.
}
\value{
  A \code{\link{poi}} object whose conv-points are the integral points found
  (with no rows when there are none).
}
\seealso{\code{\link{valid_points}}, \code{\link{contains}}; rcdd has no counterpart.}
\examples{
triangle <- ieq(c("x1 >= 0", "x2 >= 0", "2 x1 + 3 x2 <= 6"))
integral_points(triangle, lower = 0, upper = 3)

integral_points(c("x1 + x2 == 2"), lower = c(-1, 0), upper = c(3, 3))
}
