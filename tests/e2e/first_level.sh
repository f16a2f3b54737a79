# A first launch opens the first level; a drag solves it, the menu button leads back to the menu,
# and the three stars are saved and reported once.
source "$(dirname "$0")/common.bash" "$@"

# The intro ends about 115 frames in; 15 steps of 10 px turn the picture 47° at 540 px wide.
drag_script 140 100 480 10 15 >solve.txt
# The menu button sits at the bottom centre once the result has shown.
echo "450 down 270 845" >>solve.txt
echo "452 up" >>solve.txt

play --frames 560 --script solve.txt --events-log events.jsonl --dump-state dump.json \
  --screenshot 440:solved.png || fail "the run failed: $(cat run.err)"

[ "$(json_get dump.json 'd["statuses"]["b0"]')" = 3 ] || fail "b0 is not stored with 3 stars"
[ "$(json_get dump.json 'd["screen"]')" = menu ] || fail "not back on the menu"
[ "$(json_get dump.json 'd["level"]')" = None ] || fail "a level object is left on the menu"
[ "$(grep -c '"name":"Complete"' events.jsonl)" = 1 ] || fail "not one Complete event"
grep -q '{"level":"0","stars":3,"help":false,"firstSolve":true,"theme":1}' events.jsonl ||
  fail "the Complete event's entries: $(cat events.jsonl)"
[ -s solved.png ] || fail "no screenshot"
if grep -q 'error' run.err; then fail "error lines: $(cat run.err)"; fi

# What was saved survives the process: a second run starts on the menu with the stars kept.
play --frames 3 --dump-state again.json || fail "the second run failed: $(cat run.err)"
[ "$(json_get again.json 'd["screen"]')" = menu ] || fail "the second run did not start on the menu"
[ "$(json_get again.json 'd["statuses"]["b0"]')" = 3 ] || fail "the stars were not kept"
sqlite3 data/prefs.sqlite3 "select value from prefs where key = 'levelData[0]'" | grep -qx 3 ||
  fail "the save file does not hold levelData[0] = 3"
echo "1 passed, 0 failed"
