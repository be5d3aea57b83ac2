#!/bin/bash
# CPU the main menu costs while nobody touches it: the game in a window under Xvfb, no input;
# after a settling pause, the process's CPU time (all threads, from /proc) over a steady span,
# as a share of one core. Repeats the measure and prints each and the median.
#   bench/menu_idle.sh [BINARY] [RUNS] [SECONDS]
set -euo pipefail
binary=${1:-build/release/src/app/downbeat}
runs=${2:-3}
span=${3:-10}
settle=5
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

measure() {
  local data
  data=$(mktemp -d)
  xvfb-run -a -s "-screen 0 1280x720x24" "$binary" --data-dir "$data" --scene MainMenu >/dev/null 2>&1 &
  local runner=$!
  local game=""
  # xvfb-run starts the server, then the game as its own child.
  for _ in $(seq 100); do
    game=$(pgrep -P "$runner" -x "$(basename "$binary")" 2>/dev/null || true)
    [ -n "$game" ] && break
    sleep 0.1
  done
  if [ -z "$game" ]; then
    echo "the game did not start" >&2
    kill "$runner" 2>/dev/null || true
    rm -rf "$data"
    return 1
  fi
  sleep "$settle"
  # The display server's share is told beside it: it copies every picture the game shows.
  local server before after serverBefore serverAfter
  server=$(pgrep -P "$runner" -x Xvfb 2>/dev/null || true)
  before=$(cpu_ticks "$game")
  serverBefore=$([ -n "$server" ] && cpu_ticks "$server" || echo 0)
  sleep "$span"
  after=$(cpu_ticks "$game")
  serverAfter=$([ -n "$server" ] && cpu_ticks "$server" || echo 0)
  kill "$game" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  rm -rf "$data"
  awk -v t=$((after - before)) -v u=$((serverAfter - serverBefore)) -v hz="$ticks" -v s="$span" \
    'BEGIN { printf "%.1f %.1f\n", 100 * t / hz / s, 100 * u / hz / s }'
}

results=()
for _ in $(seq "$runs"); do
  read -r game server < <(measure)
  echo "menu idle: ${game} % of one core (Xvfb meanwhile: ${server} %)"
  results+=("$game")
done
printf '%s\n' "${results[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "median: %s %% of one core over %d runs\n", v[int((NR + 1) / 2)], NR }'
