# One headless run under valgrind memcheck: the start, a level played by the bot through the GL
# renderer, the result and the way back to the menu, with no memory error and no block lost
# for good except Mesa's own (tests/valgrind.supp). A small window keeps the software
# rasteriser's share of the time down; SHARDSIGHT_RELIABILITY=full plays three levels at the
# game's own size.
source "$(dirname "$0")/../e2e/common.bash" "$@"

if ! command -v valgrind >/dev/null; then
  echo "SKIPPED: valgrind is not installed (scripts/install-deps installs it)"
  exit 77
fi
levels=1
window=(--window 180x320)
if [ "${SHARDSIGHT_RELIABILITY:-}" = full ]; then
  levels=3
  window=()
fi
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite --keep-debuginfo=yes --num-callers=40 \
  --suppressions="$SRC/tests/valgrind.supp" --error-exitcode=99 --log-file=valgrind.log \
  "$BIN" --headless --fixed-dt 0.016 --seed 1 --data-dir "$WORK/data" "${window[@]}" \
  --autoplay $levels --dump-state dump.json 2>run.err ||
  fail "valgrind: $(grep -A30 -m3 -E 'Invalid|uninitialised|Conditional|lost in' valgrind.log)"
grep -q 'ERROR SUMMARY: 0 errors' valgrind.log || fail "$(grep 'ERROR SUMMARY' valgrind.log)"
if grep -q 'error' run.err; then fail "error lines: $(cat run.err)"; fi
[ "$(json_get dump.json "sum(1 for v in d['statuses'].values() if v > 0)")" = $levels ] ||
  fail "the bot did not play $levels levels under valgrind"
grep -E 'ERROR SUMMARY|definitely lost|suppressed:' valgrind.log | sed 's/^==[0-9]*== /valgrind: /'
echo "1 passed, 0 failed"
