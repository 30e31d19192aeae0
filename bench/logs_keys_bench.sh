#!/bin/sh
# tracewell-logs on one event of many distinct keys: check and script, each
# timed once (/usr/bin/time), on events of 50,000, 100,000 and 200,000
# runtime keys ("key0", "key1", ...), and script --params on 50,000 keys that
# share their first 60 characters (their parameter names all clash). Times
# that grow faster than the keys show a table that is searched from the start.
#
#   bench/logs_keys_bench.sh BUILD_DIR
#
# BUILD_DIR/bin holds tracewell-logs, tracewell-replay and the plug-in. Needs
# Node.js (for the sessions).
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
bin=$(cd "$1/bin" && pwd)
logs=$bin/tracewell-logs
work=$(mktemp -d "${TMPDIR:-/tmp}/tracewell-logs-keys.XXXXXX")
trap 'rm -rf "$work"' EXIT

# session NAME COUNT PREFIX: one event of COUNT integer keys PREFIX0, PREFIX1, ...
session() {
    node -e '
        const [count, prefix] = [Number(process.argv[1]), process.argv[2]];
        const keys = [];
        for (let i = 0; i < count; i++) keys.push({ key: { string: prefix + i }, type: "long", value: i });
        process.stdout.write(JSON.stringify({ events: [{ event: "Mk  ", descriptor: keys }] }));
    ' "$2" "$3" > "$work/$1.json"
    "$bin/tracewell-replay" --desktop "$work/$1" "$work/$1.json" > /dev/null
}

timed() {
    label=$1
    shift
    /usr/bin/time -f "%e" -o "$work/time" "$@" > /dev/null
    printf '%-40s %8s s\n' "$label" "$(cat "$work/time")"
}

for keys in 50000 100000 200000; do
    session "keys$keys" "$keys" key
    for lang in JS VB; do
        timed "check Tracewell$lang.log, $keys keys" "$logs" check "$work/keys$keys/Tracewell$lang.log"
    done
    for lang in js vb; do
        timed "script --lang $lang, $keys keys" "$logs" script --lang "$lang" "$work/keys$keys/TracewellJS.log"
    done
done
session prefix50000 50000 "$(printf 'a%.0s' $(seq 60))"
timed "script --lang vb --params, 50000 clashing" "$logs" script --lang vb --params "$work/prefix50000/TracewellJS.log"
