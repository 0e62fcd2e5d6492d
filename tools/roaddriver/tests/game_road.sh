#!/usr/bin/env bash
# Runs game_road on the sample data folder (written by sample_data_writer, as the end-to-end
# tests' sandbox writes it) and the test server's accounts file with every step: each step's
# line in order and exit 0, the picture as a PNG and the server's log with the probe's round
# trip, the arrival's requests, the return's uploads, the walk's requests and answers, the
# window keys' and Escape's requests, the chat line, the fight with the test monster, the
# pick-up of its drop and the zone's drop; the way back to character selection by its
# message; a failing step; then an unknown step and too few arguments: the usage,
# exit 2, nothing run. Arguments: the program, the sample data writer and the accounts file.
set -uo pipefail
program=$1
writer=$2
accounts=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$writer" "$work/data" 4 >/dev/null || { echo "sample data not written"; exit 1; }

result=0
"$program" "$work/data" "$accounts" enter stamps stand return walk keys chat attack loot drop-zone \
  --shot "$work/shot.png" \
  --server-log "$work/server.log" >"$work/out.txt" 2>"$work/err.txt"
status=$?
expected=$'step enter ok\nstep stamps ok\nstep stand ok\nstep return ok\nstep walk ok: ended at X, Y\nstep keys ok\nstep chat ok\nstep attack ok: 3 hits, monster 8002 died\nstep loot ok: item 5001 in bag slot 3\nstep drop-zone ok'
if [[ $status -ne 0 ]]; then
  echo "game_road: exit $status, expected 0"; result=1
fi
# The walk's end position depends on the frames the server's answers took: only its form.
if [[ "$(sed -E 's/ended at -?[0-9]+\.[0-9], -?[0-9]+\.[0-9]$/ended at X, Y/' "$work/out.txt")" != \
      "$expected" ]]; then
  echo "game_road printed:"; cat "$work/out.txt"; echo "expected:"; echo "$expected"; result=1
fi
if [[ "$(head -c 8 "$work/shot.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" != \
      "89504e470d0a1a0a" ]]; then
  echo "no PNG picture written"; result=1
fi
for line in "zone0 > 2/19 116" "zone0 < 2/19 116" "worldmgr > 2/19 116" "worldmgr < 2/19 116" \
            "zone0 > 2/73 37" "worldmgr < 22/27 0" "zone0 < 6/3 0" "zone0 chat &adminlevel" \
            "worldmgr < 28/17 24" "worldmgr < 28/21 392" "worldmgr < 28/22 308" \
            "worldmgr < 28/20 64" "zone0 < 8/25 16" "zone0 > 8/105 21" "zone0 < 8/18 8" \
            "zone0 > 8/27 8" "zone0 < 9/1 2" "zone0 < 9/8 0" "zone0 chat Well met, traveller!" \
            "zone0 > 9/2 22" "zone0 < 9/43 0" "zone0 monster 8002 hit 10, 0 left; dies" \
            "zone0 > 9/74 4" "zone0 > 7/10 15" "zone0 < 12/9 2" "zone0 > 12/9 10" \
            "zone0 > 12/0 7" "zone0 > 6/5 2" "zone0 closed: dropped on demand"; do
  if ! grep -qxF -e "$line" "$work/server.log" 2>/dev/null; then
    echo "the server log lacks \"$line\""; result=1
  fi
done
if grep -q "refused" "$work/server.log" 2>/dev/null; then
  echo "the server refused a message:"; grep "refused" "$work/server.log"; result=1
fi
if [[ $result -ne 0 ]]; then
  echo "--- stderr (last lines)"; tail -20 "$work/err.txt"
  echo "--- server log"; cat "$work/server.log" 2>/dev/null
fi

# The whole road: in, standing, a walk, a chat line, the monster fought and its drop picked
# up; then message 240 leaves the world: 6/28 on the zone, 3/31 on the world manager, whose
# character list brings the client back to character selection.
"$program" "$work/data" "$accounts" enter stand walk chat attack loot select \
  --server-log "$work/select.log" >"$work/out.txt" 2>"$work/err.txt"
status=$?
road=$'step enter ok\nstep stand ok\nstep walk ok: ended at X, Y\nstep chat ok\nstep attack ok: 3 hits, monster 8002 died\nstep loot ok: item 5001 in bag slot 3\nstep select ok'
if [[ $status -ne 0 || \
      "$(sed -E 's/ended at -?[0-9]+\.[0-9], -?[0-9]+\.[0-9]$/ended at X, Y/' "$work/out.txt")" != \
      "$road" ]]; then
  echo "game_road's whole road: exit $status, printed:"; cat "$work/out.txt"
  tail -20 "$work/err.txt"; result=1
fi
for line in "zone0 < 6/28 0" "worldmgr < 3/31 1"; do
  if ! grep -qxF -e "$line" "$work/select.log" 2>/dev/null; then
    echo "the server log of the way back lacks \"$line\""; result=1
  fi
done

# A zone server that closes when the probe comes back: the probe never reaches the world
# manager, so the stamps step fails, the exit code is 1 and the steps after it do not run. (The
# game answers the probe as soon as it is in, so the zone may be closed before any step runs.)
cp "$accounts" "$work/faulty.txt"
echo "fault zone0 close on 2/19" >>"$work/faulty.txt"
"$program" "$work/data" "$work/faulty.txt" stamps drop-zone >"$work/out.txt" 2>"$work/err.txt"
status=$?
expected=$'step stamps failed: the server never logged "worldmgr < 2/19 116"'
if [[ $status -ne 1 || "$(cat "$work/out.txt")" != "$expected" ]]; then
  echo "game_road with the faulty zone: exit $status, expected 1, and printed:"
  cat "$work/out.txt"; echo "expected:"; echo "$expected"; result=1
fi

for arguments in "enter fly" ""; do
  # shellcheck disable=SC2086
  "$program" "$work/data" "$accounts" $arguments >"$work/out.txt" 2>"$work/err.txt"
  status=$?
  if [[ $status -ne 2 ]]; then
    echo "game_road with steps \"$arguments\": exit $status, expected 2"; result=1
  fi
  if ! grep -q "^usage: game_road DATA ACCOUNTS STEP" "$work/err.txt" || [[ -s "$work/out.txt" ]]; then
    echo "game_road with steps \"$arguments\": no usage, or output:"; cat "$work/out.txt" "$work/err.txt"
    result=1
  fi
done
exit $result
