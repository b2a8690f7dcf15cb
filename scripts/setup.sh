#!/bin/sh
# Installs the Debian packages that building and testing ORBY need, and the programs the
# benchmarks compare ORBY with (sqlite3, vim), skipping those present.
set -eu
packages="build-essential cmake ninja-build pkg-config libsqlite3-dev libncurses-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev tmux
  clang libclang-rt-dev sqlite3 vim"
missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q $missing
fi
