#!/usr/bin/env bash
# Benchmark of detaching many attachments of one name from one item (1,000 and 10,000, or the
# counts given): each gets a unique name, and the time should grow linearly with the count.
# Usage: scripts/bench_attachments.sh [COUNT ...]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
cmake --build "$BUILD_DIR" --target attachments_bench >/dev/null
echo "same-named attachments of one item, $(nproc) cores:"
"$BUILD_DIR/bin/attachments_bench" "$@"
