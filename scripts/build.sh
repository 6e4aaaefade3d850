#!/usr/bin/env bash
# Configures and builds the project into build/ (or $OSTREL_BUILD_DIR).
# Extra arguments go to the CMake configure step, e.g. -DOSTREL_SANITIZE=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja "$@" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
