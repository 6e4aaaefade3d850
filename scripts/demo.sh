#!/usr/bin/env bash
# The main job on the bundled sample: installs what is missing, builds, sets up the virtual
# printer, generates the sample mailbox and converts it to one PDF per item (bodies in the
# best-quality RTF mode, so formatting, tables and links show).
# Usage: scripts/demo.sh [OUTPUT FOLDER]   (default ./out)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-./out}")"
build="${OSTREL_BUILD_DIR:-build}"
case "$build" in /*) ;; *) build="$here/$build" ;; esac

if [ -e "$out/SAMPLE" ]; then
  echo "demo: $out/SAMPLE exists already; remove it or give another output folder" >&2
  exit 1
fi

# Only what building and running the demo needs, and only the programs it runs: the tests
# and developer tools are left for scripts/test.sh. A new build tree is configured without
# them and without debugging information, which takes a fifth of the compile time; an
# existing one keeps its configuration.
"$here/scripts/deps.sh" --build
configure=()
[ -e "$build/CMakeCache.txt" ] ||
  configure=(-DOSTREL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG")
OSTREL_BUILD_DIR="$build" OSTREL_TARGETS="ostrelconv rtfprint psconv prninst vnmon nsfgen" \
  "$here/scripts/build.sh" "${configure[@]}"

echo "Installing the virtual printer \"Vantor PS Printer\" ..."
OSTREL_BIN_DIR="$build/bin" "$here/scripts/install-printer.sh"

mkdir -p "$build/demo"
sample="$build/demo/sample.nsf"
"$build/bin/nsfgen" --profile sample "$sample"

echo "Converting $sample ..."
status=0
"$build/bin/ostrelconv" --convert "$sample" --dest "$out" --mode rtf-best || status=$?

count="$(find "$out/SAMPLE" -name '*.pdf' 2>/dev/null | wc -l)"
echo
echo "The PDFs ($count) are in $out/SAMPLE, one folder per mailbox folder:"
find "$out/SAMPLE" -mindepth 1 -maxdepth 1 -type d -printf '  %f\n' 2>/dev/null | sort
exit "$status"
