#!/usr/bin/env bash
# Builds the fuzzing targets with clang, libFuzzer and the sanitizers and
# runs each for a bounded time, starting from the checked-in seed corpus.
# An input that breaks a target is kept in tests/reliability/crashes/<target>/,
# where the native test suite replays it from then on.
#
#   TRACEWELL_FUZZ_SECONDS  seconds per target (default 60)
#   TRACEWELL_FUZZ_BUILD    build folder (default build/fuzz, the preset's)
set -uo pipefail
cd "$(dirname "$0")/../.."

seconds=${TRACEWELL_FUZZ_SECONDS:-60}
build=${TRACEWELL_FUZZ_BUILD:-build/fuzz}
here=tests/reliability
targets=(host_event session_file log_block log_decoder)
passed=0
failed=0

pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1"; failed=$((failed + 1)); }
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

if ! command -v clang++ >/dev/null; then
  fail "clang++ is not installed (scripts/install-deps installs it)"
  finish
fi

mkdir -p "$build"
if cmake --preset fuzz -B "$build" >"$build/fuzz-configure.log" 2>&1; then
  pass "configure the fuzz preset in $build"
else
  tail -20 "$build/fuzz-configure.log"
  fail "configure the fuzz preset"
  finish
fi

if cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/tracewell-fuzz-}" >"$build/fuzz-build.log" 2>&1; then
  pass "build ${targets[*]/#/tracewell-fuzz-}"
else
  tail -30 "$build/fuzz-build.log"
  fail "build the fuzzing targets"
  finish
fi

# All targets at once, each on its own working copy of the seed corpus (kept
# in the build folder, so that later runs start from what earlier ones found).
pids=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  crashes="$here/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  cp -n "$here/corpus/$target/"* "$corpus/" 2>/dev/null
  "$build/bin/tracewell-fuzz-$target" "$corpus" \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$crashes/" >"$build/fuzz-$target.log" 2>&1 &
  pids+=($!)
done

for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log="$build/fuzz-$target.log"
  wait "${pids[$i]}"
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1 s/p' "$log" | tail -1)
  echo "$target: ${runs:-0} executions in ${took:-less than $seconds s} (${rate:-0} per second), log $log"
  if [ "$status" -eq 0 ]; then
    pass "fuzz $target"
  else
    grep -E "ERROR|SUMMARY|tracewell .* fuzzer:|Test unit written" "$log" | head -10
    fail "fuzz $target: the input is kept in $here/crashes/$target/ and replayed by the native tests"
  fi
done

finish
