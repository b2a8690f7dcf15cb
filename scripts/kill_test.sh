#!/bin/sh
# Kills ORBY with SIGKILL at random moments of its actions, in a real terminal (tmux), and
# checks every catalog file after each kill with orbytool: each must pass `orbytool check`, and
# `orbytool dump` must show each action whole or not at all.
#
#   scripts/kill_test.sh [-n TRIALS] [-s SEED] [-d MAX_MS] [PROGRAM_DIR]
#
# PROGRAM_DIR is a built program directory (default: build/orby). Each trial starts from the
# same prepared catalogs, opens SHOP, and does one action chosen at random: Product Entry and
# F10 on 100 products, Esc in the Title editor, Delete of a catalog, cOpy of SHOP, Quit, or a
# product revised in the Revise editor. It is killed at a random moment from 0 to MAX_MS (60)
# milliseconds after the action's last key was sent (the actions take a few milliseconds: a kill
# later than that finds them done). Prints one line per trial and the figures at the end; exits 1 if any file was damaged or
# any action was found half done.
set -eu

trials=20
seed=$$
max_ms=60
while getopts n:s:d: option; do
  case $option in
    n) trials=$OPTARG ;;
    s) seed=$OPTARG ;;
    d) max_ms=$OPTARG ;;
    *) echo "usage: $0 [-n TRIALS] [-s SEED] [-d MAX_MS] [PROGRAM_DIR]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(cd "${1:-$root/build/orby}" && pwd)
[ -x "$program/orby" ] && [ -x "$program/orbytool" ] || { echo "no orby in $program" >&2; exit 2; }
command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/orby-kill-XXXXXX")
socket="$work/tmux.socket"
cleanup() {
  tmux -S "$socket" kill-server 2>/dev/null || true
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT INT TERM
echo "set -g remain-on-exit on" > "$work/tmux.conf"

# A small random number generator of our own, so that a seed gives the same trials anywhere.
state=$seed
random_below() {  # random_below N: a number from 0 to N-1 in $number
  state=$(( (state * 1103515245 + 12345) % 2147483648 ))
  number=$(( (state / 65536) % $1 ))
}

screen() { tmux -S "$socket" capture-pane -p -t kill 2>/dev/null || true; }
# Keys by tmux's names. Esc is sent on its own with a pause after it: Esc and a letter arriving
# together are Alt and the letter.
keys() {
  for key in "$@"; do
    tmux -S "$socket" send-keys -t kill "$key"
    [ "$key" = Escape ] && sleep 0.1
  done
  return 0
}
text() { tmux -S "$socket" send-keys -t kill -l "$1"; }
wait_for() {  # wait_for TEXT: until the screen shows it (10 s at most)
  for _ in $(seq 200); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "timed out waiting for \"$1\"; the screen:" >&2
  screen >&2
  return 1
}
servers=0
start_orby() {  # start_orby DIR: ORBY on DIR as its program directory, in a fresh tmux server
  # A server of its own on a socket of its own each time: a new server on the socket of one
  # that is still going away can fail to start.
  tmux -S "$socket" kill-server 2>/dev/null || true
  servers=$((servers + 1))
  socket="$work/tmux.$servers.socket"
  # The pane stays after ORBY ends, so that whatever it printed can be read.
  tmux -S "$socket" -f "$work/tmux.conf" new-session -d -s kill -x 80 -y 25 \
    "ORBY_HOME='$1' TERM=xterm-256color exec '$program/orby'"
  wait_for "Active File"
}
orby_pid() { tmux -S "$socket" display-message -p -t kill '#{pane_pid}'; }
settle() { sleep 0.3; }

# The prepared catalogs: SHOP with the category Tools, 20 products and a title, and OTHER.
template="$work/template"
cp -R "$program" "$template"
products=""
for i in $(seq 20); do products="$products>Tool $i \$$i.50 Made of steel
"; done
entry=""
for i in $(seq 100); do entry="$entry>New $i \$$i Made of wood
"; done
start_orby "$template"
keys F C; text SHOP; keys Enter Escape C C; text Tools; keys Escape Escape Escape
settle
keys F C; text OTHER; keys Enter Escape
settle
keys F P; settle; keys Down Enter; settle
keys Escape C T; settle; text "Title 0"; keys Escape Escape Escape; settle
keys C P; settle; keys Enter; settle; text "$products"; settle; keys F10; settle; keys Escape Escape Escape
settle
keys Q Enter
for _ in $(seq 100); do tmux -S "$socket" has-session -t kill 2>/dev/null || break; sleep 0.05; done
"$program/orbytool" check "$template/SHOP.DBA" >/dev/null

count_of() {  # count_of FILE WHAT: the number in the dump's line for a chain or tree
  "$program/orbytool" dump "$1" | sed -n "s/^$2 .*(\([0-9]*\) \(records\|keys\)).*/\1/p"
}

failures=0
summary=""
trial=1
while [ "$trial" -le "$trials" ]; do
  dir="$work/trial"
  rm -rf "$dir"
  cp -R "$template" "$dir"
  start_orby "$dir"
  pid=$(orby_pid)
  # The keys go in steps with pauses between, as a merchant types them; the screen is not
  # waited for, since what matters is the file at the moment of the kill.
  keys F P; settle; keys Down Enter; settle
  random_below 6
  case $number in
    0) action=entry; keys Escape C P; settle; keys Enter; settle; text "$entry"; settle; keys F10 ;;
    1) action=title; keys Escape C T; settle; keys C-PageDown; text " and 1"; settle; keys Escape ;;
    2) action=delete; keys D; settle; keys Enter ;;
    3) action=copy; keys O; settle; keys Down Enter; settle; text COPY; keys Enter ;;
    4) action=quit; keys Escape Q Enter ;;
    5) action=revise; keys Escape C R; settle; keys Enter; settle; keys Down Enter; settle; keys C-PageDown
       text " and iron"; settle; keys Escape ;;
  esac
  random_below "$max_ms"
  sleep "$(printf '0.%03d' "$number")"
  kill -KILL "$pid" 2>/dev/null || true
  sleep 0.1

  problem=""
  for file in "$dir"/*.DBA; do
    [ -e "$file" ] || continue
    "$program/orbytool" check "$file" >/dev/null 2>"$work/check.err" ||
      problem="$problem $(basename "$file") fails its check: $(head -c 200 "$work/check.err");"
  done
  shop="$dir/SHOP.DBA"
  chain=$(count_of "$shop" 'chain "Tools"')
  numbers=$(count_of "$shop" 'tree "Tools-cnt"')
  index=$(count_of "$shop" 'tree "Tools-idx"')
  [ "$chain" = "$numbers" ] && [ "$chain" = "$index" ] ||
    problem="$problem products $chain, numbers $numbers, index keys $index;"
  case $chain in 20 | 120) ;; *) problem="$problem $chain products: neither 20 nor 120;" ;; esac
  dump=$("$program/orbytool" dump "$shop")
  if ! printf '%s' "$dump" | grep -q '"Title 0"' && ! printf '%s' "$dump" | grep -q '"Title 0 and 1"'; then
    problem="$problem the title is neither the old nor the new one;"
  fi
  revised=$(printf '%s' "$dump" | grep -c 'Made of steel and iron' || true)
  [ "$revised" -le 1 ] || problem="$problem $revised products revised;"
  if [ -e "$dir/COPY.DBA" ]; then
    [ "$(count_of "$dir/COPY.DBA" 'chain "Tools"')" = 20 ] || problem="$problem the copy is not whole;"
  fi
  outcome=none
  case $action in
    entry) [ "$chain" = 120 ] && outcome=done ;;
    title) printf '%s' "$dump" | grep -q '"Title 0 and 1"' && outcome=done ;;
    delete) [ -e "$dir/OTHER.DBA" ] || outcome=done ;;
    copy) [ -e "$dir/COPY.DBA" ] && outcome=done ;;
    quit) [ -e "$dir/ORBY.CFG" ] && outcome=done ;;
    revise) [ "$revised" = 1 ] && outcome=done ;;
  esac
  if [ -n "$problem" ]; then
    failures=$((failures + 1))
    echo "trial $trial ($action, killed after ${number} ms): FAILED:$problem"
    cp -R "$dir" "${TMPDIR:-/tmp}/orby-kill-failed-$trial"
  else
    echo "trial $trial ($action, killed after ${number} ms): sound, action $outcome"
  fi
  summary="$summary$action $outcome
"
  trial=$((trial + 1))
done

echo "figures: $trials trials, $failures with a damaged file or a half action"
printf '%s' "$summary" | sort | uniq -c | sed 's/^/  /'
[ "$failures" -eq 0 ]
