#!/bin/sh
# Checks that ORBY's layers hold: every source folder includes only the folders below it, as
# the table says, and SQLite and curses are named only inside the two platform libraries that
# wrap them. The include roots of the build already refuse most upward includes; this check
# also catches system headers and names that an include root cannot hide, and states the
# layers in one readable place.
#
# Usage: check_layers.sh [SOURCE_ROOT]   (the folder holding src/ and tools/; default: here)
set -eu
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# folder: the folders its files may include (besides itself). Bottom layer first.
layers='
platform/base:
platform/terminal: platform/base
platform/editor: platform/terminal platform/base
platform/storage: platform/base
tui: platform/terminal platform/base
dialogs: tui platform/editor platform/terminal platform/base
content/format: platform/base
scripts: platform/base
store: platform/storage platform/base
help/format: store platform/storage platform/base
master: store scripts platform/storage platform/base
content: content/format store scripts dialogs tui platform/editor platform/terminal platform/storage platform/base
help: help/format store content dialogs tui platform/editor platform/terminal platform/storage platform/base
catalog: help content/format master store scripts dialogs tui platform/editor platform/terminal platform/storage platform/base
shell: help help/format content content/format master store scripts dialogs tui platform/editor platform/terminal platform/storage platform/base
tools/orbytool: help help/format content/format master store scripts platform/storage platform/base
'

failures=0
fail() {
  echo "layer check: $*" >&2
  failures=$((failures + 1))
}

allowed_for() {
  printf '%s\n' "$layers" | awk -F: -v folder="$1" '$1 == folder { print $2; found = 1 } END { exit !found }'
}

for file in $(cd "$root" && find src tools -name '*.h' -o -name '*.cpp' | sort); do
  case $file in
    src/main.cpp) folder=shell ;;
    src/catalog_main.cpp) folder=catalog ;;
    tools/*) folder=tools/$(echo "$file" | cut -d/ -f2) ;;
    src/platform/*|src/content/format/*|src/help/format/*) folder=$(echo "$file" | cut -d/ -f2-3) ;;
    *) folder=$(echo "$file" | cut -d/ -f2) ;;
  esac
  if ! allowed=$(allowed_for "$folder"); then
    fail "$file: the folder $folder has no layer; add it to the table in scripts/check_layers.sh"
    continue
  fi
  for included in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)\/[^/"]*".*/\1/p' "$root/$file"); do
    [ "$included" = "$folder" ] && continue
    case " $allowed " in
      *" $included "*) ;;
      *) fail "$file includes $included, which is not below $folder" ;;
    esac
  done
  case $folder in
    platform/storage) ;;
    *) if grep -qE '<sqlite3\.h>|\bsqlite3_[a-z_]+\(' "$root/$file"; then fail "$file names SQLite outside platform/storage"; fi ;;
  esac
  case $folder in
    platform/terminal) ;;
    *) if grep -qE '<(n?curses|term)\.h>|<ncursesw?/' "$root/$file"; then fail "$file names curses outside platform/terminal"; fi ;;
  esac
done

if [ "$failures" -ne 0 ]; then
  echo "layer check: $failures fault(s)" >&2
  exit 1
fi
echo "layer check: every include goes downward"
