\name{as.bigq}
\alias{as.bigq}
\alias{as.bigq.default}
\alias{as.bigq.tuvex_poi}
\alias{as.bigq.tuvex_ieq}
\title{Conversion to and from gmp's Exact Rationals}
\description{
  Where the \pkg{gmp} package is installed, \code{as.bigq} turns the points of a
  point set or the rows of a system into a matrix of \pkg{gmp}'s exact
  rationals; other values are passed on to \code{gmp::as.bigq}. The other way,
  \code{\link{poi}}, \code{\link{ieq}} and every function of the package take
  \code{bigq} (and \code{bigz}) matrices as input.
}
\usage{
as.bigq(n, \dots)

\method{as.bigq}{default}(n, \dots)
\method{as.bigq}{tuvex_poi}(n, which = c("conv", "cone"), \dots)
\method{as.bigq}{tuvex_ieq}(n, which = c("inequalities", "equations"), \dots)
}
\arguments{
  \item{n}{a \code{\link{poi}} or \code{\link{ieq}} object, or anything
    \code{gmp::as.bigq} takes.}
  \item{which}{the points or rows to convert.}
  \item{\dots}{passed on to \code{gmp::as.bigq} by the default method, such as
    the denominator \code{d}.}
}
\value{
  A \code{bigq} matrix.
}
\examples{
if (requireNamespace("gmp", quietly = TRUE)) {
  p <- poi(rbind(c("1/3", 2), c(-1, "5/7")))
  q <- as.bigq(p)
  q
  poi(q * 3)
}
}
