#!/usr/bin/env bash
# Runs the client headless as scripts/run starts it (the sample data folder, the loopback test
# server, the login arguments) for its first 400 frames, with no audio driver named so that a
# machine without a sound card plays on SDL's dummy driver: the music player's trace of the
# title music, with its "enable skipeed" line, reaches the debugger output (stderr), and the
# client exits 0. Arguments: the client, the sample data writer, the test server and its
# accounts file.
set -uo pipefail
client=$1
writer=$2
server=$3
accounts=$4

work=$(mktemp -d)
export XDG_RUNTIME_DIR="$work/runtime"
export SDL_VIDEODRIVER=dummy
unset SDL_AUDIODRIVER
mkdir -p "$XDG_RUNTIME_DIR"
"$writer" "$work/data" >/dev/null || { echo "sample data not written"; exit 1; }
cp "$client" "$work/data/zorvik"

"$server" "$accounts" --data "$work/data/ResSystem" >"$work/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^login 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$work/server.log" | head -n 1)
  if [[ -n "$port" ]] || ! kill -0 "$server_pid" 2>/dev/null; then
    break
  fi
  sleep 0.1
done
if [[ -z "$port" ]]; then
  echo "the test server did not start"; cat "$work/server.log"; exit 1
fi

(cd "$work/data" &&
  ZORVIK_FRAMES=400 exec ./zorvik -vqm_server 127.0.0.1 -p "$port" -vqm_token TESTTOKEN0001) \
  >"$work/client.out" 2>"$work/client.err"
status=$?

result=0
if [[ $status -ne 0 ]]; then
  echo "client: exit $status, expected 0"; tail -20 "$work/client.err"; result=1
fi
trace=$(grep -n -F -e "*************** nameTitle01.mp3**************************" "$work/client.err" |
  head -n 1 | cut -d: -f1)
if [[ -z "$trace" ]]; then
  echo "no trace of the title music in the first 400 frames"; tail -20 "$work/client.err"
  result=1
else
  next=$(sed -n "$((trace + 1))p" "$work/client.err")
  if [[ "$next" != "-----------------------enable skipeed---------------------" ]]; then
    echo "the title music's trace has no \"enable skipeed\" line (sound off?): $next"; result=1
  fi
fi
exit $result
