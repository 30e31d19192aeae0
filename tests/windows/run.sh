#!/usr/bin/env bash
# Checks the Windows build of the plug-in on Linux, with the cross toolchain's
# object tools and under Wine:
#   (a) Tracewell.8li exports PluginMain alone and imports only system DLLs;
#   (b) its resources, read back out of the library, are byte for byte the
#       layout spelled out below;
#   (c) replaying every golden and example session, and generated sessions
#       of long texts and of many texts, under Wine writes the same two logs,
#       byte for byte, as the native Linux build;
#   (d) start-up and shut-down driven through PluginMain by a broker of our own;
#   (e) the nesting limit on a small stack;
#   (f) with the desktop moved to folders whose names the ANSI code page cannot
#       spell, a replay still writes both logs there, byte for byte the native
#       logs, and the replay tool names that folder;
#   (g) two replays appending to the same logs at once leave every block whole;
#   (h) tracewell-logs.exe under Wine prints the same bytes, with the same
#       exit status, as the native tracewell-logs on the same logs (values
#       nested to the reader's bounds and far past them among them), and its
#       -o never overwrites a log it reads;
#   (i) a block that a full disk cuts off part-way leaves the log as it was;
#   (j) paths around the plug-in's two buffers (600 and 32,767 units) reach
#       both logs whole under Wine, byte for byte the native logs, and a path
#       longer than the plug-in asks for is named by the replay tool;
#   (k) a named pipe where a log should be: the replay ends, that log loses
#       its blocks and the other log gets them;
#   (l) a session through standard input under Wine writes the same logs as
#       from its file, and endless NUL bytes through it are refused at the
#       first, the writer cut off;
#   (m) both tools on paths the ANSI code page cannot spell, with blanks: the
#       log given, -o, the session file; /? and -h; the spellings of --lang;
#       a command's own help; with no LOG, the log on the desktop, named on
#       standard error; both tools' lines end alike;
#   (n) tracewell-replay.exe --desktop DIR writes the logs into DIR (absolute,
#       relative, outside the ANSI code page), byte for byte the native logs,
#       and nothing onto the Wine user's desktop; the install guide's own
#       command does the same with the package's files;
#   (o) numbersTaken records: the plug-in takes their numbers under Wine as
#       natively, the logs byte for byte the native ones.
#
# Usage: tests/windows/run.sh WINDOWS_BUILD_DIR NATIVE_BUILD_DIR
# Prints "ok - ..." or "FAIL - ..." per check and ends with "N passed, N failed";
# the exit status is non-zero when anything failed.
set -u -o pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 WINDOWS_BUILD_DIR NATIVE_BUILD_DIR" >&2
  exit 2
fi
win_bin=$(cd "$1" && pwd)/bin || exit 2
native_bin=$(cd "$2" && pwd)/bin || exit 2
repo=$(cd "$(dirname "$0")/../.." && pwd)
objdump=x86_64-w64-mingw32-objdump
dll=$win_bin/Tracewell.8li

passed=0
failed=0
pass() { echo "ok - $1"; passed=$((passed + 1)); }
fail() { echo "FAIL - $1"; failed=$((failed + 1)); }
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

if [ ! -f "$dll" ]; then
  fail "Tracewell.8li exists in $win_bin"
  finish
fi

# ---------------------------------------------------------------- (a) exports and imports
headers=$($objdump -p "$dll")
exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ { inside = 1; next }
               inside && /^\t\[/ { print $NF; next }
               { inside = 0 }' <<<"$headers")
if [ "$exports" = "PluginMain" ]; then
  pass "the only export is PluginMain"
else
  fail "the only export is PluginMain (found: $(echo $exports))"
fi

imports=$(awk '/DLL Name:/ { print $3 }' <<<"$headers")
foreign=$(grep -viE '^(kernel32|msvcrt|shell32|user32|advapi32|ole32|shlwapi|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$' <<<"$imports")
if [ -n "$imports" ] && [ -z "$foreign" ]; then
  pass "imports only system DLLs ($(echo $imports))"
else
  fail "imports only system DLLs (also: $(echo $foreign))"
fi

# ---------------------------------------------------------------- Wine prefix, made once
work=$(mktemp -d)
export HOME=$work/home WINEPREFIX=$work/prefix WINEDEBUG=-all
mkdir -p "$HOME/Desktop"
cleanup() {
  wineserver -k >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
if ! wineboot -i >"$work/wineboot.log" 2>&1; then
  fail "create a Wine prefix"
  cat "$work/wineboot.log"
  finish
fi
# One wine server for the whole run: a server that lingers and exits between
# the many short runs below is a race for the next one to start against.
wineserver -p >/dev/null 2>&1
desktop=$HOME/Desktop
runwine() { wine "$@" 2>>"$work/wine.log"; }

# ---------------------------------------------------------------- (b) resources
# Little-endian fields as hex text; a four-character code is a 32-bit integer
# whose first character is the most significant byte.
u8() { printf '%02x' "$1"; }
u16() { printf '%02x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
u32() { u16 $(($1 & 65535)); u16 $(($1 >> 16 & 65535)); }
code() { printf '%02x%02x%02x%02x' "'${1:3:1}" "'${1:2:1}" "'${1:1:1}" "'${1:0:1}"; }
text() { printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n'; }
pascal() { u8 ${#1}; text "$1"; }
zeroended() { text "$1"; u8 0; }
# vendor, key, id 0, padded length, data padded with zero bytes to it
property() {
  local data=$3
  while [ $((${#data} % 8)) -ne 0 ]; do data+=00; done
  code "$1"; code "$2"; u32 0; u32 $((${#data} / 2)); printf '%s' "$data"
}

expected_pipl=$(
  u16 1; u32 0; u32 9
  property 8BIM kind "$(code 8LIZ)"
  property 8BIM name "$(pascal 'Tracewell...')"
  property 8BIM catg "$(pascal '**Hidden**')"
  property 8BIM vers "$(u32 0x00010000)"
  property 8BIM cmpt "$(u32 1; zeroended Tracewell)"
  property 8BIM 8664 "$(zeroended PluginMain)"
  property 8BIM hstm "$(u32 0; code crTw; code dJsc; u16 16000; zeroended 'CorvaneTracewell Tracewell')"
  property 8BIM prst "$(u32 1)"
  property CRVN AcpM "$(u32 1)"
)

expected_aete=$(
  u16 1; u8 1; u8 0; u16 0; u16 0; u16 1
  pascal CorvaneTracewell
  pascal 'Records every host event as replayable scripts.'
  code crTw; u16 1; u16 1; u16 1
  pascal Tracewell
  pascal 'Writes JavaScript and VBScript replay blocks for host events.'
  code crTw; code dJsc
  code null; pascal ''; u16 0
  code '#ImR'; pascal ''; u16 0xB000
  u16 0
  u16 0; u16 0; u16 0
)

expected_rest='STRING 16011 About Tracewell Automation
STRING 16012 Tracewell records every host event as JavaScript and VBScript replay blocks.
VERSION fixed 2.3.0.0 2.3.0.0 2
VERSION translation 0409 04b0
VERSION CompanyName=Tracewell Automation Project
VERSION FileDescription=Tracewell
VERSION FileVersion=2.3.0
VERSION InternalName=Tracewell
VERSION LegalCopyright=Copyright (C) the Tracewell Automation Project contributors
VERSION OriginalFilename=Tracewell.8li
VERSION ProductName=Tracewell Automation
VERSION ProductVersion=2.3.0'

dump=$(cd "$win_bin" && runwine ./tracewell-resource-dump.exe Tracewell.8li | tr -d '\r')
dump_status=$?
[ $dump_status -eq 0 ] || fail "tracewell-resource-dump ran (status $dump_status)"

compare_resource() {
  local name=$1 expected=$2 actual
  actual=$(sed -n "s/^$name //p" <<<"$dump")
  if [ "$actual" = "$expected" ]; then
    pass "$name 16000 is byte for byte the expected layout ($((${#expected} / 2)) bytes)"
  else
    fail "$name 16000 is byte for byte the expected layout"
    echo "  expected $expected"
    echo "  actual   $actual"
  fi
}
compare_resource PIPL "$expected_pipl"
compare_resource AETE "$expected_aete"

actual_rest=$(grep -E '^(STRING|VERSION) ' <<<"$dump")
if [ "$actual_rest" = "$expected_rest" ]; then
  pass "string table and version record"
else
  fail "string table and version record"
  diff <(echo "$expected_rest") <(echo "$actual_rest") | sed 's/^/  /'
fi

# ---------------------------------------------------------------- (c) replay, Wine against native
# same_logs NATIVE_DIR WINE_DIR: both logs there, the native ones not empty,
# and byte for byte the same; says what is not.
same_logs() {
  local log same=0
  for log in TracewellJS.log TracewellVB.log; do
    if [ ! -s "$1/$log" ] || [ ! -f "$2/$log" ]; then
      echo "  $log missing or empty (native: $([ -s "$1/$log" ] && echo yes || echo no), Wine: $([ -f "$2/$log" ] && echo yes || echo no))"
      same=1
    elif ! cmp -s "$1/$log" "$2/$log"; then
      echo "  $log differs: $(cmp "$1/$log" "$2/$log" 2>&1 | head -1)"
      same=1
    fi
  done
  return $same
}
# A replay that ran: 3 only says that the plug-in dropped events on purpose
# (some sessions hold such events); the logs are compared below anyway.
replayed() {
  "$@"
  local status=$?
  [ $status -eq 0 ] || [ $status -eq 3 ]
}
sessions=()
for session in "$repo"/tests/golden/*.json "$repo"/examples/*.json; do
  [ -f "$session" ] && sessions+=("$session")
done
if [ ${#sessions[@]} -eq 0 ]; then
  fail "session files to replay in tests/golden and examples"
fi
# Long texts one after another, and many texts of every kind in one process:
# each is read into the storage the text before it left behind.
if command -v node >/dev/null; then
  mkdir -p "$work/generated"
  node "$repo/tests/engines/generate.js" large >"$work/generated/large.json"
  node "$repo/tests/engines/generate.js" 19 300 >"$work/generated/random-19.json"
  sessions+=("$work/generated/large.json" "$work/generated/random-19.json")
fi
for session in "${sessions[@]}"; do
  name=${session#"$repo"/}
  name=${name#"$work"/}
  native_desktop=$work/native/${name//\//_}
  rm -f "$desktop/TracewellJS.log" "$desktop/TracewellVB.log"
  if ! replayed "$native_bin/tracewell-replay" --desktop "$native_desktop" "$session" >/dev/null 2>"$work/native.err"; then
    fail "$name: native replay ($(head -c 300 "$work/native.err"))"
    continue
  fi
  if ! (cd "$win_bin" && replayed runwine ./tracewell-replay.exe "$(winepath -w "$session")") >/dev/null; then
    fail "$name: replay under Wine"
    continue
  fi
  if same_logs "$native_desktop" "$desktop"; then
    pass "$name: Wine logs are byte for byte the native logs"
  else
    fail "$name: Wine logs are byte for byte the native logs"
  fi
done

# ---------------------------------------------------------------- (d) lifecycle through PluginMain
# checked NAME OUTPUT STATUS: the "ok - " and "FAIL - " lines of one of our
# Windows check programs as checks of this run; a program that failed without
# saying what is a failure of its own.
checked() {
  local line
  while IFS= read -r line; do
    case $line in
      "ok - "*) pass "$1: ${line#ok - }" ;;
      "FAIL - "*) fail "$1: ${line#FAIL - }" ;;
    esac
  done <<<"$2"
  if [ "$3" -ne 0 ] && ! grep -q '^FAIL - ' <<<"$2"; then
    fail "$1 check ran (status $3): $2"
  fi
}
lifecycle=$(cd "$win_bin" && runwine ./tracewell-lifecycle-check.exe Tracewell.8li | tr -d '\r')
checked lifecycle "$lifecycle" $?

# ---------------------------------------------------------------- (e) nesting limit on a small stack
stack=$(cd "$win_bin" && runwine ./tracewell-stack-check.exe Tracewell.8li | tr -d '\r')
checked stack "$stack" $?


# ---------------------------------------------------------------- (f) a desktop outside the ANSI code page
# Under the C.UTF-8 locale Wine's ANSI code page is 1252: it spells Café but not
# the Polish, Japanese or emoji names, which an ANSI lookup or open turns into
# '?'. Wine and reg take their arguments in the locale's character set, so the
# locale is set for every command here.
moved_session=$repo/tests/golden/values.json
moved_name=${moved_session#"$repo"/}
moved_native=$work/native/${moved_name//\//_}
if [ ! -s "$moved_native/TracewellJS.log" ]; then
  "$native_bin/tracewell-replay" --desktop "$moved_native" "$moved_session" >/dev/null 2>>"$work/native.err"
fi
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer'
# set_desktop KEY TYPE VALUE: the Desktop value under one of the shell folder keys.
# A reg add failed once in many runs without a trace of why; a second try
# tells a passing hiccup of Wine's from a real fault.
set_desktop() {
  local try status
  for try in 1 2 3; do
    LC_ALL=C.UTF-8 wine reg add "$shell_folders\\$1" /v Desktop /t "$2" /d "$3" /f >"$work/reg.out" 2>&1 && return 0
    status=$?
    echo "  reg add $1 (try $try) ended with status $status: $(tr -d '\r' <"$work/reg.out" | head -c 300)"
    sleep 1
  done
  return 1
}
profile=$(LC_ALL=C.UTF-8 runwine cmd /c 'echo %USERPROFILE%' | tr -d '\r')
profile_unix=$(LC_ALL=C.UTF-8 winepath -u "$profile" 2>>"$work/wine.log")
profile_unix=${profile_unix%/}
if [ -z "$profile" ] || [ ! -d "$profile_unix" ]; then
  fail "find the Wine user's profile folder (got '$profile')"
elif [ ! -s "$moved_native/TracewellJS.log" ]; then
  fail "native logs of $moved_name to compare a moved desktop with"
else
  # folder name|what it shows
  moved_desktops=(
    'Café|the ANSI code page'
    'Łódź|Polish'
    '東京|Japanese'
    '😀 log|an emoji, beyond the Basic Multilingual Plane'
  )
  for entry in "${moved_desktops[@]}"; do
    folder=${entry%%|*} what=${entry#*|}
    moved=$profile_unix/$folder
    mkdir -p "$moved"
    if ! set_desktop 'User Shell Folders' REG_SZ "$profile\\$folder" ||
       ! set_desktop 'Shell Folders' REG_SZ "$profile\\$folder"; then
      fail "desktop in $what ($folder): move it in the registry"
      continue
    fi
    printed=$(cd "$win_bin" && LC_ALL=C.UTF-8 runwine ./tracewell-replay.exe "$(winepath -w "$moved_session")" | tr -d '\r')
    if same_logs "$moved_native" "$moved"; then
      pass "desktop in $what ($folder): Wine logs there are byte for byte the native logs"
    else
      fail "desktop in $what ($folder): Wine logs there are byte for byte the native logs"
    fi
    expected_line="JavaScript log: $profile\\$folder\\TracewellJS.log"
    if grep -aqxF "$expected_line" <<<"$printed"; then
      pass "desktop in $what ($folder): the replay tool names it in UTF-8"
    else
      fail "desktop in $what ($folder): the replay tool names it in UTF-8"
      echo "  expected $expected_line"
      echo "  printed  $(grep -a '^JavaScript log' <<<"$printed")"
    fi
  done
  # Wine's own setting back, for whatever runs after this.
  set_desktop 'User Shell Folders' REG_EXPAND_SZ '%USERPROFILE%\Desktop'
  set_desktop 'Shell Folders' REG_SZ "$profile\\Desktop"
fi

# ---------------------------------------------------------------- (g) two processes appending at once
# Two replays of one 2,000-event session into the same desktop at the same
# time: every block whole, none interleaved (the checker is Node.js).
if command -v node >/dev/null; then
  concurrent=$work/concurrent
  mkdir -p "$concurrent/alone" "$concurrent/both"
  node "$repo/tests/engines/generate.js" 2000 2000 >"$concurrent/session.json"
  session_w=$(winepath -w "$concurrent/session.json")
  rm -f "$desktop/TracewellJS.log" "$desktop/TracewellVB.log"
  (cd "$win_bin" && replayed runwine ./tracewell-replay.exe "$session_w") >/dev/null 2>&1
  mv "$desktop/TracewellJS.log" "$desktop/TracewellVB.log" "$concurrent/alone/" 2>/dev/null
  (cd "$win_bin" && replayed runwine ./tracewell-replay.exe "$session_w") >/dev/null 2>&1 &
  first=$!
  (cd "$win_bin" && replayed runwine ./tracewell-replay.exe "$session_w") >/dev/null 2>&1 &
  second=$!
  wait $first; first_status=$?
  wait $second; second_status=$?
  mv "$desktop/TracewellJS.log" "$desktop/TracewellVB.log" "$concurrent/both/" 2>/dev/null
  if [ $first_status -ne 0 ] || [ $second_status -ne 0 ]; then
    fail "two replays at once under Wine ran (status $first_status and $second_status)"
  elif checked=$(node "$repo/tests/reliability/interleave_check.js" "$concurrent/alone" "$concurrent/both"); then
    pass "two replays appending at once under Wine: $(tr '\n' ' ' <<<"$checked")"
  else
    fail "two replays appending at once under Wine leave every block whole: $(tr '\n' ' ' <<<"$checked")"
  fi
else
  fail "node to check two processes appending at once"
fi

# ---------------------------------------------------------------- (h) tracewell-logs.exe, Wine against native
# On the native logs of (c), the damaged logs of tests/logs, logs with runs
# of settings and of edits, one with a torn block, one with ids of one text
# and logs re-saved in UTF-16 and in a code page, every command of tracewell-logs.exe under Wine prints the
# same bytes and ends with the same status as the native tool. Each runs in
# the logs' folder with relative names, so that the paths it prints are the
# same too.
if [ ! -x "$native_bin/tracewell-logs" ] || [ ! -f "$win_bin/tracewell-logs.exe" ]; then
  fail "tracewell-logs and tracewell-logs.exe are built"
else
  collapse=$work/logs-collapse
  replayed "$native_bin/tracewell-replay" --desktop "$collapse" "$repo/tests/logs/collapse-session.json" >/dev/null 2>&1
  replayed "$native_bin/tracewell-replay" --desktop "$collapse-edits" "$repo/tests/logs/collapse-edits-session.json" >/dev/null 2>&1
  # A block torn inside a line, the next block glued to it; ids of one text.
  torn=$work/logs-torn
  mkdir -p "$torn"
  for log in TracewellJS.log TracewellVB.log; do
    { head -c 700 "$collapse/$log"; cat "$collapse/$log"; } > "$torn/$log"
  done
  twins=$work/logs-twins
  replayed "$native_bin/tracewell-replay" --desktop "$twins" "$repo/tests/logs/fixtures/twins/session.json" >/dev/null 2>&1
  # History steps and layer selections: list's targets, ID:CLASS selection.
  select_logs=$work/logs-select
  replayed "$native_bin/tracewell-replay" --desktop "$select_logs" "$repo/tests/logs/select-session.json" >/dev/null 2>&1
  # The logs re-saved by an editor: in UTF-16 of each byte order, and in code
  # page 1252 with LF line ends and non-ASCII text (read with --encoding).
  resaved=$work/logs-resaved
  mkdir -p "$resaved/utf16le" "$resaved/utf16be" "$resaved/cp1252"
  for log in TracewellJS.log TracewellVB.log; do
    { printf '\377\376'; iconv -f UTF-8 -t UTF-16LE < "$collapse/$log"; } > "$resaved/utf16le/$log"
    { printf '\376\377'; sed '2~2s/\r$//' "$collapse/$log" | iconv -f UTF-8 -t UTF-16BE; } > "$resaved/utf16be/$log"
    sed 's/"Sea"/"S\xc3\xa9a \xe2\x82\xac"/' "$collapse/$log" | tr -d '\r' | iconv -f UTF-8 -t CP1252 > "$resaved/cp1252/$log"
  done
  # Values nested to the reader's bounds (forms/bounds.h, maxExpressionDepth
  # in tools/logs/block_parse.h) and a million levels past them: the reading
  # recurses by level, and a Windows thread has a smaller stack than Linux's.
  deep=$work/logs-deep
  mkdir -p "$deep"
  repeated() { head -c "$1" /dev/zero | tr '\0' '\001' | sed "s/\x01/$2/g"; }
  {
    printf '// =======================================================\r\nvar idK = charIDToTypeID( "Kkkk" );\r\nvar idN = charIDToTypeID( "Nnnn" );\r\nvar desc1 = new ActionDescriptor();\r\n'
    for k in $(seq 2 64); do printf 'var desc%d = new ActionDescriptor();\r\ndesc%d.putObject( idK, idK, desc%d );\r\n' "$k" "$k" $((k - 1)); done
    printf 'desc64.putInteger( idN, %s3%s );\r\nexecuteAction( idK, desc64, DialogModes.NO );\r\n\r\n' "$(repeated 199 '(')" "$(repeated 199 ')')"
    printf '// =======================================================\r\nvar idK = charIDToTypeID( "Kkkk" );\r\nvar desc1 = new ActionDescriptor();\r\n'
    printf 'desc1.putInteger( idK, %s3 );\r\nexecuteAction( idK, desc1, DialogModes.NO );\r\n\r\n' "$(repeated 1000000 '(')"
  } > "$deep/TracewellJS.log"
  {
    printf 'REM =======================================================\r\nDIM objApp\r\nSET objApp = CreateObject("Lumavex.Application")\r\nDIM idK\r\nidK = objApp.CharIDToTypeID( "Kkkk" )\r\nDIM desc1\r\nSET desc1 = CreateObject( "Lumavex.ActionDescriptor" )\r\n'
    for k in $(seq 2 65); do printf 'DIM desc%d\r\nSET desc%d = CreateObject( "Lumavex.ActionDescriptor" )\r\nCall desc%d.PutObject( idK, idK, desc%d )\r\n' "$k" "$k" "$k" $((k - 1)); done
    printf 'Call desc65.PutInteger( idK, %s3 )\r\nCall objApp.ExecuteAction( idK, desc65 )\r\n\r\n' "$(repeated 1000000 '+ ')"
  } > "$deep/TracewellVB.log"
  # Values files: the rows of a spreadsheet (a radius, a path beyond ASCII),
  # and rows that set nothing (the steps twice, as recorded).
  printf 'Rds,SvTo\r\n3,"C:\\\xc3\xbcber\\\xe2\x82\xac \xe2\x80\xa8 ""x"".tif"\r\n"4",\r\n' > "$work/values.csv"
  printf '[{}, {}]' > "$work/rows.json"
  logs_folders=("$work"/native/*/ "$collapse/" "$collapse-edits/" "$repo/tests/logs/fixtures/damaged/" "$torn/" "$twins/"
                "$select_logs/" "$resaved/utf16le/" "$resaved/utf16be/" "$resaved/cp1252/" "$deep/")
  logs_commands=(
    "--version"
    "list TracewellJS.log"
    "list TracewellVB.log"
    "check TracewellJS.log"
    "check TracewellVB.log"
    "session TracewellVB.log"
    "session --collapse --last 5 TracewellJS.log"
    "script --lang js TracewellJS.log"
    "script --lang vb --params TracewellVB.log"
    "script --lang py --params --collapse TracewellJS.log"
    "script --lang js --params Rds,SvFm.Pack --dialogs all TracewellJS.log"
    "script --lang vb --inline-ids --params --dialogs error TracewellVB.log"
    "script --lang py --reuse --params Rds --dialogs all TracewellJS.log"
    "script --lang vb --values $work/values.csv --events 5-6,18 TracewellVB.log"
    "script --lang py --values=$work/rows.json --params Nm TracewellJS.log"
    "session --events 0 TracewellJS.log"
    "script --lang js --skip slct:HstS TracewellVB.log"
    "check --encoding 1252 TracewellVB.log"
    "session --encoding windows-1252 TracewellJS.log"
    "script --lang vb --params --names names.txt TracewellVB.log"
  )
  # The names table of --names, beside the logs the run makes (the damaged
  # logs of the repository have none: both tools refuse the command alike).
  for folder in "${logs_folders[@]}"; do
    case $folder in "$work"/*)
      printf '\xEF\xBB\xBF# readable names\r\nLyr\tLayer\r\n"#Pxl"  Pixels\r\nRds  Radius # of the blur\r\nGsnB Gaussian Blur\r\nSetV "Set \\"value\\""\r\nNm   N\xC3\xA4me */\r\nOpct Opacity\r\n' > "$folder/names.txt" ;;
    esac
  done
  # logs_wine FOLDER COMMAND: tracewell-logs.exe in FOLDER, its outputs in
  # logs-wine.out and logs-wine.err, its status in wine_status.
  logs_wine() {
    # shellcheck disable=SC2086
    (cd "$1" && wine "$win_bin/tracewell-logs.exe" $2 >"$work/logs-wine.out" 2>"$work/logs-wine.err")
    wine_status=$?
    cat "$work/logs-wine.err" >>"$work/wine.log"
  }
  differing=()
  wine_start_failures=()
  compared=0
  for folder in "${logs_folders[@]}"; do
    [ -f "$folder/TracewellJS.log" ] || continue
    for command in "${logs_commands[@]}"; do
      # shellcheck disable=SC2086
      (cd "$folder" && "$native_bin/tracewell-logs" $command >"$work/logs-native.out" 2>"$work/logs-native.err")
      native_status=$?
      logs_wine "$folder" "$command"
      # A run in which the tool said nothing at all, on either stream, is
      # Wine failing to start it (seen once under load): it is run again,
      # once, and the first run's messages from Wine are kept for the report.
      if [ ! -s "$work/logs-wine.out" ] && ! grep -q '^tracewell-logs' "$work/logs-wine.err" &&
        { [ -s "$work/logs-native.out" ] || [ -s "$work/logs-native.err" ]; }; then
        wine_start_failures+=("$command in ${folder#"$work"/}: $(grep -v '^it looks like\|^multiarch\|^execute\|^apt-get\|winediag\|systray' "$work/logs-wine.err" | tail -2 | tr '\n' ' ')")
        logs_wine "$folder" "$command"
      fi
      compared=$((compared + 1))
      if [ $native_status -ne $wine_status ] || ! cmp -s "$work/logs-native.out" "$work/logs-wine.out"; then
        differing+=("${folder#"$work"/} $command (status $native_status native, $wine_status Wine; $(cmp "$work/logs-native.out" "$work/logs-wine.out" 2>&1 | head -1))")
        differing+=("  Wine's standard error: $(tail -3 "$work/logs-wine.err" | tr '\n' ' ')")
      fi
    done
  done
  if [ $compared -gt 0 ] && [ ${#differing[@]} -eq 0 ]; then
    pass "tracewell-logs.exe under Wine: $compared runs print the native tool's bytes and status"
    [ ${#wine_start_failures[@]} -eq 0 ] || printf '  run again after Wine did not start it: %s\n' "${wine_start_failures[@]}"
  else
    fail "tracewell-logs.exe under Wine: the same outputs as the native tool ($compared runs)"
    printf '  %s\n' "${differing[@]:0:10}"
  fi

  # -o under Wine: a log the command reads, however spelled (Windows paths
  # ignore case; a hard link made on the Unix side), is refused with exit 2
  # and both logs stay as they were; an existing file is replaced by the
  # whole output (the move into place must replace there); a failing command
  # leaves it as it was; nothing is left beside it.
  outputs=$work/logs-outputs
  mkdir -p "$outputs/logs/sub" "$outputs/alone"
  cp "$collapse/TracewellJS.log" "$collapse/TracewellVB.log" "$outputs/logs/"
  cp "$collapse/TracewellVB.log" "$outputs/alone/"
  ln "$outputs/logs/TracewellVB.log" "$outputs/logs/vb-hard.log"
  absolute_vb=$(winepath -w "$outputs/logs/TracewellVB.log" 2>/dev/null)
  # command|log|-o
  refusals=(
    "session|TracewellJS.log|TracewellJS.log"
    "script --lang vb|TracewellVB.log|.\\TracewellVB.log"
    "script --lang js|TracewellVB.log|sub\\..\\TracewellJS.log"
    "session|TracewellJS.log|tracewellvb.LOG"
    "session|TracewellJS.log|vb-hard.log"
    "session|TracewellVB.log|$absolute_vb"
  )
  refused_wrong=()
  for entry in "${refusals[@]}"; do
    IFS='|' read -r command log out <<<"$entry"
    # shellcheck disable=SC2086
    (cd "$outputs/logs" && wine "$win_bin/tracewell-logs.exe" $command -o "$out" "$log" >"$work/logs-wine.out" 2>"$work/logs-wine.err")
    wine_status=$?
    if [ $wine_status -ne 2 ] || ! grep -q 'the command reads' "$work/logs-wine.err" ||
       ! cmp -s "$outputs/logs/TracewellJS.log" "$collapse/TracewellJS.log" ||
       ! cmp -s "$outputs/logs/TracewellVB.log" "$collapse/TracewellVB.log"; then
      refused_wrong+=("$command -o $out $log: status $wine_status, $(tail -1 "$work/logs-wine.err" | tr -d '\r')")
      cp "$collapse/TracewellJS.log" "$collapse/TracewellVB.log" "$outputs/logs/"
    fi
  done
  if [ ${#refused_wrong[@]} -eq 0 ]; then
    pass "tracewell-logs.exe under Wine: -o naming a log it reads is refused, ${#refusals[@]} spellings"
  else
    fail "tracewell-logs.exe under Wine: -o naming a log it reads is refused"
    printf '  %s\n' "${refused_wrong[@]}"
  fi
  "$native_bin/tracewell-logs" script --lang vb --params "$outputs/logs/TracewellVB.log" >"$outputs/want.vbs"
  echo old >"$outputs/out.vbs"
  (cd "$outputs/logs" && wine "$win_bin/tracewell-logs.exe" script --lang vb --params -o ..\\out.vbs TracewellVB.log 2>>"$work/wine.log")
  wine_status=$?
  if [ $wine_status -eq 0 ] && cmp -s "$outputs/want.vbs" "$outputs/out.vbs"; then
    pass "tracewell-logs.exe under Wine: -o replaces an existing file with the whole script"
  else
    fail "tracewell-logs.exe under Wine: -o replaces an existing file (status $wine_status, $(cmp "$outputs/want.vbs" "$outputs/out.vbs" 2>&1))"
  fi
  (cd "$outputs/logs" && wine "$win_bin/tracewell-logs.exe" script --lang js -o NUL TracewellJS.log >/dev/null 2>"$work/logs-wine.err")
  wine_status=$?
  if [ $wine_status -eq 0 ]; then
    pass "tracewell-logs.exe under Wine: -o NUL is written to as the device it is"
  else
    fail "tracewell-logs.exe under Wine: -o NUL (status $wine_status: $(tail -1 "$work/logs-wine.err" | tr -d '\r'))"
  fi
  echo old >"$outputs/out.vbs"
  (cd "$outputs/alone" && wine "$win_bin/tracewell-logs.exe" session --only Nope -o ..\\out.vbs TracewellVB.log >/dev/null 2>>"$work/wine.log")
  wine_status=$?
  left=$(find "$outputs" -name '.tracewell-logs-*' | tr '\n' ' ')
  if [ $wine_status -eq 2 ] && [ "$(cat "$outputs/out.vbs")" = old ] && [ -z "$left" ]; then
    pass "tracewell-logs.exe under Wine: a failing command leaves the -o file as it was, nothing beside it"
  else
    fail "tracewell-logs.exe under Wine: a failing command leaves the -o file (status $wine_status, file $(head -c 20 "$outputs/out.vbs"), left: $left)"
  fi
fi

# ---------------------------------------------------------------- (i) a write cut short is cut back
mkdir -p "$work/append"
append=$(cd "$win_bin" && runwine ./tracewell-append-check.exe "$(winepath -w "$work/append" 2>/dev/null)" | tr -d '\r')
checked append "$append" $?

# ---------------------------------------------------------------- (j) long paths
# path_session LENGTH: a session of one event with a path of LENGTH units:
# "C:\" and then units that differ from their neighbours, beyond ASCII too.
path_session() {
  python3 - "$1" <<'PY'
import json, sys
n = int(sys.argv[1])
p = "C:\\"
i = 0
while len(p) < n:
    p += "\\" if i % 97 == 96 else (chr(0xE0 + i % 23) if i % 7 == 6 else chr(ord("a") + i % 26))
    i += 1
print(json.dumps({"events": [{"event": "Opn ", "descriptor": [{"key": "null", "type": "Pth ", "value": p}]}]}))
PY
}
# held_path LOG: the path value tracewell-logs reads back from LOG.
held_path() {
  "$native_bin/tracewell-logs" session "$1" | python3 -c 'import json, sys; print(json.load(sys.stdin)["events"][0]["descriptor"][0]["value"])'
}
paths=$work/paths
mkdir -p "$paths"
for length in 598 599 600 601 1200 32767 32768 40000; do
  kept=$((length < 32767 ? length : 32767))
  path_session "$length" >"$paths/$length.json"
  expected=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["events"][0]["descriptor"][0]["value"][:int(sys.argv[2])])' "$paths/$length.json" "$kept")
  rm -f "$desktop/TracewellJS.log" "$desktop/TracewellVB.log"
  "$native_bin/tracewell-replay" --desktop "$paths/native-$length" "$paths/$length.json" >/dev/null 2>&1
  (cd "$win_bin" && wine ./tracewell-replay.exe "$(winepath -w "$paths/$length.json")" >"$paths/out" 2>"$paths/err")
  status=$?
  problems=()
  [ $status -eq 0 ] || problems+=("exit status $status")
  differences=$(same_logs "$paths/native-$length" "$desktop") || problems+=("logs differ from the native ones:$differences")
  for log in TracewellJS.log TracewellVB.log; do
    [ "$(held_path "$desktop/$log")" = "$expected" ] || problems+=("$log does not hold the first $kept units")
  done
  if [ "$kept" -lt "$length" ]; then
    grep -q "1 path was longer than the plug-in asked for (the longest has $length units; the plug-in asked with room for 32767)" "$paths/err" ||
      problems+=("no warning of the cut path")
  elif grep -q 'longer than the plug-in asked for' "$paths/err"; then
    problems+=("a warning for a path held whole")
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    pass "a path of $length units under Wine: both logs hold its first $kept units, as the native logs do"
  else
    fail "a path of $length units under Wine: $(IFS=';'; echo "${problems[*]}")"
  fi
done

# ---------------------------------------------------------------- (k) a pipe in a log's place
rm -f "$desktop/TracewellJS.log" "$desktop/TracewellVB.log"
mkfifo "$desktop/TracewellJS.log"
printf '{"events": [{"event": "Abcd"}, {"event": "Efgh"}]}\n' >"$work/two.json"
# A wait in open would hold the replay for ever: the timeout ends it, and
# that is the failure.
(cd "$win_bin" && timeout 120 wine ./tracewell-replay.exe "$(winepath -w "$work/two.json")" >"$work/fifo.out" 2>"$work/fifo.err")
status=$?
vb_blocks=$(grep -c '^REM =' "$desktop/TracewellVB.log" 2>/dev/null)
if [ $status -eq 3 ] && [ -p "$desktop/TracewellJS.log" ] && [ "$vb_blocks" = 2 ]; then
  pass "a named pipe as the JavaScript log under Wine: the replay ends, that log loses its blocks, the other gets both"
else
  fail "a named pipe as the JavaScript log under Wine (status $status, VBScript blocks ${vb_blocks:-none}): $(grep -a 'tracewell-replay' "$work/fifo.err" | head -3)"
fi
rm -f "$desktop/TracewellJS.log" "$desktop/TracewellVB.log"

# ---------------------------------------------------------------- (l) the session through standard input
# The 2,000-event session of (g) spans several of the reader's chunks; its
# logs from the file are there to compare with.
if [ -s "$work/concurrent/alone/TracewellJS.log" ]; then
  rm -f "$desktop/TracewellJS.log" "$desktop/TracewellVB.log"
  if (cd "$win_bin" && replayed runwine ./tracewell-replay.exe - <"$work/concurrent/session.json") >/dev/null &&
     same_logs "$work/concurrent/alone" "$desktop"; then
    pass "a session through standard input under Wine writes the logs its file does"
  else
    fail "a session through standard input under Wine writes the logs its file does"
  fi
else
  fail "logs of the 2,000-event session from its file, to compare standard input with"
fi
rm -f "$desktop/TracewellJS.log" "$desktop/TracewellVB.log"
{ head -c 268435456 /dev/zero; echo $? >"$work/fed.txt"; } |
  (cd "$win_bin" && wine ./tracewell-replay.exe - >/dev/null 2>"$work/zeros.err")
zeros_status=$?
if [ $zeros_status -eq 2 ] && [ "$(cat "$work/fed.txt")" != 0 ] && [ ! -e "$desktop/TracewellJS.log" ] &&
   tr -d '\r' <"$work/zeros.err" | grep -qxF 'tracewell-replay: <stdin>:1:1: invalid JSON: a NUL byte, which JSON text cannot hold'; then
  pass "endless NUL bytes through standard input under Wine are refused at the first"
else
  fail "endless NUL bytes through standard input under Wine are refused at the first (status $zeros_status, writer's $(cat "$work/fed.txt"))"
  head -c 300 "$work/zeros.err" | sed 's/^/  /'
fi

# ---------------------------------------------------------------- (m) both tools on any Windows path
# wine_utf8 ARGS...: a Wine run in the C.UTF-8 locale (its ANSI code page is
# 1252, which spells é but not the Polish, Japanese or emoji names).
wine_utf8() { LC_ALL=C.UTF-8 wine "$@"; }
if [ ! -s "$moved_native/TracewellJS.log" ]; then
  fail "native logs of $moved_name for the path checks"
else
  for folder in 'Logs été' 'Łódź dir' '日本 logs' '😀 emoji x'; do
    dir=$work/any-path/$folder
    mkdir -p "$dir/out"
    cp "$moved_native/TracewellJS.log" "$moved_native/TracewellVB.log" "$dir/"
    cp "$moved_session" "$dir/session $folder.json"
    wdir=$(LC_ALL=C.UTF-8 winepath -w "$dir" 2>>"$work/wine.log")
    problems=()
    # The log given, by its absolute Windows path.
    for command in "list TracewellJS.log" "check TracewellVB.log" "session TracewellVB.log"; do
      "$native_bin/tracewell-logs" ${command% *} "$dir/${command#* }" >"$work/any.native" 2>/dev/null
      native_status=$?
      wine_utf8 "$win_bin/tracewell-logs.exe" ${command% *} "$wdir\\${command#* }" >"$work/any.wine" 2>"$work/any.err"
      wine_status=$?
      if [ $wine_status -ne $native_status ] || [ ! -s "$work/any.wine" ] || ! cmp -s "$work/any.native" "$work/any.wine"; then
        problems+=("$command: status $wine_status, $(tr -d '\r' <"$work/any.err" | head -c 200)")
      fi
    done
    # -o into a file of such a name.
    "$native_bin/tracewell-logs" script --lang py "$dir/TracewellJS.log" >"$work/any.native" 2>/dev/null
    wine_utf8 "$win_bin/tracewell-logs.exe" script --lang py -o "$wdir\\out\\steps $folder.py" "$wdir\\TracewellJS.log" 2>"$work/any.err"
    wine_status=$?
    [ $wine_status -eq 0 ] && cmp -s "$work/any.native" "$dir/out/steps $folder.py" ||
      problems+=("-o: status $wine_status, $(tr -d '\r' <"$work/any.err" | head -c 200)")
    # The session file, replayed into a folder of such a name.
    (cd "$win_bin" && wine_utf8 ./tracewell-replay.exe --desktop "$wdir\\out\\desk $folder" "$wdir\\session $folder.json" >"$work/any.out" 2>"$work/any.err")
    wine_status=$?
    differences=$(same_logs "$moved_native" "$dir/out/desk $folder") || problems+=("replay of the session file:$differences")
    # 3: the session holds events the plug-in drops on purpose, as in (c).
    [ $wine_status -eq 0 ] || [ $wine_status -eq 3 ] ||
      problems+=("replay: status $wine_status, $(tr -d '\r' <"$work/any.err" | head -c 200)")
    grep -aqxF "JavaScript log: $wdir\\out\\desk $folder\\TracewellJS.log" "$work/any.out" ||
      problems+=("the replay names the folder: $(grep -a '^JavaScript log' "$work/any.out")")
    if [ ${#problems[@]} -eq 0 ]; then
      pass "a path with '$folder' under Wine: the log given, -o and the session file, as the native tools do"
    else
      fail "a path with '$folder' under Wine: $(IFS=';'; echo "${problems[*]}")"
    fi
  done
fi

# Help, the spellings of --lang, a command's help; the outputs as the native tool's.
problems=()
for program in tracewell-logs tracewell-replay; do
  for switch in '/?' -h --help; do
    (cd "$win_bin" && wine "./$program.exe" "$switch" >"$work/help.out" 2>"$work/help.err")
    status=$?
    { [ $status -eq 0 ] && head -1 "$work/help.out" | grep -q "^usage: $program "; } ||
      problems+=("$program $switch: status $status, $(head -c 100 "$work/help.out")")
  done
done
(cd "$win_bin" && wine ./tracewell-logs.exe script --help >"$work/help.out" 2>&1)
head -1 "$work/help.out" | grep -q '^usage: tracewell-logs script ' && ! grep -q '^  list LOG' "$work/help.out" ||
  problems+=("script --help: $(head -c 100 "$work/help.out")")
sample_native=$work/native/examples_sample-session.json
for lang in "js|--lang=js" "js|--lang JS" "vb|--lang vbs" "vb|--lang=VBS"; do
  "$native_bin/tracewell-logs" script --lang "${lang%%|*}" "$sample_native/TracewellJS.log" >"$work/lang.native" 2>/dev/null
  # shellcheck disable=SC2086
  (cd "$sample_native" && wine "$win_bin/tracewell-logs.exe" script ${lang#*|} TracewellJS.log >"$work/lang.wine" 2>"$work/lang.err")
  status=$?
  [ $status -eq 0 ] && [ -s "$work/lang.native" ] && cmp -s "$work/lang.native" "$work/lang.wine" ||
    problems+=("script ${lang#*|}: status $status, $(tr -d '\r' <"$work/lang.err" | head -c 100)")
done
if [ ${#problems[@]} -eq 0 ]; then
  pass "under Wine: /?, -h and --help print the help of both tools; script --help explains script; --lang=js, --lang JS, vbs"
else
  fail "under Wine: help switches and --lang spellings: $(IFS=';'; echo "${problems[*]}")"
fi

# No LOG: the log on the Wine user's desktop, found as the plug-in finds it,
# named on standard error; standard output is the command's alone.
rm -f "$desktop/TracewellJS.log" "$desktop/TracewellVB.log"
cp "$sample_native/TracewellJS.log" "$sample_native/TracewellVB.log" "$desktop/"
"$native_bin/tracewell-logs" list "$desktop/TracewellJS.log" >"$work/found.native"
(cd "$win_bin" && wine ./tracewell-logs.exe list >"$work/found.wine" 2>"$work/found.err")
status=$?
named=$(sed -n 's/^tracewell-logs: reading //p' "$work/found.err")
named_unix=$(winepath -u "$named" 2>/dev/null)
if [ $status -eq 0 ] && cmp -s "$work/found.native" "$work/found.wine" && [ -n "$named" ] &&
   [ "$(wc -l <"$work/found.err")" -eq 1 ] && cmp -s "$named_unix" "$desktop/TracewellJS.log"; then
  pass "tracewell-logs.exe list with no LOG reads the desktop's log and names it on standard error ($named)"
else
  fail "tracewell-logs.exe list with no LOG reads the desktop's log (status $status, named '$named'): $(head -c 200 "$work/found.err")"
fi
rm -f "$desktop/TracewellJS.log" "$desktop/TracewellVB.log"

# Both tools end their lines alike: LF alone, as on every system.
(cd "$win_bin" && wine ./tracewell-replay.exe --desktop "$(winepath -w "$work/line-ends")" "$(winepath -w "$repo/examples/sample-session.json")" >"$work/ends.replay" 2>&1)
(cd "$win_bin" && wine ./tracewell-logs.exe list "$(winepath -w "$work/line-ends")\\missing.log" >"$work/ends.logs" 2>&1)
(cd "$win_bin" && wine ./tracewell-logs.exe list "$(winepath -w "$work/line-ends")\\TracewellJS.log" >>"$work/ends.logs" 2>&1)
if [ -s "$work/ends.replay" ] && [ -s "$work/ends.logs" ] && ! grep -q $'\r' "$work/ends.replay" "$work/ends.logs"; then
  pass "tracewell-replay.exe and tracewell-logs.exe end their lines alike: LF, on standard output and standard error"
else
  fail "both tools end their lines alike (CRs: replay $(tr -cd '\r' <"$work/ends.replay" | wc -c), logs $(tr -cd '\r' <"$work/ends.logs" | wc -c))"
fi

# ---------------------------------------------------------------- (n) --desktop on Windows
# The logs land in the folder named, byte for byte the native logs, and the
# Wine user's desktop stays empty: the plug-in is answered, nothing is set.
rm -f "$desktop/TracewellJS.log" "$desktop/TracewellVB.log"
mkdir -p "$work/desktops/here"
desktop_cases=(
  "an absolute|$(LC_ALL=C.UTF-8 winepath -w "$work/desktops" 2>/dev/null)\\Łódź 日本 😀|$work/desktops/Łódź 日本 😀"
  "a relative|replayed here|$work/desktops/here/replayed here"
)
for entry in "${desktop_cases[@]}"; do
  IFS='|' read -r what dir unix_dir <<<"$entry"
  (cd "$work/desktops/here" && wine_utf8 "$win_bin/tracewell-replay.exe" --desktop "$dir" "$(winepath -w "$repo/examples/sample-session.json")" >"$work/desk.out" 2>"$work/desk.err")
  status=$?
  problems=()
  [ $status -eq 0 ] || problems+=("status $status: $(tr -d '\r' <"$work/desk.err" | head -c 200)")
  differences=$(same_logs "$sample_native" "$unix_dir") || problems+=("logs:$differences")
  [ -e "$desktop/TracewellJS.log" ] || [ -e "$desktop/TracewellVB.log" ] && problems+=("the Wine user's desktop got a log")
  named=$(sed -n 's/^JavaScript log: //p' "$work/desk.out")
  [ "$(winepath -u "$named" 2>/dev/null)" = "$unix_dir/TracewellJS.log" ] || problems+=("the replay names '$named'")
  if [ ${#problems[@]} -eq 0 ]; then
    pass "tracewell-replay.exe --desktop with $what folder under Wine: the logs there, byte for byte the native ones, none on the user's desktop"
  else
    fail "tracewell-replay.exe --desktop with $what folder under Wine: $(IFS=';'; echo "${problems[*]}")"
  fi
  rm -f "$desktop/TracewellJS.log" "$desktop/TracewellVB.log"
done

# The install guide's command, as it stands there, in a folder of the
# package's files.
guide=$(dirname "$win_bin")/packaging/INSTALL.txt
guide_command=$(tr -d '\r' <"$guide" 2>/dev/null | sed -n 's/^  \(tracewell-replay\.exe --desktop .*sample-session\.json\)$/\1/p' | head -1)
unpacked=$work/guide/Tracewell
mkdir -p "$unpacked"
cp "$win_bin/Tracewell.8li" "$win_bin/tracewell-replay.exe" "$win_bin/tracewell-logs.exe" "$repo/examples/sample-session.json" "$unpacked/"
guide_folder=$(awk '{ print $3 }' <<<"$guide_command")
if [ -z "$guide_command" ]; then
  fail "the install guide ($guide) gives a --desktop replay of the sample session"
else
  # shellcheck disable=SC2086
  (cd "$unpacked" && wine $guide_command >/dev/null 2>"$work/guide.err")
  status=$?
  if [ $status -eq 0 ] && same_logs "$sample_native" "$unpacked/$guide_folder" >/dev/null &&
     [ ! -e "$desktop/TracewellJS.log" ] && [ ! -e "$desktop/TracewellVB.log" ]; then
    pass "the install guide's command '$guide_command' writes the sample's logs into $guide_folder, none on the desktop"
  else
    fail "the install guide's command '$guide_command' (status $status): $(tr -d '\r' <"$work/guide.err" | head -c 200)"
  fi
fi

# ---------------------------------------------------------------- (o) numbersTaken records
# A session whose records stand for numbers a recorded run took without a
# block: under Wine the plug-in takes them as natively, so the blocks after
# each record are numbered alike and the logs are byte for byte the native
# ones, with no block owed for a record.
records=$work/records
mkdir -p "$records/native"
object='"type": "Objc", "class": "Lyr ", "value": []'
printf '{ "events": [ %s, %s, %s, %s ] }\n' \
  "{ \"event\": \"MkOb\", \"descriptor\": [ { \"key\": \"Nm  \", $object } ] }" \
  '{ "numbersTaken": { "desc": 5000, "list": 3, "ref": 2, "data": 1, "text": 1 } }' \
  "{ \"event\": \"SetV\", \"descriptor\": [ { \"key\": \"Nm  \", $object }, { \"key\": \"Ls  \", \"type\": \"VlLs\", \"value\": [] } ] }" \
  '{ "numbersTaken": { "desc": 1 } }' >"$records/session.json"
rm -f "$desktop/TracewellJS.log" "$desktop/TracewellVB.log"
"$native_bin/tracewell-replay" --desktop "$records/native" "$records/session.json" >/dev/null 2>&1
native_status=$?
(cd "$win_bin" && runwine ./tracewell-replay.exe "$(winepath -w "$records/session.json")" >"$records/out" 2>/dev/null)
wine_status=$?
if [ $native_status -eq 0 ] && [ $wine_status -eq 0 ] && grep -q 'var desc5003 = ' "$records/native/TracewellJS.log" 2>/dev/null &&
   same_logs "$records/native" "$desktop" && tr -d '\r' <"$records/out" | grep -q '^Numbers taken: 5000 desc, 3 list, 2 ref, 1 data, 1 text before event 2 '; then
  pass "numbersTaken records under Wine: the numbers taken as natively, the logs byte for byte the native ones"
else
  fail "numbersTaken records under Wine (native status $native_status, Wine status $wine_status)"
fi
rm -f "$desktop/TracewellJS.log" "$desktop/TracewellVB.log"

finish
