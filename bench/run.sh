#!/usr/bin/env bash
# `make bench`: installs the peer tools when missing, builds the measuring
# wrapper, and runs bench/bench.R. With BENCH_FILTER set (a subset of the
# instances) the table goes to build/bench/RESULTS.md instead of bench/RESULTS.md.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v scdd_gmp >/dev/null || missing+=(libcdd-tools)
command -v lrs >/dev/null || missing+=(lrslib)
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
# A copy of the tool, so that a rebuild during the run cannot change it.
cp build/cli/tuvex "$work/tuvex"

results=bench/RESULTS.md
[ -n "${BENCH_FILTER:-}" ] && results=$work/RESULTS.md
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
git diff --quiet HEAD -- src cli 2>/dev/null || commit="$commit (with uncommitted changes)"
BENCH_COMMIT="$commit" ${RSCRIPT:-Rscript} bench/bench.R "$work" "$work/tuvex" "$work/measure" "$results"
