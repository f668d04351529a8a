#!/bin/sh
# shot_setwnd.sh [BUILD] [OUT.png]: px300 over virtual devices under Xvfb with the update server of
# the tests (the keyboard's firmware offered as 0108, everything else current), the settings window
# opened with the settings button, the updates page shown after the check, and a screenshot.
set -e
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(realpath "${1:-$ROOT/build}")
OUT=$(realpath -m "${2:-/work/shots/setwnd.png}")
WORK=$(mktemp -d)
export HOME="$WORK" XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
export PX300_VIRTUAL_DIR="$WORK/virtual" no_proxy=127.0.0.1,localhost
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Plemix PX-300 Device" "$(dirname "$OUT")"
chmod 700 "$XDG_RUNTIME_DIR"

# The server runs while its standard input (a pipe held by this script) stays open.
mkfifo "$WORK/server-in"
"$BUILD/tests/update/update_test_server" NOVAK=0108 NOVAM=0107 NOVAP=0107 ALL=1023 \
    <"$WORK/server-in" >"$WORK/server.txt" &
SERVER=$!
exec 3>"$WORK/server-in"
for _ in $(seq 50); do [ -s "$WORK/server.txt" ] && break; sleep 0.1; done
read -r PORT CURL_CA_BUNDLE <"$WORK/server.txt"
export CURL_CA_BUNDLE
cat >"$XDG_CONFIG_HOME/Plemix PX-300 Device/registry.json" <<JSON
{
   "SOFTWARE\\\\Plemix PX-300 Device" : { "LANGUAGE" : 520, "UpdateServer" : "https://127.0.0.1:$PORT/api/" },
   "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Plemix PX-300 Device" : { "DisplayVersion" : "1.0.2.3" }
}
JSON

cd "$ROOT"
xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
  ./tools/run.sh "$0" >"$1/run.log" 2>&1 &
  RUN=$!
  sleep 6
  WID=$(xdotool search --name "^Plemix PX-300 Device\$" | head -n 1)
  eval $(xdotool getwindowgeometry --shell "$WID")
  xdotool mousemove $((X + WIDTH - 126)) $((Y + 28)) click 1
  sleep 4
  SET=$(xdotool search --name "^SetWnd\$" | head -n 1)
  eval $(xdotool getwindowgeometry --shell "$SET")
  xdotool mousemove $((X + 315)) $((Y + 386)) click 1
  sleep 1
  import -window root "$2"
  "$0/tools/px300ctl/px300ctl" send Quit 0 0 >/dev/null 2>&1 || true
  wait $RUN || true
' "$BUILD" "$WORK" "$OUT"
exec 3>&-
wait $SERVER || true
rm -rf "$WORK"
echo "$OUT"
