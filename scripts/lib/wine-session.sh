# Sourced by the scripts that run Windows programs (test, bench, demo): one Wine session in the
# project's prefix, on a virtual display unless a working one is already there. Whatever the
# session started, the display and the prefix's Wine processes, stops when the script ends.
#
#   source scripts/lib/wine-session.sh
#   start_wine_session ROOT   # sets DISPLAY and WINEPREFIX; wine_session_headless says which
#
# The prefix is made by the first program run in it, before the script's own.

wine_session_xvfb_pid=""
wine_session_headless=false

stop_wine_session() {
  WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k 2>/dev/null
  if [[ -n "$wine_session_xvfb_pid" ]]; then
    kill "$wine_session_xvfb_pid" 2>/dev/null
  fi
  return 0
}

start_wine_session() {
  local root=$1
  export WINEPREFIX="$root/build/wineprefix"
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
