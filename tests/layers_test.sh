#!/bin/sh
# The layer check passes on ORBY's own sources and fails on a small tree that breaks each of
# its rules: an upward include, SQLite named outside storage, curses outside the terminal, and
# a folder the table does not know.
set -eu
check=$1
sources=$2
"$check" "$sources"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/tui" "$tree/src/store" "$tree/src/dialogs" "$tree/src/gadgets" "$tree/tools"
printf '#include "shell/application.h"\n' > "$tree/src/tui/upward.h"
printf '#include <sqlite3.h>\n' > "$tree/src/store/direct.cpp"
printf '#include <curses.h>\n' > "$tree/src/dialogs/direct.cpp"
printf '#include "tui/window_manager.h"\n' > "$tree/src/gadgets/unknown.cpp"
printf '#include "platform/base/cp437.h"\n' > "$tree/src/dialogs/fine.cpp"
if "$check" "$tree" 2> "$tree/report"; then
  echo "the layer check passed a tree that breaks the layers" >&2
  exit 1
fi
for expected in "src/tui/upward.h includes shell" "src/store/direct.cpp names SQLite" \
    "src/dialogs/direct.cpp names curses" "the folder gadgets has no layer" "4 fault(s)"; do
  grep -q "$expected" "$tree/report" || { echo "missing from the report: $expected" >&2; cat "$tree/report" >&2; exit 1; }
done
echo "the layer check refuses each kind of fault"
