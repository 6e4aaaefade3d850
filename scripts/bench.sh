#!/usr/bin/env bash
# Conversion benchmark on a generated "bench" mailbox of N items (default 200). First the
# mailbox in text mode through both engines (--engine chain, --engine direct), each with one
# worker and with two (--jobs 1, --jobs 2): items per second, CPU time per item (all processes
# of the run) and peak memory (the largest process of the run). Then the split of the chain's
# per-item cost in text mode and in best-quality RTF mode: the converter (engine and
# rendering), rtfprint (layout, printing, spooling) and psconv (Ghostscript), beside the bare
# gs command on the same PostScript, the floor of this chain. Last, the peak memory of the
# direct engine on mailboxes of 1,000 and 10,000 items, and the mailbox with two workers and a
# report, then resumed from that report when all is converted.
# Runs on a private, throw-away machine side. Usage: scripts/bench.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
ITEMS="${1:-200}"
cmake --build "$BUILD_DIR" --target ostrelconv nsfgen rtfprint psconv prninst bench_port_wrap >/dev/null
bin="$PWD/$BUILD_DIR/bin"

. scripts/bench_machine.sh
"$bin/nsfgen" --profile bench --items "$ITEMS" "$work/bench.nsf"
printf 'bench mailbox: %s items, %s cores, Ghostscript %s\n' "$ITEMS" "$(nproc)" "$(gs --version)"

# Runs one conversion of mailbox in text mode under GNU time; prints "<items> <seconds>
# <CPU seconds> <peak KB>".
measure() {
  local nsf="$1" dest="$2" engine="$3" jobs="$4" items
  /usr/bin/time -o "$work/time" -f "%e %U %S %M" "$bin/ostrelconv" --convert "$nsf" --dest "$dest" \
    --mode text --engine "$engine" --jobs "$jobs" >"$work/summary" 2>/dev/null || true
  items="$(sed -n 's/^Items converted: //p' "$work/summary")"
  awk -v n="${items:-0}" '{ printf "%d %s %.3f %d\n", n, $1, $2 + $3, $4 }' "$work/time"
}

printf 'engines (text mode, same mailbox)\n%-7s %-8s %7s %9s %9s %12s %8s\n' \
  engine jobs items "items/s" "ms/item" "CPU ms/item" "peak MB"
declare -A rate
for engine in chain direct; do
  for jobs in 1 2; do
    read -r items s cpu kb < <(measure "$work/bench.nsf" "$work/$engine-$jobs" "$engine" "$jobs")
    rate[$engine$jobs]="$(awk -v n="$items" -v s="$s" 'BEGIN { printf "%.2f", (s > 0 ? n / s : 0) }')"
    awk -v e="$engine" -v j="$jobs" -v n="$items" -v s="$s" -v c="$cpu" -v k="$kb" -v r="${rate[$engine$jobs]}" \
      'BEGIN { printf "%-7s --jobs %d %7d %9.2f %9.1f %12.1f %8.1f\n", e, j, n, r, n ? 1000 * s / n : 0,
               n ? 1000 * c / n : 0, k / 1024 }'
  done
done
for jobs in 1 2; do
  awk -v j="$jobs" -v c="${rate[chain$jobs]}" -v d="${rate[direct$jobs]}" 'BEGIN {
    printf "--jobs %d: direct makes %.1f times the items per second of the chain (goal: 10)\n", j, (c > 0 ? d / c : 0) }'
done
awk -v d="${rate[direct2]}" 'BEGIN { printf "direct --jobs 2: %.0f items/s (goal: 100)\n", d }'

# The split of the chain's cost: from here on the printer port keeps each job's PostScript and
# times psconv (the engines above ran with the port as installed).
"$BUILD_DIR/tests/bench_port_wrap" "$work"

now() { date +%s%N; }
# Runs one conversion (one worker unless a third argument says how many; further arguments go to
# ostrelconv); prints "<milliseconds> <items converted>".
convert() {
  local mode="$1" dest="$2" jobs="${3:-1}" start end items
  shift 3 || shift $#
  start="$(now)"
  "$bin/ostrelconv" --convert "$work/bench.nsf" --dest "$dest" --mode "$mode" --jobs "$jobs" "$@" \
    >"$work/summary" 2>/dev/null || true
  end="$(now)"
  items="$(sed -n 's/^Items \(already \)\?converted: //p' "$work/summary" | paste -sd+ | bc)"
  echo "$(( (end - start) / 1000000 )) ${items:-0}"
}
mean_ms() { awk '{ s += $1; n++ } END { if (n) printf "%.1f", s / n / 1e6; else printf "0" }' "$1"; }

printf '\nchain split (one worker)\n%-9s %7s %9s %9s | %-33s | %s\n' mode items "items/s" "ms/item" \
  "converter  rtfprint  psconv (ms/item)" "bare gs on the same PS"
for mode in text rtf-best; do
  rm -rf "$work/ps" "$work/psconv.log"; mkdir -p "$work/ps"
  read -r ms items < <(convert "$mode" "$work/out-$mode")
  psconv="$(mean_ms "$work/psconv.log")"
  # The converter alone: the print helper replaced by a program that does nothing.
  read -r ms_engine _ < <(OSTREL_RTFPRINT=/bin/true convert "$mode" "$work/engine-$mode")
  # The floor: the bare gs command on (up to 40 of) the same PostScript jobs.
  : >"$work/gs.log"
  for ps in $(cd "$work/ps" && ls -- *.ps | head -40); do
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

printf '\ndirect engine memory in the mailbox size (text mode, --jobs 1)\n%-7s %9s %8s\n' items "items/s" "peak MB"
for n in 1000 10000; do
  "$bin/nsfgen" --profile bench --items "$n" "$work/mem-$n.nsf" >/dev/null
  read -r items s _ kb < <(measure "$work/mem-$n.nsf" "$work/mem-$n" direct 1)
  awk -v n="$items" -v s="$s" -v k="$kb" 'BEGIN { printf "%-7d %9.2f %8.1f\n", n, (s > 0 ? n / s : 0), k / 1024 }'
  rm -rf "$work/mem-$n" "$work/mem-$n.nsf"
done

printf '\nreport (text mode, --jobs 2)\n%-24s %7s %9s\n' run items "items/s"
read -r ms items < <(convert text "$work/report" 2 --report "$work/report.jsonl")
awk -v ms="$ms" -v n="$items" 'BEGIN { printf "%-24s %7d %9.2f\n", "--report", n, ms ? n / (ms / 1000) : 0 }'
read -r ms items < <(convert text "$work/report" 2 --resume "$work/report.jsonl")
awk -v ms="$ms" -v n="$items" 'BEGIN { printf "%-24s %7d %9.2f   (all already converted)\n", "--resume", n, ms ? n / (ms / 1000) : 0 }'
