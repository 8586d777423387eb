\name{tuvex_log}
\alias{tuvex_log}
\title{The Log of the Last Call}
\description{
  Returns the account that the library wrote of the last call of a function of
  the package: the arguments, a summary of every input file, the steps of the
  elimination and the equations found, or the message of a failure.
}
\usage{
tuvex_log()
}
\details{
  Each call runs in a fresh temporary directory, which is removed afterwards,
  so no file is left in the working directory; the text of its log is kept
  until the next call. Functions that make several calls (such as
  \code{\link{plot.tuvex_poi}}) keep the log of the last one.
}
\value{
  A character string: the lines of the log joined by newlines, or \code{""}
  before the first call.
}
\seealso{\code{\link{facets}}, \code{\link{vertices}}, \code{\link{project}}; rcdd has no log.}
\examples{
f <- facets(rbind(c(0, 0), c(1, 0), c(0, 1)))
cat(tuvex_log(), "\n")
}
