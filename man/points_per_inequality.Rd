\name{points_per_inequality}
\alias{points_per_inequality}
\alias{format.tuvex_per_inequality}
\alias{print.tuvex_per_inequality}
\title{Points Violating and Lying on Each Inequality}
\description{
  For every inequality \eqn{a \cdot x \le b}{a.x <= b} of a system, finds the
  points that violate it and the points that lie on its hyperplane
  \eqn{a \cdot x = b}{a.x == b}.
}
\usage{
points_per_inequality(system, points, long = FALSE)

\method{format}{tuvex_per_inequality}(x, \dots)
\method{print}{tuvex_per_inequality}(x, \dots)
}
\arguments{
  \item{system}{a system of inequalities only: an \code{\link{ieq}} object, a
    matrix of inequality rows, lines such as \code{"x1 + x2 <= 1"}, or the name
    of an \file{.ieq} file.}
  \item{points}{a point set of the same dimension: a \code{\link{poi}} object, a
    matrix of conv-points, or the name of a \file{.poi} file.}
  \item{x}{a \code{tuvex_per_inequality} object.}
  \item{\dots}{not used.}
  \item{long}{\code{FALSE} (the default) for automatic precision: the
    computation starts in 32-bit rationals and goes on in exact long numbers
    (GMP) from the first overflow, so it never stops on the size of a number;
    \code{TRUE} for long numbers from the start, which saves the switch where
    overflow is certain.}
}
\details{
  A cone-point \eqn{r} violates an inequality when \eqn{a \cdot r > 0}{a.r > 0}
  and lies on its hyperplane when \eqn{a \cdot r = 0}{a.r == 0}, whatever the
  right-hand side.
}
\value{
  An object of class \code{tuvex_per_inequality}: a list with \code{system}, the
  system as an \code{\link{ieq}} object, and the lists \code{violated} and
  \code{on}, whose element \eqn{i} is the \code{\link{poi}} object of the points
  that violate inequality \eqn{i}, respectively lie on it (with no rows when
  there are none). \code{format} returns the lines that \code{print} shows.
}
\seealso{\code{\link{valid_points}}, \code{\link{contains}}; \code{geometry::inhulln} in geometry
  tests points against a hull in floating point.}
\examples{
square <- poi(rbind(c(0, 0), c(1, 0), c(0, 1), c(1, 1)))
per <- points_per_inequality(c("x1 + x2 <= 1", "x1 >= 0"), square)
per
per$violated[[1]]
}
