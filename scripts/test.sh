#!/usr/bin/env bash
# The test command: installs what is missing, builds, and runs every test through CTest (a
# build tree that scripts/demo.sh configured without its tests gets them back).
# OSTREL_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
if [ "${OSTREL_SANITIZE:-0}" = "1" ]; then
  export OSTREL_BUILD_DIR="${OSTREL_BUILD_DIR:-build-asan}"
  scripts/build.sh -DOSTREL_SANITIZE=ON -DOSTREL_BUILD_TESTS=ON
else
  scripts/build.sh -DOSTREL_BUILD_TESTS=ON
fi
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 600
