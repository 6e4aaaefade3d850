#!/usr/bin/env bash
# The Debian package: cpack makes it from the build tree; its control data names the Debian
# packages the programs need; its contents, unpacked into a scratch root without dpkg's
# database (no root needed), convert the sample with the library paths the package alone sets
# and the build and source trees hidden.
# Usage: deb_package_test.sh BUILD_DIR SOURCE_DIR NSFGEN
set -euo pipefail
build="$1" source="$2" nsfgen="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log" >&2
  exit 1
}
debs=("$work"/package/ostrel_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || {
  echo "FAIL: cpack made no single ostrel_*.deb: ${debs[*]}" >&2
  exit 1
}
deb="${debs[0]}"

failures=0
info="$(dpkg-deb -I "$deb")"
depends="$(dpkg-deb -f "$deb" Depends)"
grep -q "^ Depends: " <<<"$info" || {
  echo "FAIL: dpkg-deb -I shows no Depends" >&2
  failures=$((failures + 1))
}
# What the programs need, by Debian package name: libraries they link (found by dpkg-shlibdeps)
# and what they load or read at run time (listed).
while read -r package; do
  grep -Eq "(^|, )($package)( |,|$)" <<<"$depends" || {
    echo "FAIL: Depends lacks $package: $depends" >&2
    failures=$((failures + 1))
  }
done <<'TABLE'
libc6
libqt6widgets6
libcairo2
libpango-1\.0-0
libsqlite3-0
libqpdf[0-9]+
libgmime-3\.0-0
libgs10 \| libgs9
fonts-liberation2
qt6-qpa-plugins
TABLE
[ "$(dpkg-deb -f "$deb" Package)" = ostrel ] || {
  echo "FAIL: the package is not named ostrel" >&2
  failures=$((failures + 1))
}
[ "$failures" -eq 0 ] || exit 1

dpkg-deb -x "$deb" "$work/root"
"$nsfgen" --profile sample "$work/sample.nsf" >/dev/null
# The checks run from a copy, as the source tree is hidden from them.
cp -r "$(dirname "$0")" "$work/checks"
bash "$(dirname "$0")/hidden_trees.sh" "$build" "$source" -- \
  bash "$work/checks/installed_run.sh" "$work/root/usr/bin" "$work/sample.nsf" "$work/run"
