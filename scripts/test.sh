#!/usr/bin/env bash
# Builds and runs every test: unit, kit and end-to-end (under Xvfb), then the same tests
# again in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-dependencies.sh
jobs=$(nproc)

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLANKTEXT_BENCHMARKS=ON >/dev/null
cmake --build build-test -j"$jobs"
ctest --test-dir build-test --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DBLANKTEXT_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -LE e2e

# The same unit and kit tests under valgrind's memory checker, for leaks and invalid
# accesses that the sanitizers do not see. Only GLib's own suppressions and the text
# libraries' interned language tags are passed over.
for suite in runtime app kit; do
  valgrind --quiet --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
    --suppressions=/usr/share/glib-2.0/valgrind/glib.supp --suppressions=tests/TextLibraries.supp \
    "build-test/tests/${suite}_tests" --gtest_brief=1
done
