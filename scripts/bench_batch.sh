#!/usr/bin/env bash
# Batch run benchmark: what a plan costs beside a --jobs run of the same sources on this machine.
# M generated "bench" mailboxes of N items each (default 4 of 40) are converted in text mode
# once with --jobs 2, and once as a plan of T tasks (default 4) whose tasks run two at a time
# (as two one-CPU array elements of a node would). Prints the time of the plan, of the tasks,
# of one task started again with nothing left to do (the fixed cost of a task start: the plan,
# the checks, the census and the resume), and of the merge.
# Runs on a private, throw-away machine side. Usage: scripts/bench_batch.sh [M] [N] [T]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
MAILBOXES="${1:-4}" ITEMS="${2:-40}" TASKS="${3:-4}"
cmake --build "$BUILD_DIR" --target ostrelconv nsfgen rtfprint psconv prninst >/dev/null
bin="$PWD/$BUILD_DIR/bin"

. scripts/bench_machine.sh
sources=()
for m in $(seq 1 "$MAILBOXES"); do
  "$bin/nsfgen" --profile bench --items "$ITEMS" --seed "$m" "$work/box$m.nsf" >/dev/null
  sources+=("$work/box$m.nsf")
done

now() { date +%s%N; }
ms_since() { echo $(( ($(now) - $1) / 1000000 )); }
items_of() { sed -n 's/^Items converted: //p' "$1" | paste -sd+ | bc; }

start="$(now)"
"$bin/ostrelconv" --convert "${sources[@]}" --dest "$work/jobs" --jobs 2 >"$work/jobs.txt" 2>/dev/null || true
jobs_ms="$(ms_since "$start")"
jobs_items="$(items_of "$work/jobs.txt")"

start="$(now)"
"$bin/ostrelconv" --plan "$work/plan.json" --convert "${sources[@]}" --dest "$work/batch" --tasks "$TASKS" \
  >"$work/plan.txt"
plan_ms="$(ms_since "$start")"
tasks="$(sed -n 's/.*, \([0-9]*\) task(s)$/\1/p' "$work/plan.txt")"

start="$(now)"
seq 0 $((tasks - 1)) | xargs -P 2 -I K sh -c \
  "'$bin/ostrelconv' --run-task '$work/plan.json' --task K >'$work/task-K.txt' 2>/dev/null || true"
tasks_ms="$(ms_since "$start")"
batch_items="$(cat "$work"/task-*.txt | sed -n 's/^Items converted: //p' | paste -sd+ | bc)"

# A task started again with everything converted: what every task start costs beside its items.
start="$(now)"
"$bin/ostrelconv" --run-task "$work/plan.json" --task 0 >/dev/null 2>&1 || true
restart_ms="$(ms_since "$start")"

start="$(now)"
"$bin/ostrelconv" --merge "$work/plan.json" >"$work/merge.txt" || true
merge_ms="$(ms_since "$start")"

printf 'batch: %s mailboxes of %s items, %s task(s), %s cores, text mode\n' "$MAILBOXES" "$ITEMS" "$tasks" "$(nproc)"
printf '%-44s %9s %7s\n' step ms items
printf '%-44s %9d %7d\n' "--convert --jobs 2 (the reference)" "$jobs_ms" "$jobs_items"
printf '%-44s %9d\n' "--plan (reads every source)" "$plan_ms"
printf '%-44s %9d %7d\n' "--run-task of every task, two at a time" "$tasks_ms" "$batch_items"
printf '%-44s %9d\n' "--run-task started again, nothing to do" "$restart_ms"
printf '%-44s %9d\n' "--merge" "$merge_ms"
awk -v j="$jobs_ms" -v p="$plan_ms" -v t="$tasks_ms" -v m="$merge_ms" 'BEGIN {
  total = p + t + m
  printf "plan + tasks + merge: %d ms, %+.1f%% against --jobs 2 (plan %.1f%%, merge %.1f%% of it)\n",
    total, j ? (total - j) * 100 / j : 0, j ? p * 100 / j : 0, j ? m * 100 / j : 0
}'
head -1 "$work/merge.txt"
