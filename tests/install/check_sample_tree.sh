#!/usr/bin/env bash
# The sample converted: the tree of folders, PDFs and detached attachments is the golden one,
# every PDF is sound for qpdf and has pages, and one item reads back with its header fields and
# its attachment's bytes as the sample generator writes them.
# Usage: check_sample_tree.sh OUT/SAMPLE
set -euo pipefail
tree="$1"
here="$(dirname "$0")"

diff -u "$here/golden/sample_tree.txt" <(cd "$tree" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort) || {
  echo "FAIL: the tree of $tree is not the golden one" >&2
  exit 1
}
while IFS= read -r -d '' pdf; do
  qpdf --check "$pdf" >/dev/null 2>&1 || {
    echo "FAIL: qpdf finds $pdf damaged" >&2
    exit 1
  }
  pages="$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')"
  [ "${pages:-0}" -ge 1 ] || {
    echo "FAIL: $pdf has no page" >&2
    exit 1
  }
done < <(find "$tree" -name '*.pdf' -not -path '*Attachments/*' -print0)

item="$tree/Inbox/Quarterly report figures"
text="$(pdftotext "$item.pdf" -)"
for expected in "Quarterly report figures" "David Okafor" "figures.csv Size :35"; do
  grep -qF "$expected" <<<"$text" || {
    echo "FAIL: $item.pdf does not read \"$expected\":" >&2
    echo "$text" >&2
    exit 1
  }
done
cmp -s "${item}Attachments/figures.csv" <(printf 'Quarter,Revenue\r\nQ1,1200\r\nQ2,1350\r\n') || {
  echo "FAIL: the detached figures.csv differs from the sample's" >&2
  exit 1
}
