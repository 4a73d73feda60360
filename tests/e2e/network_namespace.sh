#!/usr/bin/env bash
# "/NET" with a network that comes up during the run, as a laptop's Wi-Fi does at logon: the
# end-to-end tests NetworkNamespace.* run in a Wine session of their own (its own prefix and
# server, so that the network it sees is the namespace's) inside a network namespace that has
# only loopback. When a test asks for the network (the file "up.request" in the folder that
# ZEMKO_NETWORK_CONTROL names), this script brings it in: a veth pair, an address and a default
# route, then "up.done". Needs root and ip netns; elsewhere (the emulated PC's guest, a machine
# without iproute2) it says why and counts as skipped.
#
#   network_namespace.sh E2E_TEST_EXE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
test_exe=$1
readonly skipped=77

if ((EUID != 0)); then
  echo "skipped: making a network namespace needs root"
  exit $skipped
fi
if ! command -v ip >/dev/null; then
  echo "skipped: ip (iproute2) is not installed"
  exit $skipped
fi

name="zemko-net-$$"
host_end="zn$$a" inner_end="zn$$b"
work=$(mktemp -d "$(dirname "$test_exe")/network-namespace.XXXXXX")
prefix="$work/wineprefix"
control="$work/control"
mkdir -p "$control"

clean_up() {
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null
  ip link del "$host_end" 2>/dev/null
  ip netns del "$name" 2>/dev/null
  rm -rf "$work"
}
trap clean_up EXIT

if ! ip netns add "$name" 2>/dev/null; then
  echo "skipped: this machine cannot make a network namespace (ip netns add failed)"
  exit $skipped
fi
ip -n "$name" link set lo up

bring_the_network_up() {
  ip link add "$host_end" type veth peer name "$inner_end" &&
    ip link set "$inner_end" netns "$name" &&
    ip addr add 10.213.7.1/24 dev "$host_end" &&
    ip link set "$host_end" up &&
    ip -n "$name" addr add 10.213.7.2/24 dev "$inner_end" &&
    ip -n "$name" link set "$inner_end" up &&
    ip -n "$name" route add default via 10.213.7.1
}

# The prefix is made, and its one server kept, inside the namespace before the tests start.
in_namespace() {
  ip netns exec "$name" env ZEMKO_WINEPREFIX="$prefix" ZEMKO_WINE_SERVERS= \
    ZEMKO_NETWORK_CONTROL="Z:${control//\//\\}" "$@"
}
in_namespace "$root/scripts/wine-run" cmd /c exit >/dev/null 2>&1
in_namespace env WINEPREFIX="$prefix" setarch "$(uname -m)" --addr-no-randomize \
  /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1

in_namespace "$root/scripts/wine-run" "$test_exe" --gtest_filter='NetworkNamespace.*' &
tests=$!
while kill -0 "$tests" 2>/dev/null; do
  if [[ -f "$control/up.request" && ! -f "$control/up.done" ]]; then
    if bring_the_network_up; then
      touch "$control/up.done"
    else
      echo "the network could not be brought into the namespace"
      touch "$control/up.failed"
    fi
  fi
  sleep 0.02
done
wait "$tests"
