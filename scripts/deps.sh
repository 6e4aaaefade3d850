#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Safe to run again; needs root (or sudo) only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format clang-tidy
  libgtest-dev libgmock-dev
  libgs-dev ghostscript
  libcairo2-dev libpango1.0-dev
  libsqlite3-dev
  libexpat1-dev libgdk-pixbuf-2.0-dev
  zlib1g-dev
  fonts-liberation2 fonts-dejavu-core fonts-noto-cjk
  qt6-base-dev xvfb xauth
  poppler-utils qpdf time
  libqpdf-dev libssl-dev libcli11-dev nlohmann-json3-dev help2man
  libgmime-3.0-dev libgumbo-dev
  cmark
  slurmctld slurmd slurm-client munge
)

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
