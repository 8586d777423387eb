\name{tuvex-rows}
\alias{tuvex-rows}
\alias{dim.tuvex_poi}
\alias{dim.tuvex_ieq}
\alias{length.tuvex_poi}
\alias{length.tuvex_ieq}
\alias{[.tuvex_poi}
\alias{[.tuvex_ieq}
\alias{head.tuvex_poi}
\alias{head.tuvex_ieq}
\alias{tail.tuvex_poi}
\alias{tail.tuvex_ieq}
\alias{rbind.tuvex_poi}
\alias{rbind.tuvex_ieq}
\alias{c.tuvex_poi}
\alias{c.tuvex_ieq}
\alias{as.data.frame.tuvex_poi}
\alias{as.data.frame.tuvex_ieq}
\title{Rows of Point Sets and Systems}
\description{
  Point sets and systems are collections of rows: a point set's rows are its
  conv-points, then its cone-points; a system's rows are its equations, then
  its inequalities. These methods count, select and combine rows as base R
  does for the rows of a matrix.
}
\usage{
\method{dim}{tuvex_poi}(x)
\method{dim}{tuvex_ieq}(x)
\method{length}{tuvex_poi}(x)
\method{length}{tuvex_ieq}(x)
\method{[}{tuvex_poi}(x, i, j, \dots)
\method{[}{tuvex_ieq}(x, i, j, \dots)
\method{head}{tuvex_poi}(x, n = 6L, \dots)
\method{head}{tuvex_ieq}(x, n = 6L, \dots)
\method{tail}{tuvex_poi}(x, n = 6L, \dots)
\method{tail}{tuvex_ieq}(x, n = 6L, \dots)
\method{rbind}{tuvex_poi}(\dots, deparse.level = 1)
\method{rbind}{tuvex_ieq}(\dots, deparse.level = 1)
\method{c}{tuvex_poi}(\dots)
\method{c}{tuvex_ieq}(\dots)
\method{as.data.frame}{tuvex_poi}(x, row.names = NULL, optional = FALSE, \dots, exact = FALSE)
\method{as.data.frame}{tuvex_ieq}(x, row.names = NULL, optional = FALSE, \dots, exact = FALSE)
}
\arguments{
  \item{x}{a \code{\link{poi}} or \code{\link{ieq}} object.}
  \item{i}{the rows to keep, as for a vector: positive or negative numbers, or
    a logical vector.}
  \item{j}{not allowed: rows are selected whole.}
  \item{n}{the number of rows, as for \code{\link[utils]{head}}: a negative
    number leaves out that many rows.}
  \item{\dots}{for \code{rbind} and \code{c}: point sets, or systems, or
    anything that stands for one (matrices, lines such as \code{"x1 <= 1"});
    otherwise not used.}
  \item{deparse.level}{not used.}
  \item{row.names, optional}{as for \code{\link[base]{as.data.frame}}.}
  \item{exact}{if \code{TRUE}, the values are exact strings \code{"p/q"};
    otherwise the nearest doubles.}
}
\details{
  \code{dim(x)} is the number of rows and the number of columns of
  \code{as.matrix(x)}: the coordinates of a point set, the variables and the
  right-hand side of a system. \code{nrow(x)} and \code{length(x)} are the
  number of rows.

  \code{x[i]} (or \code{x[i, ]}) keeps the rows \code{i}, the conv-points
  before the cone-points and the equations before the inequalities, with their
  incidence rows and the valid point of a system.

  \code{rbind} and \code{c} of point sets give their union (all their points);
  of systems, their intersection (all their rows). The arguments must have one
  dimension; lines take the variables of the first system. A system keeps the
  valid point that every argument has, if they all have the same one; the
  incidence is dropped.

  \code{as.data.frame} gives one row per row of the object: a column
  \code{type} (\code{"conv"} or \code{"cone"}, \code{"equation"} or
  \code{"inequality"}), then \code{x1}, \code{x2}, \dots and, for a system,
  \code{rhs}.
}
\value{
  \code{dim} an integer vector of two, \code{length} an integer; \code{[},
  \code{head}, \code{tail}, \code{rbind} and \code{c} an object of the class of
  their input; \code{as.data.frame} a data frame.
}
\seealso{\code{\link{poi}}, \code{\link{ieq}}, \code{\link{canonical}};
  \code{\link[rcdd]{makeH}} in rcdd, whose matrices are stacked with
  \code{rbind} too.}
\examples{
p <- poi(rbind(c(0, 0), c(1, 0), c(0, 1)), cone = c(1, 1))
dim(p)
p[2:4]
head(p, 2)
rbind(p, poi(c(5, 5)))
as.data.frame(p)

f <- facets(rbind(c(0, 0), c(2, 0), c(0, 2), c(2, 2)))
tail(f, 2)
# the intersection of the square with a half-plane
g <- rbind(f, "x1 + x2 <= 3")
g$valid <- c("1", "1")
vertices(g)
as.data.frame(g, exact = TRUE)
}
