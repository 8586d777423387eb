# Runs tuvex, cddlib's scdd_gmp and lrslib's lrs on every benchmark instance,
# checks that they give the same facets or vertices, and writes the table.
#   Rscript bench/bench.R WORKDIR TUVEX MEASURE RESULTS_FILE
# Environment: BENCH_FILTER (regular expression: run only the instances whose
# name matches), BENCH_TIMEOUT (seconds per run, default 600), BENCH_COMMIT
# (the commit named in the table).

args <- commandArgs(trailingOnly = TRUE)
if (length(args) != 4) stop("usage: bench.R WORKDIR TUVEX MEASURE RESULTS_FILE")
work <- normalizePath(args[1], mustWork = TRUE)
tuvex <- normalizePath(args[2], mustWork = TRUE)
measure <- normalizePath(args[3], mustWork = TRUE)
results_file <- args[4]
here <- dirname(normalizePath(sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))))
source(file.path(here, "formats.R"))
source(file.path(here, "instances.R"))

filter <- Sys.getenv("BENCH_FILTER")
timeout <- as.numeric(Sys.getenv("BENCH_TIMEOUT", "600"))

# One run of a command in dir through the measuring wrapper.
run_once <- function(dir, cmd, out) {
  old <- setwd(dir)
  on.exit(setwd(old))
  line <- system2(measure, shQuote(c(format(timeout), out, cmd)), stdout = TRUE)
  f <- strsplit(line, " ")[[1]]
  list(status = f[1], seconds = as.numeric(f[2]), kb = as.numeric(f[3]),
       err = paste(readLines(file.path(dir, paste0(out, ".err")), warn = FALSE), collapse = " "))
}

# Repeats a run that succeeded: 5 runs in all below 1 s, 3 below 10 s, else 1.
# Returns the median time and the largest peak memory.
run_tool <- function(dir, cmd, out) {
  first <- run_once(dir, cmd, out)
  if (first$status != "0") return(c(first, list(runs = 1)))
  runs <- if (first$seconds < 1) 5 else if (first$seconds < 10) 3 else 1
  times <- first$seconds
  kb <- first$kb
  for (i in seq_len(runs - 1)) {
    r <- run_once(dir, cmd, out)
    if (r$status != "0") return(c(r, list(runs = i + 1)))
    times <- c(times, r$seconds)
    kb <- max(kb, r$kb)
  }
  list(status = "0", seconds = stats::median(times), kb = kb, err = first$err, runs = runs)
}

# The file scdd_gmp wrote its result to (its name depends on the input's).
cdd_output <- function(dir, input) {
  other <- if (endsWith(input, ".ext")) ".ine" else ".ext"
  candidates <- c(sub("\\.(ext|ine)$", other, input), paste0(input, other))
  found <- file.path(dir, candidates)[file.exists(file.path(dir, candidates))]
  if (length(found) == 0) stop("scdd_gmp wrote no result")
  found[1]
}

bench_instance <- function(inst) {
  dir <- file.path(work, inst$name)
  unlink(dir, recursive = TRUE)
  dir.create(dir, recursive = TRUE)
  size <- write_instance(inst, dir)
  facets <- inst$kind == "facets"
  ours <- paste0(inst$name, if (facets) ".poi" else ".ieq")
  theirs <- paste0(inst$name, if (facets) ".ext" else ".ine")
  read_ours <- if (facets) read_tuvex_ieq else read_tuvex_poi
  note <- character()

  res <- list()
  word <- "-T"
  res$tuvex <- run_tool(dir, c(tuvex, word, ours), "tuvex.out")
  if (res$tuvex$status == "1" && grepl("Arithmetic overflow", res$tuvex$err)) {
    word <- "-Tl"
    note <- c(note, "tuvex ran with -Tl (32-bit arithmetic overflowed)")
    res$tuvex <- run_tool(dir, c(tuvex, word, ours), "tuvex.out")
  }
  res$scdd_gmp <- run_tool(dir, c("scdd_gmp", theirs), "scdd.out")
  res$lrs <- run_tool(dir, c("lrs", theirs), "lrs.out")

  outputs <- list(tuvex = function() read_ours(file.path(dir, "tuvex.out")),
                  scdd_gmp = function() read_peer(cdd_output(dir, theirs)),
                  lrs = function() read_peer(file.path(dir, "lrs.out")))
  keys <- list()
  for (tool in names(res)) {
    r <- res[[tool]]
    if (r$status != "0") {
      what <- if (r$status == "timeout") sprintf("timed out after %g s", timeout) else
        sprintf("failed (status %s): %s", r$status, substr(r$err, 1, 200))
      note <- c(note, paste(tool, what))
      next
    }
    k <- tryCatch(outputs[[tool]](), error = function(e) {
      note <<- c(note, paste(tool, "output not read:", conditionMessage(e)))
      NULL
    })
    if (!is.null(k)) keys[[tool]] <- k
  }
  agree <- compare_results(keys, note)
  list(name = inst$name, size = size, res = res, count = agree$count, same = agree$same,
       note = agree$note, word = word)
}

# All tools that produced a result must give the same set of rows. The
# reference is the peers' common set (or the only result there is).
compare_results <- function(keys, note) {
  if (length(keys) == 0) return(list(count = NA, same = "no result", note = note))
  ref_tool <- intersect(c("lrs", "scdd_gmp", "tuvex"), names(keys))[1]
  ref <- keys[[ref_tool]]
  same <- TRUE
  for (tool in names(keys)) {
    if (identical(keys[[tool]], ref)) next
    same <- FALSE
    note <- c(note, sprintf("%s differs from %s: %d rows missing, %d extra", tool, ref_tool,
                            length(setdiff(ref, keys[[tool]])), length(setdiff(keys[[tool]], ref))))
  }
  verdict <- if (!same) "NO" else if (length(keys) == 3) "yes" else paste0("yes (", paste(names(keys), collapse = ", "), ")")
  list(count = length(ref), same = verdict, note = note)
}

fmt_time <- function(r) if (r$status == "0") sprintf("%.3f", r$seconds) else if (r$status == "timeout") sprintf("> %g", timeout) else "failed"
fmt_mem <- function(r) if (r$status == "0") sprintf("%.1f", r$kb / 1024) else "–"

# Ratios of tuvex to the faster peer; a timeout of tuvex gives a lower bound.
ratios <- function(b) {
  peers <- b$res[c("scdd_gmp", "lrs")]
  ok <- vapply(peers, function(r) r$status == "0", TRUE)
  if (!any(ok)) return(list(time = NA, mem = NA, bound = FALSE, peer = NA))
  t <- vapply(peers[ok], `[[`, 0, "seconds")
  fast <- names(t)[which.min(t)]
  us <- b$res$tuvex
  if (us$status == "timeout") return(list(time = timeout / min(t), mem = NA, bound = TRUE, peer = fast))
  if (us$status != "0") return(list(time = NA, mem = NA, bound = FALSE, peer = fast))
  list(time = us$seconds / min(t), mem = us$kb / peers[[fast]]$kb, bound = FALSE, peer = fast)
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

write_results <- function(all) {
  rows <- character()
  time_ratios <- numeric()
  worst_time <- list(value = -Inf, name = "")
  worst_mem <- list(value = -Inf, name = "")
  bounded <- FALSE
  notes <- character()
  for (b in all) {
    q <- ratios(b)
    tr <- if (is.na(q$time)) "–" else sprintf("%s%.2f", if (q$bound) "> " else "", q$time)
    mr <- if (is.na(q$mem)) "–" else sprintf("%.2f", q$mem)
    if (!is.na(q$time)) {
      time_ratios <- c(time_ratios, q$time)
      bounded <- bounded || q$bound
      if (q$time > worst_time$value) worst_time <- list(value = q$time, name = b$name)
    }
    if (!is.na(q$mem) && q$mem > worst_mem$value) worst_mem <- list(value = q$mem, name = b$name)
    word <- if (b$word == "-T") "" else paste0(" (", b$word, ")")
    rows <- c(rows, sprintf("| %s | %s | %s | %s%s | %s | %s | %s | %s | %s | %s | %s | %s |",
                            b$name, b$size, if (is.na(b$count)) "–" else b$count,
                            fmt_time(b$res$tuvex), word, fmt_mem(b$res$tuvex),
                            fmt_time(b$res$scdd_gmp), fmt_mem(b$res$scdd_gmp),
                            fmt_time(b$res$lrs), fmt_mem(b$res$lrs), tr, mr, b$same))
    if (length(b$note)) notes <- c(notes, paste0("- ", b$name, ": ", b$note))
  }
  gm <- if (length(time_ratios)) exp(mean(log(time_ratios))) else NA
  commit <- Sys.getenv("BENCH_COMMIT", "unknown")
  text <- c(
    "# Benchmark: tuvex against cddlib and lrslib",
    "",
    sprintf("Written by `make bench` on %s for tuvex at commit %s.", format(Sys.time(), "%Y-%m-%d"), commit),
    sprintf("Machine: %s. Peers: `scdd_gmp` (Debian libcdd-tools %s), `lrs` (Debian lrslib %s).",
            machine(), package_version_of("libcdd-tools"), package_version_of("lrslib")),
    "",
    "Each tool runs on the same instance files (generated by `bench/instances.R`): tuvex with `-T` on",
    "a `.poi` file (facets) or an `.ieq` file (vertices), the peers on the same polytope as a V- or",
    "H-representation. Times are wall-clock seconds, the median of 5 runs below 1 s, of 3 below 10 s,",
    "else of one run; memory is the largest peak resident set size (MB). The ratios divide tuvex's time",
    "and memory by those of the faster peer. \"same\" says whether all tools gave the same set of facets",
    "or vertices (exact, after scaling each row to its canonical form). `scdd_gmp` also writes",
    "adjacency and incidence files, which its times include.",
    "",
    "| instance | input | output rows | tuvex s | tuvex MB | scdd_gmp s | scdd_gmp MB | lrs s | lrs MB | time ratio | memory ratio | same |",
    "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|",
    rows,
    "",
    "## Summary",
    "",
    sprintf("- Geometric mean of the time ratio over %d instances: %s%s (target at most 1.0).",
            length(time_ratios), if (bounded) "at least " else "", if (is.na(gm)) "–" else sprintf("%.2f", gm)),
    sprintf("- Largest time ratio: %s on %s (target at most 10).",
            if (is.finite(worst_time$value)) sprintf("%.2f", worst_time$value) else "–", worst_time$name),
    sprintf("- Largest memory ratio: %s on %s (target at most 4).",
            if (is.finite(worst_mem$value)) sprintf("%.2f", worst_mem$value) else "–", worst_mem$name))
  if (length(notes)) text <- c(text, "", "## Notes", "", notes)
  writeLines(text, results_file)
}

all <- list()
for (inst in instance_table()) {
  if (nzchar(filter) && !grepl(filter, inst$name)) next
  b <- bench_instance(inst)
  q <- ratios(b)
  cat(sprintf("%-28s tuvex %-9s scdd_gmp %-9s lrs %-9s ratio %-6s same %s\n", b$name, fmt_time(b$res$tuvex),
              fmt_time(b$res$scdd_gmp), fmt_time(b$res$lrs),
              if (is.na(q$time)) "–" else sprintf("%.2f", q$time), b$same))
  all[[length(all) + 1]] <- b
}
write_results(all)
cat("results written to", results_file, "\n")
