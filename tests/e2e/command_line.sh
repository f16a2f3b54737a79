# Bad command lines and scripts give one clear line and exit code 2; --help and --version work.
source "$(dirname "$0")/common.bash" "$@"

"$BIN" --help | grep -q -- '--headless' || fail "--help does not list the options"
"$BIN" --version | grep -q 'shardsight' || fail "--version"

expect_usage_error() {
  set +e
  "$BIN" "$@" >out.txt 2>err.txt
  local code=$?
  set -e
  [ "$code" = 2 ] || fail "'$*' exited $code, not 2"
  [ "$(wc -l <err.txt)" = 1 ] || fail "'$*' printed not one line: $(cat err.txt)"
}
expect_usage_error --frames
expect_usage_error --frames ten
expect_usage_error --window 540
expect_usage_error --no-such-option
[ "$(cat err.txt)" = "shardsight: unknown option '--no-such-option' (see --help)" ] ||
  fail "an unknown option says: $(cat err.txt)"
printf '5 down 10\n' >bad.txt
expect_usage_error --headless --script bad.txt
expect_usage_error --headless --script missing.txt
mkdir folder.txt
expect_usage_error --headless --script folder.txt
grep -q 'folder.txt: is a directory, not an input script' err.txt || fail "--script DIR: $(cat err.txt)"
# A short headless run writes a screenshot that is not blank.
"$BIN" --headless --frames 3 --data-dir "$WORK/data" --screenshot 2:x.png 2>run.err ||
  fail "the short run failed: $(cat run.err)"
[ "$(python3 "$E2E_DIR/pixels.py" distinct x.png)" -gt 20 ] || fail "the screenshot is blank"
echo "1 passed, 0 failed"
