\name{as_rcdd}
\alias{as_rcdd}
\title{Conversion to and from rcdd's H- and V-representations}
\description{
  \code{as_rcdd} turns a system into \pkg{rcdd}'s H-representation and a point
  set into its V-representation. The other way, \code{\link{ieq}},
  \code{\link{poi}} and every function of the package read a matrix carrying
  rcdd's attribute \code{representation} as what it says.
}
\usage{
as_rcdd(x)
}
\arguments{
  \item{x}{a \code{\link{poi}} or \code{\link{ieq}} object, or anything that
    stands for one.}
}
\details{
  An H-representation has one row \eqn{(l, b, -a)} per constraint
  \eqn{b - a \cdot x \ge 0}{b - a.x >= 0}, an equation where the linearity
  \eqn{l} is 1. A V-representation has one row \eqn{(l, t, v)} per generator:
  a point where \eqn{t = 1}, a ray where \eqn{t = 0}, a line where \eqn{l = 1}
  (read as two opposite cone-points). The matrices may be numeric (doubles are
  taken at their exact value, as \code{rcdd::d2q} does) or character with
  exact rationals \code{"p/q"}, as rcdd's exact arithmetic writes them.

  A matrix whose \code{representation} is \code{"V"} is refused where a system
  is wanted, one that is \code{"H"} where a point set is wanted, with a message
  naming the conversion to use. A matrix without the attribute is read in the
  package's own layout (see \code{\link{poi}} and \code{\link{ieq}}).
}
\value{
  A character matrix of exact rationals with the attribute
  \code{representation} (\code{"H"} or \code{"V"}).
}
\seealso{\code{\link[rcdd]{makeH}}, \code{\link[rcdd]{makeV}},
  \code{\link[rcdd]{scdd}}, \code{\link[rcdd]{d2q}}; \code{\link{as_bigq}} for
  gmp's numbers.}
\examples{
square <- poi(rbind(c(0, 0), c(1, 0), c(0, 1), c(1, 1)))
h <- as_rcdd(facets(square))
h
vertices(h)
as_rcdd(square)
if (requireNamespace("rcdd", quietly = TRUE)) {
  v <- rcdd::scdd(h)$output
  poi(v) == square
}
}
