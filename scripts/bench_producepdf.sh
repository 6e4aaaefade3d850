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

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" \
       XDG_DATA_HOME="$work/data" OSTREL_SYSROOT="$work/sysroot" TMPDIR="$work/tmp"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$OSTREL_SYSROOT" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
OSTREL_PRNINST_PAUSE_MS=0 OSTREL_BIN_DIR="$PWD/$BUILD_DIR/bin" scripts/install-printer.sh >/dev/null

echo "ProducePdf per item, $ITEMS items per kind ($(nproc) cores, $(gs --version 2>/dev/null || echo '?') Ghostscript):"
"$BUILD_DIR/bin/producepdf_bench" "$ITEMS" "$work" "$DIRECT_ITEMS"
