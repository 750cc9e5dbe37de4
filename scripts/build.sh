#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything in ./build (Ninja). Arguments
# are passed to CMake (scripts/test.sh: -DZRC_WERROR=ON, whatever the build folder had).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja "$@" >/dev/null
cmake --build build --parallel "$(nproc)"
