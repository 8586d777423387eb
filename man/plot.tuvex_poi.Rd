\name{plot.tuvex_poi}
\alias{plot.tuvex_poi}
\alias{plot.tuvex_ieq}
\title{Plotting Two-Dimensional Point Sets and Systems}
\description{
  Draws the polygon of a two-dimensional point set or system with base
  graphics: the region filled, its vertices as filled dots and, for a point set,
  the input points as circles.
}
\usage{
\method{plot}{tuvex_poi}(x, \dots)
\method{plot}{tuvex_ieq}(x, \dots)
}
\arguments{
  \item{x}{a two-dimensional \code{\link{poi}} or \code{\link{ieq}} object.}
  \item{\dots}{\code{col} (fill colour) and \code{border} (edge colour) of the
    polygon, and further graphical parameters for \code{\link{plot.default}}
    such as \code{main}, \code{xlab} and \code{ylab}.}
}
\details{
  The region is computed exactly with \code{\link{facets}} and
  \code{\link{vertices}}. An unbounded region is cut at the edge of the
  picture, whose window of whole numbers holds the vertices, the input points
  and a step along every ray.
}
\value{
  \code{x}, invisibly.
}
\seealso{\code{\link{vertices}}, \code{\link{project}}; \code{geometry::convhulln} in
  geometry for hulls of numeric points.}
\examples{
pentagon <- poi(rbind(c(0, 0), c(2, 0), c(3, 2), c(1, 3), c(-1, 1), c(1, 1)))
plot(pentagon, main = "convex hull")

plot(ieq(c("x1 >= 0", "x2 >= 0", "x1 - 2 x2 <= 2")), col = "lightblue")
}
