#!/usr/bin/env bash
# The manual pages: groff reads each without a warning, each has the sections a manual page is
# expected to have, and every long option a program's --help names is described in its page
# (so an option added to a program without its page fails here).
# Usage: man_pages_test.sh MAN_DIR OSTRELCONV NSFIMPORT
set -uo pipefail
man_dir="$1" ostrelconv="$2" nsfimport="$3"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

sections=(NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES "SEE ALSO")
for page in ostrelconv nsfimport prninst; do
  file="$man_dir/$page.1"
  warnings="$(groff -man -Tutf8 -ww -z "$file" 2>&1)"
  [ -z "$warnings" ] || fail "$page.1: groff warns: $warnings"
  for section in "${sections[@]}"; do
    grep -Eqx "\.SH \"?$section\"?" "$file" || fail "$page.1 has no $section section"
  done
done

# The page's text with troff's escaped hyphens as typed ("\-\-dest" is "--dest").
page_text() { sed 's/\\-/-/g' "$man_dir/$1.1"; }

# program page: every --option of the program's --help appears in its page, as a whole word.
check_options() {
  local program="$1" page="$2" help options text option
  help="$("$program" --help 2>&1)"
  options="$(grep -oE -- '--[a-z][a-z0-9-]*[a-z0-9]' <<<"$help" | sort -u)"
  [ -n "$options" ] || fail "$page --help names no long option"
  text="$(page_text "$page")"
  for option in $options; do
    grep -Eq -- "(^|[^a-z0-9-])$option([^a-z0-9-]|$)" <<<"$text" || fail "$page.1 does not describe $option"
  done
}
check_options "$ostrelconv" ostrelconv
check_options "$nsfimport" nsfimport

# The exit statuses every program of the command line shares.
for status in 0 1 2 3 4 130; do
  page_text ostrelconv | sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' | grep -qx "\.B $status" ||
    fail "ostrelconv.1 does not explain exit status $status"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures problem(s) in the manual pages" >&2
  exit 1
fi
echo "manual pages: clean"
