\name{cone_reduction}
\alias{cone_reduction}
\alias{format.tuvex_cones}
\alias{print.tuvex_cones}
\title{Classifying Points Against a Union of Cones}
\description{
  Builds one polyhedral cone for every apex point among labelled generator
  points and tells, for every query point, which cone (if any) holds it.
}
\usage{
cone_reduction(generators, queries, labels)

\method{format}{tuvex_cones}(x, \dots)
\method{print}{tuvex_cones}(x, \dots)
}
\arguments{
  \item{generators}{the generator points, one per row: a matrix of integers,
    whole doubles or exact rationals as strings such as \code{"-3/4"}.}
  \item{queries}{the points to classify, with as many columns as
    \code{generators}, in the same forms.}
  \item{labels}{one whole number per generator row: 0 makes the row a base
    point, any other value an apex point.}
  \item{x}{a \code{tuvex_cones} object.}
  \item{\dots}{not used.}
}
\details{
  The cone of apex point \eqn{p} is \eqn{p + \mathrm{cone}\{p - q\}}{p + cone{p - q}}
  over the base points \eqn{q}: the points seen from the base points beyond
  \eqn{p}. Cones are numbered in the order of their apex points; a query point
  in several cones is assigned to the first. The classification is meaningful
  for cones that span the whole space. No log is written, so
  \code{\link{tuvex_log}} returns an empty string afterwards.
}
\value{
  An object of class \code{tuvex_cones}: a list with \code{cone}, for every query
  row the number of the cone that holds it or \code{NA}; \code{apex}, the apex
  points (a character matrix of exact rationals); and \code{cones}, a list with
  one \code{\link{ieq}} object per cone whose inequalities describe the cone
  relative to its apex: \eqn{y} lies in cone \eqn{c} when \eqn{y} minus its apex
  satisfies them. \code{format} returns the lines that \code{print} shows.
}
\seealso{\code{\link{facets}}, \code{\link{contains}}; rcdd has no counterpart.}
\examples{
generators <- rbind(c(1, 1), c(0, 0), c(0, 1), c(1, 0))
queries <- rbind(c(2, 3), c(2, "1/2"), c(1, 1))
r <- cone_reduction(generators, queries, labels = c(1, 0, 0, 0))
r
r$cone
}
