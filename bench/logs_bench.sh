#!/bin/sh
# Whole-process benchmark of tracewell-logs on logs of more than 100 MB: each
# command's time (best of three runs, the logs in the page cache), its speed
# over the log it reads, and its peak memory beside the log's largest block.
#
#   bench/logs_bench.sh BUILD_DIR [WORK_DIR]
#
# BUILD_DIR/bin holds tracewell-logs, tracewell-replay and the plug-in. The
# logs are written by replaying sessions and joined: 3,000 copies of the
# sample session's logs (a day of editing: short blocks), twelve of a random
# session of 3,000 events (every value type, hostile texts, clashing names)
# and five of the large-value session (raw data of 64 KiB and 1 MiB, texts of
# 100,000 and 20,000 units); about 107 MB of JavaScript and 228 MB of
# VBScript. The random and large sessions come from tests/engines/generate.js
# (Node.js). WORK_DIR (default: a temporary folder, removed after) keeps them.
set -eu

if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD_DIR [WORK_DIR]" >&2
    exit 2
fi
bin=$(cd "$1/bin" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ge 2 ]; then
    work=$2
    mkdir -p "$work"
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/tracewell-logs-bench.XXXXXX")
    trap 'rm -rf "$work"' EXIT
fi
logs=$bin/tracewell-logs

# The parts, each replayed once into a desktop of its own.
node "$repo/tests/engines/generate.js" 3 3000 > "$work/random.json"
node "$repo/tests/engines/generate.js" large > "$work/large.json"
for part in sample random large; do
    session=$work/$part.json
    [ $part = sample ] && session=$repo/examples/sample-session.json
    rm -rf "$work/$part"
    "$bin/tracewell-replay" --desktop "$work/$part" "$session" > /dev/null 2>&1 || [ $? -eq 3 ]
done
mkdir -p "$work/mixed"
for lang in JS VB; do
    log=$work/mixed/Tracewell$lang.log
    : > "$log"
    i=0; while [ $i -lt 3000 ]; do cat "$work/sample/Tracewell$lang.log"; i=$((i + 1)); done >> "$log"
    i=0; while [ $i -lt 12 ]; do cat "$work/random/Tracewell$lang.log"; i=$((i + 1)); done >> "$log"
    i=0; while [ $i -lt 5 ]; do cat "$work/large/Tracewell$lang.log"; i=$((i + 1)); done >> "$log"
done
js=$work/mixed/TracewellJS.log
vb=$work/mixed/TracewellVB.log
jsSize=$(wc -c < "$js")
vbSize=$(wc -c < "$vb")
echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "logs: JavaScript $jsSize bytes, $("$logs" list "$js" | wc -l) blocks, largest $("$logs" list "$js" | cut -f4 | sort -n | tail -1) bytes;" \
     "VBScript $vbSize bytes, largest block $("$logs" list "$vb" | cut -f4 | sort -n | tail -1) bytes"
printf '%-42s %9s %9s %10s\n' "command (log it reads)" "seconds" "MB/s" "peak MB"

# measure READ_BYTES COMMAND...: the best of three runs.
measure() {
    bytes=$1
    shift
    best=""
    peak=0
    for run in 1 2 3; do
        /usr/bin/time -f "%e %M" -o "$work/time.out" "$logs" "$@" > /dev/null 2>&1 || true
        read -r seconds kilobytes < "$work/time.out"
        if [ -z "$best" ] || [ "$(echo "$seconds < $best" | bc)" -eq 1 ]; then best=$seconds; fi
        [ "$kilobytes" -gt "$peak" ] && peak=$kilobytes
    done
    # Timing has 10 ms steps.
    [ "$(echo "$best < 0.01" | bc)" -eq 1 ] && best=0.01
    speed=$(echo "scale=0; $bytes / 1000000 / $best" | bc)
    printf '%-42s %9s %9s %10s\n' "$*" "$best" "$speed" "$(echo "scale=1; $peak / 1024" | bc)"
}
cd "$work/mixed"
measure "$jsSize" list TracewellJS.log
measure "$vbSize" list TracewellVB.log
measure "$jsSize" check TracewellJS.log
measure "$vbSize" check TracewellVB.log
measure "$jsSize" session TracewellJS.log
measure "$jsSize" session --collapse TracewellVB.log
measure "$jsSize" script --lang js TracewellJS.log
measure "$jsSize" script --lang vb --params TracewellVB.log
measure "$jsSize" script --lang py --params TracewellJS.log
