#!/usr/bin/env bash
# The compiler launcher of the two precompiled headers (cmake/Zrc.cmake): runs the compile, then
# writes the header's checksum beside it (X.gch.sum). The compiler cache hashes that small file
# for every unit that uses the header instead of the header itself (some 200 MB, once per unit).
# Usage: pch-compile.sh LAUNCHER... -- COMPILER ARGUMENTS...
set -euo pipefail
launcher=()
while [ "$1" != "--" ]; do
  launcher+=("$1")
  shift
done
shift
output=""
previous=""
for argument in "$@"; do
  [ "$previous" = "-o" ] && output=$argument
  previous=$argument
done
# No unit may take the checksum of an older header while this one is made.
[ -n "$output" ] && rm -f "$output.sum"
"${launcher[@]}" "$@"
case "$output" in
*.gch)
  sha256sum "$output" | cut -d' ' -f1 >"$output.sum.new"
  mv "$output.sum.new" "$output.sum"
  ;;
esac
