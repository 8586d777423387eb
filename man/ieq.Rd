\name{ieq}
\alias{ieq}
\alias{tuvex_ieq}
\alias{format.tuvex_ieq}
\alias{print.tuvex_ieq}
\alias{as.matrix.tuvex_ieq}
\alias{as.character.tuvex_ieq}
\title{Systems of Equations and Inequalities}
\description{
  \code{ieq} builds a system of linear inequalities \eqn{a \cdot x \le b}{a.x <= b}
  and equations \eqn{a \cdot x = b}{a.x == b}, from rows of numbers or from lines
  in the system's own syntax. Systems are objects of class \code{tuvex_ieq}; the
  system results of the package have the same class.
}
\usage{
ieq(inequalities = NULL, equations = NULL, valid = NULL)

\method{format}{tuvex_ieq}(x, \dots)
\method{print}{tuvex_ieq}(x, n = 10L, \dots)
\method{as.matrix}{tuvex_ieq}(x, which = c("inequalities", "equations"), \dots)
\method{as.character}{tuvex_ieq}(x, which = c("inequalities", "equations"), \dots)
}
\arguments{
  \item{inequalities}{the inequalities \eqn{a \cdot x \le b}{a.x <= b}, one per
    row: the coefficients of \eqn{x_1, \dots, x_n}{x1, ..., xn}, then the
    right-hand side \eqn{b}; a matrix of integers, of doubles (taken at their exact binary
    value: \code{0.1} is \code{3602879701896397/36028797018963968}, as
    \code{rcdd::d2q} gives it) or of exact rationals as strings such as
    \code{"-3/4"} (\code{"1/10"} is one tenth; \code{"0.1"} is refused), of
    any size; gmp \code{bigz} or \code{bigq} values; a data frame; or a vector,
    taken as one row. Or a character vector of lines such as \code{"x1 + x2 <= 1"}, an
    rcdd H-representation (see \code{\link{as_rcdd}}), or the lines of an
    \file{.ieq} file as \code{format} gives them.}
  \item{equations}{the equations \eqn{a \cdot x = b}{a.x == b}, in the same forms.}
  \item{valid}{a point known to satisfy the system (\eqn{n} numbers);
    \code{\link{vertices}} builds its polar form around it. Without one, the
    origin is taken.}
  \item{x}{a \code{tuvex_ieq} object.}
  \item{which}{the rows to convert: the inequalities or the equations.}
  \item{n}{the number of rows (equations, then inequalities) to print.}
  \item{\dots}{not used.}
}
\details{
  Lines follow the grammar of the library's \file{.ieq} files: sums of terms such
  as \code{2/3 x2}, \code{-x3} or \code{4} on both sides of one relation
  \code{<=}, \code{>=}, \code{==} (or \code{=<}, \code{=>}, \code{=}); blanks are
  ignored, a label in parentheses may open a line and \code{#} starts a comment.
  Lines may be given in either argument: the relation of each line decides
  whether it is an equation or an inequality (\code{>=} is stored as the
  negated \code{<=}). The number of variables is the highest index named; a
  term \code{0 x5} names \eqn{x_5}{x5} without a coefficient. A \code{valid}
  point of another length, an \code{NA} or an empty string among the lines is
  refused. Lines and matrices cannot be mixed in one call.

  A \code{tuvex_ieq} object is a list with the character matrices
  \code{equations} and \code{inequalities} of exact rationals (strings
  \code{"p"} or \code{"p/q"} in lowest terms), each row the coefficients and the
  right-hand side; \code{valid}, the valid point as strings or \code{NULL} for
  the origin; and \code{incidence}, when a computation was asked for it, a
  logical matrix with one row per inequality.
}
\value{
  \code{ieq} returns a \code{tuvex_ieq} object. \code{format} returns the
  lines of the object's \file{.ieq} file (its dimension, valid point and rows in
  the system's syntax, equations first), which \code{ieq} reads back whole;
  \code{print} shows a header, the first \code{n} rows and how many more there
  are. \code{as.matrix} returns a matrix of doubles,
  \code{as.character} the exact strings.
}
\seealso{\code{\link{poi}}, \code{\link{vertices}}, \code{\link{read_ieq}},
  \link{tuvex-rows}, \code{\link{summary.tuvex_ieq}}, \code{\link{canonical}},
  \code{\link{contains}}, \code{\link{plot.tuvex_ieq}}, \code{\link{as_bigq}},
  \code{\link{as_rcdd}}; \code{\link[rcdd]{makeH}} in rcdd.}
\examples{
triangle <- ieq(c("x1 + x2 <= 1", "x1 >= 0", "x2 >= 0"))
triangle
as.matrix(triangle)

# two lines, one per argument, as each line names its relation
ieq("x1 + x2 <= 1", "x1 == x2")

# the same system from rows [a | b]
ieq(rbind(c(1, 1, 1), c(-1, 0, 0), c(0, -1, 0)))

# exact rationals and an equation
ieq(rbind(c("1/2", 1, "3/4")), equations = c(1, -1, 0), valid = c(0, 0))

# the lines of its file read back whole, the unused x3 included
s <- ieq("x1 + 0 x3 <= 1", valid = c(0, 0, 0))
format(s)
ieq(format(s))
}
