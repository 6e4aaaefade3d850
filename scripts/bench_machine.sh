# Sourced by the benchmarks: a private, throw-away machine side in a new folder $work (removed
# when the script exits), with HOME, the XDG folders, TMPDIR and OSTREL_SYSROOT below it and the
# printer installed by the product's setup from the programs in $bin.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" \
       XDG_DATA_HOME="$work/data" OSTREL_SYSROOT="$work/sysroot" TMPDIR="$work/tmp"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$OSTREL_SYSROOT" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
OSTREL_PRNINST_PAUSE_MS=0 OSTREL_BIN_DIR="$bin" scripts/install-printer.sh >/dev/null
