#!/usr/bin/env bash
# `cmake --install` gives a working installation that needs neither the source nor the build
# tree: installed into a scratch prefix, moved elsewhere, its files are where users and
# desktops look for them, and its programs convert the sample with the build and source trees
# hidden.
# Usage: install_prefix_test.sh BUILD_DIR SOURCE_DIR NSFGEN
set -euo pipefail
build="$1" source="$2" nsfgen="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/ostrel >"$work/install.log"
# Moved after installing: everything must be found from the programs' own place.
mv "$work/stage/opt/ostrel" "$work/moved"
prefix="$work/moved"

failures=0
while read -r file; do
  [ -e "$prefix/$file" ] || {
    echo "FAIL: the installation has no $file" >&2
    failures=$((failures + 1))
  }
done <<'TABLE'
bin/ostrelconv
bin/nsfimport
bin/prninst
bin/ostrel-install-printer
libexec/ostrel/ostrelwork
libexec/ostrel/rtfprint
libexec/ostrel/psconv
libexec/ostrel/vnmon
libexec/ostrel/install-printer.sh
share/ostrel/driver/oem.ppd
share/ostrel/driver/PSCRIPT5.DLL
share/ostrel/driver/ps5ui.dll
share/ostrel/driver/PSCRIPT.HLP
share/ostrel/driver/PSCRIPT.NTF
share/man/man1/ostrelconv.1
share/man/man1/nsfimport.1
share/man/man1/prninst.1
share/applications/ostrelconv.desktop
share/icons/hicolor/scalable/apps/ostrelconv.svg
share/icons/hicolor/48x48/apps/ostrelconv.png
share/mime/packages/ostrel.xml
share/metainfo/io.github.ostrel.ostrelconv.metainfo.xml
share/doc/ostrel/LICENSE
TABLE
# Only the commands people type are on their PATH; the helpers stay in libexec.
commands="$(ls "$prefix/bin" | tr '\n' ' ')"
[ "$commands" = "nsfimport ostrel-install-printer ostrelconv prninst " ] || {
  echo "FAIL: bin/ holds $commands" >&2
  failures=$((failures + 1))
}
# The desktop's data as a software centre reads it from the installed tree.
appstreamcli validate-tree --no-net "$prefix" >"$work/tree.log" 2>&1 || {
  echo "FAIL: appstreamcli validate-tree:" >&2
  cat "$work/tree.log" >&2
  failures=$((failures + 1))
}
[ "$failures" -eq 0 ] || exit 1

"$nsfgen" --profile sample "$work/sample.nsf" >/dev/null
# The checks run from a copy, as the source tree is hidden from them.
cp -r "$(dirname "$0")" "$work/checks"
bash "$(dirname "$0")/hidden_trees.sh" "$build" "$source" -- \
  bash "$work/checks/installed_run.sh" "$prefix/bin" "$work/sample.nsf" "$work/run"
