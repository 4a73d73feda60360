#!/usr/bin/env bash
# Checks the package scripts/release makes from both builds ("contents"), or checks it and runs
# one of its executables under Wine with the example configuration pointed at the end-to-end
# probe ("run win32" runs Zemko.exe, "run win64" Zemko64.exe), or checks the checksums, in the zip
# and beside it, and the winget and Scoop manifests published beside it ("published").
#
#   package_test.sh contents
#   package_test.sh run win32|win64
#   package_test.sh published
#
# Where this machine runs no 32-bit code, "run win32" runs the unpacked Zemko.exe in the emulated
# PC (scripts/vm32), which calls this script there as "run-unpacked win32 FOLDER".
#
# Exits 0 when all passed, 1 on a failure, and 77 (CTest's SKIP_RETURN_CODE) when asked to run
# an executable that neither this machine nor an emulated PC can run.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
mode=${1:?mode: contents, run or published}
run_preset=${2:-}
readonly skip=77 size_budget=307200

# Each packed executable: its name, its tools' prefix, its format.
readonly executables=(
  "Zemko.exe i686-w64-mingw32 pei-i386"
  "Zemko64.exe x86_64-w64-mingw32 pei-x86-64"
)

# The DLLs every Windows has; anything else would have to ship with Zemko.
readonly system_dlls="advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll
ole32.dll oleaut32.dll shell32.dll user32.dll winspool.drv"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The release, made into a scratch folder of the build tree; it fails when an executable is over
# its budget, once it has made the zip.
make_release() {
  scratch=$(mktemp -d "$root/build/release-test.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
  source "$root/scripts/lib/version.sh"
  version=$(product_version "$root")
  zip="$scratch/out/Zemko-$version.zip"
  "$root/scripts/release" --no-build --out "$scratch/out" || fail "scripts/release failed"
  [[ -f $zip ]] || { echo "FAIL: scripts/release made no $zip"; exit 1; }
}

unpack() {
  unzip -q "$zip" -d "$scratch/unpacked" || fail "unzip"
}

# The entries in name order, whatever order the files were made in.
check_contents() {
  local listed
  listed=$(unzip -Z1 "$zip" | tr '\n' ' ')
  [[ $listed == "LICENSE README.txt SHA256SUMS Zemko.CFG.example Zemko.exe Zemko64.exe " ]] ||
    fail "the zip holds $listed"
  unpack
}

# What a user runs where the files are, in the download folder and in the unpacked one: every
# file that the folder's SHA256SUMS lists must stand beside it with that sum.
check_sums_in() {
  local folder=$1 where=$2 output
  if output=$(cd "$folder" && sha256sum --check --strict SHA256SUMS 2>&1); then
    echo "sha256sum -c SHA256SUMS $where: ${output//$'\n'/; }"
  else
    fail "sha256sum -c SHA256SUMS $where: ${output//$'\n'/; }"
  fi
}

# Each entry has the commit's time, which a zip keeps to two seconds, and the permissions the
# release gives it, whatever the time zone and umask of the machine that packed it.
check_entries() {
  local released mode time name seconds expected
  released=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
  while read -r mode _ _ _ _ _ time name; do
    seconds=$(TZ=UTC date -d "${time:0:8} ${time:9:2}:${time:11:2}:${time:13:2}" +%s)
    ((seconds >= released - 1 && seconds <= released + 1)) ||
      fail "$name is dated $time (UTC), not at the commit's time $(TZ=UTC date -d "@$released" +%Y%m%d.%H%M%S)"
    expected=-rw-r--r--
    [[ $name == *.exe ]] && expected=-rwxr-xr-x
    [[ $mode == "$expected" ]] || fail "$name has the permissions $mode, not $expected"
  done < <(TZ=UTC zipinfo -T "$zip" | grep '^-')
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
  grep -q "Zemko64.exe" "$readme" || fail "README.txt: does not say which executable to take"
  grep -q '\*\*\|`\|!\[' "$readme" && fail "README.txt: Markdown marks left in"
  iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "README.txt is not UTF-8"
}

check_other_files() {
  cmp -s "$scratch/unpacked/Zemko.CFG.example" "$root/examples/Zemko.CFG" ||
    fail "Zemko.CFG.example differs from examples/Zemko.CFG"
  cmp -s "$scratch/unpacked/LICENSE" "$root/LICENSE" || fail "LICENSE differs"
}

check_executable() {
  local name=$1 triple=$2 format=$3 exe=$scratch/unpacked/$1 size dll
  "$triple-objdump" -f "$exe" | grep -q "file format $format" || fail "$name is not $format"
  size=$(stat -c %s "$exe")
  echo "$name: $size bytes, budget $size_budget"
  ((size <= size_budget)) || fail "$name is over its budget"
  "$triple-objdump" -h "$exe" | grep -q '\.debug' && fail "$name keeps debug sections"
  [[ -z $("$triple-nm" "$exe" 2>/dev/null) ]] || fail "$name keeps its symbols"
  for dll in $("$triple-objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z'); do
    [[ " $(echo $system_dlls) " == *" $dll "* ]] || fail "$name imports $dll"
  done
}

# The resources as windres reads them back from the stripped executable.
check_resources() {
  local name=$1 triple=$2 rc=$scratch/$1.rc
  "$triple-windres" -i "$scratch/unpacked/$name" -o "$rc" || { fail "windres cannot read $name"; return; }
  grep -q '^1 14 ' "$rc" || fail "$name: the application icon (1) is missing"
  grep -q '^2 14 ' "$rc" || fail "$name: the form icon (2) is missing"
  grep -q '^1 24 ' "$rc" || fail "$name: the manifest is missing"
  grep -qi 'BLOCK "040C04E4"' "$rc" || fail "$name: the French version record is missing"
  grep -q "VALUE \"ProductVersion\", \"$version\"" "$rc" || fail "$name: the version record does not say $version"
  grep -q "VALUE \"OriginalFilename\", \"$name\"" "$rc" || fail "$name: the version record names another file"
}

# A limit in seconds that only catches a hang, as it applies here: ten times longer on an emulated
# machine, as the other tests' limits are (tests/support/emulation.h).
hang_limit() {
  if [[ ${ZEMKO_EMULATED:-} == 1 ]]; then echo $(($1 * 10)); else echo "$1"; fi
}

# Lines in a file, 0 when there is none.
lines_in() {
  if [[ -f $1 ]]; then wc -l <"$1"; else echo 0; fi
}

# Each probe writes its line once it gets going, which for the last one may be after Zemko has
# ended: waits until the file holds `count` lines, or the limit is over.
wait_for_lines() {
  local file=$1 count=$2 give_up_at
  give_up_at=$((SECONDS + $(hang_limit 10)))
  while (($(lines_in "$file") < count && SECONDS < give_up_at)); do sleep 0.1; done
}

# Wine's loader for a build, if this machine can run it at all.
can_run() {
  local loader=$1 answer
  [[ -x $loader ]] || { echo "no $loader"; return 1; }
  answer=$("$loader" --version 2>&1) || { echo "$loader: $answer"; return 1; }
}

# Zemko reads Zemko.CFG from its working folder: the example's pause, and the probe for each of
# its programs, in a folder of its own. Zemko ends by itself one pause after the last start.
run_unpacked() {
  local name=$1 preset=$2 loader=$3 folder=$4
  local probe=$root/build/$preset/zemko_probe.exe
  [[ -f $probe ]] || { fail "$probe is not built"; return; }
  mkdir -p "$folder/probe"
  cp "$probe" "$folder/probe/"
  local probe_folder="Z:${folder//\//\\}\\probe"
  grep '^/' "$folder/Zemko.CFG.example" | sed 's/\r*$/\r/' >"$folder/Zemko.CFG"
  local programs
  programs=$(grep -vc '^/\|^\s*$' "$folder/Zemko.CFG.example")
  for ((i = 0; i < programs; i++)); do printf '%s\r\n' "$probe_folder\\zemko_probe.exe" >>"$folder/Zemko.CFG"; done

  local status log=$folder/probe.log
  (
    cd "$folder" &&
      ZEMKO_WINE_LOADER=$loader ZEMKO_PROBE_LOG="Z:${log//\//\\}" \
        timeout "$(hang_limit 120)" "$root/scripts/wine-run" "$name"
  )
  status=$?
  ((status == 0)) || fail "$name ended with $status"
  wait_for_lines "$log" "$programs"
  local started=0 from_its_folder=0
  if [[ -f $log ]]; then
    started=$(lines_in "$log")
    # Each line opens with the probe's working folder, then a tab.
    from_its_folder=$(grep -ciF "$probe_folder"$'\t' "$log")
  fi
  echo "$name under $loader: exit $status, $started of $programs probe starts, $from_its_folder from the probe's folder"
  ((started == programs)) || fail "the probe was started $started times, not $programs"
  ((from_its_folder == programs)) || fail "the probe was started from its folder $from_its_folder times, not $programs"
}

# Which executable a build ships, and Wine's loader for it.
executable_of() {
  case $1 in
    win32) name=Zemko.exe loader=/usr/lib/wine/wine ;;
    win64) name=Zemko64.exe loader=/usr/lib/wine/wine64 ;;
    *) echo "run: which build, win32 or win64?" >&2; exit 2 ;;
  esac
}

# In the emulated PC: the package's folder was unpacked and checked on the host.
if [[ $mode == run-unpacked ]]; then
  source "$root/scripts/lib/vm32-share.sh"
  unpacked=${3:?the unpacked folder}
  vm32_run_from_local_disk "$unpacked" && vm32_run_from_local_disk "$root/build/$run_preset" ||
    { echo "FAIL: no copy of the programs on the emulated PC's disk"; exit 1; }
  executable_of "$run_preset"
  run_unpacked "$name" "$run_preset" "$loader" "$unpacked"
  ((failures == 0)) || { echo "$failures failure(s)"; exit 1; }
  exit 0
fi

make_release
if [[ $mode == published ]]; then
  /usr/bin/python3 "$root/tests/release/check_published.py" "$scratch/out" "$version" ||
    fail "the checksums or manifests"
  check_sums_in "$scratch/out" "beside the zip"
  unpack
  check_sums_in "$scratch/unpacked" "in the unpacked zip"
  ((failures == 0)) || { echo "$failures failure(s)"; exit 1; }
  exit 0
fi
check_contents
check_entries
check_readme
check_other_files
for item in "${executables[@]}"; do
  read -r name triple format <<<"$item"
  check_executable "$name" "$triple" "$format"
  check_resources "$name" "$triple"
done
((failures == 0)) || { echo "$failures failure(s)"; exit 1; }
[[ $mode == run ]] || { echo "package $zip: contents as they should be"; exit 0; }

executable_of "$run_preset"
if why=$(can_run "$loader"); then
  run_unpacked "$name" "$run_preset" "$loader" "$scratch/unpacked"
elif [[ $run_preset == win32 ]] && command -v qemu-system-x86_64 >/dev/null; then
  echo "$name: this machine cannot run it ($why): running it in the emulated PC"
  "$root/scripts/vm32" run --name release-run \
    bash tests/release/package_test.sh run-unpacked "$run_preset" "$scratch/unpacked" ||
    fail "$name did not run as it should in the emulated PC"
else
  echo "SKIP: cannot run $name here ($why), and no emulated PC (qemu-system-x86_64) to run it in"
  exit $skip
fi
((failures == 0)) || { echo "$failures failure(s)"; exit 1; }
echo "package $zip: all checks passed, $name ran"
