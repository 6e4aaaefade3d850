#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over src/, using the compile commands of the
# build folder (scripts/build.sh makes them). Not part of the test run: it takes long.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${OSTREL_BUILD_DIR:-build}"
[ -f "$BUILD_DIR/compile_commands.json" ] || scripts/build.sh
mapfile -t files < <(git ls-files 'src/*.cpp')
run-clang-tidy -quiet -p "$BUILD_DIR" -j "$(nproc)" "${files[@]}"
