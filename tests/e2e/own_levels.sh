# A player's own level on the desktop: --import keeps a picture made by the test as a level of the
# own pack, the bot solves it, its stars stay after a restart and open no free pack; its link
# plays it on another data folder, and a damaged link or a file that is not a picture is refused
# with one line on stderr and a message on screen, nothing kept.
source "$(dirname "$0")/common.bash" "$@"

python3 "$E2E_DIR/make_picture.py" disc.png

own_levels() {  # the own pack's levels in a dump, as "key=status" words
  json_get "$1" '" ".join(k + "=" + str(v) for k, v in d["statuses"].items() if k[0] == "u")'
}
message() {  # the texts of the message panel in a dump
  json_get "$1" '" | ".join(e.get("text", "") for e in d["ui"] if e["kind"] == "text" and e["text"])'
}

play --import disc.png --frames 3 --dump-state made.json >made.out ||
  fail "the import run failed: $(cat run.err)"
key=$(sed -n 's/^shardsight: kept your picture as level \(u[0-9a-f]\{10\}\): [0-9]* triangles$/\1/p' made.out)
[ -n "$key" ] || fail "no line says what was kept: $(cat made.out)"
link=$(sed -n "s/^shardsight: the link of level $key: //p" made.out)
[ -n "$link" ] || fail "no line gives the level's link: $(cat made.out)"
[ -s "data/own-levels/$key.glb" ] || fail "no level file data/own-levels/$key.glb"
[ "$(json_get made.json 'd["packs"][-1]["kind"] + " " + d["packs"][-1]["folder"]')" = "own own-levels" ] ||
  fail "the own pack is not last in the packs: $(json_get made.json 'd["packs"][-1]')"
[ "$(own_levels made.json)" = "$key=0" ] || fail "the status of $key is not 0: $(own_levels made.json)"

# A new player starts in the first level; the bot plays the own level next.
play --autoplay 2 --frames 20000 --dump-state solved.json || fail "the bot's run failed: $(cat run.err)"
stars=$(json_get solved.json "d['statuses']['$key']")
[ "$stars" -ge 1 ] || fail "the bot did not solve $key: $(own_levels solved.json)"
[ "$(json_get solved.json 'd["totalStars"] == sum(max(v, 0) for k, v in d["statuses"].items() if k[0] == "b")')" = True ] ||
  fail "own stars count towards the free packs: $(json_get solved.json 'd["totalStars"]')"
[ "$(json_get solved.json '[p["open"] for p in d["packs"] if p["kind"] == "free" and p["id"] == 1][0]')" = False ] ||
  fail "own stars opened the second free pack"

play --frames 3 --dump-state again.json || fail "the restart failed: $(cat run.err)"
[ "$(own_levels again.json)" = "$key=$stars" ] || fail "after a restart: $(own_levels again.json)"

# The link carries the level whole: another player plays it without the file.
mv data mine
play --open-level "$link" --autoplay 2 --frames 20000 --dump-state linked.json ||
  fail "the link run failed: $(cat run.err)"
[ "$(json_get linked.json "d['statuses'].get('$key', -9) >= 1")" = True ] ||
  fail "the bot did not solve the linked level: $(own_levels linked.json)"
[ ! -e "data/own-levels/$key.glb" ] || fail "the linked level was kept without asking"

# Refused input: one line on stderr, one message on screen in the player's language, nothing
# kept, progress untouched.
rm -rf data && cp -r mine data
printf 'not a picture at all' >broken.png
damaged="${link:0:40}*${link:41}"
while IFS='|' read -r language input reason; do
  # shellcheck disable=SC2086
  play --lang "$language" $input --frames 5 --dump-state refused.json ||
    fail "$input: the run failed: $(cat run.err)"
  [ "$(wc -l <run.err)" = 1 ] || fail "$input: not one line on stderr: $(cat run.err)"
  grep -q '^shardsight: ' run.err || fail "$input: the line is not the game's: $(cat run.err)"
  message refused.json | grep -qF "$reason" ||
    fail "$input in $language: the message is not on screen: $(message refused.json)"
  [ "$(own_levels refused.json)" = "$key=$stars" ] || fail "$input: own levels changed: $(own_levels refused.json)"
  [ "$(ls data/own-levels | grep -c glb)" = 1 ] || fail "$input: a file was kept: $(ls data/own-levels)"
done <<EOF
English|--import broken.png|This file is not a picture the game can read.
German|--import broken.png|Diese Datei ist kein Bild, das das Spiel lesen kann.
English|--open-level $damaged|This link holds no level.
Portuguese|--open-level ${link:0:60}|Este link não contém um nível.
EOF
echo "1 passed, 0 failed"
