#!/usr/bin/env bash
# Builds a Release binary of blanktext and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-dependencies.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBLANKTEXT_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target blanktext >/dev/null
exec ./build/blanktext
