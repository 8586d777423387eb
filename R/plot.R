# Pictures of two-dimensional point sets and systems with base graphics.

plot.tuvex_poi <- function(x, ...) {
  call <- sys.call()
  if (poi_dim(x) != 2L)
    tuvex_stop(call, "`x` must be 2-dimensional to be plotted, not ", poi_dim(x), "-dimensional")
  draw_region(facets(x), rbind(as.matrix(x, "conv")), call, ...)
  invisible(x)
}

plot.tuvex_ieq <- function(x, ...) {
  call <- sys.call()
  if (ieq_dim(x) != 2L)
    tuvex_stop(call, "`x` must be 2-dimensional to be plotted, not ", ieq_dim(x), "-dimensional")
  draw_region(x, matrix(numeric(), 0L, 2L), call, ...)
  invisible(x)
}

# Draws the region of a system, its axes named by its variables: the
# polygon (an unbounded region cut at the edge of the picture, where no edge
# is drawn), its vertices as filled dots and the input points as circles.
draw_region <- function(system, input, call, col = "grey90", border = "grey20",
                        xlab = variable_names(system)[1L], ylab = variable_names(system)[2L], ...) {
  p <- vertices(system)
  verts <- as.matrix(p, "conv")
  rays <- as.matrix(p, "cone")
  # a window of whole numbers around the vertices, the input points and a
  # step along every ray from every vertex
  steps <- lapply(seq_len(nrow(rays)), function(i)
    sweep(verts, 2L, rays[i, ] / max(abs(rays[i, ])), "+"))
  reach <- do.call(rbind, c(list(verts, input), steps))
  lo <- floor(apply(reach, 2L, min)) - 1
  hi <- ceiling(apply(reach, 2L, max)) + 1
  corners <- verts
  if (nrow(rays)) {
    # an unbounded region: the vertices of the region cut by the window
    window <- double_text(c(1, 0, -1, 0, 0, 1, 0, -1, hi, -lo))
    cut <- new_ieq(system$equations, rbind(system$inequalities, matrix(window, 4L)),
                   p$conv[1, ], 2L)
    corners <- as.matrix(vertices(cut), "conv")
  }
  angle <- atan2(corners[, 2] - mean(corners[, 2]), corners[, 1] - mean(corners[, 1]))
  corners <- corners[order(angle), , drop = FALSE]
  graphics::plot(NA, xlim = c(lo[1], hi[1]), ylim = c(lo[2], hi[2]), xaxs = "i", yaxs = "i",
                 xlab = xlab, ylab = ylab, ...)
  graphics::polygon(corners[, 1], corners[, 2], col = col, border = NA)
  # the edges: sides of the polygon on a hyperplane of the system
  rows <- rbind(as.matrix(system, "equations"), as.matrix(system))
  on <- function(p) abs(rows[, 1:2] %*% p - rows[, 3]) <= 1e-9 * (1 + abs(rows[, 3]))
  following <- c(seq_len(nrow(corners))[-1], 1L)
  for (i in seq_len(nrow(corners))) {
    j <- following[i]
    if (any(on(corners[i, ]) & on(corners[j, ])))
      graphics::segments(corners[i, 1], corners[i, 2], corners[j, 1], corners[j, 2], col = border)
  }
  if (nrow(input)) graphics::points(input[, 1], input[, 2], pch = 1)
  graphics::points(verts[, 1], verts[, 2], pch = 19)
}
