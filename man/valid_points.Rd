\name{valid_points}
\alias{valid_points}
\alias{valid_inequalities}
\title{Points Satisfying a System, Inequalities Valid for a Point Set}
\description{
  \code{valid_points} keeps the points that satisfy every equation and
  inequality of a system; \code{valid_inequalities} keeps the equations and
  inequalities of a system that every point satisfies.
}
\usage{
valid_points(system, points, long = FALSE)
valid_inequalities(system, points, incidence = FALSE, long = FALSE)
}
\arguments{
  \item{system}{a system: an \code{\link{ieq}} object, a matrix of inequality
    rows, lines such as \code{"x1 + x2 <= 1"}, or the name of an \file{.ieq} file.}
  \item{points}{a point set of the same dimension: a \code{\link{poi}} object, a
    matrix of conv-points, or the name of a \file{.poi} file.}
  \item{incidence}{if \code{TRUE}, the result carries which points lie on each
    inequality kept.}
  \item{long}{\code{FALSE} (the default) for automatic precision: the
    computation starts in 32-bit rationals and goes on in exact long numbers
    (GMP) from the first overflow, so it never stops on the size of a number;
    \code{TRUE} for long numbers from the start, which saves the switch where
    overflow is certain.}
}
\details{
  A conv-point \eqn{x} satisfies \eqn{a \cdot x \le b}{a.x <= b} as usual; a
  cone-point, a direction \eqn{r}, satisfies it when
  \eqn{a \cdot r \le 0}{a.r <= 0} (and an equation when
  \eqn{a \cdot r = 0}{a.r == 0}): its right-hand side plays no part.

  With \code{incidence = TRUE}, \code{incidence[i, j]} is \code{TRUE} when point
  \eqn{j} satisfies kept inequality \eqn{i} with equality; the points are
  numbered as the library read them: for an object or a matrix its
  conv-points, then its cone-points; for a file, in the order of the file.
}
\value{
  \code{valid_points} returns a \code{\link{poi}} object of the points kept
  (cone-points first in the order read, as the library sorts them);
  \code{valid_inequalities} an \code{\link{ieq}} object of the rows kept,
  equations first.
}
\seealso{\code{\link{contains}} for a logical per point,
  \code{\link{points_per_inequality}}, \code{\link{integral_points}};
  \code{geometry::inhulln} in geometry, the floating-point test of points against a hull.}
\examples{
triangle <- ieq(c("x1 >= 0", "x2 >= 0", "x1 + x2 <= 1"))
candidates <- rbind(c(0, 0), c("1/2", "1/2"), c(1, 1), c(2, -1))
valid_points(triangle, candidates)

square <- poi(rbind(c(0, 0), c(1, 0), c(0, 1), c(1, 1)))
kept <- valid_inequalities(c("x1 >= 0", "x1 + x2 <= 1", "x2 <= 1"), square,
                           incidence = TRUE)
kept
kept$incidence
}
