#!/usr/bin/env bash
# Converts the sample with the programs of an installation alone, as a user of it would: a
# fresh home, the printer set up by the installation's ostrel-install-printer, then the direct
# engine with two workers and the print chain; the PDFs are checked with qpdf, pdfinfo and
# pdftotext against what the sample holds.
# Usage: installed_run.sh BIN_DIR SAMPLE.nsf WORK_DIR
set -euo pipefail
bin="$1" sample="$2" work="$3"
here="$(dirname "$0")"

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_RUNTIME_DIR="$work/runtime" PATH="$bin:/usr/bin:/bin" TERM=dumb
unset OSTREL_SYSROOT OSTREL_RUN_DIR OSTREL_RTFPRINT LD_LIBRARY_PATH DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
cd "$work"

OSTREL_PRNINST_PAUSE_MS=0 ostrel-install-printer >setup.log 2>&1 || {
  cat setup.log >&2
  exit 1
}
grep -qx "Vantor PS Printer installation complete." setup.log || {
  echo "the installation's printer set-up did not complete:" >&2
  cat setup.log >&2
  exit 1
}

for engine in "direct --jobs 2" "chain --jobs 1"; do
  out="$work/out-${engine%% *}"
  # shellcheck disable=SC2086 # the engine and its workers are two options
  ostrelconv --convert "$sample" --dest "$out" --engine $engine >run.log 2>&1 || {
    echo "ostrelconv --engine $engine failed:" >&2
    cat run.log >&2
    exit 1
  }
  bash "$here/check_sample_tree.sh" "$out/SAMPLE"
done
echo "installed programs converted the sample with both engines"
