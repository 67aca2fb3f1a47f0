#!/usr/bin/env bash
# Builds the libFuzzer targets (clang++, with AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs each for a bounded time.
# Exits non-zero when an input crashed, hung, leaked or tripped a sanitizer;
# the input is then in build-fuzz/artifacts/ and belongs in tests/regression/.
#   FUZZ_SECONDS   time per target (default 60)
#   FUZZ_TARGETS   which targets (default "datafile params start results")
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-fuzz"
seconds=${FUZZ_SECONDS:-60}
targets=(${FUZZ_TARGETS:-datafile params start results})

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all"
cmake -S "$root" -B "$build" \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitize -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
  -DDEADWOOD_FUZZ=ON -DDEADWOOD_GUI=OFF -DDEADWOOD_CLI=OFF -DDEADWOOD_TESTS=OFF -DDEADWOOD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

# The start target writes its data and results files here.
export TMPDIR="$build/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR" "$build/artifacts"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=()
for t in "${targets[@]}"; do
  case $t in
    params) max_len=256 ;;
    start) max_len=2048 ;;
    results) max_len=515 ;;  # the limit, the separator and 16 runs
    *) max_len=4096 ;;
  esac
  corpus="$build/corpus/$t"  # grows from run to run; new inputs go here
  mkdir -p "$corpus"
  seeds=("$root/fuzz/corpus/$t")
  [ -d "$root/tests/regression/$t" ] && seeds+=("$root/tests/regression/$t")
  echo "== fuzz_$t for ${seconds}s"
  if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
      -artifact_prefix="$build/artifacts/$t-" -print_final_stats=1 "$corpus" "${seeds[@]}" \
      >"$build/fuzz_$t.log" 2>&1; then
    failed+=("$t")
    tail -n 60 "$build/fuzz_$t.log"
  else
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)|Done [0-9]+ runs" "$build/fuzz_$t.log" || true
  fi
done

if ((${#failed[@]})); then
  echo "Fuzzing found faults in: ${failed[*]}; inputs in $build/artifacts/"
  ls -l "$build/artifacts/"
  exit 1
fi
echo "Fuzzing found nothing in ${targets[*]}."
