#!/usr/bin/env bash
# Cost of psconv per print job beside a bare gs on the same PostScript. The jobs are real: the
# print chain's PostScript of a generated "bench" mailbox (N items, default 20, text mode), each
# with the job settings file the converter wrote for it. Every job is then run through psconv
# (Ghostscript through the library, with the job's own arguments), through psconv with the
# item's document information mark as well, through the gs command with those arguments, and
# through a bare gs (pdfwrite and nothing else), in turn, R rounds (default 3). CPU time
# (user + system) is the steadier figure on a busy machine.
# Usage: scripts/bench_psconv.sh [N] [R]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
ITEMS="${1:-20}"
ROUNDS="${2:-3}"
cmake --build "$BUILD_DIR" --target ostrelconv nsfgen rtfprint psconv prninst vnmon bench_port_wrap >/dev/null
bin="$PWD/$BUILD_DIR/bin"

. scripts/bench_machine.sh
"$BUILD_DIR/tests/bench_port_wrap" "$work"
"$bin/nsfgen" --profile bench --items "$ITEMS" "$work/bench.nsf"
"$bin/ostrelconv" --convert "$work/bench.nsf" --dest "$work/out" --mode text --jobs 1 >/dev/null 2>&1 || true
jobs=("$work"/ps/*.ps)
[ -e "${jobs[0]}" ] || { echo "the print chain gave no PostScript" >&2; exit 1; }

# psconv started outside a conversion reads its job settings file from the work folder of R.
otemp="$XDG_RUNTIME_DIR/ostrel/otemp"
mkdir -p -m 700 "$otemp"

# Runs a command; adds its CPU and wall time in microseconds to cpu[$1] and wall[$1].
declare -A cpu wall
measure() {
  local name="$1" TIMEFORMAT="%3R %3U %3S" t
  shift
  t=$( { time "$@" >/dev/null 2>&1 ; } 2>&1 ) || true
  read -r r u s <<<"$t"
  cpu[$name]=$(( ${cpu[$name]:-0} + $(awk -v u="$u" -v s="$s" 'BEGIN { printf "%d", (u + s) * 1e6 }') ))
  wall[$name]=$(( ${wall[$name]:-0} + $(awk -v r="$r" 'BEGIN { printf "%d", r * 1e6 }') ))
}
# The Ghostscript arguments of a job settings file (line 2 on, "PS2PDF" and empty lines left out).
job_args() { sed -n '3,$p' "$1" | tr -d '\r' | grep -v '^$'; }

runs=0
for ((round = 0; round < ROUNDS; round++)); do
  for ps in "${jobs[@]}"; do
    # The job's own file, writing into this work folder (its run folder is gone); psconv
    # removes the job settings file and the document information once read.
    sed "s|^-sOutputFile=.*\r\$|-sOutputFile=$otemp/TempPdfFile\r|" "$ps.txt" >"$work/settings"
    cp "$work/settings" "$otemp/pdfwrite.txt"
    rm -f "$otemp/TempPdfFile"
    measure psconv "$bin/psconv" <"$ps"
    [ -s "$otemp/TempPdfFile" ] || { echo "psconv wrote no PDF from $ps" >&2; exit 1; }
    cp "$work/settings" "$otemp/pdfwrite.txt"
    cp "$ps.docinfo" "$otemp/docinfo.ps"
    rm -f "$otemp/TempPdfFile"
    measure psconv_docinfo "$bin/psconv" <"$ps"
    [ ! -e "$otemp/docinfo.ps" ] && pdfinfo "$otemp/TempPdfFile" | grep -q '^Creator: *Ostrel$' ||
      { echo "psconv did not put the document information of $ps into its PDF" >&2; exit 1; }
    mapfile -t args < <(job_args "$work/settings" | sed '$d')  # all but "-": the file is named
    measure gs_same gs -q "${args[@]}" "$ps"
    measure gs_bare gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile="$otemp/bare.pdf" "$ps"
    [ -s "$otemp/bare.pdf" ] || { echo "gs wrote no PDF from $ps" >&2; exit 1; }
    runs=$((runs + 1))
  done
done

printf 'psconv per job: %d jobs of the bench mailbox, %d rounds, %s cores, Ghostscript %s\n' \
  "${#jobs[@]}" "$ROUNDS" "$(nproc)" "$(gs --version)"
for name in psconv psconv_docinfo gs_same gs_bare; do
  case $name in
    psconv) label="psconv (job settings file)";;
    psconv_docinfo) label="psconv, document information";;
    gs_same) label="gs command, same arguments";;
    gs_bare) label="bare gs (pdfwrite only)";;
  esac
  awk -v l="$label" -v c="${cpu[$name]}" -v w="${wall[$name]}" -v n="$runs" -v bc="${cpu[gs_bare]}" -v bw="${wall[gs_bare]}" \
    'BEGIN { printf "%-30s %7.1f ms CPU %7.1f ms wall   %.2fx / %.2fx of bare gs\n", l, c / n / 1000, w / n / 1000, c / bc, w / bw }'
done
