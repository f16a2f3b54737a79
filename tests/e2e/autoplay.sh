# The play bot takes a fresh player through the first 24 levels: the first free pack gets its 36
# stars and opens the second one; a second run starts on the menu, scrolled to the last level;
# in a landscape window it plays as well.
source "$(dirname "$0")/common.bash" "$@"

play --autoplay 24 --events-log events.jsonl --dump-state dump.json ||
  fail "the bot's run failed: $(cat run.err)"
if grep -q 'error' run.err; then fail "error lines: $(cat run.err)"; fi
[ "$(grep -c '"name":"Complete"' events.jsonl)" = 24 ] || fail "not 24 Complete events"
[ "$(json_get dump.json 'sum(d["statuses"]["b%d" % i] for i in range(12))')" = 36 ] ||
  fail "the first pack does not hold 36 stars"
[ "$(json_get dump.json '[p for p in d["packs"] if p["kind"] == "free" and p["id"] == 1][0]["open"]')" = True ] ||
  fail "the second free pack is not open"

play --frames 3 --dump-state again.json || fail "the second run failed: $(cat run.err)"
[ "$(json_get again.json 'd["screen"]')" = menu ] || fail "the second run did not start on the menu"
last=$(json_get dump.json 'd["settings"]["lastLevelKey"]')
[ "$(json_get again.json "'$last' in d['menu']['created']")" = True ] ||
  fail "the last level played ($last) is not among the created items"
[ "$(json_get again.json 'd["menu"]["scroll"] < 1.0')" = True ] ||
  fail "the menu is not scrolled towards the last level played"

# A landscape window is laid out for its shape, over the whole window: the bot plays there too.
rm -rf data
play --window 854x480 --autoplay 2 --frames 6000 --dump-state wide.json ||
  fail "the landscape run failed: $(cat run.err)"
[ "$(json_get wide.json 'd["statuses"]["b0"] > 0 and d["statuses"]["b1"] > 0')" = True ] ||
  fail "the bot did not solve two levels in a landscape window"
echo "1 passed, 0 failed"
