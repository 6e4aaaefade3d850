#!/usr/bin/env bash
# Screenshots of the wizard: starts it under Xvfb (a real X server without a screen) on a
# private, throw-away machine side with the printer installed, walks through page 0, every
# dialog and the pages, converts two generated mailboxes (page 2 during and after the run),
# and writes PNGs to docs/ui/ (or the folder given). Further passes shoot the main pages (and a
# few dialogs) again: at twice the scale into docs/ui/x2/, with an 11-point font into
# docs/ui/pt11/, and with a dark palette (OSTREL_PALETTE=dark) into docs/ui/dark/, to check
# that texts stay whole and readable on such desktops.
# Usage: scripts/screenshots.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
out="$(realpath -m "${1:-docs/ui}")"
cmake --build "$BUILD_DIR" --target uishots >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" \
       XDG_DATA_HOME="$work/data" OSTREL_SYSROOT="$work/sysroot" TMPDIR="$work/tmp"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$OSTREL_SYSROOT" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

bin="$PWD/$BUILD_DIR/bin"
OSTREL_PRNINST_PAUSE_MS=0 OSTREL_BIN_DIR="$bin" scripts/install-printer.sh >/dev/null
mkdir -p "$HOME/Mail"
"$bin/nsfgen" --profile sample "$HOME/Mail/jdoe.nsf"
"$bin/nsfgen" --profile bench --items 40 "$HOME/Mail/archive2009.nsf"

mkdir -p "$out" "$out/x2" "$out/pt11" "$out/dark"
screen="-screen 0 1280x800x24 -dpi 96"
main=page0-files,page1,page2-idle,page2-running,page2-done
xvfb-run -a -s "$screen" "$bin/uishots" "$out" "$HOME/Mail/jdoe.nsf" "$HOME/Mail/archive2009.nsf"
QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 2560x1600x24 -dpi 96" \
  "$bin/uishots" "$out/x2" --only "$main,pdf-settings,destination" "$HOME/Mail/jdoe.nsf"
xvfb-run -a -s "$screen" "$bin/uishots" "$out/pt11" --font-pt 11 --only "$main,saving-mode" "$HOME/Mail/jdoe.nsf"
OSTREL_PALETTE=dark xvfb-run -a -s "$screen" \
  "$bin/uishots" "$out/dark" --only "$main,completion,wait-window,saving-progress,about" "$HOME/Mail/jdoe.nsf"
echo "Screenshots in $out:"
ls "$out" "$out/x2" "$out/pt11" "$out/dark"
