\name{contains}
\alias{contains}
\title{Which Points Satisfy a System}
\description{
  Tells for each point whether it satisfies every equation and inequality of a
  system: a logical vector with one value per point.
}
\usage{
contains(system, points, long = FALSE)
}
\arguments{
  \item{system}{a system: an \code{\link{ieq}} object, a matrix of inequality
    rows, lines such as \code{"x1 + x2 <= 1"}, or the name of an \file{.ieq}
    file.}
  \item{points}{a point set of the same dimension: a \code{\link{poi}} object,
    a matrix of conv-points (one per row), or the name of a \file{.poi} file.}
  \item{long}{\code{FALSE} (the default) for automatic precision: the test
    starts in 32-bit rationals and goes on in exact long numbers from the first
    overflow; \code{TRUE} for long numbers from the start.}
}
\details{
  The test is exact. A conv-point \eqn{x} satisfies \eqn{a \cdot x \le b}{a.x
  <= b}; a cone-point, a direction \eqn{r}, satisfies it when \eqn{a \cdot r
  \le 0}{a.r <= 0} (and an equation when \eqn{a \cdot r = 0}{a.r == 0}).
  A point on the boundary is contained. To test points against the polyhedron
  of a point set, give its \code{\link{facets}}.
}
\value{
  A logical vector: one value per conv-point, then one per cone-point.
}
\seealso{\code{\link{valid_points}}, which returns the points themselves;
  \code{geometry::inhulln}, its floating-point counterpart in the geometry package.}
\examples{
triangle <- ieq(c("x1 >= 0", "x2 >= 0", "x1 + x2 <= 1"))
contains(triangle, rbind(c(0, 0), c("1/2", "1/2"), c(1, 1), c("1/4", "3/4")))

# points against the hull of other points
hull <- facets(rbind(c(0, 0), c(4, 0), c(0, 4)))
set.seed(1)
pts <- matrix(sample(0:4, 20, replace = TRUE), ncol = 2)
cbind(pts, inside = contains(hull, pts))
}
