#!/usr/bin/env bash
# The files a desktop reads: the desktop entry is clean for desktop-file-validate, has one main
# category and passes the files it is opened with (%F); the AppStream metainfo is clean for
# appstreamcli; the MIME types the entry opens are the ones the shipped shared-mime-info file
# defines, and that file gives .nsf and .dxl files those types.
# Usage: desktop_files_test.sh DATA_DIR
set -uo pipefail
data="$1"
entry="$data/ostrelconv.desktop"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

out="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate failed"
[ -z "$out" ] || fail "desktop-file-validate: $out"

value() { sed -n "s/^$1=//p" "$entry"; }
main_categories=0
IFS=';' read -ra categories <<<"$(value Categories)"
for category in "${categories[@]}"; do
  case "$category" in
    AudioVideo | Audio | Video | Development | Education | Game | Graphics | Network | Office | Science | \
      Settings | System | Utility) main_categories=$((main_categories + 1)) ;;
  esac
done
[ "$main_categories" -eq 1 ] || fail "the desktop entry has $main_categories main categories, not one"
[[ "$(value Exec)" == *" %F" ]] || fail "the desktop entry's Exec does not pass the files (%F): $(value Exec)"

out="$(appstreamcli validate --no-net --pedantic "$data"/*.metainfo.xml 2>&1)" || fail "appstreamcli: $out"

# The shipped MIME types, as a desktop's MIME database built from them answers.
mkdir -p "$work/mime/packages"
cp "$data/ostrel-mime.xml" "$work/mime/packages/ostrel.xml"
out="$(XDG_DATA_DIRS="$work" update-mime-database "$work/mime" 2>&1)" || fail "update-mime-database: $out"
[ -z "$out" ] || fail "update-mime-database: $out"
IFS=';' read -ra types <<<"$(value MimeType)"
[ "${#types[@]}" -gt 0 ] || fail "the desktop entry names no MIME type"
for type in "${types[@]}"; do
  grep -qx "$type" "$work/mime/types" || fail "the desktop entry opens $type, which ostrel-mime.xml does not define"
done
while read -r pattern type; do
  awk -F: -v type="$type" -v glob="$pattern" '$2 == type && $3 == glob { found = 1 } END { exit !found }' \
    "$work/mime/globs2" || fail "$pattern is not given the type $type"
done <<'TABLE'
*.nsf application/vnd.lotus-notes
*.dxl application/x-notes-dxl+xml
TABLE
grep -q "^application/x-notes-dxl+xml application/xml\$" "$work/mime/subclasses" ||
  fail "a DXL export is not XML for the MIME database"

if [ "$failures" -ne 0 ]; then
  echo "$failures problem(s) in the desktop files" >&2
  exit 1
fi
echo "desktop files: clean"
