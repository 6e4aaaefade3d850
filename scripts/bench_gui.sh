#!/usr/bin/env bash
# GUI responsiveness benchmark: the wizard's main window (offscreen) exports a generated bench
# mailbox of N items (default 200) on the real print chain, with one worker and with two, while
# a 10 ms timer on the GUI thread notes the gaps between its ticks. Prints the gap figures; the
# longest gap is the longest stall of the GUI thread (goal: under 50 ms).
# Runs on a private, throw-away machine side. Usage: scripts/bench_gui.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
ITEMS="${1:-200}"
cmake --build "$BUILD_DIR" --target gui_stall_bench ostrelconv nsfgen rtfprint psconv prninst vnmon >/dev/null
bin="$PWD/$BUILD_DIR/bin"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" \
       XDG_DATA_HOME="$work/data" OSTREL_SYSROOT="$work/sysroot" TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$OSTREL_SYSROOT" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
OSTREL_PRNINST_PAUSE_MS=0 OSTREL_BIN_DIR="$bin" scripts/install-printer.sh >/dev/null
"$bin/nsfgen" --profile bench --items "$ITEMS" "$work/bench.nsf"

printf 'bench mailbox: %s items, %s cores, load average %s; GUI thread timer every 10 ms during the run\n' "$ITEMS" "$(nproc)" "$(cut -d" " -f1 /proc/loadavg)"
for workers in 1 2; do
  mkdir -p "$work/out-$workers"
  "$bin/gui_stall_bench" "$work/out-$workers" "$workers" "$work/bench.nsf" 2> >(grep -v propagateSizeHints >&2)
done
