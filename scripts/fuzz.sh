#!/usr/bin/env bash
# Runs the libFuzzer targets of fuzz/ (built by scripts/clang-build.sh) each for a bounded time on
# its corpus. A crash, a leak, a sanitizer report, a broken invariant or an input slower than 2 s
# stops that target with the input saved in $DIR/fuzz/findings/, and the script fails.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
# SECONDS per target, 60 by default; targets: fuzz_evaluator fuzz_check fuzz_calculation
# fuzz_formulas (all by default). The inputs a run finds are kept in $DIR/fuzz/corpus/TARGET, so
# the next run goes on from there.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
(($#)) && shift
targets=("$@")
((${#targets[@]})) || targets=(fuzz_evaluator fuzz_check fuzz_calculation fuzz_formulas)
DIR=${PRM_CLANG_BUILD_DIR:-build-clang}
bash scripts/clang-build.sh fuzz_data "${targets[@]}"

export ASAN_OPTIONS=detect_stack_use_after_return=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
failed=()
for target in "${targets[@]}"; do
  case $target in
    fuzz_evaluator) data=evaluator; maxlen=4096 ;;
    fuzz_formulas) data=formulas; maxlen=8192 ;;
    fuzz_check | fuzz_calculation) data=file; maxlen=32768 ;;
    *) echo "fuzz: unknown target $target" >&2; exit 2 ;;
  esac
  corpus=$DIR/fuzz/corpus/$target
  log=$DIR/fuzz/$target.log
  mkdir -p "$corpus" "$DIR/fuzz/findings"
  echo "fuzz: $target for ${seconds} s (log: $log)"
  if "$DIR/bin/$target" -max_total_time="$seconds" -timeout=2 -max_len="$maxlen" \
      -dict="$DIR/fuzz/$data.dict" -artifact_prefix="$DIR/fuzz/findings/$target-" -print_final_stats=1 \
      "$corpus" "$DIR/fuzz/seeds/$data" >"$log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" | sed 's/^/  /' || true
  else
    tail -n 60 "$log"
    failed+=("$target")
  fi
done
if ((${#failed[@]})); then
  echo "fuzz: findings in ${failed[*]}; inputs in $DIR/fuzz/findings/" >&2
  exit 1
fi
