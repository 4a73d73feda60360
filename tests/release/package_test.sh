#!/usr/bin/env bash
# Checks the package scripts/release makes from a preset's build ("contents"), or checks it and
# runs the unpacked Zemko.exe under Wine with the example configuration pointed at the
# end-to-end probe ("run").
#
#   package_test.sh win32|win64 contents|run
#
# Exits 0 when all passed, 1 on a failure, and 77 (CTest's SKIP_RETURN_CODE) when asked to run
# an executable that this machine cannot run.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
preset=${1:?preset: win32 or win64}
mode=${2:?mode: contents or run}
readonly skip=77

case $preset in
  win32) triple=i686-w64-mingw32 format=pei-i386 loader=/usr/lib/wine/wine ;;
  win64) triple=x86_64-w64-mingw32 format=pei-x86-64 loader=/usr/lib/wine/wine64 ;;
  *) echo "no such preset $preset" >&2; exit 2 ;;
esac

# The DLLs every Windows has; anything else would have to ship with Zemko.exe.
readonly system_dlls="advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll
ole32.dll oleaut32.dll shell32.dll user32.dll winspool.drv"

scratch=$(mktemp -d "$root/build/release-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

version=$(sed -n 's/^#define ZEMKO_PRODUCT_VERSION_TEXT *"\(.*\)"$/\1/p' "$root/src/app/res/version.h")
zip="$scratch/out/Zemko-$version.zip"
# The size budget is the release's gate, which scripts/release applies once it has made the zip;
# here the package itself counts.
"$root/scripts/release" --no-build --preset "$preset" --out "$scratch/out" || true
[[ -f $zip ]] || { echo "FAIL: scripts/release made no $zip"; exit 1; }

check_contents() {
  local listed
  listed=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
  [[ $listed == "LICENSE README.txt Zemko.CFG.example Zemko.exe " ]] ||
    fail "the zip holds $listed"
  unzip -q "$zip" -d "$scratch/unpacked" || fail "unzip"
}

check_readme() {
  local readme=$scratch/unpacked/README.txt
  local lines crlf_lines
  lines=$(wc -l <"$readme")
  crlf_lines=$(grep -c $'\r$' "$readme")
  ((lines > 0 && lines == crlf_lines)) || fail "README.txt: $crlf_lines of $lines lines end in CRLF"
  [[ $(tail -c 2 "$readme" | od -An -c | tr -d ' ') == '\r\n' ]] || fail "README.txt: no final CRLF"
  [[ $(head -c 3 "$readme") == $'\xEF\xBB\xBF' ]] || fail "README.txt: no UTF-8 byte-order mark"
  head -n 1 "$readme" | grep -q "^"$'\xEF\xBB\xBF'"Zemko $version"$'\r$' || fail "README.txt: no version $version on top"
  grep -q "Confirm Stop Process" "$readme" || fail "README.txt: the stop question is not described"
  grep -q '\*\*\|`\|!\[' "$readme" && fail "README.txt: Markdown marks left in"
  iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "README.txt is not UTF-8"
}

check_other_files() {
  cmp -s "$scratch/unpacked/Zemko.CFG.example" "$root/examples/Zemko.CFG" ||
    fail "Zemko.CFG.example differs from examples/Zemko.CFG"
  cmp -s "$scratch/unpacked/LICENSE" "$root/LICENSE" || fail "LICENSE differs"
}

check_executable() {
  local exe=$scratch/unpacked/Zemko.exe size dll
  "$triple-objdump" -f "$exe" | grep -q "file format $format" || fail "Zemko.exe is not $format"
  size=$(stat -c %s "$exe")
  echo "Zemko.exe: $size bytes"
  "$triple-objdump" -h "$exe" | grep -q '\.debug' && fail "Zemko.exe keeps debug sections"
  [[ -z $("$triple-nm" "$exe" 2>/dev/null) ]] || fail "Zemko.exe keeps its symbols"
  for dll in $("$triple-objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z'); do
    [[ " $(echo $system_dlls) " == *" $dll "* ]] || fail "Zemko.exe imports $dll"
  done
}

# The resources as windres reads them back from the stripped executable.
check_resources() {
  local rc=$scratch/resources.rc
  "$triple-windres" -i "$scratch/unpacked/Zemko.exe" -o "$rc" || { fail "windres cannot read Zemko.exe"; return; }
  grep -q '^1 14 ' "$rc" || fail "the application icon (1) is missing"
  grep -q '^2 14 ' "$rc" || fail "the form icon (2) is missing"
  grep -q '^1 24 ' "$rc" || fail "the manifest is missing"
  grep -qi 'BLOCK "040C04E4"' "$rc" || fail "the French version record is missing"
  grep -q "VALUE \"ProductVersion\", \"$version\"" "$rc" || fail "the version record does not say $version"
}

# Wine's loader for the preset, if this machine can run it at all.
can_run() {
  [[ -x $loader ]] || { echo "no $loader"; return 1; }
  local answer
  answer=$("$loader" --version 2>&1) || { echo "$loader: $answer"; return 1; }
}

# Zemko reads Zemko.CFG from its working folder: the example's pause, and the probe for each of
# its programs. Zemko ends by itself one pause after the last start.
run_unpacked() {
  local folder=$scratch/unpacked probe=$root/build/$preset/zemko_probe.exe
  [[ -f $probe ]] || { fail "$probe is not built"; return; }
  cp "$probe" "$folder/"
  local probe_windows="Z:${folder//\//\\}\\zemko_probe.exe"
  grep '^/' "$folder/Zemko.CFG.example" | sed 's/\r*$/\r/' >"$folder/Zemko.CFG"
  local programs
  programs=$(grep -vc '^/\|^\s*$' "$folder/Zemko.CFG.example")
  for ((i = 0; i < programs; i++)); do printf '%s\r\n' "$probe_windows" >>"$folder/Zemko.CFG"; done

  local status log=$folder/probe.log
  (
    cd "$folder" &&
      ZEMKO_WINE_LOADER=$loader ZEMKO_PROBE_LOG="Z:${log//\//\\}" \
        timeout 120 "$root/scripts/wine-run" Zemko.exe
  )
  status=$?
  ((status == 0)) || fail "Zemko.exe ended with $status"
  local started=0
  [[ -f $log ]] && started=$(wc -l <"$log")
  echo "Zemko.exe under $loader: exit $status, $started of $programs probe starts"
  ((started == programs)) || fail "the probe was started $started times, not $programs"
}

check_contents
check_readme
check_other_files
check_executable
check_resources
((failures == 0)) || { echo "$failures failure(s)"; exit 1; }
[[ $mode == run ]] || { echo "package $zip: contents as they should be"; exit 0; }

if ! why=$(can_run); then
  echo "SKIP: cannot run the $preset build here ($why)"
  exit $skip
fi
run_unpacked
((failures == 0)) || { echo "$failures failure(s)"; exit 1; }
echo "package $zip: all checks passed"
