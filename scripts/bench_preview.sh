#!/usr/bin/env bash
# Benchmark of the mailbox preview on a large folder: the time from clicking a folder of
# 10,000 items (or the number given) to the first rows shown, to the whole list, and the
# longest stall of the GUI thread while the list fills. Runs the real main frame on Qt's
# offscreen platform with a private, throw-away machine side.
# Usage: scripts/bench_preview.sh [ITEMS]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
cmake --build "$BUILD_DIR" --target preview_bench >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" \
       XDG_DATA_HOME="$work/data" OSTREL_SYSROOT="$work/sysroot" TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$OSTREL_SYSROOT" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$BUILD_DIR/bin/preview_bench" "$@"
