\name{poi}
\alias{poi}
\alias{tuvex_poi}
\alias{format.tuvex_poi}
\alias{print.tuvex_poi}
\alias{as.matrix.tuvex_poi}
\alias{as.character.tuvex_poi}
\title{Point Sets}
\description{
  \code{poi} builds a point set from conv-points, whose convex hull is taken, and
  cone-points, directions whose cone is added. Point sets are objects of class
  \code{tuvex_poi}; the point-set results of the package have the same class.
}
\usage{
poi(conv = NULL, cone = NULL)

\method{format}{tuvex_poi}(x, \dots)
\method{print}{tuvex_poi}(x, \dots)
\method{as.matrix}{tuvex_poi}(x, which = c("conv", "cone"), \dots)
\method{as.character}{tuvex_poi}(x, which = c("conv", "cone"), \dots)
}
\arguments{
  \item{conv}{the conv-points, one per row: a matrix of integers, of doubles
    that are whole numbers, or of exact rationals as strings such as
    \code{"-3/4"}; a data frame; or a vector, taken as one point. Values must fit
    in 32 bits.}
  \item{cone}{the cone-points (directions), in the same forms.}
  \item{x}{a \code{tuvex_poi} object.}
  \item{which}{the points to convert: the conv-points or the cone-points.}
  \item{\dots}{not used.}
}
\details{
  A \code{tuvex_poi} object is a list with the character matrices \code{conv}
  and \code{cone} of exact rationals, one row per point and one column per
  coordinate, each value a string \code{"p"} or \code{"p/q"} in lowest terms
  with \code{q > 0}; strings keep results of any size exact. The element
  \code{incidence}, when a computation was asked for it, is a logical matrix
  with one row per point: the conv-points first, then the cone-points.

  Vertex enumeration returns each line of a polyhedron as two opposite
  directions among the cone-points.
}
\value{
  \code{poi} returns a \code{tuvex_poi} object. \code{format} returns the lines
  that \code{print} shows. \code{as.matrix} returns a matrix of doubles (the
  nearest doubles to the exact values), \code{as.character} the exact strings.
}
\seealso{\code{\link{ieq}}, \code{\link{facets}}, \code{\link{read_poi}},
  \code{\link{plot.tuvex_poi}}, \code{\link{as.bigq}}.}
\examples{
p <- poi(conv = rbind(c(0, 0), c(1, 0), c("1/2", "3/4")), cone = c(0, 1))
p
as.matrix(p)
as.character(p, "cone")
}
