#!/usr/bin/env bash
# Checks the Windows package that `cmake --build --preset windows --target
# package` writes:
#   - it is named after the project's version, Tracewell-<version>-win64.zip;
#   - it holds exactly the plug-in, the replay tool, the log tool, the sample
#     session and the install guide, in one folder, and no test program;
#   - the guide and README's table of the package name every file in it, and
#     README's table no other; the guide says how to replay the sample into a
#     folder of its own;
#   - its Tracewell.8li is byte for byte the DLL the Wine checks ran, and it
#     and the programs carry no debug sections;
#   - the guide is ASCII with CR LF line ends.
#
# Usage: tests/package/check.sh WINDOWS_BUILD_DIR [TESTED_DLL]
# TESTED_DLL is the copy of Tracewell.8li that the Wine checks ran (default:
# WINDOWS_BUILD_DIR/bin/Tracewell.8li).
# Prints "ok - ..." or "FAIL - ..." per check and ends with "N passed, N failed";
# the exit status is non-zero when anything failed.
set -u -o pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 WINDOWS_BUILD_DIR [TESTED_DLL]" >&2
  exit 2
fi
build=$(cd "$1" && pwd) || exit 2
tested=${2:-$build/bin/Tracewell.8li}
repo=$(cd "$(dirname "$0")/../.." && pwd)
objdump=x86_64-w64-mingw32-objdump

passed=0
failed=0
pass() { echo "ok - $1"; passed=$((passed + 1)); }
fail() { echo "FAIL - $1"; failed=$((failed + 1)); }
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

# The one place the version is written: project(Tracewell VERSION x.y.z ...).
version=$(sed -n 's/^project(Tracewell VERSION \([0-9][0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
if [ -z "$version" ]; then
  fail "the project's version in CMakeLists.txt"
  finish
fi
name=Tracewell-$version-win64
zip=$build/$name.zip
if [ -f "$zip" ]; then
  pass "the package is $name.zip"
else
  fail "the package is $name.zip (found: $(cd "$build" && ls -- *.zip 2>/dev/null | tr '\n' ' '))"
  finish
fi

# ---------------------------------------------------------------- contents
expected=("$name/INSTALL.txt" "$name/Tracewell.8li" "$name/tracewell-replay.exe" "$name/tracewell-logs.exe"
  "$name/sample-session.json")
listed=$(cmake -E tar tf "$zip" | grep -v '/$' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [ "$listed" = "$wanted" ]; then
  pass "it holds exactly $(echo ${expected[@]#"$name/"})"
else
  fail "it holds exactly $(echo ${expected[@]#"$name/"})"
  diff <(echo "$wanted") <(echo "$listed") | sed 's/^/  /'
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! (cd "$work" && cmake -E tar xf "$zip"); then
  fail "the package unpacks"
  finish
fi
unpacked=$work/$name

# ---------------------------------------------------------------- the DLL and the programs
if [ ! -f "$tested" ]; then
  fail "the DLL the Wine checks ran is at $tested"
elif cmp -s "$tested" "$unpacked/Tracewell.8li"; then
  pass "Tracewell.8li is byte for byte the DLL the Wine checks ran"
else
  fail "Tracewell.8li is byte for byte the DLL the Wine checks ran ($(cmp "$tested" "$unpacked/Tracewell.8li" 2>&1 | head -1))"
fi

if cmp -s "$repo/examples/sample-session.json" "$unpacked/sample-session.json"; then
  pass "sample-session.json is examples/sample-session.json"
else
  fail "sample-session.json is examples/sample-session.json"
fi

for program in "${expected[@]}"; do
  base=${program#"$name/"}
  case $base in *.8li | *.exe) ;; *) continue ;; esac
  if [ "$base" != Tracewell.8li ] && ! cmp -s "$work/$program" "$build/bin/$base"; then
    fail "$base is the one in $build/bin"
  fi
  sections=$($objdump -h "$work/$program" 2>&1) || { fail "$base: $objdump -h reads it"; continue; }
  debug=$(awk '$2 ~ /^\.z?debug/ { print $2 }' <<<"$sections")
  if [ -z "$debug" ]; then
    pass "$base has no debug sections"
  else
    fail "$base has no debug sections (found: $(echo $debug))"
  fi
done

# ---------------------------------------------------------------- the guide
guide=$unpacked/INSTALL.txt
lines=$(tr -cd '\n' <"$guide" 2>/dev/null | wc -c)
if [ ! -s "$guide" ]; then
  fail "INSTALL.txt is not empty"
elif LC_ALL=C grep -qP '[^\x20-\x7e\t\r]' "$guide"; then
  fail "INSTALL.txt is ASCII (not: $(LC_ALL=C grep -nP '[^\x20-\x7e\t\r]' "$guide" | head -1 | cut -d: -f1 | sed 's/^/line /'))"
elif [ "$(grep -c $'\r$' "$guide")" -ne "$lines" ] || [ "$(tr -cd '\r' <"$guide" | wc -c)" -ne "$lines" ] ||
     [ -n "$(tail -c 1 "$guide" | tr -d '\n')" ]; then
  fail "every line of INSTALL.txt ends with CR LF, and no CR stands elsewhere"
elif ! grep -qF "Tracewell $version" "$guide"; then
  fail "INSTALL.txt names version $version"
else
  pass "INSTALL.txt is ASCII with CR LF line ends and names version $version"
fi

# The files as the guide's "In this package" list and README's table name
# them: each line that starts with a file name, two blanks in (the guide) or
# in the first cell (README, the table after "The package holds").
files=$(printf '%s\n' "${expected[@]#"$name/"}" | LC_ALL=C sort)
guide_files=$(tr -d '\r' <"$guide" | sed -n '/^In this package/,/^[A-Z].*[a-z]$/p' |
  sed -n 's/^  \([A-Za-z][A-Za-z0-9._-]*\.[a-z0-9]*\)  .*/\1/p' | LC_ALL=C sort)
readme_files=$(awk '/^The package holds one folder/ { inside = 1 } /^`cmake --install/ { inside = 0 } inside' "$repo/README.md" |
  sed -n 's/^| `\([^`]*\)` |.*/\1/p' | LC_ALL=C sort)
if [ "$guide_files" = "$files" ]; then
  pass "INSTALL.txt lists the package's files as they are"
else
  fail "INSTALL.txt lists the package's files as they are"
  diff <(echo "$files") <(echo "$guide_files") | sed 's/^/  /'
fi
if [ "$readme_files" = "$files" ]; then
  pass "README lists the package's files as they are"
else
  fail "README lists the package's files as they are"
  diff <(echo "$files") <(echo "$readme_files") | sed 's/^/  /'
fi
if tr -d '\r' <"$guide" | grep -qE '^  tracewell-replay\.exe --desktop [^ ]+ sample-session\.json$'; then
  pass "INSTALL.txt says how to replay the sample session into a folder of its own"
else
  fail "INSTALL.txt says how to replay the sample session into a folder of its own"
fi

finish
