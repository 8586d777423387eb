\name{vertices}
\alias{vertices}
\title{Vertices, Extreme Rays and Lines of a System}
\description{
  Computes the vertices (conv-points), the extreme rays (cone-points) and the
  lines of the solution set of a system of equations and inequalities.
}
\usage{
vertices(x, incidence = FALSE, long = FALSE)
}
\arguments{
  \item{x}{a system: an \code{\link{ieq}} object, a matrix of inequality rows
    \eqn{[a | b]}{[a | b]} meaning \eqn{a \cdot x \le b}{a.x <= b}, a character
    vector of lines such as \code{"x1 + x2 <= 1"}, or the name of an \file{.ieq}
    file.}
  \item{incidence}{if \code{TRUE}, the result carries the incidence of its points
    with the input inequalities.}
  \item{long}{\code{FALSE} (the default) for automatic precision: the
    computation starts in 32-bit rationals and goes on in exact long numbers
    (GMP) from the first overflow, so it never stops on the size of a number;
    \code{TRUE} for long numbers from the start, which saves the switch where
    overflow is certain.}
}
\details{
  The solution set is brought into polar form around the valid point of the
  system, which must satisfy it. A system without a valid point is taken
  around the origin when the origin satisfies every inequality strictly;
  otherwise \code{vertices()} finds an exact point of the relative interior
  itself with a linear program, and the inequalities that hold with equality
  on the whole solution set (implicit equalities) are handed on as equations.
  A system without solutions gives an empty point set and a message saying
  so. Each
  line of the solution set is returned as two opposite directions ahead of the
  other cone-points. Vertices stay rational; rays are scaled to integers.

  With \code{incidence = TRUE}, \code{incidence[i, j]} is \code{TRUE} when result
  point \eqn{i} (conv-points first, then cone-points) lies on the hyperplane of
  input inequality \eqn{j}, the inequalities numbered in the order of the
  system (equations have no column, implicit equalities have one in which
  every point is \code{TRUE}); a direction \eqn{r} lies on it when
  \eqn{a \cdot r = 0}{a.r == 0}, which every line direction does.
}
\value{
  A \code{\link{poi}} object.
}
\seealso{\code{\link{facets}} for the opposite direction, \code{\link{irredundant}},
  \code{\link{tuvex_log}}; \code{\link[rcdd]{scdd}} in rcdd, with an H-representation (see
  \code{\link{as_rcdd}}).}
\examples{
square <- ieq(c("x1 >= 0", "x1 <= 1", "x2 >= 0", "x2 <= 1"))
vertices(square)

# a quadrant has one vertex and two rays
vertices(c("x1 >= 0", "x2 >= 0"))

# the origin is outside: a point inside is found
vertices(c("x1 >= 1", "x1 <= 2", "x2 >= 1", "x2 <= x1"))

# no solution: an empty point set and a message
vertices(c("x1 >= 1", "x1 <= 0"))$conv

# around a valid point of the system
v <- vertices(ieq(c("x1 + x2 <= 3", "x1 >= 1", "x2 >= 1"), valid = c(1, 1)),
              incidence = TRUE)
v
v$incidence
}
