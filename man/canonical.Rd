\name{canonical}
\alias{canonical}
\alias{all.equal.tuvex_poi}
\alias{all.equal.tuvex_ieq}
\alias{Ops.tuvex_poi}
\alias{Ops.tuvex_ieq}
\title{Canonical Form and Comparison of Point Sets and Systems}
\description{
  \code{canonical} writes the rows of a point set or a system in one way, so
  that two descriptions of the same rows become identical; \code{all.equal}
  and \code{==} compare objects by their canonical rows.
}
\usage{
canonical(x)

\method{all.equal}{tuvex_poi}(target, current, \dots)
\method{all.equal}{tuvex_ieq}(target, current, \dots)
\method{Ops}{tuvex_poi}(e1, e2)
\method{Ops}{tuvex_ieq}(e1, e2)
}
\arguments{
  \item{x}{a \code{\link{poi}} or \code{\link{ieq}} object, or anything that
    stands for one.}
  \item{target, current, e1, e2}{objects to compare: two point sets or two
    systems.}
  \item{\dots}{not used.}
}
\details{
  In canonical form the conv-points stay as they are, and each cone-point is
  scaled by a positive factor to integers without a common divisor. The
  equations of a system are brought to reduced row echelon form (an equation
  \eqn{0 = b} with \eqn{b \ne 0}, which no point satisfies, is kept; \eqn{0 =
  0} is dropped), written as integer rows whose first nonzero value is
  positive; each inequality has the pivot variables of the equations
  eliminated and is scaled by a positive factor to integers without a common
  divisor. Repeated rows are dropped and the rows sorted. The valid point is
  kept; the incidence is dropped. The arithmetic is exact (gmp's rationals).

  \code{x == y} is \code{TRUE} when both objects hold the same canonical rows,
  \code{x != y} its negation; other comparison operators are refused.
  Descriptions without redundant rows, such as the results of
  \code{\link{facets}} and \code{\link{vertices}}, are equal exactly when their
  polyhedra are, so \code{facets(p) == facets(q)} tells whether two point sets
  generate the same polyhedron.
}
\value{
  \code{canonical} returns an object of the class of \code{x}.
  \code{all.equal} returns \code{TRUE} or a character vector counting the rows
  of each object that the other lacks; \code{==} and \code{!=} return
  \code{TRUE} or \code{FALSE}.
}
\seealso{\code{\link{sort_rows}} for the library's own order,
  \code{\link[rcdd]{redundant}} in rcdd to drop redundant rows first.}
\examples{
a <- ieq(c("x1 + x2 == 1", "x1 >= 0", "x2 >= 0"))
b <- ieq(c("2 x1 + 2 x2 == 2", "-x1 <= 0", "x1 <= 1"))
canonical(b)
a == b
all.equal(a, ieq(c("x1 + x2 == 1", "x1 >= 0")))

square <- poi(rbind(c(0, 0), c(1, 0), c(0, 1), c(1, 1)))
vertices(facets(square)) == square
}
