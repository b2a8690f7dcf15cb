#!/bin/sh
# Sets up, builds and starts ORBY in this terminal.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# The same build folder and options as the test command, so that neither rebuilds the other.
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBY_WERROR=ON -DORBY_TESTS=ON -DORBY_BENCH=ON >/dev/null
cmake --build "$root/build" --target orby orbytool orby_data
exec "$root/build/orby/orby"
