#!/usr/bin/env bash
# Installs what is missing, builds, and starts tallowby on the default data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/shell/tallowby "$@"
