#!/usr/bin/env bash
# A second build of the core, the batch front end and the tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, then every test in it.
# Any report stops the test that made it, so ctest fails. Expects the packages
# that scripts/test.sh installs (scripts/setup.sh lists them).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-asan"

# GCC leaves float-cast-overflow out of "undefined"; a double that does not
# fit the whole number it is cast to is exactly the fault bad data would cause.
sanitize="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all"

cmake -S "$root" -B "$build" \
  -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_CXX_FLAGS="$sanitize -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
  -DDEADWOOD_GUI=OFF -DDEADWOOD_BENCH=OFF -DDEADWOOD_CLI=ON -DDEADWOOD_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
# The exhaustive check of the directions is arithmetic alone and runs in the
# normal build (.ci/run).
ctest --output-on-failure -j "$(nproc)" --timeout 600 -LE exhaustive
