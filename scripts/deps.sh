#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
#   scripts/deps.sh          everything: building, the tests and the developer tools (CI)
#   scripts/deps.sh --build  only what building and running the programs needs (scripts/demo.sh)
# Safe to run again; needs root (or sudo) only when something is missing.
set -euo pipefail

# Building the programs, and what they use when they run.
BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgs-dev ghostscript
  libcairo2-dev libpango1.0-dev
  libsqlite3-dev
  libexpat1-dev libgdk-pixbuf-2.0-dev
  zlib1g-dev
  fonts-liberation2 fonts-dejavu-core fonts-noto-cjk
  qt6-base-dev
  libqpdf-dev libssl-dev libcli11-dev nlohmann-json3-dev
  libgmime-3.0-dev libgumbo-dev
  cmark
)
# The tests, the checks of the tree and the package, and the developer tools.
TEST_PACKAGES=(
  clang libclang-rt-14-dev clang-format clang-tidy
  libgtest-dev libgmock-dev
  xvfb xauth
  poppler-utils qpdf time
  groff-base desktop-file-utils appstream shared-mime-info zsh
  slurmctld slurmd slurm-client munge
)

case "${1:-}" in
  "") PACKAGES=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  --build) PACKAGES=("${BUILD_PACKAGES[@]}") ;;
  *)
    echo "usage: scripts/deps.sh [--build]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
