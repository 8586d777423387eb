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
\method{print}{tuvex_poi}(x, n = 10L, \dots)
\method{as.matrix}{tuvex_poi}(x, which = c("conv", "cone"), \dots)
\method{as.character}{tuvex_poi}(x, which = c("conv", "cone"), \dots)
}
\arguments{
  \item{conv}{the conv-points, one per row: a matrix of integers, of doubles (taken at their exact binary
    value: \code{0.1} is \code{3602879701896397/36028797018963968}, as
    \code{rcdd::d2q} gives it) or of exact rationals as strings such as
    \code{"-3/4"} (\code{"1/10"} is one tenth; \code{"0.1"} is refused), of
    any size; gmp \code{bigz} or \code{bigq} values; a data frame; or a vector,
    taken as one row. Or an rcdd
    V-representation (see \code{\link{as_rcdd}}), or the lines of a
    \file{.poi} file as \code{format} gives them.}
  \item{cone}{the cone-points (directions), in the same forms.}
  \item{x}{a \code{tuvex_poi} object.}
  \item{which}{the points to convert: the conv-points or the cone-points.}
  \item{n}{the number of rows (points) to print.}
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

  A value that is not an exact rational (\code{NA}, \code{NaN}, \code{Inf},
  an empty string, a zero denominator) is refused with an error naming the
  argument, the row and the column.

  \code{print} shows a header, the first \code{n} points and how many more
  there are; \code{summary} (see \code{\link{summary.tuvex_poi}}), \code{[},
  \code{head}, \code{rbind} and the other row methods are described in
  \link{tuvex-rows}.
}
\value{
  \code{poi} returns a \code{tuvex_poi} object. \code{format} returns the
  lines of the object's \file{.poi} file, which \code{poi} reads back whole. \code{as.matrix} returns a matrix of doubles (the
  nearest doubles to the exact values), \code{as.character} the exact strings.
}
\seealso{\code{\link{ieq}}, \code{\link{facets}}, \code{\link{read_poi}},
  \link{tuvex-rows}, \code{\link{canonical}}, \code{\link{plot.tuvex_poi}},
  \code{\link{as_bigq}}, \code{\link{as_rcdd}}; \code{\link[rcdd]{makeV}} in rcdd
  and the numeric point matrices of \code{geometry::convhulln}, which
  \code{as.matrix} gives and \code{poi} takes.}
\examples{
p <- poi(conv = rbind(c(0, 0), c(1, 0), c("1/2", "3/4")), cone = c(0, 1))
p
as.matrix(p)
as.character(p, "cone")
format(p)
poi(format(p))

# doubles at their exact value, strings of any size
poi(c(0.5, 0.1, 2^70), cone = c("1/3", "123456789012345678901234567890", "-2"))
}
