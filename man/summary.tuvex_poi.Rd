\name{summary.tuvex_poi}
\alias{summary.tuvex_poi}
\alias{summary.tuvex_ieq}
\alias{print.summary.tuvex_poi}
\alias{print.summary.tuvex_ieq}
\title{Summaries of Point Sets and Systems}
\description{
  Counts, dimensions, boundedness and the sizes of the numbers of a point set
  or a system.
}
\usage{
\method{summary}{tuvex_poi}(object, \dots)
\method{summary}{tuvex_ieq}(object, \dots)
\method{print}{summary.tuvex_poi}(x, \dots)
\method{print}{summary.tuvex_ieq}(x, \dots)
}
\arguments{
  \item{object}{a \code{\link{poi}} or \code{\link{ieq}} object.}
  \item{x}{a summary.}
  \item{\dots}{not used.}
}
\details{
  The summary of a point set computes its \code{\link{hull_dimension}}; that
  of a system computes its \code{\link{vertices}} to tell the dimension of the
  solution set and whether it is bounded (\code{NA} where the vertices cannot
  be computed, for instance without a valid point). The sizes of the numbers
  are the fewest and the most decimal digits of the numerators and of the
  denominators.
}
\value{
  A list of class \code{summary.tuvex_poi} with \code{conv}, \code{cone}
  (counts), \code{dimension} (coordinates), \code{hull_dimension},
  \code{equations} (of the affine hull), \code{bounded} and \code{digits} (a
  matrix of ranges); or of class \code{summary.tuvex_ieq} with
  \code{equations}, \code{inequalities}, \code{dimension} (variables),
  \code{solution_dimension}, \code{bounded} and \code{digits}.
}
\seealso{\code{\link{hull_dimension}}, \code{\link{vertices}};
  \code{\link[rcdd]{scdd}} in rcdd.}
\examples{
p <- poi(rbind(c(0, 0, 0), c(1, 0, 0), c(0, "1/25", 0)), cone = c(1, 1, 0))
summary(p)
summary(facets(p))
}
