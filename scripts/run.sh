#!/bin/sh
# Sets up, builds and starts ORBY in this terminal.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBY_TESTS=OFF -DORBY_BENCH=OFF >/dev/null
cmake --build "$root/build"
exec "$root/build/orby/orby"
