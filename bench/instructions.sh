#!/bin/sh
# Instructions the plug-in executes for one event, counted by valgrind's
# callgrind: repeatable where times vary with the machine's load. Each
# session is replayed once by tracewell-replay into a fresh desktop; what is
# counted is everything inside the host's call of the plug-in's listener
# (the simulated host's answers to it included, session parsing not), for
# the first event the process sees, so fresh memory is part of it.
#
#   bench/instructions.sh BENCH_BUILD_DIR [SESSION...]
#
# Sessions are names from tracewell-bench (default: the small, medium,
# 10,000-key, 1 MiB raw and 1M-unit text sessions). Needs valgrind.
set -eu

if [ $# -lt 1 ]; then
    echo "usage: $0 BENCH_BUILD_DIR [SESSION...]" >&2
    exit 2
fi
bin=$(cd "$1/bin" && pwd)
shift
command -v valgrind > /dev/null || { echo "$0: valgrind is not installed (apt-get install valgrind)" >&2; exit 2; }
if [ $# -eq 0 ]; then
    set -- small/no-descriptor small/five-keys medium/nested keys/10000 raw/1MiB text/1M
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tracewell-instructions.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$bin/tracewell-bench-sessions" "$work" "$@" > "$work/files"

printf '%-22s %16s\n' session instructions
while read -r file; do
    name=$(basename "$file" .json)
    rm -rf "$work/desktop"
    mkdir -p "$work/desktop"
    valgrind --tool=callgrind --toggle-collect=onHostEvent --callgrind-out-file="$work/$name.out" \
        "$bin/tracewell-replay" --desktop "$work/desktop" "$file" > /dev/null 2>&1
    total=$(callgrind_annotate "$work/$name.out" 2>/dev/null | awk '/PROGRAM TOTALS/ { print $1 }')
    printf '%-22s %16s\n' "$name" "$total"
done < "$work/files"
