#!/usr/bin/env bash
# The product's printer setup: puts the driver files into the driver source folder on the
# machine side (S) and runs the installer, which sets up "Vantor PS Printer".
# OSTREL_BIN_DIR names the folder of prninst (default: build/bin of this checkout),
# OSTREL_DRIVER_DIR the folder of the driver files (default: data/driver of this checkout; an
# installation's ostrel-install-printer names its own), OSTREL_SYSROOT the machine side as for
# every program.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${OSTREL_BIN_DIR:-$here/build/bin}"
sysroot="${OSTREL_SYSROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/ostrel}"
if [ "$(uname -m)" = "x86_64" ]; then src_folder=QPSTmp64; else src_folder=QPSTmp; fi
dest="$sysroot/windows/system32/spool/$src_folder"
mkdir -p "$dest"
cp -f "${OSTREL_DRIVER_DIR:-$here/data/driver}"/* "$dest/"
# prninst keeps its designed exit status (0 whatever happened) and tells the outcome in its
# last line; a failed installation fails this script, with that line.
output="$("$bin/prninst" "${OSTREL_PRNINST_ACCESS_WORD:-DMXQA}")"
printf '%s\n' "$output"
case "$output" in
  *"installation failed."*) exit 1 ;;
esac
