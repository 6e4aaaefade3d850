#!/usr/bin/env bash
# Benchmark of the report of a run without the print chain: N records (default 100000)
# appended one by one and read back in JSON Lines and in CSV, and a resume's check of up to
# 10000 recorded 20 KB PDFs. Usage: scripts/bench_report.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
cmake --build "$BUILD_DIR" --target report_bench >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "report of a run, $(nproc) cores:"
"$BUILD_DIR/bin/report_bench" "$work" "$@"
