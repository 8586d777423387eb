# Runs tuvex, cddlib's scdd_gmp, lrslib's lrs and Normaliz on the ladders of
# the benchmark families, checks that they give the same facets or vertices,
# and writes the tables and the scaling plots.
#   Rscript bench/bench.R WORKDIR TUVEX MEASURE CANON RESULTS_FILE PLOT_DIR
# Environment: BENCH (quick, the default, or full: the larger sizes),
# BENCH_FILTER (regular expression: run only the families whose name
# matches), BENCH_COMMIT (the commit named in the table).

args <- commandArgs(trailingOnly = TRUE)
if (length(args) != 6) stop("usage: bench.R WORKDIR TUVEX MEASURE CANON RESULTS_FILE PLOT_DIR")
work <- normalizePath(args[1], mustWork = TRUE)
tuvex <- normalizePath(args[2], mustWork = TRUE)
measure <- normalizePath(args[3], mustWork = TRUE)
canon <- normalizePath(args[4], mustWork = TRUE)
results_file <- args[5]
plot_dir <- args[6]
here <- dirname(normalizePath(sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))))
source(file.path(here, "formats.R"))
source(file.path(here, "instances.R"))

filter <- Sys.getenv("BENCH_FILTER")
mode <- Sys.getenv("BENCH", "quick")
if (!mode %in% c("quick", "full")) stop("BENCH must be quick or full")
# Per mode: the time limit of one run; the time from which a tool is not run
# on the larger sizes of its family; the time of the fastest peer at which a
# ladder ends; the repetitions of a short run.
limits <- if (mode == "quick") list(timeout = 12, drop = 5, stop = 1.5, repeat_below = c(1, 3)) else
  list(timeout = 300, drop = 120, stop = 60, repeat_below = c(1, 5, 10, 3))
# The time limit of a run of the threads' speedup, in either mode.
thread_timeout <- 120
peers <- c("scdd_gmp", "lrs", "normaliz")
tools <- c("tuvex", peers)

# One run of a command in dir through the measuring wrapper.
run_once <- function(dir, cmd, out, timeout = limits$timeout) {
  old <- setwd(dir)
  on.exit(setwd(old))
  line <- system2(measure, shQuote(c(format(timeout), out, cmd)), stdout = TRUE)
  f <- strsplit(line, " ")[[1]]
  list(status = f[1], seconds = as.numeric(f[2]), kb = as.numeric(f[3]),
       err = paste(readLines(file.path(dir, paste0(out, ".err")), warn = FALSE), collapse = " "))
}

# tuvex as a user calls it: plain -T, on one thread like the peers
# (`--threads 1`; the default uses the machine's cores). A run that stops on 32-bit overflow is
# followed by the -Tl rerun the message asks for, and counts with it: the
# times add up, the memory is the larger peak.
run_tuvex <- function(dir, input, threads = 1, timeout = limits$timeout) {
  r <- run_once(dir, c(tuvex, "--threads", threads, "-T", input), "tuvex.out", timeout)
  if (r$status != "1" || !grepl("Arithmetic overflow", r$err)) return(c(r, list(rerun = FALSE)))
  l <- run_once(dir, c(tuvex, "--threads", threads, "-Tl", input), "tuvex.out", timeout)
  l$seconds <- r$seconds + l$seconds
  l$kb <- max(r$kb, l$kb)
  c(l, list(rerun = TRUE))
}

# Repeats a run that succeeded quickly (repeat_below: pairs of a time and the
# number of runs in all below it); returns the median time and the largest
# peak memory.
run_repeated <- function(once) {
  first <- once()
  if (first$status != "0") return(first)
  rule <- matrix(limits$repeat_below, 2)
  runs <- c(rule[2, first$seconds < rule[1, ]], 1)[1]
  times <- first$seconds
  for (i in seq_len(runs - 1)) {
    r <- once()
    if (r$status != "0") return(r)
    times <- c(times, r$seconds)
    first$kb <- max(first$kb, r$kb)
  }
  first$seconds <- stats::median(times)
  first
}

# The file scdd_gmp wrote its result to (its name depends on the input's).
cdd_output <- function(dir, input) {
  other <- if (endsWith(input, ".ext")) ".ine" else ".ext"
  candidates <- c(sub("\\.(ext|ine)$", other, input), paste0(input, other))
  found <- file.path(dir, candidates)[file.exists(file.path(dir, candidates))]
  if (length(found) == 0) stop("scdd_gmp wrote no result")
  found[1]
}

# Runs the tools that are not dropped on one instance and compares their
# results. Returns the runs (NULL for a tool not run) and the verdict.
bench_instance <- function(fam, size, dropped) {
  name <- paste0(fam$name, "-", size)
  dir <- file.path(work, name)
  unlink(dir, recursive = TRUE)
  dir.create(dir, recursive = TRUE)
  data <- fam$make(size)
  info <- write_instance(fam$kind, data, dir, "p")
  facets <- fam$kind == "facets"
  ours <- if (facets) "p.poi" else "p.ieq"
  theirs <- if (facets) "p.ext" else "p.ine"
  runs <- list(
    tuvex = function() run_tuvex(dir, ours),
    scdd_gmp = function() run_once(dir, c("scdd_gmp", theirs), "scdd.out"),
    lrs = function() run_once(dir, c("lrs", theirs), "lrs.out"),
    normaliz = function() run_once(dir, c("normaliz", "-s", "-x=1", "p"), "normaliz.log"))
  results <- list(tuvex = function() c(if (facets) "tuvex-ieq" else "tuvex-poi", file.path(dir, "tuvex.out")),
                  scdd_gmp = function() c("cdd", cdd_output(dir, theirs)),
                  lrs = function() c("cdd", file.path(dir, "lrs.out")),
                  normaliz = function() c(if (facets) "normaliz-H" else "normaliz-V", file.path(dir, "p.out")))
  res <- list()
  note <- character()
  keys <- list()
  for (tool in tools) {
    if (tool %in% dropped) next
    r <- run_repeated(runs[[tool]])
    res[[tool]] <- r
    if (isTRUE(r$rerun)) note <- c(note, "tuvex: -T overflowed, its time includes the -Tl rerun")
    if (r$status != "0") {
      what <- if (r$status == "timeout") sprintf("timed out after %g s", limits$timeout) else
        sprintf("failed (status %s): %s", r$status, substr(r$err, 1, 200))
      note <- c(note, paste(tool, what))
      next
    }
    k <- tryCatch({
      fr <- results[[tool]]()
      keyfile <- file.path(dir, paste0(tool, ".keys"))
      line <- system2(canon, shQuote(c(fr, keyfile)), stdout = TRUE, stderr = TRUE)
      if (!is.null(attr(line, "status"))) stop(paste(line, collapse = " "))
      list(line = line, file = keyfile)
    }, error = function(e) {
      note <<- c(note, paste(tool, "output not read:", conditionMessage(e)))
      NULL
    })
    if (!is.null(k)) keys[[tool]] <- k
  }
  agree <- compare_results(keys, note)
  if (startsWith(agree$same, "yes")) unlink(dir, recursive = TRUE)  # keep the files of a disagreement
  list(name = name, size = size, rows = info$rows, input = info$text, res = res, count = agree$count,
       same = agree$same, note = agree$note)
}

# All tools that produced a result must give the same set of rows; the
# reference is the first peer with a result (or tuvex's own).
compare_results <- function(keys, note) {
  if (length(keys) == 0) return(list(count = NA, same = "no result", note = note))
  ref_tool <- intersect(c(peers, "tuvex"), names(keys))[1]
  ref <- keys[[ref_tool]]
  same <- TRUE
  for (tool in names(keys)) {
    if (identical(keys[[tool]]$line, ref$line)) next
    same <- FALSE
    a <- readLines(ref$file)
    b <- readLines(keys[[tool]]$file)
    note <- c(note, sprintf("%s differs from %s: %d rows missing, %d extra", tool, ref_tool,
                            length(setdiff(a, b)), length(setdiff(b, a))))
  }
  count <- as.numeric(strsplit(ref$line, " ")[[1]][1])
  verdict <- if (!same) "NO" else if (length(keys) == length(tools)) "yes" else
    paste0("yes (", paste(names(keys), collapse = ", "), ")")
  list(count = count, same = verdict, note = note)
}

ok <- function(r) !is.null(r) && r$status == "0"

# The ratios of tuvex to the fastest peer; a timeout of tuvex gives a lower bound.
ratios <- function(b) {
  done <- Filter(ok, b$res[intersect(peers, names(b$res))])
  if (length(done) == 0) return(list(time = NA, mem = NA, bound = FALSE, peer = NA, fastest = NA))
  t <- vapply(done, `[[`, 0, "seconds")
  fast <- names(t)[which.min(t)]
  us <- b$res$tuvex
  none <- list(time = NA, mem = NA, bound = FALSE, peer = fast, fastest = min(t))
  if (is.null(us)) return(none)
  if (us$status == "timeout") return(modifyList(none, list(time = limits$timeout / min(t), bound = TRUE)))
  if (us$status != "0") return(none)
  list(time = us$seconds / min(t), mem = us$kb / done[[fast]]$kb, bound = FALSE, peer = fast, fastest = min(t))
}

# Runs a family's ladder: a tool that failed, timed out or needed the drop
# time is not run on the larger sizes; the ladder ends once the fastest peer
# needs the stop time, or tuvex or every peer is dropped.
bench_family <- function(fam) {
  steps <- list()
  dropped <- character()
  for (size in fam$sizes) {
    b <- bench_instance(fam, size, dropped)
    q <- ratios(b)
    b$ratio <- q
    steps[[length(steps) + 1]] <- b
    cat(sprintf("%-26s %-24s %s ratio %-6s same %s\n", b$name, b$input,
                paste(vapply(tools, function(t) sprintf("%s %-8s", t, fmt_time(b$res[[t]])), ""), collapse = " "),
                if (is.na(q$time)) "–" else sprintf("%.2f", q$time), b$same))
    for (tool in names(b$res)) {
      r <- b$res[[tool]]
      if (r$status != "0" || r$seconds >= limits$drop) dropped <- union(dropped, tool)
    }
    if ("tuvex" %in% dropped || all(peers %in% dropped)) break
    if (!is.na(q$fastest) && q$fastest >= limits$stop) break
  }
  list(family = fam, steps = steps)
}

# The threads' speedup: tuvex on 1 and on `threads` threads on the
# instances of thread_table() whose family runs. Each time is the fastest of
# 3 runs, the two settings taking turns, as the machine's load varies; a run
# is stopped after `timeout` seconds, and a setting none of whose runs ended
# has no time (NA).
bench_threads <- function(threads = 4, timeout = thread_timeout) {
  fams <- family_table()
  names(fams) <- vapply(fams, `[[`, "", "name")
  runs <- list()
  for (t in thread_table()) {
    fam <- fams[[t$family]]
    if (nzchar(filter) && !grepl(filter, fam$name)) next
    name <- paste0(fam$name, "-", t$size)
    dir <- file.path(work, paste0(name, "-threads"))
    unlink(dir, recursive = TRUE)
    dir.create(dir, recursive = TRUE)
    write_instance(fam$kind, fam$make(t$size), dir, "p")
    input <- if (fam$kind == "facets") "p.poi" else "p.ieq"
    best <- c(NA, NA)
    for (i in 1:3) {
      for (k in 1:2) {
        r <- run_tuvex(dir, input, c(1, threads)[k], timeout)
        if (r$status == "0") best[k] <- min(best[k], r$seconds, na.rm = TRUE)
      }
    }
    unlink(dir, recursive = TRUE)
    cat(sprintf("%-26s threads 1 %.3f  threads %d %.3f  speedup %.2f\n", name, best[1], threads, best[2], best[1] / best[2]))
    runs[[length(runs) + 1]] <- list(name = name, what = t$what, one = best[1], many = best[2], threads = threads)
  }
  runs
}

fmt_time <- function(r) {
  if (is.null(r)) return("skipped")
  if (r$status == "0") sprintf("%.3f", r$seconds) else if (r$status == "timeout") sprintf("> %g", limits$timeout) else "failed"
}
fmt_mem <- function(r) if (ok(r)) sprintf("%.1f", r$kb / 1024) else "–"
fmt_num <- function(x, digits = 2) if (is.na(x) || !is.finite(x)) "–" else formatC(x, digits = digits, format = "f")

# The growth exponent of a tool's time in the number of input rows: the slope
# of the least-squares line through (log rows, log seconds) over its runs of
# at least 0.05 s (shorter ones measure the start-up).
exponent <- function(f, tool) {
  pts <- Filter(function(b) ok(b$res[[tool]]) && b$res[[tool]]$seconds >= 0.05, f$steps)
  if (length(pts) < 2) return(NA)
  x <- log(vapply(pts, `[[`, 0, "rows"))
  if (length(unique(x)) < 2) return(NA)
  y <- log(vapply(pts, function(b) b$res[[tool]]$seconds, 0))
  unname(stats::coef(stats::lm(y ~ x))[2])
}

# The family's summary: ratios over the sizes on which the fastest peer needs
# at least 0.1 s, or over all sizes where none does.
summarise <- function(f) {
  q <- lapply(f$steps, `[[`, "ratio")
  time <- vapply(q, `[[`, 0, "time")
  mem <- vapply(q, `[[`, 0, "mem")
  fastest <- vapply(q, `[[`, 0, "fastest")
  use <- !is.na(fastest) & fastest >= 0.1
  if (!any(use)) use <- rep(TRUE, length(q))
  t <- time[use & !is.na(time)]
  m <- mem[use & !is.na(mem)]
  worst <- if (length(t)) which(time == max(t) & use)[1] else NA
  bounds <- vapply(q, `[[`, TRUE, "bound")
  list(n = length(t), gm = if (length(t)) exp(mean(log(t))) else NA, worst = if (length(t)) max(t) else NA,
       worst_name = if (is.na(worst)) "" else f$steps[[worst]]$name,
       bound = any(bounds[use]), worst_bound = !is.na(worst) && bounds[worst],
       mem = if (length(m)) max(m) else NA, ratios = t, mems = m,
       exps = vapply(tools, function(tool) exponent(f, tool), 0),
       failed = sum(vapply(f$steps, function(b) !is.null(b$res$tuvex) && !(b$res$tuvex$status %in% c("0", "timeout")), TRUE)),
       same = all(vapply(f$steps, function(b) !identical(b$same, "NO"), TRUE)))
}

tool_colours <- c(tuvex = "black", scdd_gmp = "#d95f02", lrs = "#1b9e77", normaliz = "#7570b3")

# Time against input rows on log-log axes, one line per tool, the fitted
# exponents in the legend. Timeouts are drawn at the time limit, hollow.
plot_family <- function(f, s, file) {
  grDevices::png(file, width = 800, height = 560, res = 110)
  on.exit(grDevices::dev.off())
  rows <- vapply(f$steps, `[[`, 0, "rows")
  secs <- unlist(lapply(f$steps, function(b) vapply(b$res, function(r) if (ok(r)) r$seconds else limits$timeout, 0)))
  ylim <- c(min(c(secs, 0.01)), max(secs) * 30)  # room for the legend above the lines
  graphics::plot(range(rows), ylim, type = "n", log = "xy", xlab = "input rows (points or inequalities)",
                 ylab = "seconds", main = paste(f$family$name, "—", f$steps[[1]]$input, "..."))
  for (tool in tools) {
    x <- numeric(); y <- numeric(); hollow <- logical()
    for (b in f$steps) {
      r <- b$res[[tool]]
      if (is.null(r) || !(r$status %in% c("0", "timeout"))) next
      x <- c(x, b$rows); y <- c(y, if (ok(r)) r$seconds else limits$timeout); hollow <- c(hollow, !ok(r))
    }
    if (!length(x)) next
    graphics::lines(x, y, col = tool_colours[tool], lwd = 2)
    graphics::points(x, y, col = tool_colours[tool], pch = ifelse(hollow, 1, 19))
  }
  labels <- sprintf("%s (exponent %s)", tools, vapply(s$exps, fmt_num, ""))
  graphics::legend("topleft", legend = labels, col = tool_colours[tools], lwd = 2, pch = 19, bty = "n")
}

machine <- function() {
  cpu <- tryCatch({
    l <- grep("^model name", readLines("/proc/cpuinfo"), value = TRUE)[1]
    trimws(sub("^[^:]*:", "", l))
  }, error = function(e) "unknown processor")
  sprintf("%s, %d cores", cpu, parallel::detectCores())
}

package_version_of <- function(pkg) {
  v <- suppressWarnings(system2("dpkg-query", c("-W", "-f", "'${Version}'", pkg), stdout = TRUE, stderr = FALSE))
  if (length(v) == 0) "unknown version" else v
}

summary_rows <- function(fams, sums, links) {
  vapply(seq_along(fams), function(i) {
    f <- fams[[i]]
    s <- sums[[i]]
    e <- s$exps
    sprintf("| [%s](%s) | %s | %d%s | %s%s | %s | %s | %s | %s / %s / %s / %s | %s |", f$family$name, links[i],
            f$steps[[1]]$input, length(f$steps), if (s$failed) sprintf(" (tuvex failed on %d)", s$failed) else "",
            if (s$bound) "≥ " else "", fmt_num(s$gm),
            if (is.na(s$worst)) "–" else sprintf("%s%s", fmt_num(s$worst), if (s$worst_bound) " (lower bound)" else ""),
            s$worst_name, fmt_num(s$mem), fmt_num(e["tuvex"]), fmt_num(e["scdd_gmp"]), fmt_num(e["lrs"]),
            fmt_num(e["normaliz"]), if (s$same) "yes" else "NO")
  }, "")
}

group_line <- function(title, sums, targets) {
  t <- unlist(lapply(sums, `[[`, "ratios"))
  m <- unlist(lapply(sums, `[[`, "mems"))
  failed <- sum(vapply(sums, `[[`, 0, "failed"))
  sprintf("%s: %d instances, geometric mean of the time ratio %s, worst time ratio %s, worst memory ratio %s%s (targets: %s).",
          title, length(t), if (length(t)) fmt_num(exp(mean(log(t)))) else "–",
          if (length(t)) fmt_num(max(t)) else "–", if (length(m)) fmt_num(max(m)) else "–",
          if (failed) sprintf("; tuvex failed on %d", failed) else "", targets)
}

# The speedup target: 2.5 on 4 threads, or 0.6 times the cores of a smaller machine.
speedup_target <- function() {
  cores <- parallel::detectCores()
  if (is.na(cores) || cores >= 4) 2.5 else 0.6 * cores
}

threads_line <- function(runs) {
  runs <- Filter(function(r) !is.na(r$one) && !is.na(r$many), runs)
  if (!length(runs)) return("Threads: no instance run.")
  up <- vapply(runs, function(r) r$one / r$many, 0)
  sprintf("Threads: %d instances, speedup on %d threads: geometric mean %s, smallest %s (%s; target: at least %s).",
          length(runs), runs[[1]]$threads, fmt_num(exp(mean(log(up)))), fmt_num(min(up)),
          runs[[which.min(up)]]$name, fmt_num(speedup_target(), 1))
}

write_results <- function(fams, runs) {
  sums <- lapply(fams, summarise)
  links <- vapply(fams, function(f) {
    file <- file.path(plot_dir, paste0(f$family$name, ".png"))
    plot_family(f, summarise(f), file)
    file.path(basename(plot_dir), basename(file))
  }, "")
  group <- vapply(fams, function(f) f$family$group, "")
  head <- c("| family | first instance | sizes | geo. mean time ratio | worst time ratio | worst instance | worst memory ratio | exponents tuvex / scdd_gmp / lrs / normaliz | same |",
            "|---|---|---:|---:|---:|---|---:|---|---|")
  detail <- character()
  notes <- character()
  for (i in seq_along(fams)) {
    f <- fams[[i]]
    detail <- c(detail, "", sprintf("### %s ([plot](%s))", f$family$name, links[i]), "",
                "| instance | input | output rows | tuvex s | tuvex MB | scdd_gmp s | scdd_gmp MB | lrs s | lrs MB | normaliz s | normaliz MB | fastest peer | time ratio | memory ratio | same |",
                "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|---:|---:|---|")
    for (b in f$steps) {
      q <- b$ratio
      detail <- c(detail, sprintf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s%s | %s | %s |",
                                  b$name, b$input, if (is.na(b$count)) "–" else format(b$count),
                                  fmt_time(b$res$tuvex), fmt_mem(b$res$tuvex), fmt_time(b$res$scdd_gmp),
                                  fmt_mem(b$res$scdd_gmp), fmt_time(b$res$lrs), fmt_mem(b$res$lrs),
                                  fmt_time(b$res$normaliz), fmt_mem(b$res$normaliz),
                                  if (is.na(q$peer)) "–" else q$peer, if (q$bound) "> " else "",
                                  fmt_num(q$time), fmt_num(q$mem), b$same))
      if (length(b$note)) notes <- c(notes, paste0("- ", b$name, ": ", unique(b$note)))
    }
  }
  scale <- group == "scale"
  long <- group == "long"
  text <- c(
    "# Benchmark: tuvex against cddlib, lrslib and Normaliz",
    "",
    sprintf("Written by `%smake bench` on %s for tuvex at commit %s.", if (mode == "full") "BENCH=full " else "",
            format(Sys.time(), "%Y-%m-%d"), Sys.getenv("BENCH_COMMIT", "unknown")),
    sprintf("Machine: %s. Peers: `scdd_gmp` (Debian libcdd-tools %s), `lrs` (Debian lrslib %s), `normaliz -s -x=1` (Debian normaliz %s).",
            machine(), package_version_of("libcdd-tools"), package_version_of("lrslib"), package_version_of("normaliz")),
    "",
    "## Summary",
    "",
    paste("-", group_line("Scale set", sums[scale], "at most 1.0, 3 and 2")),
    paste("-", group_line("Long numbers (the family of numbers beyond 32 bits)", sums[long], "at most 1.0, 2 and 2")),
    paste("-", threads_line(runs)),
    "",
    "Time and memory ratios divide tuvex's by those of the fastest peer on the instance; a family's ratios",
    "count the sizes on which that peer needs at least 0.1 s (all sizes where it never does). The exponents",
    "are the slopes of log time against log input rows (runs of at least 0.05 s); each family links its plot.",
    "",
    "### Scale set",
    "",
    head, summary_rows(fams[scale], sums[scale], links[scale]),
    "",
    "### Long numbers: random integer points with coordinates up to 10^3 and 10^6, rational points, and their inequality forms",
    "",
    head, summary_rows(fams[long], sums[long], links[long]),
    "",
    "### Threads",
    "",
    "tuvex alone, on one thread and on several (`--threads`), on large degenerate instances and on large ones",
    "whose numbers leave 32 bits (bench/instances.R, `thread_table`); each time is the fastest of 3 runs, a run",
    sprintf("being stopped after %g s (\"–\": no run ended).", thread_timeout),
    "",
    "| instance | kind | 1 thread s | threads | s | speedup |",
    "|---|---|---:|---:|---:|---:|",
    vapply(runs, function(r) sprintf("| %s | %s | %s | %d | %s | %s |", r$name, r$what, fmt_num(r$one, 3), r$threads,
                                     fmt_num(r$many, 3), fmt_num(r$one / r$many)), character(1)),
    "",
    "## How it is measured",
    "",
    "Each family (bench/instances.R) is a ladder of growing sizes of one kind of polytope, given by its points",
    "(`F-`, facet enumeration) or by its inequalities (`V-`, vertex enumeration). The inequality form of a point",
    "family is its polar (`v x <= 1` for every point `v`), whose vertices are the point set's facets. All tools run",
    "on the same instance, one at a time and on one thread: tuvex as a user calls it (`tuvex -T` on the .poi or",
    ".ieq file; a run that stops on 32-bit overflow counts together with its `-Tl` rerun), `scdd_gmp` and `lrs`",
    "on the V- or H-representation, `normaliz -s -x=1` on the same points (`vertices`) or inequalities",
    "(`inhom_inequalities`). Times are wall-clock seconds (the median of several runs for short ones), memory",
    "the largest peak resident set size (MB).",
    sprintf("%s mode: a run is stopped after %g s; a tool that timed out or needed %g s is not run on the larger",
            if (mode == "full") "Full" else "Quick", limits$timeout, limits$drop),
    sprintf("sizes of its family (\"skipped\"); a ladder ends once the fastest peer needs %g s.", limits$stop),
    "`BENCH=full make bench` goes on to where the peers need a minute.",
    "\"same\" says whether all tools that gave a result gave the same set of facets or vertices: every",
    "result is read exactly (GMP rationals, bench/canon.cpp) and each row brought to its canonical form.",
    "`scdd_gmp` also writes adjacency and incidence files, which its times include.",
    "",
    "## Instances",
    detail)
  if (length(notes)) text <- c(text, "", "## Notes", "", notes)
  writeLines(text, results_file)
}

dir.create(plot_dir, showWarnings = FALSE, recursive = TRUE)
fams <- list()
for (fam in family_table()) {
  if (nzchar(filter) && !grepl(filter, fam$name)) next
  if (mode == "quick" && !fam$quick) next
  fams[[length(fams) + 1]] <- bench_family(fam)
}
write_results(fams, bench_threads())
cat("results written to", results_file, "\n")
