#!/usr/bin/env bash
# MIME mail against rich-text mail: two generated mailboxes of N mails each (default 10000),
# one of Internet (MIME) mail, half of it HTML with an inline picture and half text with an
# HTML alternative, and one of rich-text mail, half of it with a table, a link and a picture.
# Both are converted with the direct engine and one worker, in RTF mode (the body converted
# and laid out as the PDF shows it) and in text mode: items per second, ms per item and the
# peak memory of the process, and the cost of a MIME mail per rich-text mail (goal: at most
# 1.5). Runs on a private, throw-away machine side. Usage: scripts/bench_mime_mail.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
ITEMS="${1:-10000}"
cmake --build "$BUILD_DIR" --target ostrelconv nsfgen rtfprint psconv prninst >/dev/null
bin="$PWD/$BUILD_DIR/bin"

. scripts/bench_machine.sh
for mail in mime richtext; do
  "$bin/nsfgen" --profile bench --mail "$mail" --items "$ITEMS" "$work/$mail.nsf"
done
printf 'mailboxes of %s mails, direct engine, --jobs 1, %s cores\n' "$ITEMS" "$(nproc)"
printf '%-9s %-9s %7s %9s %9s %8s\n' mode mail items "items/s" "ms/item" "peak MB"

declare -A per
for mode in rtf text; do
  for mail in mime richtext; do
    /usr/bin/time -o "$work/time" -f "%e %M" "$bin/ostrelconv" --convert "$work/$mail.nsf" \
      --dest "$work/out-$mode-$mail" --mode "$mode" --engine direct --jobs 1 >"$work/summary" 2>/dev/null || true
    items="$(sed -n 's/^Items converted: //p' "$work/summary")"
    read -r s kb <"$work/time"
    per[$mode$mail]="$(awk -v n="${items:-0}" -v s="$s" 'BEGIN { printf "%.3f", n ? 1000 * s / n : 0 }')"
    awk -v m="$mode" -v k="$mail" -v n="${items:-0}" -v s="$s" -v kb="$kb" -v p="${per[$mode$mail]}" \
      'BEGIN { printf "%-9s %-9s %7d %9.1f %9.2f %8.1f\n", m, k, n, (s > 0 ? n / s : 0), p, kb / 1024 }'
    rm -rf "$work/out-$mode-$mail"
  done
  awk -v m="$mode" -v a="${per[${mode}mime]}" -v b="${per[${mode}richtext]}" \
    'BEGIN { printf "%s mode: a MIME mail costs %.2f times a rich-text mail (goal: at most 1.5)\n", m, (b > 0 ? a / b : 0) }'
done
