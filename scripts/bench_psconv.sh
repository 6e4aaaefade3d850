#!/usr/bin/env bash
# Cost of one psconv job (Ghostscript start and conversion through the library) beside the
# cost of the gs command on the same job with the same arguments.
# Usage: scripts/bench_psconv.sh [runs]   (default 20; needs build/bin/psconv, or OSTREL_BIN_DIR)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${OSTREL_BIN_DIR:-$here/build/bin}"
runs="${1:-20}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
otemp="$XDG_RUNTIME_DIR/ostrel/otemp"
mkdir -p -m 700 "$XDG_RUNTIME_DIR/ostrel" "$otemp"
lib="$(ldconfig -p | awk '/libgs\.so\.[0-9]+ / {print $NF; exit}')"
[ -n "$lib" ] || { echo "Ghostscript library not found" >&2; exit 1; }

# A two-page text job, as the printer driver writes one.
cat > "$work/job.ps" <<'PS'
%!PS-Adobe-3.0
%%Pages: 2
%%EndComments
/Helvetica findfont 12 scalefont setfont
72 770 moveto (Subject: Quarterly report) show
72 750 moveto (From: someone@example.com) show
72 720 moveto (The first page of the item body, with a few lines of text.) show
showpage
/Helvetica findfont 12 scalefont setfont
72 770 moveto (The second page of the item body.) show
showpage
%%EOF
PS

# The job settings file as the converter writes it (no encryption).
args=(PS2PDF -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sPAPERSIZE=a4 "-sOutputFile=$otemp/TempPdfFile"
      -r600 -dAutoRotatePages=/PageByPage -dCompatibilityLevel=1.4 -dPDFSETTINGS=/prepress -)
{ printf '%s\r\n' "$lib"; printf '%s\r\n' "${args[@]}"; } > "$otemp/pdfwrite.txt"
chmod 600 "$otemp/pdfwrite.txt"

# Wall time and CPU time (user + system) per job; CPU time is the steadier figure on a busy machine.
measure() {  # name, command...
  local name="$1"; shift
  "$@" < "$work/job.ps" >/dev/null 2>&1  # warm the caches
  local TIMEFORMAT="%R %U %S" t
  t=$( { time (for ((i = 0; i < runs; i++)); do "$@" < "$work/job.ps" >/dev/null 2>&1; done) ; } 2>&1 )
  [ -s "$otemp/TempPdfFile" ] || { echo "$name wrote no PDF" >&2; exit 1; }
  awk -v n="$name" -v t="$t" -v r="$runs" 'BEGIN {split(t, a, " ");
    printf "%-32s %7.1f ms wall %7.1f ms CPU per job (%d jobs)\n", n, a[1] * 1000 / r, (a[2] + a[3]) * 1000 / r, r}'
}
measure "psconv (libgs through dlopen)" "$bin/psconv"
measure "gs command, same arguments" gs -q "${args[@]:1}"
# Ghostscript's start and stop alone: an empty run of the same device.
measure "gs start only (no pages)" gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile="$otemp/TempPdfFile" -c quit
