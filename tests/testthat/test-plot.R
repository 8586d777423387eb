# Draws on a null device; returns what was drawn on it, as recorded.
drawn <- function(expr) {
  grDevices::pdf(NULL)
  on.exit(grDevices::dev.off())
  grDevices::dev.control("enable")
  force(expr)
  grDevices::recordPlot()
}

test_that("two-dimensional point sets and systems are drawn", {
  pentagon <- poi(rbind(c(0, 0), c(2, 0), c(3, 2), c(1, 3), c(-1, 1), c(1, 1)))
  drawn(expect_identical(withVisible(plot(pentagon)), list(value = pentagon, visible = FALSE)))
  calls <- vapply(drawn(plot(pentagon))[[1]], function(op) deparse(op[[2]][[1]])[1], "")
  expect_true(any(grepl("polygon", calls)))
  # an unbounded region is cut at the window
  expect_silent(drawn(plot(ieq(c("x1 >= 0", "x2 >= 0", "x1 - 2 x2 <= 2")), col = "lightblue")))
  expect_silent(drawn(plot(poi(conv = c(0, 0), cone = rbind(c(1, 1), c(-1, 1))))))
})

test_that("only two-dimensional objects are plotted", {
  expect_error(plot(poi(c(1, 2, 3))), "`x` must be 2-dimensional to be plotted, not 3-dimensional", fixed = TRUE)
  expect_error(plot(ieq(c(1, 1))), "`x` must be 2-dimensional to be plotted, not 1-dimensional", fixed = TRUE)
})
