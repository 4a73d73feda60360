# Sourced by the scripts that run Windows programs (test, bench, demo): one Wine session in the
# project's prefix, on a virtual display unless a working one is already there. Whatever the
# session started, the display and the Wine servers it kept, stops when the script ends.
#
#   source scripts/lib/wine-session.sh
#   start_wine_session ROOT   # sets DISPLAY and WINEPREFIX; wine_session_headless says which
#
# The prefix is made by the first program run in it, before the script's own. Each prefix that
# scripts/wine-run runs a program in during the session, the project's and those of other screen
# scales, keeps its server until the session ends (see keep_server there): the file that
# ZEMKO_WINE_SERVERS names lists them.

wine_session_xvfb_pid=""
wine_session_headless=false

# Every prefix listed, and the project's, which the session's own first program used.
end_kept_wine_servers() {
  local prefix
  { echo "$WINEPREFIX"; cat "$ZEMKO_WINE_SERVERS" 2>/dev/null; } | sort -u |
    while read -r prefix; do
      WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null
    done
  rm -f "$ZEMKO_WINE_SERVERS"
}

stop_wine_session() {
  end_kept_wine_servers
  if [[ -n "$wine_session_xvfb_pid" ]]; then
    kill "$wine_session_xvfb_pid" 2>/dev/null
  fi
  return 0
}

start_wine_session() {
  local root=$1
  export WINEPREFIX="$root/build/wineprefix"
  ZEMKO_WINE_SERVERS=$(mktemp "${TMPDIR:-/tmp}/zemko-wine-servers.XXXXXX") || return 1
  export ZEMKO_WINE_SERVERS
  trap stop_wine_session EXIT
  if [[ -z "${DISPLAY:-}" ]] || ! xdpyinfo >/dev/null 2>&1; then
    wine_session_headless=true
    DISPLAY=$("$root/scripts/free-display") || return 1
    export DISPLAY
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    wine_session_xvfb_pid=$!
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  fi
  "$root/scripts/wine-run" cmd /c exit >/dev/null 2>&1
  return 0
}
