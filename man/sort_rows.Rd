\name{sort_rows}
\alias{sort_rows}
\title{Sorting the Rows of a Point Set or a System}
\description{
  Returns a point set or a system with its rows sorted by the library's row
  order; the rows keep their values.
}
\usage{
sort_rows(x)
}
\arguments{
  \item{x}{a \code{\link{poi}} or \code{\link{ieq}} object, a matrix of points,
    lines of a system such as \code{"x1 + x2 <= 1"}, or the name of a
    \file{.poi} or \file{.ieq} file.}
}
\details{
  Cone-points and conv-points, equations and inequalities, are each sorted
  separately. The rows are compared by their numerators, so the order of rows
  with fractions follows their numerators. To compare two point sets or
  systems whatever their order and scaling, use \code{\link{canonical}} or
  \code{==}.
}
\value{
  An object of the class of \code{x}: \code{\link{poi}} or \code{\link{ieq}}.
}
\seealso{\code{\link{canonical}}, \code{\link{facets}}, whose results come sorted;
  rcdd has no counterpart.}
\examples{
sort_rows(poi(rbind(c(2, 1), c(0, 3), c(1, 1)), cone = rbind(c(0, 1), c(1, 0))))
sort_rows(ieq(c("x1 + x2 <= 4", "x1 >= 0", "x1 - x2 == 0")))
}
