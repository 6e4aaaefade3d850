#!/usr/bin/env bash
# Benchmark of the PDF hand-off: per-item cost of PdfJob::ProducePdf for plain-text and RTF
# items of typical size, and how it splits between psconv (Ghostscript) and rtfprint; then the
# direct engine on the same items (ten times as many unless a second argument says how many),
# with items per second and peak memory.
# Runs on a private, throw-away machine side with the printer installed by the product's setup.
# Usage: scripts/bench_producepdf.sh [items per kind, default 20] [direct items per kind]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
ITEMS="${1:-20}"
DIRECT_ITEMS="${2:-$((ITEMS * 10))}"
cmake --build "$BUILD_DIR" --target producepdf_bench rtfprint psconv prninst vnmon >/dev/null

bin="$PWD/$BUILD_DIR/bin"
. scripts/bench_machine.sh

echo "ProducePdf per item, $ITEMS items per kind ($(nproc) cores, $(gs --version 2>/dev/null || echo '?') Ghostscript):"
"$BUILD_DIR/bin/producepdf_bench" "$ITEMS" "$work" "$DIRECT_ITEMS"
