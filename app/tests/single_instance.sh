#!/usr/bin/env bash
# Runs the client headless on the sample data while a second client starts: the second ends
# silently at the single-instance check (exit 1, no start-up box), the first runs its frames
# and exits 0 with no object leaks. Arguments: the client and the sample data writer.
set -uo pipefail
client=$1
writer=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_RUNTIME_DIR"
"$writer" "$work/data" >/dev/null || { echo "sample data not written"; exit 1; }
cp "$client" "$work/data/zorvik"
lock="$XDG_RUNTIME_DIR/ZorvikOnlineClient.lock"

(cd "$work/data" && ZORVIK_FRAMES=400 exec ./zorvik) >"$work/first.out" 2>"$work/first.err" &
first=$!

# The first client holds the lock once it has passed the check.
for _ in $(seq 1 600); do
  if [[ -e "$lock" ]] && ! flock -n "$lock" true; then
    break
  fi
  if ! kill -0 "$first" 2>/dev/null; then
    echo "the first client ended before it took the lock"; cat "$work/first.err"; exit 1
  fi
  sleep 0.05
done

(cd "$work/data" && ZORVIK_FRAMES=5 exec ./zorvik) >"$work/second.out" 2>"$work/second.err"
second=$?
wait "$first"
first_status=$?

status=0
if [[ $second -ne 1 ]]; then
  echo "second client: exit $second, expected 1"; status=1
fi
if grep -q "Application Initialize Error!" "$work/second.err"; then
  echo "second client showed a start-up box"; cat "$work/second.err"; status=1
fi
if [[ $first_status -ne 0 ]]; then
  echo "first client: exit $first_status, expected 0"; cat "$work/first.err"; status=1
fi
if ! grep -q "Application has no object leaks." "$work/first.err"; then
  echo "first client reported leaks"; tail -20 "$work/first.err"; status=1
fi
exit $status
