#!/usr/bin/env bash
# Runs a command with the given folders (the build and source trees) hidden behind empty ones,
# so that a program that still looks there fails. Needs a private mount namespace (unshare);
# where none can be had, the command runs with the folders in place, and says so.
# Usage: hidden_trees.sh FOLDER... -- COMMAND...
set -euo pipefail
folders=()
while [ "$1" != "--" ]; do
  folders+=("$1")
  shift
done
shift
mounts=""
for folder in "${folders[@]}"; do mounts+="mount -t tmpfs none '$folder' && "; done
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(--map-root-user)
if unshare --mount "${as_root[@]}" true 2>/dev/null; then
  exec unshare --mount "${as_root[@]}" bash -c "${mounts}exec \"\$@\"" hidden "$@"
fi
echo "note: no private mount namespace here; the build and source trees stay visible" >&2
exec "$@"
