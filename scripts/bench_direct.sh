#!/usr/bin/env bash
# The direct engine against its floor. On a generated "bench" mailbox of N items (default 1088)
# in text mode: the direct engine with one and with two workers, interleaved round by round with
# a bare program of Pango and cairo alone (bench/bare) on the same items, one process and two at
# once: it lays out and draws what the direct engine's PDF shows of an item in text mode (the
# header table's rows with their labels, values and cell borders, the blank line under it and
# the body text, in the same fonts on the same page) and nothing else; the medians of the
# whole-process items per second and of the CPU time (user and system of the whole process tree)
# per item, the bare program's lead and what two workers give
# over one, in both. CPU per item stays true on a loaded machine, where items per second do not;
# the load average is printed beside the figures, and with two workers how the CPU time divides
# between the workers and the parent. ROUNDS 0 leaves the speed out.
# With --memory, then the peak memory of the largest process of a direct run on mailboxes of the
# sizes given (default 10000 and 100000 items; long runs), with one and two workers, without and
# with a report, and how much it grows from the first size to the last: flat memory shows as the
# same peak at every size.
# Runs on a private, throw-away machine side.
# Usage: scripts/bench_direct.sh [--memory] [N [ROUNDS [SIZE ...]]]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
MEMORY=no
[ "${1:-}" = --memory ] && { MEMORY=yes; shift; }
ITEMS="${1:-1088}"
ROUNDS="${2:-3}"
shift $(( $# < 2 ? $# : 2 ))
SIZES=()
if [ "$MEMORY" = yes ]; then
  SIZES=("${@:-10000 100000}")
  read -r -a SIZES <<<"${SIZES[*]}"
fi
cmake --build "$BUILD_DIR" --target ostrelconv ostrelwork nsfgen rtfprint psconv prninst bare_pdf_bench run_peak >/dev/null
bin="$PWD/$BUILD_DIR/bin"

. scripts/bench_machine.sh
if [ "$ROUNDS" -gt 0 ]; then
"$bin/nsfgen" --profile bench --items "$ITEMS" "$work/bench.nsf" >/dev/null

# The items: the print chain in text mode with a print helper that keeps each item's body
# document and its header document (the run folder's "tmp/NewTxt1.txt" and "tmp/Element.rtf")
# instead of printing them.
mkdir -p "$work/texts"
cat >"$work/keep-text" <<KEEP
#!/bin/sh
cp "\$OSTREL_RUN_DIR/tmp/Element.rtf" "$work/texts/\$\$.rtf" 2>/dev/null
exec cp "\$OSTREL_RUN_DIR/tmp/NewTxt1.txt" "$work/texts/\$\$.txt"
KEEP
chmod +x "$work/keep-text"
OSTREL_RTFPRINT="$work/keep-text" "$bin/ostrelconv" --convert "$work/bench.nsf" --dest "$work/texts-out" \
  --mode text --jobs 1 >/dev/null 2>&1 || true
ls "$work/texts"/*.txt >"$work/texts.list"
awk 'NR % 2 == 1' "$work/texts.list" >"$work/texts.1"
awk 'NR % 2 == 0' "$work/texts.list" >"$work/texts.2"
texts="$(wc -l <"$work/texts.list")"
printf 'bench mailbox: %s items (%s item texts), %s cores, %s rounds\n' "$ITEMS" "$texts" "$(nproc)" "$ROUNDS"

# The processes that process $1 started.
children() { cat /proc/"$1"/task/"$1"/children 2>/dev/null || true; }
# While process $1 (run_peak) runs: the CPU seconds (user and system) each worker of its
# ostrelconv has used, last seen every 50 ms, into file $2 as "<pid> <seconds>" lines. A
# worker's last 50 ms or less may be missing.
sample_workers() {
  local peak="$1" out="$2" conv pid stat
  declare -A last=()
  local tick
  tick="$(getconf CLK_TCK)"
  while kill -0 "$peak" 2>/dev/null; do
    for conv in $(children "$peak"); do
      for pid in $(children "$conv"); do
        { read -r stat <"/proc/$pid/stat"; } 2>/dev/null || continue
        stat="${stat##*) }"  # the fields after the command name
        read -r -a f <<<"$stat"
        last[$pid]=$((f[11] + f[12]))
      done
    done
    sleep 0.05
  done
  : >"$out"
  for pid in "${!last[@]}"; do
    awk -v p="$pid" -v t="${last[$pid]}" -v hz="$tick" 'BEGIN { printf "%s %.3f\n", p, t / hz }' >>"$out"
  done
}
# One direct conversion in text mode: "<items> <seconds> <CPU seconds> <peak KB>"; the CPU
# seconds of each worker go to $work/workers.
direct() {
  local nsf="$1" jobs="$2" items peak
  shift 2
  rm -rf "$work/out" "$work/report.jsonl"*
  "$bin/run_peak" "$work/summary" "$bin/ostrelconv" --convert "$nsf" --dest "$work/out" \
    --mode text --engine direct --jobs "$jobs" "$@" >"$work/peak" &
  peak=$!
  sample_workers "$peak" "$work/workers"
  wait "$peak" || true
  read -r s cpu kb <"$work/peak"
  items="$(sed -n 's/^Items converted: //p' "$work/summary")"
  echo "${items:-0} $s $cpu $kb"
}
# The share of each worker in the CPU time of all workers, largest first ("54 % / 41 %"), and
# the parent's share of the run's CPU time $1.
worker_split() {
  sort -k2 -g -r "$work/workers" | awk -v all="$1" '
    { w[NR] = $2; sum += $2 }
    END {
      for (i = 1; i <= NR; i++) printf "%s%.0f %%", (i > 1 ? " / " : ""), (all > 0 ? 100 * w[i] / all : 0)
      printf ", parent %.0f %%", (all > 0 ? 100 * (all - sum) / all : 0)
    }'
}
# The bare program on the item texts with one process or two at once: "<items> <seconds> <CPU seconds>".
bare() {
  local procs="$1"
  rm -rf "$work/bare"; mkdir -p "$work/bare/1" "$work/bare/2"
  if [ "$procs" = 1 ]; then
    read -r s cpu _ < <("$bin/run_peak" "$work/bare.out" "$bin/bare_pdf_bench" "$work/bare/1" "$work/texts.list")
  else
    read -r s cpu _ < <("$bin/run_peak" "$work/bare.out" sh -c \
      "'$bin/bare_pdf_bench' '$work/bare/1' '$work/texts.1' & '$bin/bare_pdf_bench' '$work/bare/2' '$work/texts.2' & wait")
  fi
  echo "$(find "$work/bare" -name '*.pdf' | wc -l) $s $cpu"
}
rate() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.1f", (s > 0 ? n / s : 0) }'; }
per_item() { awk -v n="$1" -v c="$2" 'BEGIN { printf "%.3f", (n > 0 ? 1000 * c / n : 0) }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

printf 'load average before: %s\n' "$(load)"
printf '\n%-6s %-14s %9s %9s %12s  %s\n' round run items "items/s" "CPU ms/item" "CPU of the workers and the parent (two workers)"
: >"$work/rates"
for round in $(seq "$ROUNDS"); do
  for jobs in 1 2; do
    read -r n s cpu _ < <(direct "$work/bench.nsf" "$jobs")
    echo "direct$jobs $(rate "$n" "$s") $(per_item "$n" "$cpu")" >>"$work/rates"
    split=""
    [ "$jobs" = 2 ] && split="$(worker_split "$cpu")"
    printf '%-6s %-14s %9d %9s %12s  %s\n' "$round" "direct --jobs $jobs" "$n" "$(rate "$n" "$s")" \
      "$(per_item "$n" "$cpu")" "$split"
    read -r n s cpu < <(bare "$jobs")
    echo "bare$jobs $(rate "$n" "$s") $(per_item "$n" "$cpu")" >>"$work/rates"
    printf '%-6s %-14s %9d %9s %12s\n' "$round" "bare x$jobs" "$n" "$(rate "$n" "$s")" "$(per_item "$n" "$cpu")"
  done
done
# The median of column 2 (items/s) or 3 (CPU ms per item) of the runs of one kind.
med() { awk -v k="$1" -v c="$2" '$1 == k { print $c }' "$work/rates" | median; }
d1="$(med direct1 2)" d2="$(med direct2 2)" b1="$(med bare1 2)" b2="$(med bare2 2)"
c1="$(med direct1 3)" c2="$(med direct2 3)" e1="$(med bare1 3)" e2="$(med bare2 3)"
printf '\nload average after: %s\n' "$(load)"
printf 'medians, items/s:    direct %s with one worker, %s with two; bare %s with one process, %s with two\n' \
  "$d1" "$d2" "$b1" "$b2"
printf 'medians, CPU ms/item: direct %s with one worker, %s with two; bare %s with one process, %s with two\n' \
  "$c1" "$c2" "$e1" "$e2"
awk -v d1="$d1" -v d2="$d2" -v b1="$b1" -v b2="$b2" -v c1="$c1" -v c2="$c2" -v e1="$e1" -v e2="$e2" 'BEGIN {
  printf "wall clock: bare / direct, one worker:  %.2fx (goal: at most 1.3)\n", (d1 > 0 ? b1 / d1 : 0)
  printf "wall clock: bare / direct, two workers: %.2fx (goal: at most 1.3)\n", (d2 > 0 ? b2 / d2 : 0)
  printf "wall clock: direct, two workers / one:  %.2fx (goal: at least 1.7)\n", (d1 > 0 ? d2 / d1 : 0)
  printf "CPU/item:   direct / bare, one worker:  %.2fx (goal: at most 1.3)\n", (e1 > 0 ? c1 / e1 : 0)
  printf "CPU/item:   direct / bare, two workers: %.2fx (goal: at most 1.3)\n", (e2 > 0 ? c2 / e2 : 0)
  printf "CPU/item:   direct, two workers / one:  %.2fx (at most 2 / 1.7 = 1.18 for two workers to give 1.7x on two free cores)\n", (c1 > 0 ? c2 / c1 : 0)
}'
fi

[ "${#SIZES[@]}" -gt 0 ] || exit 0
printf '\ndirect engine memory in the mailbox size (text mode)\n%-8s %-7s %-8s %9s %8s\n' items jobs report "items/s" "peak MB"
: >"$work/peaks"
for size in "${SIZES[@]}"; do
  "$bin/nsfgen" --profile bench --items "$size" "$work/mem.nsf" >/dev/null
  for jobs in 1 2; do
    for report in no yes; do
      args=()
      [ "$report" = yes ] && args=(--report "$work/report.jsonl")
      read -r n s _ kb < <(direct "$work/mem.nsf" "$jobs" "${args[@]}")
      mb="$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }')"
      echo "$jobs $report $size $mb" >>"$work/peaks"
      printf '%-8d %-7d %-8s %9s %8s\n' "$n" "$jobs" "$report" "$(rate "$n" "$s")" "$mb"
    done
  done
  rm -f "$work/mem.nsf"
done
if [ "${#SIZES[@]}" -gt 1 ]; then
  first="${SIZES[0]}" last="${SIZES[${#SIZES[@]}-1]}"
  printf '\nmemory growth from %s to %s items (goal: at most 5 MB)\n' "$first" "$last"
  awk -v first="$first" -v last="$last" '
    $3 == first { a[$1 " " $2] = $4 }
    $3 == last { b[$1 " " $2] = $4 }
    END { for (k in b) if (k in a) { split(k, f, " "); printf "jobs %s, report %-3s: %+.1f MB\n", f[1], f[2], b[k] - a[k] } }' \
    "$work/peaks" | sort
fi
printf 'load average at the end: %s\n' "$(load)"
