#!/usr/bin/env bash
# Benchmark of the MIME reader: messages per second for typical mail, then one large hostile
# message of about 25 MB per process (dense HTML tags, a 20 MB inline picture, multiparts
# nested as deep as fits, plain text) with each process's peak memory, which must stay well
# under 200 MB.
# Usage: scripts/bench_mime.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
cmake --build "$BUILD_DIR" --target mime_bench >/dev/null
echo "MIME reader, typical mail:"
"$BUILD_DIR/bin/mime_bench"
echo
echo "about 25 MB of hostile input, one process each:"
for kind in tags picture nesting text; do
  "$BUILD_DIR/bin/mime_bench" "$kind"
done
