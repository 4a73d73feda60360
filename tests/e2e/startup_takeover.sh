#!/usr/bin/env bash
# "/TAKEOVER" and "/GIVEBACK" against the places Windows starts programs from at logon: the
# end-to-end tests StartupTakeover.* write Run values, Startup shortcuts and their switches, in a
# Wine prefix of their own that is thrown away afterwards, so that nothing they write is ever
# started by another test's session. Wine runs the Run keys and the Startup folders whenever a
# prefix's session starts, so the session's one server is kept up from before the tests until
# they end.
#
#   startup_takeover.sh E2E_TEST_EXE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
test_exe=$1

work=$(mktemp -d "$(cd "$(dirname "$test_exe")" && pwd)/startup-takeover.XXXXXX")
prefix="$work/wineprefix"

clean_up() {
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null
  rm -rf "$work"
}
trap clean_up EXIT

export ZEMKO_WINEPREFIX="$prefix" ZEMKO_WINE_SERVERS=

# The prefix is made by a first program; its server, which only lingers, is let go, so that the
# one kept for the tests is started with -p.
if ! "$root/scripts/wine-run" cmd /c exit >/dev/null 2>&1; then
  echo "the Wine prefix could not be made in $prefix"
  exit 1
fi
WINEPREFIX=$prefix /usr/lib/wine/wineserver -w
WINEPREFIX=$prefix setarch "$(uname -m)" --addr-no-randomize \
  /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1

"$root/scripts/wine-run" "$test_exe" --gtest_filter='StartupTakeover.*'
