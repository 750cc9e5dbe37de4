#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test headless. Fails
# when the build warns or any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DZRC_WERROR=ON
export QT_QPA_PLATFORM=offscreen
cd build
# One test more than there are cores: a test waits on its server and its second workstations, and
# the extra one keeps the cores busy meanwhile.
ctest --output-on-failure --parallel "$(( $(nproc) + 1 ))" --timeout 300
