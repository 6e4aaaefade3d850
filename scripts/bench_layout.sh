#!/usr/bin/env bash
# Benchmark of the print helper's layout on very long bodies: an RTF body of 100k, 300k and
# 1M short paragraphs (or the counts given) read, laid out and drawn to PostScript as rtfprint
# does; growth should be linear in the body size. Then eight 36-megapixel pictures in one
# body, as PNG and as JPEG: the peak memory stays near that of one picture.
# Usage: scripts/bench_layout.sh [PARAGRAPHS ...]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
cmake --build "$BUILD_DIR" --target layout_bench >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "print helper layout, $(nproc) cores:"
"$BUILD_DIR/bin/layout_bench" "$@"
# 7200 x 5000 pixels (36 megapixels), a few KB each as PNG, some hundred KB as JPEG.
for device in png16m:png jpeg:jpg; do
  gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE="${device%%:*}" -g7200x5000 -sOutputFile="$work/picture.${device##*:}" \
    -c '0.2 0.5 0.8 setrgbcolor clippath fill 1 0 0 setrgbcolor 100 100 2000 1000 rectfill showpage'
done
echo
echo "36-megapixel pictures:"
"$BUILD_DIR/bin/layout_bench" --pictures "$work/picture.png" "$work/picture.jpg"
