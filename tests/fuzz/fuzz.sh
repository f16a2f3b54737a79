#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60) from its committed
# seeds; what the runs learn stays in build/fuzz/corpus, what they break in build/fuzz/crashes.
#   tests/fuzz/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(level_loader string_table input_script setting_text level_link)

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' \
  >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  echo "fuzz: needs clang with libFuzzer (Debian: apt-get install clang libclang-rt-14-dev)" >&2
  exit 1
fi

[ -f build/fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-6}"

# Files the game reads whole are fuzzed up to the level loader's cap (16 MB), so that shapes
# which need size (deep nesting, long chains, huge counts) are within reach; the short texts
# (a setting's value, a link) keep short inputs.
max_len_of() {
  case $1 in
    level_loader | string_table | input_script) echo $((16 << 20)) ;;
    *) echo 16384 ;;
  esac
}

failed=0
for target in "${targets[@]}"; do
  work=build/fuzz/corpus/$target
  crashes=build/fuzz/crashes/$target
  mkdir -p "$work" "$crashes"
  dict=()
  [ -f "tests/fuzz/$target.dict" ] && dict=(-dict="tests/fuzz/$target.dict")
  echo "fuzz: $target for $seconds s"
  if ! build/fuzz/tests/fuzz/fuzz_$target "${dict[@]}" -max_total_time="$seconds" \
    -max_len="$(max_len_of "$target")" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$crashes/" "$work" "tests/fuzz/corpus/$target" \
    >"build/fuzz/$target.log" 2>&1; then
    echo "fuzz: $target FAILED: see build/fuzz/$target.log and $crashes" >&2
    failed=1
  fi
  grep -E '^stat::number_of_executed_units|^stat::new_units_added' "build/fuzz/$target.log" |
    sed "s/^/fuzz: $target: /"
done
exit $failed
