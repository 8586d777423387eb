\name{read_poi}
\alias{read_poi}
\alias{read_ieq}
\alias{write_poi}
\alias{write_ieq}
\title{Reading and Writing .poi and .ieq Files}
\description{
  Point sets are kept in \file{.poi} files, systems in \file{.ieq} files, in the
  formats that the library reads. \code{read_poi} and \code{read_ieq} read such a
  file with the library's reader; \code{write_poi} and \code{write_ieq} write
  one, so that reading it back gives the same object.
}
\usage{
read_poi(file)
read_ieq(file)
write_poi(x, file)
write_ieq(x, file)
}
\arguments{
  \item{file}{the file name; \code{read_poi} needs a name ending in \file{.poi},
    \code{read_ieq} one ending in \file{.ieq}. For the computations of the
    package, only these endings make a name a file name.}
  \item{x}{for \code{write_poi} a point set (\code{\link{poi}} object or matrix of
    points), for \code{write_ieq} a system (\code{\link{ieq}} object, matrix of
    inequality rows or lines in the system's syntax).}
}
\details{
  A file begins with a line \code{DIM = n} and ends with \code{END}. A point
  file holds a \code{CONV_SECTION} and a \code{CONE_SECTION} with one point per
  line, as \eqn{n} integers or fractions \code{p/q}; an inequality file holds an
  \code{INEQUALITIES_SECTION} with one equation or inequality per line (the
  syntax of \code{\link{ieq}}), and may hold a \code{VALID} line with a valid
  point and the \code{ELIMINATION_ORDER}, \code{LOWER_BOUNDS} and
  \code{UPPER_BOUNDS} lines used by \code{\link{project}} and
  \code{\link{integral_points}}. Lines beginning with \code{COMMENT} open a
  comment. The reader's messages name the file and the line.

  \code{read_ieq} returns the valid point of the file (the origin, stored as
  \code{NULL}, when there is none); the elimination order and the bounds are
  not part of the object. The file of an object holds the lines that
  \code{format} gives (see \code{\link{poi}}), one row to a line with one
  blank between values; a system line too long for the reader (998
  characters) is written without blanks.

  Errors name the file and what is wrong with it: a name that does not end in
  \file{.poi} (or \file{.ieq}), a file that does not exist, a directory, and
  the reader's messages with the line.
}
\value{
  \code{read_poi} returns a \code{\link{poi}} object, \code{read_ieq} an
  \code{\link{ieq}} object; \code{write_poi} and \code{write_ieq} return the file
  name, invisibly.
}
\seealso{\code{\link{poi}}, \code{\link{ieq}}, \code{\link{format.tuvex_poi}};
  \code{\link[rcdd]{makeH}} and \code{\link[rcdd]{makeV}} in rcdd, whose matrices
  \code{\link{as_rcdd}} converts.}
\examples{
file <- tempfile(fileext = ".poi")
write_poi(poi(rbind(c(0, 0), c("1/2", 1)), cone = c(1, 0)), file)
writeLines(readLines(file))
read_poi(file)

file <- tempfile(fileext = ".ieq")
write_ieq(ieq(c("x1 + x2 <= 1", "x1 - x2 == 0")), file)
writeLines(readLines(file))
read_ieq(file)
}
