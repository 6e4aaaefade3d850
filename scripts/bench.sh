#!/usr/bin/env bash
# Conversion benchmark: a generated "bench" mailbox of N items (default 200) converted in text
# mode and in best-quality RTF mode. Prints items per second and the split of the per-item
# cost: the converter (engine and rendering), rtfprint (layout, printing, spooling) and psconv
# (Ghostscript), beside the bare gs command on the same PostScript, the floor of this chain.
# Then the same mailbox in text mode with one worker and with two (--jobs 1, --jobs 2).
# Runs on a private, throw-away machine side. Usage: scripts/bench.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
ITEMS="${1:-200}"
cmake --build "$BUILD_DIR" --target ostrelconv nsfgen rtfprint psconv prninst bench_port_wrap >/dev/null
bin="$PWD/$BUILD_DIR/bin"

. scripts/bench_machine.sh
"$BUILD_DIR/tests/bench_port_wrap" "$work"
"$bin/nsfgen" --profile bench --items "$ITEMS" "$work/bench.nsf"

now() { date +%s%N; }
# Runs one conversion (one worker unless a third argument says how many); prints
# "<milliseconds> <items converted>".
convert() {
  local mode="$1" dest="$2" jobs="${3:-1}" start end items
  start="$(now)"
  "$bin/ostrelconv" --convert "$work/bench.nsf" --dest "$dest" --mode "$mode" --jobs "$jobs" \
    >"$work/summary" 2>/dev/null || true
  end="$(now)"
  items="$(sed -n 's/^Items converted: //p' "$work/summary")"
  echo "$(( (end - start) / 1000000 )) ${items:-0}"
}
mean_ms() { awk '{ s += $1; n++ } END { if (n) printf "%.1f", s / n / 1e6; else printf "0" }' "$1"; }

printf 'bench mailbox: %s items, %s cores, Ghostscript %s\n' "$ITEMS" "$(nproc)" "$(gs --version)"
printf '%-9s %7s %9s %9s | %-33s | %s\n' mode items "items/s" "ms/item" \
  "converter  rtfprint  psconv (ms/item)" "bare gs on the same PS"
for mode in text rtf-best; do
  rm -rf "$work/ps" "$work/psconv.log"; mkdir -p "$work/ps"
  read -r ms items < <(convert "$mode" "$work/out-$mode")
  psconv="$(mean_ms "$work/psconv.log")"
  # The converter alone: the print helper replaced by a program that does nothing.
  read -r ms_engine _ < <(OSTREL_RTFPRINT=/bin/true convert "$mode" "$work/engine-$mode")
  # The floor: the bare gs command on (up to 40 of) the same PostScript jobs.
  : >"$work/gs.log"
  for ps in $(ls "$work/ps" | head -40); do
    s="$(now)"
    gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile=/dev/null "$work/ps/$ps" >/dev/null 2>&1 || true
    echo $(( $(now) - s )) >>"$work/gs.log"
  done
  gsfloor="$(mean_ms "$work/gs.log")"
  awk -v m="$mode" -v ms="$ms" -v n="$items" -v e="$ms_engine" -v p="$psconv" -v g="$gsfloor" 'BEGIN {
    per = n ? ms / n : 0; eng = n ? e / n : 0; rtf = per - eng - p
    printf "%-9s %7d %9.2f %9.1f | %9.1f %9.1f %7.1f          | %.1f ms\n", m, n, n ? n / (ms / 1000) : 0, per, eng, rtf, p, g
  }'
done

printf '\nworkers (text mode, same mailbox)\n%-9s %7s %9s %9s\n' jobs items "items/s" speedup
base=""
for jobs in 1 2; do
  read -r ms items < <(convert text "$work/jobs-$jobs" "$jobs")
  rate="$(awk -v ms="$ms" -v n="$items" 'BEGIN { printf "%.2f", ms ? n / (ms / 1000) : 0 }')"
  base="${base:-$rate}"
  awk -v j="$jobs" -v n="$items" -v r="$rate" -v b="$base" \
    'BEGIN { printf "%-9s %7d %9.2f %8.2fx\n", "--jobs " j, n, r, (b > 0 ? r / b : 0) }'
done
