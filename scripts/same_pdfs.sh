#!/usr/bin/env bash
# Checks that a change leaves the PDFs byte for byte as they were, but for their creation times.
# "make DIR" converts a fixed set of generated mailboxes with the programs of the build into
# DIR: the bench mailbox in text mode with the direct engine, the sample mailbox in every
# saving mode with both engines and the edge mailbox in rich text with the direct engine.
# "check DIR" converts the same set again and compares every PDF with the one of the same
# path in DIR, with the times of their making and the document IDs masked (/CreationDate,
# /ModDate and /ID; in the print chain's XMP metadata also xmp:CreateDate, xmp:ModifyDate and
# the document and instance UUIDs); it names each PDF that
# differs or is missing on either side and exits with 1 when any does.
# Runs on a private, throw-away machine side.
# Usage: scripts/same_pdfs.sh make|check DIR [BENCH_ITEMS]
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] && { [ "$1" = make ] || [ "$1" = check ]; } || {
  echo "usage: scripts/same_pdfs.sh make|check DIR [BENCH_ITEMS]" >&2
  exit 2
}
action="$1" ref="$(realpath -m "$2")" items="${3:-1088}"
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
cmake --build "$BUILD_DIR" --target ostrelconv ostrelwork nsfgen rtfprint psconv prninst vnmon >/dev/null
bin="$PWD/$BUILD_DIR/bin"
. scripts/bench_machine.sh

"$bin/nsfgen" --profile bench --items "$items" "$work/bench.nsf" >/dev/null
"$bin/nsfgen" --profile sample "$work/sample.nsf" >/dev/null
"$bin/nsfgen" --profile edge "$work/edge.nsf" >/dev/null

# Converts one mailbox into $out/NAME; a run that converts some items but not all still counts.
out="$work/set"
convert() {
  local name="$1" nsf="$2"
  shift 2
  "$bin/ostrelconv" --convert "$nsf" --dest "$out/$name" "$@" >/dev/null 2>&1 || true
}
convert bench-direct-text "$work/bench.nsf" --mode text --engine direct --jobs 1
for mode in text rtf rtf-best; do
  convert "sample-direct-$mode" "$work/sample.nsf" --mode "$mode" --engine direct --jobs 1
  convert "sample-chain-$mode" "$work/sample.nsf" --mode "$mode" --engine chain --jobs 1
done
convert edge-direct-rtf-best "$work/edge.nsf" --mode rtf-best --engine direct --jobs 1

if [ "$action" = make ]; then
  rm -rf "$ref"
  mkdir -p "$(dirname "$ref")"
  cp -r "$out" "$ref"
  printf '%s PDFs in %s\n' "$(find "$ref" -name '*.pdf' | wc -l)" "$ref"
  exit 0
fi

# A PDF with the times of its making and its ID blanked out.
masked() {
  perl -0777 -pe 's{/(CreationDate|ModDate)\s*\(D:[^)]*\)}{/$1 ()}g;
                  s{/ID\s*\[\s*<[0-9A-Fa-f]*>\s*<[0-9A-Fa-f]*>\s*\]}{/ID []}g;
                  s{/ID\s*\[\s*\((?:\\.|[^\\)])*\)\s*\((?:\\.|[^\\)])*\)\s*\]}{/ID []}g;
                  s{<xmp:(ModifyDate|CreateDate)>[^<]*<}{<xmp:$1><}g;
                  s{(DocumentID|InstanceID)=(.)uuid:[0-9A-Fa-f-]*}{$1=$2uuid:}g' "$1"
}
status=0 same=0
while IFS= read -r rel; do
  if [ ! -f "$out/$rel" ]; then
    echo "missing now: $rel"
    status=1
  elif ! cmp -s <(masked "$ref/$rel") <(masked "$out/$rel"); then
    echo "differs: $rel"
    status=1
  else
    same=$((same + 1))
  fi
done < <(cd "$ref" && find . -name '*.pdf' | sort)
while IFS= read -r rel; do
  [ -f "$ref/$rel" ] || { echo "new now: $rel"; status=1; }
done < <(cd "$out" && find . -name '*.pdf' | sort)
printf '%s PDFs the same\n' "$same"
exit "$status"
