#!/usr/bin/env bash
# Configures and builds the project into build/ (or $OSTREL_BUILD_DIR).
# Extra arguments go to the CMake configure step, e.g. -DOSTREL_SANITIZE=ON; OSTREL_TARGETS
# names the targets to build (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
LAUNCHER=()
# ccache, where installed, makes rebuilds of unchanged files nearly free.
if command -v ccache >/dev/null 2>&1; then
  LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD_DIR" -G Ninja "${LAUNCHER[@]}" "$@" >/dev/null
targets=()
# shellcheck disable=SC2206 # a list of target names
[ -z "${OSTREL_TARGETS:-}" ] || targets=(--target $OSTREL_TARGETS)
cmake --build "$BUILD_DIR" -j "$(nproc)" "${targets[@]}"
