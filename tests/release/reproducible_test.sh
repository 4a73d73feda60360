#!/usr/bin/env bash
# Makes the release of the checked-out commit a second time as another machine would, and checks
# that both give the same files byte for byte: the zip, SHA256SUMS, the manifests, and the
# launcher as linked. The first release is packed from this checkout's build trees; the second
# in a fresh clone of the commit in another folder, at another time, in another time zone, under
# another umask and locale, with the launcher of PRESET built from nothing in a fresh build tree.
# The other preset's launcher is this checkout's (its own run of this test builds it anew): one
# launcher built from nothing takes half of the time both would.
#
#   reproducible_test.sh win32|win64
#
# Exits 0 when both are the same, 1 otherwise, and 77 (CTest's SKIP_RETURN_CODE) when this
# checkout has uncommitted changes, which its build trees may hold and the clone would not.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
preset=${1:?which build, win32 or win64?}
readonly skip=77
# Each build tree and the launcher it links.
declare -A launchers=([win32]=Zemko.exe [win64]=Zemko64.exe)
[[ -n ${launchers[$preset]:-} ]] || { echo "no preset $preset" >&2; exit 2; }

commit=$(git -C "$root" rev-parse HEAD) || exit 1
if [[ -n $(git -C "$root" status --porcelain --untracked-files=no) ]]; then
  echo "SKIP: uncommitted changes in $root: its builds are not those of commit ${commit:0:12}"
  exit $skip
fi
scratch=$(mktemp -d "$root/build/release-repro.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Runs a command in FOLDER with the given time zone, umask and locale, and no time of the
# caller's: the release takes the commit's.
as_machine() {
  local folder=$1 zone=$2 mask=$3 locale=$4
  shift 4
  (cd "$folder" && umask "$mask" && unset SOURCE_DATE_EPOCH && export TZ=$zone LC_ALL=$locale && "$@")
}

# The clone's launchers: PRESET's built from nothing, the other one copied from this checkout.
build_launchers() {
  local other
  for other in "${!launchers[@]}"; do
    [[ $other == "$preset" ]] && continue
    mkdir -p "build/$other" && cp "$root/build/$other/${launchers[$other]}" "build/$other/" || return 1
  done
  cmake --preset "$preset" >/dev/null &&
    cmake --build --preset "$preset" --target Zemko -j 2 -- --no-print-directory >/dev/null
}

here=$scratch/here-release clone=$scratch/clone there=$scratch/clone-release
as_machine "$root" UTC0 022 C.UTF-8 scripts/release --no-build --out "$here" >/dev/null ||
  { echo "FAIL: the release from $root failed"; exit 1; }

start=$SECONDS
if ! { git clone --quiet --no-checkout "$root" "$clone" &&
  git -C "$clone" checkout --quiet --detach "$commit"; }; then
  echo "FAIL: cannot clone $commit"
  exit 1
fi
as_machine "$clone" JST-9 077 ja_JP.UTF-8 build_launchers || { echo "FAIL: the clone's build failed"; exit 1; }
as_machine "$clone" JST-9 077 ja_JP.UTF-8 scripts/release --no-build --out "$there" >/dev/null ||
  { echo "FAIL: the clone's release failed"; exit 1; }
echo "clone of ${commit:0:12}: $preset built and released in $((SECONDS - start)) s (TZ=JST-9, umask 077, ja_JP.UTF-8)"

failures=0
same() {
  local name=$1 first=$2 second=$3
  if cmp -s "$first" "$second"; then
    echo "same: $name ($(sha256sum <"$first" | cut -c 1-16)...)"
  else
    echo "FAIL: $name differs: $(cmp "$first" "$second" 2>&1)"
    failures=$((failures + 1))
  fi
}

files=$(cd "$here" && find . -type f | LC_ALL=C sort)
[[ $files == "$(cd "$there" && find . -type f | LC_ALL=C sort)" ]] ||
  { echo "FAIL: the two releases hold different files"; failures=$((failures + 1)); }
for file in $files; do
  same "${file#./}" "$here/$file" "$there/$file"
done
launcher=build/$preset/${launchers[$preset]}
same "$launcher" "$root/$launcher" "$clone/$launcher"
if ((failures > 0)); then
  echo "$failures failure(s) (a build tree of $root older than its sources differs too: scripts/build)"
  exit 1
fi
echo "commit ${commit:0:12}: the same release byte for byte from this checkout and from a fresh clone"
