#!/usr/bin/env bash
# Runs every block the plug-in writes in real script engines: Node.js and
# Wine's JScript for the JavaScript log, Wine's VBScript for the VBScript log.
#
#   tests/engines/run.sh NATIVE_BUILD_DIR
#
# Replays tests/golden/*.json, examples/*.json, the break-out session and one
# random session with NATIVE_BUILD_DIR/bin/tracewell-replay, runs the blocks
# against the host mocks in every engine, Wine's also under a double-byte code
# page, and compares each rebuilt event with the session's (check.js). Then
# the large values, each block in an engine process of its own with its time
# printed: in Node.js and Wine's JScript and VBScript, and 16 MiB of raw data
# in Node.js alone. Before all that the checker must pass the hand-written
# logs in fixtures/ and find every fault planted in fixtures/planted_faults.
#
# TRACEWELL_SEED picks the random session (default: from the clock; the seed
# is printed, so a failing run can be repeated), TRACEWELL_EVENTS its size
# (default 300); TRACEWELL_HUGE=0 leaves out the 16 MiB session. Exits
# non-zero on any failure; the last line is "N passed, N failed".
set -u

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ $# -ne 1 ]; then
    echo "usage: $0 NATIVE_BUILD_DIR" >&2
    exit 2
fi
build=$(cd "$1" 2>/dev/null && pwd) || { echo "no build directory $1" >&2; exit 2; }
replay="$build/bin/tracewell-replay"
for tool in node wine wineboot wineserver; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; echo "0 passed, 1 failed"; exit 1; }
done
[ -x "$replay" ] || { echo "$replay is missing: build first" >&2; echo "0 passed, 1 failed"; exit 1; }

seed=${TRACEWELL_SEED:-$(( $(date +%s%N) % 4294967296 ))}
events=${TRACEWELL_EVENTS:-300}
work=$(mktemp -d "${TMPDIR:-/tmp}/tracewell-engines.XXXXXX")

# A Wine prefix of our own, with a home of its own, so nothing of the user's
# is touched; a persistent wine server keeps each engine start short.
export WINEPREFIX="$work/wine" HOME="$work/home" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$HOME"
# Stops this prefix's wine server; the work folder goes when nothing failed.
finish() {
    wineserver -k >/dev/null 2>&1
    [ "${keep:-1}" -eq 0 ] && rm -rf "$work"
}
trap finish EXIT

passed=0
failed=0
tally() {
    local line
    line=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$1" | tail -1)
    if [ -z "$line" ]; then
        failed=$((failed + 1))
        return
    fi
    passed=$((passed + ${line%% passed*}))
    line=${line#*passed, }
    failed=$((failed + ${line%% failed}))
}

echo "seed $seed ($events random events; repeat with TRACEWELL_SEED=$seed)"
wineboot -i >/dev/null 2>&1
wineserver -p >/dev/null 2>&1

# The checker itself: the worked examples pass, and every planted fault is
# found, in the right block, of the right kind, at the right line.
fixtures="$here/fixtures"
if node "$here/check.js" --work "$work/fixtures" "$fixtures/worked_examples.json=$fixtures/worked_examples" \
        > "$work/fixtures.out" 2>&1; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
    echo "FAIL the checker rejects the hand-written worked examples:"
    sed 's/^/    /' "$work/fixtures.out"
fi
node "$here/check.js" --work "$work/planted" --list "$work/planted.list" \
    "$fixtures/worked_examples.json=$fixtures/planted_faults" > "$work/planted.out" 2>&1
if sort "$work/planted.list" 2>/dev/null | diff -u "$fixtures/planted_faults/expected.txt" - > "$work/planted.diff"; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
    echo "FAIL the checker does not report the planted faults as expected:"
    sed 's/^/    /' "$work/planted.diff"
fi

# The generated sessions; the large ones are not kept in the repository.
# generate NAME ARGUMENTS... writes $work/NAME.json.
generate() {
    local name=$1
    shift
    if ! node "$here/generate.js" "$@" > "$work/$name.json"; then
        echo "FAIL the session $name cannot be generated"
        failed=$((failed + 1))
        rm -f "$work/$name.json"
    fi
}
generate "random-$seed" "$seed" "$events"
generate breakout breakout
generate large large
[ "${TRACEWELL_HUGE:-1}" != 0 ] && generate huge huge

shopt -s nullglob
sessions=("$root"/tests/golden/*.json "$root"/examples/*.json "$work/breakout.json" "$work/random-$seed.json")
existing=()
for session in "${sessions[@]}"; do [ -s "$session" ] && existing+=("$session"); done
node "$here/check.js" --work "$work/check" --replay "$replay" "${existing[@]}" 2>&1 | tee "$work/check.out"
tally "$work/check.out"

if [ -s "$work/large.json" ]; then
    node "$here/check.js" --work "$work/large" --replay "$replay" --alone --engines node,jscript,vbscript \
        "$work/large.json" 2>&1 | tee "$work/large.out"
    tally "$work/large.out"
fi
if [ -s "$work/huge.json" ]; then
    node "$here/check.js" --work "$work/huge" --replay "$replay" --alone --engines node \
        "$work/huge.json" 2>&1 | tee "$work/huge.out"
    tally "$work/huge.out"
fi

if [ "$failed" -eq 0 ]; then
    keep=0
else
    echo "scripts, logs and engine output kept in $work; the random session had seed $seed"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
