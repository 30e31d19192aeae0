#!/usr/bin/env bash
# Two processes appending to the same logs at once: two replays of one
# 2,000-event session into the same desktop must leave every block whole and
# none interleaved (interleave_check.js).
#
#   tests/reliability/concurrent_append.sh NATIVE_BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
replay=$(cd "$1" && pwd)/bin/tracewell-replay
work=$(mktemp -d "${TMPDIR:-/tmp}/tracewell-concurrent.XXXXXX")
trap 'rm -rf "$work"' EXIT

node "$root/tests/engines/generate.js" 2000 2000 > "$work/session.json" || exit 1
mkdir -p "$work/alone" "$work/both"
# 3 only says that the plug-in dropped events the session holds on purpose.
ran() { "$@" >/dev/null 2>>"$work/replay.err"; local s=$?; [ $s -eq 0 ] || [ $s -eq 3 ] || { cat "$work/replay.err"; false; }; }
ran "$replay" --desktop "$work/alone" "$work/session.json" || { echo "FAIL the lone replay"; exit 1; }
ran "$replay" --desktop "$work/both" "$work/session.json" & first=$!
ran "$replay" --desktop "$work/both" "$work/session.json" & second=$!
wait $first || { echo "FAIL the first of the two replays"; exit 1; }
wait $second || { echo "FAIL the second of the two replays"; exit 1; }
node "$here/interleave_check.js" "$work/alone" "$work/both"
