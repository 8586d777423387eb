\name{as_bigq}
\alias{as_bigq}
\alias{as_bigz}
\title{Conversion to gmp's Exact Numbers}
\description{
  \code{as_bigq} turns the points of a point set or the rows of a system into a
  matrix of \pkg{gmp}'s exact rationals, \code{as_bigz} into a matrix of its
  exact integers. The other way, \code{\link{poi}}, \code{\link{ieq}} and every
  function of the package take \code{bigq} and \code{bigz} matrices as input.
}
\usage{
as_bigq(x, which = NULL)
as_bigz(x, which = NULL)
}
\arguments{
  \item{x}{a \code{\link{poi}} or \code{\link{ieq}} object, or anything that
    stands for one (a matrix, lines of a system, a file name).}
  \item{which}{the part to convert: \code{"conv"} (the default) or
    \code{"cone"} for a point set, \code{"inequalities"} (the default) or
    \code{"equations"} for a system.}
}
\details{
  \pkg{gmp}'s \code{as.bigq} and \code{as.bigz} are ordinary functions, not
  generics, so these conversions have names of their own: attaching \pkg{gmp}
  before or after \pkg{rTuvex} masks neither. \code{as_bigz} refuses values
  that are not integers; the rows of \code{\link{facets}} and the directions of
  \code{\link{vertices}} are integral.
}
\value{
  A \code{bigq} or \code{bigz} matrix, one row per point or row.
}
\seealso{\code{\link[gmp]{as.bigq}}, \code{\link[gmp]{as.bigz}};
  \code{\link{as_rcdd}} for rcdd's matrices, \code{\link{as.character.tuvex_poi}}
  for the exact strings.}
\examples{
p <- poi(rbind(c("1/3", 2), c(-1, "5/7")))
q <- as_bigq(p)
q
poi(q * 3)
as_bigz(facets(rbind(c(0, 0), c(3, 0), c(0, 2))))
}
