#!/bin/sh
# The plug-in benchmark of the Windows build, under Wine: runs the cross-built
# tracewell-bench-lite.exe (it builds nothing) in a Wine prefix and home of its
# own in a temporary folder, so that the logs land on a fresh desktop there,
# and prints its table. Wine's absolute times say little about Windows; the
# ratios to the baseline are what compare.
#
#   bench/wine_bench.sh WINDOWS_BENCH_BUILD_DIR [tracewell-bench-lite ARGUMENTS...]
#
# The build folder is one configured with the mingw-w64 toolchain and
# -DTRACEWELL_BENCH=ON. Without arguments it runs every session (about a
# minute, raw/64MiB a quarter of it); arguments go to the benchmark as they
# are (session names, --min-time S, --max-time S, --no-floor). TMPDIR picks
# the disk.
set -eu

if [ $# -lt 1 ]; then
    echo "usage: $0 WINDOWS_BENCH_BUILD_DIR [tracewell-bench-lite ARGUMENTS...]" >&2
    exit 2
fi
bin=$(cd "$1/bin" && pwd)
shift
if [ ! -f "$bin/tracewell-bench-lite.exe" ]; then
    echo "$0: no $bin/tracewell-bench-lite.exe: build the target tracewell-bench-lite first" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tracewell-wine-bench.XXXXXX")
cleanup() {
    # Stops this prefix's wineserver only, then removes the folder.
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The home's Desktop becomes the prefix's desktop when the prefix is made.
export HOME="$work/home" WINEPREFIX="$work/prefix" WINEDEBUG=-all
mkdir -p "$HOME/Desktop"
if ! wineboot -i > "$work/wineboot.log" 2>&1; then
    echo "$0: wineboot failed:" >&2
    cat "$work/wineboot.log" >&2
    exit 1
fi

# Run from the build's bin folder with a relative name, so that no Unix path
# reaches the program.
cd "$bin"
wine ./tracewell-bench-lite.exe "$@"
