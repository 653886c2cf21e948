#!/usr/bin/env bash
# Sets up, builds and runs every test, the window tests also under Xvfb; then:
# - the core, prm-cli and their tests built with g++ at -O1 -g with AddressSanitizer and
#   UndefinedBehaviorSanitizer (CMake preset sanitizers-gcc without Qt) and run with
#   detect_stack_use_after_return and leak detection;
# - the core, prm-cli and their tests built with clang with the same sanitizers and the fuzzer's
#   instrumentation (preset fuzzing, scripts/clang-build.sh) and run the same way;
# - one whole calculation per device of the optimised prm-cli under valgrind;
# - each fuzz target for PRM_FUZZ_SECONDS (60 by default) on its corpus (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${PRM_BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)"
# The window tests again on a real X server (Xvfb, no window manager) through Qt's xcb platform,
# where focus and activation work as on a desktop: faults there stay hidden offscreen.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD_DIR/bin/gui_tests" --gtest_brief=1
# ctest pads every line of its log to the longest name: names stay short enough for a terminal.
long_names=$(ctest --test-dir "$BUILD_DIR" -N | sed -n 's/^ *Test *#[0-9]*: //p' | awk 'length > 80')
[ -z "$long_names" ] || { echo "test names longer than 80 characters:"; echo "$long_names"; exit 1; } >&2
# The installation into a temporary prefix, the installed prm-cli, the menu entry, the package.
bash scripts/check-install.sh

WERROR=OFF
[ "${CI:-}" = "true" ] && WERROR=ON
export ASAN_OPTIONS=detect_stack_use_after_return=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1

SAN_DIR=${PRM_SAN_BUILD_DIR:-build-asan}
cmake --preset sanitizers-gcc -B "$SAN_DIR" -DPRM_CORE_ONLY=ON -DPRM_WERROR=$WERROR >/dev/null
cmake --build "$SAN_DIR" --parallel "$(nproc)"
ctest --test-dir "$SAN_DIR" --output-on-failure --parallel "$(nproc)"

CLANG_DIR=${PRM_CLANG_BUILD_DIR:-build-clang}
PRM_CLANG_BUILD_DIR=$CLANG_DIR bash scripts/clang-build.sh
ctest --test-dir "$CLANG_DIR" --output-on-failure --parallel "$(nproc)"

for device in 1 2 3; do
  task=(--nmax 125000 --m 10,50,10,25 --principle 1 --device "$device" --chipset 2)
  [ "$device" -ne 1 ] && task+=(--a4 25)
  [ "$device" -eq 3 ] && task+=(--traces 2 --hole-pitch 1.25)
  echo "valgrind: prm-cli calc --device $device"
  valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
    "$BUILD_DIR/bin/prm-cli" calc "${task[@]}" >/dev/null
done

PRM_CLANG_BUILD_DIR=$CLANG_DIR bash scripts/fuzz.sh "${PRM_FUZZ_SECONDS:-60}"
