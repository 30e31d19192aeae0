#!/bin/sh
# Whole-process benchmark: tracewell-replay playing a session file into the
# plug-in, from process start to exit, session parsing and the simulated host
# included (neither is the plug-in's cost inside a real host). Each session is
# also played into a plug-in that writes nothing, so the difference is what
# the plug-in adds to the process.
#
#   bench/replay_bench.sh BENCH_BUILD_DIR [SESSION...]
#
# Sessions are names from tracewell-bench (default: a selection up to 16 MiB
# of raw data; the larger ones make session files of hundreds of megabytes).
# Uses hyperfine when it is installed (Debian: apt-get install hyperfine),
# otherwise times ten runs of each with date.
set -eu

if [ $# -lt 1 ]; then
    echo "usage: $0 BENCH_BUILD_DIR [SESSION...]" >&2
    exit 2
fi
bin=$(cd "$1/bin" && pwd)
shift
if [ $# -eq 0 ]; then
    set -- small/no-descriptor small/five-keys medium/nested raw/1MiB raw/16MiB keys/10000 text/1M
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tracewell-replay-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/desktop"
"$bin/tracewell-bench-sessions" "$work" "$@" > "$work/files"

plugin="$bin/Tracewell.so"
null="$bin/tracewell-bench-null-plugin.so"
clean="rm -f $work/desktop/TracewellJS.log $work/desktop/TracewellVB.log"

while read -r file; do
    name=$(basename "$file" .json)
    size=$(wc -c < "$file")
    echo "== $name (session file $size bytes)"
    if command -v hyperfine > /dev/null; then
        hyperfine -N -i --style basic --warmup 2 --min-runs 10 --prepare "$clean" \
            -n "plug-in" "$bin/tracewell-replay --desktop $work/desktop --plugin $plugin $file" \
            -n "writes nothing" "$bin/tracewell-replay --desktop $work/desktop --plugin $null $file"
    else
        for which in "$plugin" "$null"; do
            start=$(date +%s%N)
            for _ in 1 2 3 4 5 6 7 8 9 10; do
                $clean
                "$bin/tracewell-replay" --desktop "$work/desktop" --plugin "$which" "$file"
            done
            end=$(date +%s%N)
            echo "$(basename "$which"): $(( (end - start) / 10000000 )) ms per run"
        done
    fi
done < "$work/files"
