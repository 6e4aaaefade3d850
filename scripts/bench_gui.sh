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

. scripts/bench_machine.sh
export QT_QPA_PLATFORM=offscreen
"$bin/nsfgen" --profile bench --items "$ITEMS" "$work/bench.nsf"

printf 'bench mailbox: %s items, %s cores, load average %s; GUI thread timer every 10 ms during the run\n' "$ITEMS" "$(nproc)" "$(cut -d" " -f1 /proc/loadavg)"
for workers in 1 2; do
  mkdir -p "$work/out-$workers"
  "$bin/gui_stall_bench" "$work/out-$workers" "$workers" "$work/bench.nsf" 2> >(grep -v propagateSizeHints >&2)
done
