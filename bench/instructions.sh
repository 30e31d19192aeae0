#!/bin/sh
# Instructions the plug-in executes for one event, counted by valgrind's
# callgrind: repeatable where times vary with the machine's load. Each
# session is replayed once by tracewell-replay into a fresh desktop; what is
# counted is everything inside the host's call of the plug-in's listener
# (the simulated host's answers to it included, session parsing not), for
# the first event the process sees, so fresh memory is part of it.
#
# "steady" is the same event once the process has seen it twice already
# (its codes known, the blocks' storage kept): the session's event is played
# three times and the third is counted. "steady own" leaves out what the
# simulated host executes inside its suites' functions (each slot function
# turns the count off while it runs), so it is the plug-in's own work.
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

# The simulated host's slot functions (C names, none of the plug-in's own
# functions starts so).
host_slots="descG* descH* descF* listG* listF* refG* refF* stringRelease* stringLength* stringCopy*
controlTypeIdToStringId* aliasPathOf* handleDispose*"

# Counts one run: the totals of the third dump (the third event), or of the
# only one.
count() {  # OUT FILE [--toggle-collect=...]
    out=$1 file=$2
    shift 2
    rm -rf "$work/desktop"
    mkdir -p "$work/desktop"
    valgrind --tool=callgrind --toggle-collect=onHostEvent "$@" --dump-after=onHostEvent \
        --callgrind-out-file="$out" "$bin/tracewell-replay" --desktop "$work/desktop" "$file" > /dev/null 2>&1
    last=$(ls "$out".* | awk -F. '{ print $NF, $0 }' | sort -n | tail -1 | cut -d' ' -f2)
    callgrind_annotate "$last" 2>/dev/null | awk '/PROGRAM TOTALS/ { print $1 }'
    rm -f "$out" "$out".*
}

printf '%-22s %16s %16s %16s\n' session "first event" steady "steady own"
while read -r file; do
    name=$(basename "$file" .json)
    # The same event three times in one session.
    python3 -c 'import json, sys
d = json.load(open(sys.argv[1])); d["events"] = d["events"] * 3
json.dump(d, open(sys.argv[2], "w"))' "$file" "$work/$name.3.json"
    mkdir -p "$work/counts"
    first=$(count "$work/counts/$name.first" "$file")
    steady=$(count "$work/counts/$name.steady" "$work/$name.3.json")
    set --
    for slot in $host_slots; do set -- "$@" "--toggle-collect=$slot"; done
    own=$(count "$work/counts/$name.own" "$work/$name.3.json" "$@")
    printf '%-22s %16s %16s %16s\n' "$name" "$first" "$steady" "$own"
done < "$work/files"
