#!/usr/bin/env bash
# `make bench`: installs the peer tools when missing, builds the measuring
# wrapper and the exact result reader, and runs bench/bench.R. BENCH=full runs
# the larger sizes. With BENCH_FILTER set (a subset of the families) the
# tables and plots go to build/bench/ instead of bench/.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v scdd_gmp >/dev/null || missing+=(libcdd-tools)
command -v lrs >/dev/null || missing+=(lrslib)
command -v normaliz >/dev/null || missing+=(normaliz)
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "bench: needs the Debian packages ${missing[*]}; install them as root" >&2
        exit 1
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

work=build/bench
mkdir -p "$work"
${CXX:-g++} -std=c++17 -O2 -Wall -o "$work/measure" bench/measure.cpp
${CXX:-g++} -std=c++17 -O2 -Wall -o "$work/canon" bench/canon.cpp -lgmpxx -lgmp
# A copy of the tool, so that a rebuild during the run cannot change it.
cp build/cli/tuvex "$work/tuvex"

results=bench/RESULTS.md
plots=bench/plots
if [ -n "${BENCH_FILTER:-}" ]; then
    results=$work/RESULTS.md
    plots=$work/plots
fi
mkdir -p "$plots"
rm -f "$plots"/*.png  # plots of families no longer run
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
git diff --quiet HEAD -- src cli 2>/dev/null || commit="$commit (with uncommitted changes)"
BENCH_COMMIT="$commit" ${RSCRIPT:-Rscript} bench/bench.R "$work" "$work/tuvex" "$work/measure" "$work/canon" "$results" "$plots"
