#!/usr/bin/env bash
# Checks tracewell-logs against the real plug-in:
#   tool     the command line and its errors; -o never overwrites a log
#            the command reads and replaces a file only with a complete
#            output; list against the logs' own
#            header lines; every block of every replayed log passes check; the
#            damaged fixtures are reported as fixtures/damaged/expected-*.txt
#            says; and the round trip: the session read back from a log,
#            replayed into an empty desktop, writes both logs byte for byte
#            again (golden and example sessions, this folder's session, random
#            sessions, the break-out and the large-value sessions, 16 MiB of
#            raw data among them);
#   scripts  the combined scripts in the engines against the host mocks
#            (scripts_check.js; Node.js, Wine and Python 3 are needed).
#
# Usage: tests/logs/run.sh NATIVE_BUILD_DIR [tool|scripts]   (default: both)
# TRACEWELL_SEED picks the random sessions (default: from the clock, printed).
# Prints "ok - ..." or "FAIL - ..." per check and ends with "N passed, N failed".
set -u -o pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 NATIVE_BUILD_DIR [tool|scripts]" >&2
  exit 2
fi
bin=$(cd "$1" && pwd)/bin || exit 2
part=${2:-all}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
logs=$bin/tracewell-logs
replay=$bin/tracewell-replay
seed=${TRACEWELL_SEED:-$(( $(date +%s) % 100000 ))}
work=$(mktemp -d "${TMPDIR:-/tmp}/tracewell-logs.XXXXXX")

passed=0
failed=0
pass() { echo "ok - $1"; passed=$((passed + 1)); }
fail() { echo "FAIL - $1"; failed=$((failed + 1)); }
finish() {
  [ "$failed" -eq 0 ] && rm -rf "$work" || echo "work files kept in $work (seed $seed)"
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}
for program in "$logs" "$replay"; do
  [ -x "$program" ] || { fail "$program is built"; finish; }
done
echo "seed $seed (repeat with TRACEWELL_SEED=$seed)"

# The sessions, each replayed once into a desktop of its own: $work/NAME/.
have_node=0
command -v node >/dev/null && have_node=1
sessions=("$repo"/tests/golden/*.json "$repo"/examples/*.json "$here/collapse-session.json" "$here/collapse-edits-session.json" "$here/select-session.json")
if [ "$have_node" -eq 1 ]; then
  node "$repo/tests/engines/generate.js" "$seed" 300 > "$work/random-$seed.json"
  node "$repo/tests/engines/generate.js" "$((seed + 1))" 40 > "$work/small-$((seed + 1)).json"
  node "$repo/tests/engines/generate.js" breakout > "$work/breakout.json"
  node "$repo/tests/engines/generate.js" large > "$work/large.json"
  node "$repo/tests/engines/generate.js" huge > "$work/huge.json"
  sessions+=("$work/random-$seed.json" "$work/small-$((seed + 1)).json" "$work/breakout.json" "$work/large.json" "$work/huge.json")
fi
names=()
for session in "${sessions[@]}"; do
  name=$(basename "$session" .json)
  # Some sessions hold events the plug-in drops on purpose: exit 3 is theirs.
  "$replay" --desktop "$work/$name" "$session" >/dev/null 2>&1
  [ $? -le 3 ] && [ -s "$work/$name/TracewellJS.log" ] || { fail "$name replays"; continue; }
  names+=("$name")
done

tool_checks() {
  # ---------------------------------------------------------------- command line
  local version
  version=$("$replay" --version | awk '{ print $2 }')
  [ "$("$logs" --version)" = "tracewell-logs $version" ] && pass "--version prints the project's version" \
    || fail "--version prints \"tracewell-logs $version\": $("$logs" --version)"
  # Read whole first: grep -q stops at its match, and the tool writing the
  # rest into the closed pipe would fail the pipeline (pipefail).
  "$logs" --help > "$work/help.txt"
  grep -q '^usage: tracewell-logs list \[LOG\]' "$work/help.txt" && pass "--help prints the usage" || fail "--help prints the usage"

  local log=$work/collapse-session/TracewellJS.log
  # A command's own help: its usage line and its part of the help, not the others'.
  local command_help
  for command_help in "list|-h" "check|--help" "session|--help" "script|--lang js --help"; do
    # shellcheck disable=SC2086
    "$logs" ${command_help%%|*} ${command_help#*|} "$log" >"$work/help.txt" 2>&1
    local status=$? other
    other=$(grep -cE '^  (list|check|session|script) LOG' "$work/help.txt")
    if [ $status -eq 0 ] && grep -q "^usage: tracewell-logs ${command_help%%|*} " "$work/help.txt" &&
       grep -q "^  ${command_help%%|*} LOG" "$work/help.txt" && [ "$other" -eq 1 ]; then
      pass "${command_help%%|*} ${command_help#*|} explains ${command_help%%|*} alone"
    else
      fail "${command_help%%|*} ${command_help#*|} explains ${command_help%%|*} alone (status $status): $(head -3 "$work/help.txt")"
    fi
  done
  # The spellings of one command line: each prints what the plain one prints.
  local spellings=(
    "script --lang js|script --lang=js|script --lang JS|script --lang=JavaScript"
    "script --lang vb|script --lang vbs|script --lang=VBS|script --lang VBScript"
    "script --lang py|script --lang=py|script --lang Python"
    "session --events 3-5 --last 2|session --events=3-5 --last=2"
  )
  local entry plain spelling
  for entry in "${spellings[@]}"; do
    plain=${entry%%|*}
    # shellcheck disable=SC2086
    "$logs" $plain "$log" >"$work/plain.txt" 2>/dev/null
    IFS='|' read -r -a spelled <<<"${entry#*|}"
    for spelling in "${spelled[@]}"; do
      # shellcheck disable=SC2086
      "$logs" $spelling "$log" >"$work/spelled.txt" 2>"$work/stderr.txt"
      status=$?
      if [ $status -eq 0 ] && [ -s "$work/plain.txt" ] && cmp -s "$work/plain.txt" "$work/spelled.txt"; then
        pass "$spelling is $plain"
      else
        fail "$spelling is $plain (status $status: $(head -c 200 "$work/stderr.txt"))"
      fi
    done
  done
  # Without a LOG, the logs where the plug-in writes them: the JavaScript log,
  # else the VBScript log, named on standard error; standard output as for
  # the log named.
  mkdir -p "$work/desktop-vb" "$work/desktop-none"
  cp "$work/collapse-session/TracewellVB.log" "$work/desktop-vb/"
  local found
  for found in "collapse-session|TracewellJS.log|list" "collapse-session|TracewellJS.log|script --lang py" \
               "desktop-vb|TracewellVB.log|check"; do
    IFS='|' read -r folder file command <<<"$found"
    # shellcheck disable=SC2086
    "$logs" $command "$work/$folder/$file" >"$work/plain.txt" 2>/dev/null
    # shellcheck disable=SC2086
    XDG_DESKTOP_DIR=$work/$folder "$logs" $command >"$work/found.txt" 2>"$work/stderr.txt"
    status=$?
    if [ $status -eq 0 ] && cmp -s "$work/plain.txt" "$work/found.txt" &&
       [ "$(cat "$work/stderr.txt")" = "tracewell-logs: reading $work/$folder/$file" ]; then
      pass "$command without a LOG reads $file on the desktop and names it on standard error"
    else
      fail "$command without a LOG reads $file on the desktop (status $status): $(head -c 300 "$work/stderr.txt")"
    fi
  done
  XDG_DESKTOP_DIR=$work/desktop-none "$logs" list >"$work/found.txt" 2>"$work/stderr.txt"
  status=$?
  if [ $status -eq 2 ] && [ ! -s "$work/found.txt" ] &&
     grep -qF "neither $work/desktop-none/TracewellJS.log nor $work/desktop-none/TracewellVB.log exists" "$work/stderr.txt"; then
    pass "without a LOG and with no log on the desktop: exit 2, both paths named"
  else
    fail "without a LOG and with no log on the desktop (status $status): $(head -c 300 "$work/stderr.txt")"
  fi
  : > "$work/empty.log"
  printf 'Dim x\r\n' > "$work/foreign.log"
  printf 'Lyr Layer\r\nGsnB Blur\r\n"Lyr " Level\r\n' > "$work/names-twice.txt"
  printf 'GsnB Blur\nSetV\n' > "$work/names-bad.txt"
  # Each: what is wrong, then the arguments; exit 2, a message, nothing written.
  local cases=(
    "a missing log|list $work/missing.log"
    "a folder|check $work"
    "an empty log|session $work/empty.log"
    "a log of another program|script --lang js $work/foreign.log"
    "no command|"
    "an unknown command|lst $log"
    "no log, and none on the desktop|check"
    "two logs|list $log $log"
    "script without --lang|script $log"
    "an unknown language|script --lang cs $log"
    "--events 0|session --events 0 $log"
    "--events 7-3|session --events 7-3 $log"
    "--events 2,|script --lang vb --events 2, $log"
    "--events x|session --events x $log"
    "--last 0|session --last 0 $log"
    "--last without its value|session $log --last"
    "a value given to a switch|session --collapse=yes $log"
    "--skip of an empty id|session --skip Mk,,SetV $log"
    "--only of an empty id|script --lang js --only SetV, $log"
    "--events past the last block|session --events 9 $log"
    "--events of a range past the last block|script --lang js --events 7-9 $log"
    "--skip of an id no block has|session --skip Slct $log"
    "--only of an id no block has|script --lang py --only SetV,Rdrx $log"
    "an option of another command|list --params $log"
    "a names table that names an id twice|script --lang js --names $work/names-twice.txt $log"
    "a names table with a bad line|script --lang py --names $work/names-bad.txt $log"
    "a names table that is not there|script --lang vb --names $work/missing.txt $log"
  )
  local entry what argv status
  for entry in "${cases[@]}"; do
    what=${entry%%|*}
    argv=${entry#*|}
    rm -f "$work/out.txt"
    # shellcheck disable=SC2086
    XDG_DESKTOP_DIR=$work/desktop-none "$logs" $argv -o "$work/out.txt" > "$work/stdout.txt" 2> "$work/stderr.txt"
    status=$?
    if [ "$status" -eq 2 ] && [ -s "$work/stderr.txt" ] && [ ! -s "$work/stdout.txt" ] && [ ! -e "$work/out.txt" ]; then
      pass "$what: exit 2, a message, nothing written"
    else
      fail "$what: exit $status (want 2), stdout $(wc -c < "$work/stdout.txt") bytes, -o file $([ -e "$work/out.txt" ] && echo written || echo absent): $(head -c 300 "$work/stderr.txt")"
    fi
  done

  # The table's errors name the file and the line (both lines, for an id
  # named twice); -o naming the table is refused, the table kept.
  "$logs" script --lang js --names "$work/names-twice.txt" "$log" 2> "$work/stderr.txt" > /dev/null
  [ "$(cat "$work/stderr.txt")" = "tracewell-logs: $work/names-twice.txt:3: \"Lyr \" is named a second time, \"Level\"; line 1 names it \"Layer\" (one name per id)" ] \
    && pass "--names: an id named twice names both lines" \
    || fail "--names: an id named twice names both lines: $(head -c 300 "$work/stderr.txt")"
  "$logs" script --lang js --names "$work/names-bad.txt" -o "$work/names-bad.txt" "$log" > /dev/null 2> "$work/stderr.txt"
  status=$?
  [ "$status" -eq 2 ] && grep -qF "it is the names table" "$work/stderr.txt" && [ "$(cat "$work/names-bad.txt")" = $'GsnB Blur\nSetV' ] \
    && pass "--names: -o naming the table is refused, the table kept" \
    || fail "--names: -o naming the table: exit $status: $(head -c 300 "$work/stderr.txt")"

  # An empty item of a list option is named in the message.
  local empties=(
    "--events 1,|item 2 is empty"
    "--events ,3|item 1 is empty"
    "--events 1,,3|item 2 is empty"
    "--skip SetV,,Rdrw|item 2 is empty"
    "--skip SetV,|item 2 is empty"
    "--only ,SetV|item 1 is empty"
  )
  for entry in "${empties[@]}"; do
    # shellcheck disable=SC2086
    "$logs" session ${entry%%|*} "$log" > /dev/null 2> "$work/stderr.txt"
    status=$?
    grep -qF -- "${entry%%|*}: ${entry#*|}" "$work/stderr.txt" && [ "$status" -eq 2 ] \
      && pass "${entry%%|*}: the message names the empty item" \
      || fail "${entry%%|*}: exit $status, the message names the empty item: $(head -1 "$work/stderr.txt")"
  done

  # A selection of what the log does not have says what it has.
  local absent=(
    "--events 9|--events 9: the log has 8 blocks, 1 to 8"
    "--events 2,5-12|--events 5-12: the log has 8 blocks, 1 to 8"
    "--skip setv|--skip setv: no block of the log is an event setv; the nearest ids it has: SetV, Rdrw"
    "--only Rdrw,Rdrx|--only Rdrx: no block of the log is an event Rdrx; the nearest ids it has: Rdrw, SetV"
  )
  for entry in "${absent[@]}"; do
    # shellcheck disable=SC2086
    "$logs" script --lang vb ${entry%%|*} "$log" > "$work/stdout.txt" 2> "$work/stderr.txt"
    status=$?
    [ "$status" -eq 2 ] && [ ! -s "$work/stdout.txt" ] && [ "$(cat "$work/stderr.txt")" = "tracewell-logs: $log: ${entry#*|}" ] \
      && pass "${entry%%|*}: exit 2, with what the log has" \
      || fail "${entry%%|*}: exit $status, stdout $(wc -c < "$work/stdout.txt") bytes: $(head -c 300 "$work/stderr.txt")"
  done
  # A log read once (a pipe) is checked as it is read: -o is left alone.
  rm -f "$work/out.txt"
  "$logs" session --only Rdrx -o "$work/out.txt" <(cat "$log") > /dev/null 2> "$work/stderr.txt"
  status=$?
  [ "$status" -eq 2 ] && [ ! -e "$work/out.txt" ] && grep -q -- '--only Rdrx: no block of the log is an event Rdrx' "$work/stderr.txt" \
    && pass "a selection of what a piped log does not have: exit 2, -o not written" \
    || fail "a selection of what a piped log does not have: exit $status, -o $([ -e "$work/out.txt" ] && echo written || echo absent)"
  # --only keeps the events of those ids alone, in the log's order.
  [ "$("$logs" script --lang js --only Rdrw,SetV --events 5-8 "$log" | grep -o '^function step[0-9]*_[A-Za-z]*' | paste -sd' ')" = \
    "function step5_SetV function step6_Rdrw function step7_Rdrw function step8_SetV" ] &&
    [ "$("$logs" session --only Rdrw "$log" | grep -c '"event"')" -eq 2 ] \
    && pass "--only keeps the events of its ids" \
    || fail "--only: $("$logs" script --lang js --only Rdrw,SetV --events 5-8 "$log" | grep '^function' | paste -sd' ')"

  # The first line of a script names the log read and the selection, in each
  # language's comment.
  local header="Events of TracewellVB.log (--events 2-3,5 --only SetV --last 2), combined by tracewell-logs $version"
  for entry in "js|// " "vb|REM " "py|# "; do
    [ "$("$logs" script --lang "${entry%%|*}" --events 2-3,5 --only SetV --last 2 "$work/collapse-session/TracewellVB.log" | head -1)" = "${entry#*|}$header"$'\r' ] &&
      [ "$("$logs" script --lang "${entry%%|*}" "$log" | head -1)" = "${entry#*|}Events of TracewellJS.log (every block), combined by tracewell-logs $version"$'\r' ] \
      && pass "script --lang ${entry%%|*}: the header names the log and the selection" \
      || fail "script --lang ${entry%%|*}: the header: $("$logs" script --lang "${entry%%|*}" --events 2-3,5 --only SetV --last 2 "$log" | head -1)"
  done

  output_checks
  values_checks

  # ---------------------------------------------------------------- list
  local name bad=""
  for name in "${names[@]}"; do
    for lang in JS VB; do
      log=$work/$name/Tracewell$lang.log
      # The index, first line and size of each block from its header lines alone.
      if ! diff <("$logs" list "$log" | cut -f1,3,4) \
                <(grep -an '^\(//\|REM\) =\{55\}'$'\r''$' "$log" | cut -d: -f1 |
                  awk -v size="$(wc -c < "$log")" -v file="$log" '
                    { line[NR] = $1 }
                    END { while ((getline l < file) > 0) { offset[++n] = total; total += length(l) + 1 }
                          for (i = 1; i <= NR; i++) {
                            end = i < NR ? offset[line[i + 1]] : size
                            printf "%d\t%d\t%d\n", i, line[i], end - offset[line[i]] } }') > /dev/null; then
        bad+=" $name/$lang"
      fi
    done
  done
  [ -z "$bad" ] && pass "list: each block's index, first line and size, in every log" || fail "list disagrees with the header lines in:$bad"
  [ "$("$logs" list "$work/collapse-session/TracewellVB.log" | cut -f2 | paste -sd,)" = "SetV,SetV,SetV,SetV,SetV,Rdrw,Rdrw,SetV" ] \
    && pass "list: the event ids" || fail "list: the event ids: $("$logs" list "$work/collapse-session/TracewellVB.log" | cut -f2 | paste -sd,)"

  # Each block's target and main values (select-session.json: history steps,
  # layer selections, events with no target), the same from either log.
  local expected_list
  expected_list=$(printf '%s\n' \
    "1	slct	HstS by index 3	" \
    "2	slct	Lyr by name \"Sky\"	MkVs=false" \
    "3	GsnB		Rds=2.5 #Pxl" \
    "4	slct	HstS by Ordn Prvs	" \
    "5	slct		" \
    "6	slct		MkVs=true" \
    "7	SetV	Lyr by property Opct	Nm=\"a name of more than thir...\", Cnt=7, Md=Nrml" \
    "8	slct	historyState by id 12	")
  for lang in JS VB; do
    [ "$("$logs" list "$work/select-session/Tracewell$lang.log" | cut -f1,2,5,6)" = "$expected_list" ] \
      && pass "list: the targets and main values of the $lang log" \
      || fail "list: the targets and main values of the $lang log: $("$logs" list "$work/select-session/Tracewell$lang.log" | cut -f1,2,5,6)"
  done
  [ "$("$logs" list "$work/sample-session/TracewellJS.log" | sed -n '1p;10p;18p' | cut -f5,6)" = \
    "$(printf '\t%s\n' 'FlPt="...ures\\Harbour at dusk.tif", ClPf=KeEm, CpyO=false' \
      'styleName="Warm film \\ faded", blendRange=highlightsOnly, Alph=40 uPct' 'SvTo="...uments\\Harbour final.tif", CpyO=true')" ] \
    && pass "list: the sample log's paths by their ends, texts, enumerations, unit values" \
    || fail "list: the sample log's values: $("$logs" list "$work/sample-session/TracewellJS.log" | sed -n '1p;10p;18p' | cut -f5,6)"

  # ---------------------------------------------------------------- ID:CLASS and the noise file
  # The steps a selection keeps (options|kept), from a pipe too.
  local selections=(
    "--skip slct:HstS|2 3 5 6 7 8"
    "--only slct:HstS|1 4"
    "--only slct:Lyr,GsnB|2 3"
    "--skip slct:Lyr,GsnB|1 4 5 6 7 8"
    "--only slct:historyState|8"
    "--skip slct|3 7"
    "--only slct --skip slct:HstS|2 5 6 8"
    "--events 2-7 --only SetV:Lyr --collapse|7"
  )
  local select_log=$work/select-session/TracewellJS.log steps piped options kept
  for entry in "${selections[@]}"; do
    options=${entry%%|*}
    kept=${entry#*|}
    # shellcheck disable=SC2086
    steps=$("$logs" script --lang js $options "$work/select-session/TracewellVB.log" | sed -n 's/^function step\([0-9]*\)_.*/\1/p' | paste -sd' ')
    # shellcheck disable=SC2086
    piped=$(cat "$select_log" | "$logs" script --lang py $options /dev/stdin | sed -n 's/^def step\([0-9]*\)_.*/\1/p' | paste -sd' ')
    [ "$steps" = "$kept" ] && [ "$piped" = "$kept" ] && pass "$options: keeps steps $kept" || fail "$options: keeps steps $kept: $steps (piped: $piped)"
  done
  # A target no block has: exit 2 before anything is written, naming the
  # nearest targets of that id (option|message after the log's name).
  local absent=(
    "--skip slct:HstZ|--skip slct:HstZ: no block of the log is an event slct whose target is of class HstZ; the nearest targets it has: slct:HstS, slct:Lyr , slct:historyState"
    "--only GsnB:Lyr|--only GsnB:Lyr: no block of the log is an event GsnB whose target is of class Lyr (its GsnB events have no target)"
    "--only Slct:HstS|--only Slct:HstS: no block of the log is an event Slct; the nearest ids it has: slct, SetV, GsnB"
    "--skip slct:|--skip slct:: \"slct:\": the class after the colon is empty (ID or ID:CLASS)"
  )
  for entry in "${absent[@]}"; do
    options=${entry%%|*}
    # shellcheck disable=SC2086
    "$logs" session $options "$select_log" > "$work/stdout.txt" 2> "$work/stderr.txt"
    status=$?
    [ "$status" -eq 2 ] && [ ! -s "$work/stdout.txt" ] && grep -qF -- "${entry#*|}" "$work/stderr.txt" \
      && pass "$options: exit 2, nothing written, the nearest named" || fail "$options: exit $status: $(head -c 300 "$work/stderr.txt")"
  done
  # Noise files (content|options|exit|kept steps or message). Their ids need
  # not be in the log; the one beside the log is read without --noise.
  local noise_dir=$work/noise
  mkdir -p "$noise_dir"
  cp "$work/select-session/TracewellJS.log" "$work/select-session/TracewellVB.log" "$noise_dir/"
  local noises=(
    $'# history steps and redraws\r\nslct:HstS  # not layers\r\n\r\nRdrw\r\n|--noise NOISE|0|2 3 5 6 7 8'
    $'\xEF\xBB\xBFGsnB\nslct:Lyr|--skip-noise --only slct|0|1 4 5 6 8'
    $'slct HstS\n|--noise NOISE|2|NOISE:1: not an event id (ID or ID:CLASS): a blank inside the id'
    $'# a\nRdrw\n:HstS\n|--noise NOISE|2|NOISE:3: not an event id (ID or ID:CLASS): the event id before the colon is empty'
    $'slct,GsnB\n|--skip-noise|2|TracewellNoise.txt:1: not an event id (ID or ID:CLASS): a comma'
  )
  local content noise_options want message
  for entry in "${noises[@]}"; do
    content=${entry%%|*}; entry=${entry#*|}
    noise_options=${entry%%|*}; entry=${entry#*|}
    want=${entry%%|*}; kept=${entry#*|}
    printf '%s' "$content" > "$noise_dir/TracewellNoise.txt"
    noise_options=${noise_options//NOISE/$noise_dir/TracewellNoise.txt}
    # shellcheck disable=SC2086
    "$logs" script --lang js $noise_options "$noise_dir/TracewellJS.log" > "$work/stdout.txt" 2> "$work/stderr.txt"
    status=$?
    steps=$(sed -n 's/^function step\([0-9]*\)_.*/\1/p' "$work/stdout.txt" | paste -sd' ')
    message=${kept//NOISE/$noise_dir/TracewellNoise.txt}
    if [ "$want" -eq 0 ]; then
      [ "$status" -eq 0 ] && [ "$steps" = "$kept" ] && pass "noise file ($noise_options): keeps $kept" \
        || fail "noise file ($noise_options): exit $status, steps $steps: $(head -c 300 "$work/stderr.txt")"
    else
      [ "$status" -eq 2 ] && [ ! -s "$work/stdout.txt" ] && grep -qF -- "$message" "$work/stderr.txt" \
        && pass "a bad noise file ($noise_options): exit 2, its line named" \
        || fail "a bad noise file ($noise_options): exit $status: $(head -c 300 "$work/stderr.txt")"
    fi
  done
  rm "$noise_dir/TracewellNoise.txt"
  "$logs" session --skip-noise "$noise_dir/TracewellJS.log" > "$work/stdout.txt" 2> "$work/stderr.txt"
  status=$?
  [ "$status" -eq 2 ] && grep -qF "there is no noise file $noise_dir/TracewellNoise.txt" "$work/stderr.txt" \
    && pass "--skip-noise with no noise file beside the log: exit 2" || fail "--skip-noise with no noise file: exit $status: $(cat "$work/stderr.txt")"
  printf 'Rdrw\n' > "$noise_dir/TracewellNoise.txt"
  "$logs" session --skip-noise -o "$noise_dir/TracewellNoise.txt" "$noise_dir/TracewellJS.log" 2> "$work/stderr.txt"
  status=$?
  [ "$status" -eq 2 ] && [ "$(cat "$noise_dir/TracewellNoise.txt")" = Rdrw ] \
    && pass "-o naming the noise file: refused, the file kept" || fail "-o naming the noise file: exit $status: $(cat "$work/stderr.txt")"

  # ---------------------------------------------------------------- check
  bad=""
  for name in "${names[@]}"; do
    for lang in JS VB; do
      "$logs" check "$work/$name/Tracewell$lang.log" > "$work/check.out" || bad+=" $name/$lang($(head -1 "$work/check.out"))"
    done
  done
  [ -z "$bad" ] && pass "check: every block the plug-in wrote is as it writes them" || fail "check reports blocks the plug-in wrote:$bad"
  # Each fixture folder: logs damaged by hand and, per log, what check reports.
  local fixtures expected
  for fixtures in "$here"/fixtures/*/; do
    for expected in "$fixtures"expected-*.txt; do
      [ -f "$expected" ] || continue
      lang=$(basename "$expected" .txt)
      lang=${lang#expected-}
      local file=TracewellJS.log
      [ "$lang" = vb ] && file=TracewellVB.log
      local out=$work/$(basename "$fixtures")-$lang
      (cd "$fixtures" && "$logs" check "$file") > "$out.out"
      status=$?
      if [ "$status" -eq 1 ] && diff -u "$expected" "$out.out" > "$out.diff"; then
        pass "check: the $(basename "$fixtures") $file, each fault with its line"
      else
        fail "check: the $(basename "$fixtures") $file (exit $status):"$'\n'"$(cat "$out.diff")"
      fi
    done
  done

  # ---------------------------------------------------------------- names
  # VBScript takes names of at most 255 characters (Wine takes longer ones,
  # so it is counted here): none in a log or a combined script is longer.
  # String literals are taken out first, in each language's own form.
  bad=""
  local strings
  for name in "${names[@]}"; do
    for lang in JS VB; do
      strings='"([^"\\]|\\.)*"'
      [ $lang = VB ] && strings='"([^"]|"")*"'
      LC_ALL=C sed -E "s/$strings//g" "$work/$name/Tracewell$lang.log" | LC_ALL=C grep -qE '[A-Za-z_][A-Za-z0-9_]{255}' && bad+=" $name/$lang"
      "$logs" script --lang "${lang,,}" --params "$work/$name/TracewellJS.log" 2>/dev/null | LC_ALL=C sed -E "s/$strings//g" |
        LC_ALL=C grep -qE '[A-Za-z_][A-Za-z0-9_]{255}' && bad+=" $name/script-$lang"
    done
  done
  [ -z "$bad" ] && pass "no name of more than 255 characters in a log or a combined script" || fail "names of more than 255 characters in:$bad"

  # A log the plug-in wrote on after a torn block: the header it appended
  # sits at the end of the torn line. The torn block is reported at that
  # line, and every block after it is read, by each command.
  local source=$work/collapse-session torn=$work/torn cut
  mkdir -p "$torn"
  for lang in JS VB; do
    log=$source/Tracewell$lang.log
    # Into the third block's third line.
    cut=$(grep -abn '' "$log" | awk -F: -v first="$(grep -an '^\(//\|REM\) =' "$log" | sed -n 3p | cut -d: -f1)" \
          '$1 == first + 2 { print $2 + 5; exit }')
    { head -c "$cut" "$log"; cat "$log"; } > "$torn/Tracewell$lang.log"
    local line blocks
    line=$(head -c "$cut" "$log" | wc -l)
    line=$((line + 1))
    blocks=$(grep -c '^\(//\|REM\) =' "$log")
    "$logs" check "$torn/Tracewell$lang.log" > "$work/torn.out"
    status=$?
    if [ "$status" -eq 1 ] && [ "$(grep -c ': block ' "$work/torn.out")" -eq 1 ] &&
       grep -q "^$torn/Tracewell$lang.log:$line:\([0-9]*:\)\? block 3: the block is cut short in this line" "$work/torn.out" &&
       grep -q "^$((blocks + 2)) of $((blocks + 3)) blocks as the plug-in writes them" "$work/torn.out" &&
       [ "$("$logs" list "$torn/Tracewell$lang.log" | sed -n 4p | cut -f1,3)" = "4	$line" ]; then
      pass "check, list: the torn block of the $lang log at its line, the block glued to it read"
    else
      fail "check, list: the torn $lang log (exit $status): $(head -c 600 "$work/torn.out")"
    fi
  done
  "$logs" session "$torn/TracewellJS.log" > "$work/torn.json" 2> "$work/torn.err"
  status=$?
  local scripted
  scripted=$("$logs" script --lang vb "$torn/TracewellVB.log" 2>/dev/null | grep -c '^Sub step')
  if [ "$status" -eq 1 ] && [ "$(grep -c '"event"' "$work/torn.json")" -eq $((blocks + 2)) ] &&
     grep -q "TracewellJS.log:[0-9:]*: block 3 left out" "$work/torn.err" && [ "$scripted" -eq $((blocks + 2)) ] &&
     "$replay" --desktop "$work/torn.again" "$work/torn.json" > /dev/null 2>&1; then
    pass "session, script: every block but the torn one, the one glued to it too"
  else
    fail "session, script of the torn log: exit $status, $(grep -c '"event"' "$work/torn.json") events, $scripted steps: $(head -3 "$work/torn.err")"
  fi

  resaved_checks
  hand_edited_checks
  pair_checks

  # Ids of one text under two variables (fixtures/twins): check accepts the
  # plug-in's blocks and warns at each key the editor takes as put twice (the
  # lines of those puts, JavaScript then VBScript); session keeps the later
  # value of each, and the session loads.
  local twins=$here/fixtures/twins warned
  local -A twinLines=([JS]="11 30 32 44 47 54" [VB]="23 56 59 83 88 98")
  "$replay" --desktop "$work/twins" "$twins/session.json" > /dev/null 2>&1
  for lang in JS VB; do
    log=$work/twins/Tracewell$lang.log
    "$logs" check "$log" > "$work/twins.out"
    status=$?
    warned=$(sed -n "s|^$log:\([0-9]*\): block [0-9]*: warning: desc[0-9]* is given the key .* a second time; the editor takes them as one key and keeps the later value\$|\1|p" "$work/twins.out" | paste -sd' ')
    [ "$status" -eq 0 ] && [ "$warned" = "${twinLines[$lang]}" ] && grep -q '^3 of 3 blocks as the plug-in writes them$' "$work/twins.out" \
      && pass "check: the $lang blocks of ids of one text, a warning at each key put twice" \
      || fail "check: the $lang blocks of ids of one text (exit $status, warnings at: $warned): $(head -c 400 "$work/twins.out")"
    "$logs" session "$log" > "$work/twins.$lang.json" 2> "$work/twins.err"
    status=$?
    [ "$status" -eq 0 ] && cmp -s "$twins/expected-session.json" "$work/twins.$lang.json" &&
      [ "$(grep -c 'warning: ' "$work/twins.err")" -eq 6 ] && "$replay" --desktop "$work/twins.$lang" "$work/twins.$lang.json" > /dev/null 2>&1 \
      && pass "session from the $lang log: each key once with its later value, with the warnings; it loads" \
      || fail "session from the $lang log of ids of one text (exit $status): $(diff "$twins/expected-session.json" "$work/twins.$lang.json" | head -c 400) $(head -c 300 "$work/twins.err")"
  done

  # A value of a type no script method puts is a comment naming its type
  # code: its characters in quotes with its number, or its number alone. Type
  # codes of every printable shape (quotes, parentheses, blanks, digits, "0x"
  # and what looks like the comment's own punctuation), as a key and as a list
  # item: check accepts both logs, and session gives the event back with its
  # code, whose replay writes both logs byte for byte again. The last code is
  # not printable: its number alone.
  local code codes=('0x12' 'a0xF' '0x0x' "'abc" "a'b'" "' (0" '(x) ' 'x) (' '    ' '1234' ' 0x ' '\\a\"b' 'éxy!')
  for code in "${codes[@]}"; do
    printf '{ "events": [ { "event": "Tst ", "descriptor": [ { "key": "Unkn", "type": "%s" }, { "key": "Lst ", "type": "VlLs", "value": [ { "type": "%s" } ] } ] } ] }\n' \
      "$code" "$code" > "$work/skipped.json"
    rm -rf "$work/skipped" "$work/skipped.again"
    "$replay" --desktop "$work/skipped" "$work/skipped.json" > /dev/null 2>&1
    local checked=1 lang
    for lang in JS VB; do
      "$logs" check "$work/skipped/Tracewell$lang.log" > "$work/skipped.$lang.out" 2>&1 &&
        grep -q '^1 of 1 blocks as the plug-in writes them$' "$work/skipped.$lang.out" || checked=0
      "$logs" session -o "$work/skipped.$lang.json" "$work/skipped/Tracewell$lang.log" 2>> "$work/skipped.$lang.out" || checked=0
    done
    if [ "$checked" -eq 1 ] && cmp -s "$work/skipped.JS.json" "$work/skipped.VB.json" &&
       [ "$(grep -cF "\"type\": \"$code\"}" "$work/skipped.JS.json")" -eq 1 ] &&
       [ "$(grep -oF "\"type\": \"$code\"}" "$work/skipped.JS.json" | wc -l)" -eq 2 ] &&
       "$replay" --desktop "$work/skipped.again" "$work/skipped.JS.json" > /dev/null 2>&1 &&
       cmp -s "$work/skipped/TracewellJS.log" "$work/skipped.again/TracewellJS.log" &&
       cmp -s "$work/skipped/TracewellVB.log" "$work/skipped.again/TracewellVB.log"; then
      pass "a skipped value of type \"$code\": check, session and its replay"
    else
      fail "a skipped value of type \"$code\": $(cat "$work/skipped.JS.out" "$work/skipped.VB.out" | head -c 400)"
    fi
  done

  # The comment is read by its form, so one that differs from it is refused
  # with what is wrong.
  local edit wanted
  printf '{ "events": [ { "event": "Tst ", "descriptor": [ { "key": "Unkn", "type": "0x12" } ] } ] }\n' > "$work/skipped.json"
  rm -rf "$work/skipped"
  "$replay" --desktop "$work/skipped" "$work/skipped.json" > /dev/null 2>&1
  for edit in "s/'0x12' (0x30783132)/'0x13' (0x30783132)/|whose characters are not its number" \
              "s/'0x12' (0x30783132)/'0x12' 0x30783132/|a skipped value without its type code" \
              "s/(0x30783132)/(0x3078313)/|a skipped value's type code that is not eight hex digits" \
              "s/no script method puts/no script method puts;/|a comment that is not one the plug-in writes"; do
    wanted=${edit#*|}
    sed "${edit%%|*}" "$work/skipped/TracewellJS.log" > "$work/skipped.edited.log"
    "$logs" check "$work/skipped.edited.log" > "$work/skipped.out" 2>&1
    status=$?
    [ "$status" -eq 1 ] && grep -q "^$work/skipped.edited.log:5:\([0-9]*:\)\? block 1: .*$wanted" "$work/skipped.out" \
      && pass "check refuses a skipped value's comment edited (${edit%%|*}): $wanted" \
      || fail "check of a skipped value's comment edited (${edit%%|*}), exit $status: $(head -c 300 "$work/skipped.out")"
  done

  # ---------------------------------------------------------------- round trip
  for name in "${names[@]}"; do
    local session=$work/$name.back.json
    "$logs" session "$work/$name/TracewellJS.log" > "$session" 2> "$work/session.err" || { fail "$name: session exits with $?: $(head -3 "$work/session.err")"; continue; }
    # The VBScript log, read by itself, gives the same events; alone in a
    # folder too.
    mkdir -p "$work/$name.vb-alone"
    cp "$work/$name/TracewellVB.log" "$work/$name.vb-alone/"
    "$logs" session -o "$work/$name.fromvb.json" "$work/$name.vb-alone/TracewellVB.log" 2>/dev/null
    cmp -s "$session" "$work/$name.fromvb.json" && pass "$name: the VBScript log alone gives the session of the JavaScript log" \
      || fail "$name: the session of the VBScript log alone differs: $(cmp "$session" "$work/$name.fromvb.json" 2>&1)"
    rm -rf "$work/$name.vb-alone"
    rm -rf "$work/$name.again"
    "$replay" --desktop "$work/$name.again" "$session" > /dev/null 2>&1
    if cmp -s "$work/$name/TracewellJS.log" "$work/$name.again/TracewellJS.log" &&
       cmp -s "$work/$name/TracewellVB.log" "$work/$name.again/TracewellVB.log"; then
      pass "$name: session, replayed, writes both logs byte for byte"
    else
      fail "$name: session, replayed, writes other logs: $(cmp "$work/$name/TracewellJS.log" "$work/$name.again/TracewellJS.log" 2>&1 | head -1)"
    fi
  done
  # Numbers missing between blocks. A dropped event that took 240001 desc
  # and 3 list numbers, more than one keeper event of a replay holds; a
  # numbersTaken record of the most a record takes; that and one more
  # (another dropped event). Up to the bound the session holds one record
  # there, not events, and its replay takes the numbers and writes both logs
  # again byte for byte, owing no block for it; past it the gap is refused
  # with its block, line, kind and size, and the session still loads.
  local bound gap made
  bound=$(sed -n 's/.*maxNumbersTaken = \([0-9]*\);/\1/p' "$repo/model/session_file.h")
  local object='"type": "Objc", "class": "Lyr ", "value": []'
  local first="{ \"event\": \"MkOb\", \"descriptor\": [ { \"key\": \"Nm  \", $object } ] }"
  local after="{ \"event\": \"SetV\", \"descriptor\": [ { \"key\": \"Nm  \", $object }, { \"key\": \"Ls  \", \"type\": \"VlLs\", \"value\": [] } ] }"
  local dropped="{ \"event\": \"Drpd\", \"descriptor\": [ { \"key\": \"Drop\", \"type\": \"alis\", \"value\": null } ] }"
  for made in dropped record past; do
    case $made in
      dropped)
        gap=240001
        awk -v n="$gap" -v first="$first" -v after="$after" -v object="$object" 'BEGIN {
          printf "{ \"events\": [\n  %s,\n  { \"event\": \"Drpd\", \"descriptor\": [\n", first
          for (i = 1; i < n; i++) printf "{ \"key\": %d, %s },\n", 1090519040 + i, object
          for (i = 0; i < 3; i++) printf "{ \"key\": %d, \"type\": \"VlLs\", \"value\": [] },\n", 1107296256 + i
          printf "{ \"key\": \"Drop\", \"type\": \"alis\", \"value\": null } ] },\n  %s\n] }\n", after
        }' > "$work/gap.json" ;;
      record)
        gap=$bound
        printf '{ "events": [ %s, { "numbersTaken": { "desc": %d } }, %s ] }\n' "$first" "$gap" "$after" > "$work/gap.json" ;;
      past)
        gap=$((bound + 1))
        printf '{ "events": [ %s, { "numbersTaken": { "desc": %d } }, %s, %s ] }\n' "$first" "$bound" "$dropped" "$after" > "$work/gap.json" ;;
    esac
    rm -rf "$work/gap" "$work/gap.again"
    "$replay" --desktop "$work/gap" "$work/gap.json" > /dev/null 2>&1
    "$logs" session "$work/gap/TracewellVB.log" > "$work/gap.back.json" 2> "$work/gap.err"
    status=$?
    "$replay" --desktop "$work/gap.again" "$work/gap.back.json" > "$work/gap.replay" 2>&1
    local replayed=$?
    if [ "$gap" -le "$bound" ]; then
      local taken="\"desc\": $gap" report="$gap desc"
      [ "$made" = dropped ] && taken+=", \"list\": 3" report+=", 3 list"
      [ "$status" -eq 0 ] && [ "$replayed" -eq 0 ] && [ ! -s "$work/gap.err" ] &&
        [ "$(grep -c '"event"' "$work/gap.back.json")" -eq 2 ] && grep -qF "{\"numbersTaken\": {$taken}}" "$work/gap.back.json" &&
        [ "$(wc -c < "$work/gap.back.json")" -lt 1000 ] &&
        grep -q "^Numbers taken: $report before event 2 (a numbersTaken record" "$work/gap.replay" &&
        grep -q "^Blocks written: 2 of 2 to the JavaScript log, 2 of 2 to the VBScript log.$" "$work/gap.replay" &&
        cmp -s "$work/gap/TracewellJS.log" "$work/gap.again/TracewellJS.log" &&
        cmp -s "$work/gap/TracewellVB.log" "$work/gap.again/TracewellVB.log" \
        && pass "a gap of $gap desc numbers ($made): one record in the session, which replays into the same numbers" \
        || fail "a gap of $gap desc numbers ($made): session exit $status, replay exit $replayed: $(head -c 300 "$work/gap.err") $(head -c 600 "$work/gap.replay")"
    else
      [ "$status" -eq 1 ] && [ "$replayed" -eq 0 ] && ! grep -q numbersTaken "$work/gap.back.json" &&
        grep -q "TracewellVB.log:20: block 2: $gap desc numbers are missing before it (desc3 to desc$((gap + 2))), more than the $bound a session's record takes" "$work/gap.err" \
        && pass "a gap of $gap desc numbers: refused with its block, line and size; the session loads" \
        || fail "a gap of $gap desc numbers: session exit $status, replay exit $replayed: $(head -c 300 "$work/gap.err")"
    fi
  done
  # Numbers of another kind missing where no desc numbers are (a list
  # number edited by hand): no record can take them, so they are refused.
  mkdir -p "$work/list-gap"
  sed 's/\blist1\b/list5/g' "$work/sample-session/TracewellJS.log" > "$work/list-gap/TracewellJS.log"
  "$logs" session "$work/list-gap/TracewellJS.log" > "$work/list-gap.json" 2> "$work/list-gap.err"
  status=$?
  [ "$status" -eq 1 ] && grep -q ': block [0-9]*: 4 list numbers are missing before it (list1 to list4), where no desc numbers are missing' "$work/list-gap.err" \
    && pass "a gap of list numbers alone: refused, exit 1" \
    || fail "a gap of list numbers alone: exit $status: $(head -c 300 "$work/list-gap.err")"
  # A number edited to the largest a block can hold: refused at once.
  mkdir -p "$work/huge-gap"
  sed 's/desc2\b/desc2147483647/g' "$work/collapse-session/TracewellJS.log" > "$work/huge-gap/TracewellJS.log"
  "$logs" check "$work/huge-gap/TracewellJS.log" > /dev/null &&
    timeout 20 "$logs" session "$work/huge-gap/TracewellJS.log" > "$work/huge-gap.json" 2> "$work/huge-gap.err"
  status=$?
  [ "$status" -eq 1 ] && grep -q ':14: block 2: 2147483645 desc numbers are missing before it (desc2 to desc2147483646), more than the' "$work/huge-gap.err" &&
    "$replay" --desktop "$work/huge-gap.again" "$work/huge-gap.json" > /dev/null 2>&1 \
    && pass "a gap of 2147483645 desc numbers: refused at once, the session loads" \
    || fail "a gap of 2147483645 desc numbers: exit $status: $(head -c 300 "$work/huge-gap.err")"
  # A selection reads back the selected events exactly.
  "$logs" session --events 4-5 --skip Rdrw --last 1 "$work/collapse-session/TracewellJS.log" > "$work/one.json" &&
    "$replay" --desktop "$work/one" "$work/one.json" > /dev/null 2>&1 &&
    [ "$(grep -c '"event"' "$work/one.json")" -eq 1 ] && grep -q '"value": 50\.0' "$work/one.json" \
    && pass "session --events 4-5 --skip Rdrw --last 1: the fifth event alone" \
    || fail "session --events 4-5 --skip Rdrw --last 1: $(head -c 400 "$work/one.json")"
  "$logs" session --collapse "$work/collapse-session/TracewellJS.log" > "$work/collapsed.json"
  [ "$(grep -o '"value": [0-9][0-9.]*' "$work/collapsed.json" | paste -sd' ')" = '"value": 30.5 "value": 40.0 "value": 50.0 "value": 60.0' ] \
    && pass "session --collapse keeps the last of each run of settings" \
    || fail "session --collapse: $(grep -o '"value": [0-9][0-9.]*' "$work/collapsed.json" | paste -sd' ')"
  # Only the same edit again collapses: a layer's opacity, name and blend mode
  # are three edits; another enumeration value is the same edit, another
  # unit, type, class, reference or list length is not.
  log=$work/collapse-edits-session/TracewellJS.log
  local argv
  for argv in "session" "script --lang js" "script --lang vb --params" "script --lang py"; do
    # shellcheck disable=SC2086
    # A script's first line names the selection: the rest is compared.
    if cmp -s <("$logs" $argv --collapse "$log" | sed '1s/^\(\/\/\|REM\|#\) Events of .*//') \
              <("$logs" $argv --events 1,2,4,5,6,7,8,10,12,13 "$log" | sed '1s/^\(\/\/\|REM\|#\) Events of .*//'); then
      pass "$argv --collapse keeps the last of each run of the same edit"
    else
      # shellcheck disable=SC2086
      fail "$argv --collapse keeps other events: $("$logs" $argv --collapse "$log" | grep -c '"event"\|^function\|^Sub\|^def')"
    fi
  done
}

# Logs edited by hand as a user would (edit_by_hand.pl: tabs, comments on
# lines of their own and after statements, blank lines, numbers without their
# decimals, calls over two lines, VBScript in other case), alone and together
# with a file saved again (LF, a byte-order mark): every command reads the
# events of the logs as written, so session gives the same session as the
# logs the plug-in wrote, and check exits 1. The engines run them too
# (script_checks): the scripts of the edited logs do what their blocks do.
hand_edited_checks() {
  local source=$work/sample-session folder=$work/hand-edited again=$work/hand-edited-resaved lang
  mkdir -p "$folder" "$again"
  "$logs" session "$source/TracewellJS.log" > "$work/hand-edited.want.json" 2> /dev/null
  for lang in JS VB; do
    perl "$here/edit_by_hand.pl" "$lang" < "$source/Tracewell$lang.log" > "$folder/Tracewell$lang.log"
    { printf '\357\273\277'; tr -d '\r' < "$folder/Tracewell$lang.log"; } > "$again/Tracewell$lang.log"
  done
  local dir
  for dir in "$folder" "$again"; do
    for lang in JS VB; do
      "$logs" session "$dir/Tracewell$lang.log" > "$work/hand-edited.got.json" 2> "$work/hand-edited.err"
      local status=$? checked
      "$logs" check "$dir/Tracewell$lang.log" > /dev/null 2>&1
      checked=$?
      if [ "$status" -eq 0 ] && [ "$checked" -eq 1 ] && [ ! -s "$work/hand-edited.err" ] &&
         cmp -s "$work/hand-edited.want.json" "$work/hand-edited.got.json"; then
        pass "the $lang log edited by hand ($(basename "$dir")): session gives the events the plug-in wrote, check exits 1"
      else
        fail "the $lang log edited by hand ($(basename "$dir")): session exit $status, check exit $checked: $(head -3 "$work/hand-edited.err"; diff "$work/hand-edited.want.json" "$work/hand-edited.got.json" | head -4)"
      fi
    done
  done
}


# Logs as editors save them again: each form alone and together reads as
# the log it was saved from. In each case's folder both logs are saved the
# same way; list, session and script print what they print for that log,
# with its exit status, and check adds the form's departures from the
# plug-in's (the encoding at line 1, the first line end that is not CR LF,
# at its line), exit 1. One edit changes a value (the values read are the
# edited ones); the other puts non-ASCII text in it, for the code pages.
resaved_checks() {
  local base=$work/resaved source=$work/sample-session
  rm -rf "$base"
  mkdir -p "$base/ascii" "$base/utf8"
  local lang
  for lang in JS VB; do
    sed 's/"Sky wash"/"Sky dusk"/' "$source/Tracewell$lang.log" > "$base/ascii/Tracewell$lang.log"
    sed 's/"Sky wash"/"Sky w\xc3\xa4sh \xe2\x82\xac5"/' "$source/Tracewell$lang.log" > "$base/utf8/Tracewell$lang.log"
  done
  # Each: the case@the log it is saved from@how@--encoding@the encoding check
  # names ("-": none)@the first line not ended in CR LF ("-": none).
  local cases=(
    "LF@ascii@tr -d '\r'@-@-@1 LF alone"
    "mixed line ends@ascii@sed '2~2s/\r\$//'@-@-@2 LF alone"
    "CR alone@ascii@tr -d '\n'@-@-@1 CR alone"
    "a UTF-8 byte-order mark@ascii@{ printf '\357\273\277'; cat; }@-@it starts with a UTF-8 byte-order mark@-"
    "UTF-16 LE@ascii@{ printf '\377\376'; iconv -f UTF-8 -t UTF-16LE; }@-@it is UTF-16 (little-endian, with a byte-order mark)@-"
    "UTF-16 BE@ascii@{ printf '\376\377'; iconv -f UTF-8 -t UTF-16BE; }@-@it is UTF-16 (big-endian, with a byte-order mark)@-"
    "UTF-16 LE, non-ASCII text@utf8@{ printf '\377\376'; iconv -f UTF-8 -t UTF-16LE; }@-@it is UTF-16 (little-endian, with a byte-order mark)@-"
    "code page 1252, non-ASCII text@utf8@iconv -f UTF-8 -t CP1252@1252@-@-"
    "code page cp1252, LF@utf8@iconv -f UTF-8 -t CP1252 | tr -d '\r'@cp1252@-@1 LF alone"
    "code page windows-1252 given, a byte-order mark found@utf8@{ printf '\357\273\277'; cat; }@windows-1252@it starts with a UTF-8 byte-order mark@-"
    "together: UTF-16 BE, mixed line ends@ascii@sed '3~3s/\r\$//' | { printf '\376\377'; iconv -f UTF-8 -t UTF-16BE; }@-@it is UTF-16 (big-endian, with a byte-order mark)@3 LF alone"
    "together: a byte-order mark, LF, non-ASCII text@utf8@tr -d '\r' | { printf '\357\273\277'; cat; }@-@it starts with a UTF-8 byte-order mark@1 LF alone"
  )
  # Each command's output and exit status in FOLDER (its logs by their bare
  # names), one file per command and log.
  run_commands() {
    local folder=$1 encoding=$2 lang argv
    for lang in JS VB; do
      for argv in "list" "session" "script --lang js" "script --lang vb --params" "check"; do
        # shellcheck disable=SC2086
        (cd "$folder" && "$logs" $argv $encoding "Tracewell$lang.log" > "out.$lang.${argv// /_}" 2> "err.$lang.${argv// /_}"
         echo "$?" > "status.$lang.${argv// /_}")
      done
    done
  }
  run_commands "$base/ascii" ""
  run_commands "$base/utf8" ""
  grep -q '"Sky dusk"' "$base/ascii/out.JS.session" && grep -q '"Sky dusk"' "$base/ascii/out.VB.session" \
    && pass "re-saved logs: the edited value is the one read" || fail "re-saved logs: the edited value is not read"
  local entry what from how encoding named ended folder bad
  for entry in "${cases[@]}"; do
    IFS='@' read -r what from how encoding named ended <<<"$entry"
    folder=$base/${what//[^A-Za-z0-9]/_}
    mkdir -p "$folder"
    for lang in JS VB; do eval "$how" < "$base/$from/Tracewell$lang.log" > "$folder/Tracewell$lang.log"; done
    [ "$encoding" = - ] && encoding="" || encoding="--encoding $encoding"
    run_commands "$folder" "$encoding"
    bad=""
    local file
    for file in "$base/$from"/out.* "$base/$from"/err.* "$base/$from"/status.*; do
      file=$(basename "$file")
      case $file in
        out.*.check)
          # check: the departures, then what it reports of the log saved from.
          lang=${file#out.}
          lang=${lang%%.*}
          { [ "$named" = - ] || echo "Tracewell$lang.log:1: $named; the plug-in writes ASCII"
            [ "$ended" = - ] || echo "Tracewell$lang.log:${ended%% *}: the line ends in ${ended#* }; the plug-in ends every line in CR LF (the first line that does not)"
            cat "$base/$from/$file"; } > "$folder/want.$file" ;;
        status.*.check)
          if [ "$named$ended" = -- ]; then cp "$base/$from/$file" "$folder/want.$file"; else echo 1 > "$folder/want.$file"; fi ;;
        *) cp "$base/$from/$file" "$folder/want.$file" ;;
      esac
      cmp -s "$folder/want.$file" "$folder/$file" || bad+=" $file"
    done
    if [ -z "$bad" ]; then
      pass "a log re-saved as $what: list, session and script as for the log saved, check adds its departures"
    else
      fail "a log re-saved as $what: differs in$bad: $(for f in $bad; do diff "$folder/want.$f" "$folder/$f"; done | head -8)"
    fi
  done
  # Bytes the encoding does not have, and an encoding the system lacks: exit
  # 2, with the line. 0x81 is no character of code page 1252.
  printf '\201' | cat "$base/ascii/TracewellJS.log" - > "$base/bad.log"
  local lines
  lines=$(wc -l < "$base/bad.log")
  "$logs" list --encoding 1252 "$base/bad.log" > /dev/null 2> "$work/stderr.txt"
  status=$?
  [ "$status" -eq 2 ] && grep -qF "$base/bad.log:$((lines + 1)): cannot read the log: the byte 0x81 is not a character of code page 1252" "$work/stderr.txt" \
    && pass "a byte the code page does not have: exit 2, its line named" \
    || fail "a byte the code page does not have: exit $status: $(head -c 300 "$work/stderr.txt")"
  local refused
  for refused in "--encoding 1|code page 1 is not one this system" "--encoding latin|--encoding latin: a code page is"; do
    # shellcheck disable=SC2086
    "$logs" session ${refused%%|*} "$base/ascii/TracewellJS.log" > "$work/stdout.txt" 2> "$work/stderr.txt"
    status=$?
    [ "$status" -eq 2 ] && [ ! -s "$work/stdout.txt" ] && grep -qF -- "${refused#*|}" "$work/stderr.txt" \
      && pass "${refused%%|*}: exit 2, with why" || fail "${refused%%|*}: exit $status: $(head -c 300 "$work/stderr.txt")"
  done
}

# Each log is read by itself: after a block is deleted from one log only,
# list and script of that log agree on each block's event, and check of
# either names the first block where the two part, with its line in each;
# the same for a value edited in one log only.
pair_checks() {
  local source=$work/sample-session folder=$work/pair lang
  local -A other=([JS]=VB [VB]=JS)
  for lang in JS VB; do
    rm -rf "$folder"
    mkdir -p "$folder"
    cp "$source/Tracewell${other[$lang]}.log" "$folder/"
    # Block 4 left out: block 4 on is the next event.
    awk -v marker="$([ $lang = JS ] && echo '//' || echo REM)" '
      $0 ~ "^" marker " =+\r$" { ++block } block != 4 { print }' "$source/Tracewell$lang.log" > "$folder/Tracewell$lang.log"
    local id step mineLine theirLine
    id=$("$logs" list "$folder/Tracewell$lang.log" | awk -F'\t' '$1 == 6 { print $2 }')
    mineLine=$("$logs" list "$folder/Tracewell$lang.log" | awk -F'\t' '$1 == 4 { print $3 }')
    theirLine=$("$logs" list "$folder/Tracewell${other[$lang]}.log" | awk -F'\t' '$1 == 4 { print $3 }')
    step=$("$logs" script --lang vb --events 6 "$folder/Tracewell$lang.log" | grep -o '^Sub step6_[A-Za-z]*')
    [ "$step" = "Sub step6_$id" ] && pass "$lang log missing a block: script --events 6 writes the event list shows as block 6 ($id)" \
      || fail "$lang log missing a block: list shows block 6 as $id, script writes $step"
    local l theirs mine
    for l in "$lang" "${other[$lang]}"; do
      "$logs" check "$folder/Tracewell$l.log" > "$work/pair.out"
      status=$?
      [ "$l" = "$lang" ] && { mine=$mineLine; theirs=$theirLine; } || { mine=$theirLine; theirs=$mineLine; }
      if [ "$status" -eq 1 ] && [ "$(grep -c 'the logs part here' "$work/pair.out")" -eq 1 ] &&
         grep -q "^$folder/Tracewell$l.log:$mine: block 4: the logs part here: block 4 of $folder/Tracewell${other[$l]}.log (line $theirs) is the event \"[A-Za-z]*\" where this one is \"[A-Za-z]*\"$" "$work/pair.out"; then
        pass "a block deleted from the $lang log: check of the $l log names block 4, at line $mine and $theirs"
      else
        fail "a block deleted from the $lang log: check of the $l log (exit $status): $(head -c 400 "$work/pair.out")"
      fi
    done
  done
  # A value edited in one log only: the events part at its block; check of
  # the two logs given, in any folders, does the same.
  rm -rf "$folder"
  mkdir -p "$folder/elsewhere"
  cp "$source/TracewellJS.log" "$folder/"
  sed 's/iduPix, 2\.500000 )/iduPix, 2.750000 )/' "$source/TracewellVB.log" > "$folder/TracewellVB.log"
  cp "$folder/TracewellVB.log" "$folder/elsewhere/copy.log"
  local line
  line=$(grep -n '^// =' "$folder/TracewellJS.log" | sed -n 5p | cut -d: -f1)
  for argv in "$folder/TracewellJS.log" "$folder/TracewellJS.log $folder/elsewhere/copy.log"; do
    # shellcheck disable=SC2086
    "$logs" check $argv > "$work/pair.out"
    status=$?
    [ "$status" -eq 1 ] && grep -q "^$folder/TracewellJS.log:$line: block 5: the logs part here: block 5 of .* (line [0-9]*) gives the event \".*\"value\": 2.75}\]}\" where this one has \".*\"value\": 2.5}\]}\"$" "$work/pair.out" \
      && pass "a value edited in one log: check $(echo "$argv" | wc -w) log(s) names block 5 and both values" \
      || fail "a value edited in one log: check $argv (exit $status): $(head -c 400 "$work/pair.out")"
  done
  # A log copied elsewhere by itself is not paired with logs that are not its twin.
  "$logs" check "$folder/elsewhere/copy.log" > "$work/pair.out"
  [ $? -eq 0 ] && pass "check of a log by another name: not compared with the logs beside it" \
    || fail "check of a log by another name: $(head -c 300 "$work/pair.out")"
}

# -o never harms the user's files: an output that is a log the command reads
# (however its path is spelled) is refused before anything is written, and an
# existing file is replaced only by a complete output.
output_checks() {
  local folder=$work/outputs
  rm -rf "$folder"
  mkdir -p "$folder/alone"
  cp "$work/collapse-session/TracewellVB.log" "$folder/alone/"
  # fresh_logs: both logs in $folder/logs, a symbolic link to one and a hard
  # link to the other, made again for each case.
  fresh_logs() {
    rm -rf "$folder/logs"
    mkdir -p "$folder/logs/sub"
    cp "$work/collapse-session/TracewellJS.log" "$work/collapse-session/TracewellVB.log" "$folder/logs/"
    ln -s TracewellJS.log "$folder/logs/js-link.log"
    ln "$folder/logs/TracewellVB.log" "$folder/logs/vb-hard.log"
  }
  # parts_left FOLDER...: the names of files an output left behind there.
  parts_left() { find "$@" -name '.tracewell-logs-*' | tr '\n' ' '; }
  # logs_whole: both logs of $folder/logs as they were copied.
  logs_whole() {
    cmp -s "$folder/logs/TracewellJS.log" "$work/collapse-session/TracewellJS.log" &&
      cmp -s "$folder/logs/TracewellVB.log" "$work/collapse-session/TracewellVB.log"
  }

  # Each: what the output is, the command, its log, its -o; run in the logs' folder.
  local refusals=(
    "the log it reads|session|TracewellJS.log|TracewellJS.log"
    "the log it reads, script --lang vb|script --lang vb|TracewellVB.log|TracewellVB.log"
    "the JavaScript log beside the VBScript log, ./|script --lang py|TracewellVB.log|./TracewellJS.log"
    "the VBScript log beside, sub/..|session|TracewellJS.log|sub/../TracewellVB.log"
    "the JavaScript log beside, by its absolute path|session|TracewellVB.log|$folder/logs/TracewellJS.log"
    "a symbolic link to the log|script --lang js|TracewellJS.log|js-link.log"
    "a hard link to the log beside|session|TracewellJS.log|vb-hard.log"
    "a hard link to the log, named as the log's other path|script --lang js --params|vb-hard.log|../logs/TracewellVB.log"
  )
  local entry what command log out status
  for entry in "${refusals[@]}"; do
    IFS='|' read -r what command log out <<<"$entry"
    fresh_logs
    # shellcheck disable=SC2086
    (cd "$folder/logs" && "$logs" $command -o "$out" "$log" > "$work/stdout.txt" 2> "$work/stderr.txt")
    status=$?
    if [ "$status" -eq 2 ] && grep -q 'reads' "$work/stderr.txt" && [ ! -s "$work/stdout.txt" ] && logs_whole &&
       [ -z "$(parts_left "$folder")" ]; then
      pass "-o $what: refused with exit 2, both logs as they were"
    else
      fail "-o $what ($command -o $out $log): exit $status (want 2), logs $(logs_whole && echo whole || echo changed): $(head -c 300 "$work/stderr.txt")"
    fi
  done

  # An existing file replaced by a complete output keeps its permissions.
  fresh_logs
  local js=$folder/logs/TracewellJS.log
  "$logs" script --lang js "$js" > "$folder/want.js"
  echo old > "$folder/out.js"
  chmod 640 "$folder/out.js"
  "$logs" script --lang js -o "$folder/out.js" "$js" 2> "$work/stderr.txt"
  status=$?
  [ "$status" -eq 0 ] && cmp -s "$folder/want.js" "$folder/out.js" && [ "$(stat -c %a "$folder/out.js")" = 640 ] &&
    [ -z "$(parts_left "$folder")" ] \
    && pass "-o over an existing file: replaced by the whole script, its permissions kept" \
    || fail "-o over an existing file: exit $status, $(cmp "$folder/want.js" "$folder/out.js" 2>&1), mode $(stat -c %a "$folder/out.js"), left: $(parts_left "$folder")"

  # Blocks left out (exit 1): the rest is still written in place.
  local damaged=$here/fixtures/damaged/TracewellJS.log
  "$logs" session "$damaged" > "$folder/want.json" 2> /dev/null
  echo old > "$folder/out.json"
  "$logs" session -o "$folder/out.json" "$damaged" 2> /dev/null
  status=$?
  [ "$status" -eq 1 ] && cmp -s "$folder/want.json" "$folder/out.json" \
    && pass "-o with blocks left out: exit 1, the session of the rest written" \
    || fail "-o with blocks left out: exit $status (want 1), $(cmp "$folder/want.json" "$folder/out.json" 2>&1)"

  # Failures (exit 2) leave an existing file as it was and nothing beside it:
  # a write cut off by the file size limit, and a VBScript log without its
  # JavaScript log.
  echo old > "$folder/out.js"
  (ulimit -f 2; trap '' XFSZ; "$logs" script --lang vb -o "$folder/out.js" "$folder/logs/TracewellVB.log" 2> "$work/stderr.txt")
  status=$?
  [ "$status" -eq 2 ] && [ "$(cat "$folder/out.js" 2>/dev/null)" = old ] && [ -z "$(parts_left "$folder")" ] \
    && pass "-o when a write fails: exit 2, the file as it was, nothing left beside it" \
    || fail "-o when a write fails: exit $status (want 2), file $(head -c 20 "$folder/out.js" 2>&1), left: $(parts_left "$folder"): $(head -c 300 "$work/stderr.txt")"
  # A VBScript log alone is read by itself.
  echo old > "$folder/out.json"
  "$logs" session -o "$folder/out.json" "$folder/alone/TracewellVB.log" 2> "$work/stderr.txt"
  status=$?
  [ "$status" -eq 0 ] && [ ! -s "$work/stderr.txt" ] && "$logs" session "$js" | cmp -s - "$folder/out.json" \
    && pass "-o of the session of a VBScript log alone: exit 0, the session of its JavaScript twin" \
    || fail "-o of the session of a VBScript log alone: exit $status: $(head -c 300 "$work/stderr.txt")"

  # Stopped part way: a log that is a pipe holds the command while its output
  # is being written (more than the reader's first read of 1 MiB is sent,
  # then the pipe stays open); the signal leaves the file as it was, and
  # nothing beside it.
  local pipe=$folder/pipe.log big=$folder/big.log
  : > "$big"
  while [ "$(wc -c < "$big")" -lt 1500000 ]; do cat "$js" >> "$big"; done
  mkfifo "$pipe"
  "$logs" script --lang js -o "$folder/out.js" "$pipe" > /dev/null 2>&1 &
  local running=$!
  exec 7> "$pipe"
  cat "$big" >&7
  local tries=0
  while [ -z "$(parts_left "$folder")" ] && [ $tries -lt 200 ]; do sleep 0.05; tries=$((tries + 1)); done
  local seen
  seen=$(parts_left "$folder")
  kill -TERM "$running" 2> /dev/null
  wait "$running"
  status=$?
  exec 7>&-
  rm -f "$pipe" "$big"
  [ -n "$seen" ] && [ "$status" -gt 128 ] && [ "$(cat "$folder/out.js" 2>/dev/null)" = old ] && [ -z "$(parts_left "$folder")" ] \
    && pass "-o stopped by a signal part way: the file as it was, nothing left beside it" \
    || fail "-o stopped by a signal part way: exit $status, part file seen: '${seen}', file $(head -c 20 "$folder/out.js" 2>&1), left: $(parts_left "$folder")"

  # A pipe as the output is written to as it is, and stays a pipe.
  mkfifo "$folder/out.pipe"
  cat "$folder/out.pipe" > "$folder/through.js" &
  local reader=$!
  "$logs" script --lang js -o "$folder/out.pipe" "$js" 2> "$work/stderr.txt"
  status=$?
  wait "$reader"
  [ "$status" -eq 0 ] && [ -p "$folder/out.pipe" ] && cmp -s "$folder/want.js" "$folder/through.js" &&
    [ -z "$(parts_left "$folder")" ] \
    && pass "-o a pipe: the whole script through it, the pipe left in place" \
    || fail "-o a pipe: exit $status, $([ -p "$folder/out.pipe" ] && echo 'still a pipe' || echo replaced), $(cmp "$folder/want.js" "$folder/through.js" 2>&1): $(head -c 300 "$work/stderr.txt")"
  rm -f "$folder/out.pipe"

  # Runs at once to one output: each writes a file of its own, the last one
  # moved in is whole.
  local runs=()
  for status in 1 2 3 4 5 6; do
    "$logs" script --lang js -o "$folder/out.js" "$js" 2>> "$work/stderr.txt" &
    runs+=($!)
  done
  local all=0
  for running in "${runs[@]}"; do wait "$running" || all=1; done
  [ "$all" -eq 0 ] && cmp -s "$folder/want.js" "$folder/out.js" && [ -z "$(parts_left "$folder")" ] \
    && pass "-o from six runs at once: the whole script, nothing left beside it" \
    || fail "-o from six runs at once: $(cmp "$folder/want.js" "$folder/out.js" 2>&1), left: $(parts_left "$folder")"
}

# script --values with values files that do not fit the steps: exit 2, the
# message, nothing on standard output and an -o file left as it was.
values_checks() {
  local log=$work/sample-session/TracewellJS.log dir=$work/values-files
  mkdir -p "$dir"
  local parameters="step5_GsnB.Rds, step6_DstS.Rds, step6_DstS.Thsh, step18_SvDc.SvFm_Pack, step18_SvDc.SvFm_KpLy, step18_SvDc.SvTo, step18_SvDc.CpyO"
  # Each: what, the file's name, its text, then the message after
  # "tracewell-logs: " (or its start), FILE for the file's path.
  local cases=(
    "a column that names no parameter|v.csv|Rds,Radius\n1,2\n|FILE: column 2, \"Radius\", names no parameter of the steps; their parameters: $parameters"
    "a step the selection does not have|v.csv|step7.Rds\n1\n|FILE: column 1, \"step7.Rds\", names no parameter of the steps; their parameters: $parameters"
    "a parameter of another step|v.csv|step5.Thsh\n1\n|FILE: column 1, \"step5.Thsh\", names no parameter of the steps"
    "a number that is not one, in a later row|v.csv|step5.Rds,SvTo\n1,a.tif\n2,b.tif\nabc,c.tif\n|FILE:4: row 3, column 1 (\"step5.Rds\"): step5_GsnB's parameter Rds takes a number; \"abc\" is not one"
    "a whole number that is not whole|v.csv|step6.Rds\n2.5\n|FILE:2: row 1, column 1 (\"step6.Rds\"): step6_DstS's parameter Rds takes a whole number from -2147483648 to 2147483647; \"2.5\" is not one"
    "one column for two parameters of different types|v.csv|Rds\n2.5\n|FILE:2: row 1, column 1 (\"Rds\"): step6_DstS's parameter Rds takes a whole number"
    "a whole number out of range|v.json|[{\"Thsh\": 4294967296}]|FILE: row 1, column 1 (\"Thsh\"): step6_DstS's parameter Thsh takes a whole number from -2147483648 to 2147483647; \"4294967296\" is not one"
    "a boolean that is not one|v.json|[{\"CpyO\": true}, {\"CpyO\": \"yes\\\\nno\"}]|FILE: row 2, column 1 (\"CpyO\"): step18_SvDc's parameter CpyO takes true or false; \"yes\\x0Ano\" is not one"
    "a number for a boolean|v.csv|CpyO\n1\n|FILE:2: row 1, column 1 (\"CpyO\"): step18_SvDc's parameter CpyO takes true or false; \"1\" is not one"
    "two columns for one parameter of one step|v.csv|step5.Rds,step5_GsnB.Rds\n1,2\n|FILE: columns 1 and 2 both name step5_GsnB.Rds"
    "a values file that is not CSV|v.csv|SvTo\n\"a\n|FILE:2: a quoted field that is not closed by the end of the file"
  )
  local entry what file text message status
  for entry in "${cases[@]}"; do
    IFS='|' read -r what file text message <<<"$entry"
    printf "$text" > "$dir/$file"
    message=${message//FILE/$dir\/$file}
    printf 'kept\n' > "$dir/out.txt"
    "$logs" script --lang vb --values "$dir/$file" --events 5,6,18 -o "$dir/out.txt" "$log" > "$dir/stdout.txt" 2> "$dir/stderr.txt"
    status=$?
    "$logs" script --lang js --values "$dir/$file" --events 5,6,18 "$log" > "$dir/stdout2.txt" 2> /dev/null
    if [ "$status" -eq 2 ] && [ "$(cat "$dir/out.txt")" = kept ] && [ ! -s "$dir/stdout.txt" ] && [ ! -s "$dir/stdout2.txt" ] &&
       [[ "$(head -1 "$dir/stderr.txt")" == "tracewell-logs: $message"* ]]; then
      pass "--values, $what: exit 2, the message, nothing written"
    else
      fail "--values, $what: exit $status, -o $(head -c 20 "$dir/out.txt"), stdout $(wc -c < "$dir/stdout.txt")+$(wc -c < "$dir/stdout2.txt") bytes: $(head -c 400 "$dir/stderr.txt")"
    fi
  done
  # A column of one step wins over the parameter's name alone, and where its
  # cell is empty, the name alone gives the value; then the recorded value.
  printf 'Rds,step5.Rds\n1,2\n3,\n,\n' > "$dir/v.csv"
  [ "$("$logs" script --lang js --values "$dir/v.csv" --events 5 "$log" | tr -d '\r' | grep '^    \[' | paste -sd' ')" = \
    "    [ 2.000000 ],     [ 3.000000 ],     [ 2.500000 ]" ] \
    && pass "--values: the column of one step first, then the parameter's name, then the recorded value" \
    || fail "--values: which column gives a value: $("$logs" script --lang js --values "$dir/v.csv" --events 5 "$log" 2>&1 | tail -8)"
  # -o naming the values file is refused, and the file kept.
  printf 'Rds\n1\n' > "$dir/v.csv"
  "$logs" script --lang py --values "$dir/v.csv" --events 5 -o "$dir/v.csv" "$log" 2> "$dir/stderr.txt"
  status=$?
  [ "$status" -eq 2 ] && [ "$(cat "$dir/v.csv")" = "$(printf 'Rds\n1')" ] && grep -qF "it is the values file" "$dir/stderr.txt" \
    && pass "--values: -o naming the values file is refused, the file kept" \
    || fail "--values: -o naming the values file: exit $status: $(cat "$dir/stderr.txt")"
}

script_checks() {
  local tool
  for tool in node wine wineboot python3; do
    command -v "$tool" >/dev/null || { fail "$tool is installed (the scripts run in it)"; return; }
  done
  local folders=()
  for name in sample-session hand-edited collapse-session collapse-edits-session long-names values text names reference list "small-$((seed + 1))" breakout; do
    [ -d "$work/$name" ] && folders+=("$work/$name")
  done
  export WINEPREFIX=$work/wine HOME=$work/home WINEDEBUG=-all
  mkdir -p "$HOME"
  wineboot -i > /dev/null 2>&1
  node "$here/scripts_check.js" --tool "$logs" --work "$work/scripts" "${folders[@]}" > "$work/scripts.out" 2>&1
  wineserver -k > /dev/null 2>&1
  grep '^FAIL' -A6 "$work/scripts.out"
  # A Python script imported runs nothing; a step called after objApp is set
  # runs that step alone.
  local steps=$work/import
  mkdir -p "$steps"
  "$logs" script --lang py "$work/sample-session/TracewellJS.log" > "$steps/steps.py"
  local imported called
  imported=$(cd "$steps" && PYTHONPATH="$here/pymock:$steps" python3 -c 'import steps' 2>&1)
  called=$(cd "$steps" && PYTHONPATH="$here/pymock:$steps" python3 -c '
import steps, win32com.client
steps.objApp = win32com.client.Dispatch("Lumavex.Application")
steps.declareIds()
steps.step5_GsnB()' 2>&1 | grep -c .)
  [ -z "$imported" ] && [ "$called" -eq 1 ] \
    && pass "a Python script imported runs nothing; a step it defines runs alone" \
    || fail "a Python script imported: output \"$(echo "$imported" | head -c 300)\", a step called printed $called lines"
  local line
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$work/scripts.out" | tail -1)
  if [ -z "$line" ]; then
    fail "scripts_check.js ran to its end: $(tail -5 "$work/scripts.out")"
    return
  fi
  passed=$((passed + ${line%% passed*}))
  line=${line#*passed, }
  failed=$((failed + ${line%% failed}))
}

[ "$part" = scripts ] || tool_checks
[ "$part" = tool ] || script_checks
finish
