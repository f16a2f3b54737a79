# The game played by keys alone and by a gamepad alone, from an input script: the first level by
# the right arrow, the menu button and a level of the menu by the focus, the second level by the
# down arrow; the first level by the pad's stick and the menu by its d-pad, A and B. Then the play
# bot by keys and by pad through levels past the tutorial, and the focus ring in every theme.
source "$(dirname "$0")/common.bash" "$@"
# Keys and pads need no pixels: a small window draws fast. The ring's check draws at full size.
small=(--window 270x480)

# The intro of the first level ends about 115 frames in, its result shows by frame 440; the
# second level's intro ends about frame 680. Tab goes through the menu's bar (sounds, settings)
# to the first level and the second.
cat >keys.txt <<'EOF'
140 key right down
230 key right up
450 key up
460 key enter
540 key tab
545 key tab
550 key tab
555 key tab
560 key enter
760 key down down
1100 key down up
EOF
play "${small[@]}" --frames 1150 --script keys.txt --events-log keys.jsonl --dump-state keys.json ||
  fail "the keys' run failed: $(cat run.err)"
[ "$(json_get keys.json '[d["statuses"]["b0"], d["statuses"]["b1"]]')" = "[3, 3]" ] ||
  fail "keys alone did not solve the first two levels: $(json_get keys.json 'd["statuses"]')"
[ "$(grep -c '"name":"Complete"' keys.jsonl)" = 2 ] || fail "not two Complete events"
if grep -q 'error' run.err; then fail "error lines: $(cat run.err)"; fi

# The pad: the stick solves the first level; up on the d-pad comes to the menu button, the lowest
# on the result screen, and A presses it; B on the menu asks whether to quit, B again answers no,
# and a third B asks again.
rm -rf data
cat >pad.txt <<'EOF'
140 stick 1 0
230 stick 0 0
450 pad dpup
460 pad a
560 pad b
570 pad b
580 pad b
EOF
play "${small[@]}" --frames 600 --script pad.txt --dump-state pad.json || fail "the pad's run failed: $(cat run.err)"
[ "$(json_get pad.json 'd["statuses"]["b0"]')" = 3 ] || fail "the pad did not solve the first level"
[ "$(json_get pad.json 'd["screen"]')" = menu ] || fail "A on the menu button did not lead to the menu"
quit_shown() {
  json_get "$1" '"Quit" in [e["name"] for e in d["ui"]]'
}
[ "$(quit_shown pad.json)" = True ] || fail "B on the menu does not ask whether to quit"
play "${small[@]}" --frames 575 --script pad.txt --dump-state pad-no.json || fail "the pad's second run failed"
[ "$(quit_shown pad-no.json)" = False ] || fail "B on the quit question does not close it"

# The play bot past the tutorial: by keys through two levels, by pad through one, the menu
# walked by the focus each time.
# A save past the tutorial, in theme $1, made by the game once.
solved_tutorial() {
  if [ ! -d past ]; then
    play "${small[@]}" --frames 2 --data-dir "$WORK/past" || fail "the save could not be made"
    sqlite3 past/prefs.sqlite3 "insert or replace into prefs values ('levelData[0]', 'int', 3),
      ('levelData[1]', 'int', 3), ('levelData[2]', 'int', 3)"
  fi
  rm -rf data
  cp -r past data
  sqlite3 data/prefs.sqlite3 "insert or replace into prefs values ('themeIndex', 'string', '$1')"
}
solved_tutorial 1
play "${small[@]}" --autoplay 2 --autoplay-input keys --frames 8000 --dump-state bot-keys.json ||
  fail "the bot's run by keys failed: $(cat run.err)"
[ "$(json_get bot-keys.json '[d["statuses"]["b3"], d["statuses"]["b4"]]')" = "[3, 3]" ] ||
  fail "the bot did not solve levels 4 and 5 by keys: $(json_get bot-keys.json 'd["statuses"]')"
solved_tutorial 1
play "${small[@]}" --autoplay 1 --autoplay-input pad --frames 5000 --dump-state bot-pad.json ||
  fail "the bot's run by pad failed: $(cat run.err)"
[ "$(json_get bot-pad.json 'd["statuses"]["b3"]')" = 3 ] || fail "the bot did not solve level 4 by pad"

# The ring on the first level's button, in every theme: its band against the halo on both sides
# of it, at the middle of the button's left edge (the band lies 4 to 9 UI units outside it, the
# halo from 0 to 4 and from 9 to 11; 960 pixels high is 1.2 pixels a unit).
printf '3 key tab\n4 key tab\n5 key tab\n' >ring.txt
for theme in 0 1 2 3 4; do
  solved_tutorial $theme
  play --frames 12 --script ring.txt --dump-state ring$theme.json --screenshot 12:ring$theme.png ||
    fail "theme $theme: the run failed: $(cat run.err)"
  /usr/bin/python3 - ring$theme.json ring$theme.png "$theme" <<'PY' || exit 1
import json, sys
from PIL import Image
dump, shot, theme = json.load(open(sys.argv[1])), Image.open(sys.argv[2]).convert("RGB"), sys.argv[3]
focus = dump["focus"]
if not focus or focus["menuItem"] != "b0":
    sys.exit(f"FAIL: theme {theme}: the ring is not on the first level: {focus}")
x, y, w, h = focus["rect"]
def at(units):
    return shot.getpixel((int(x - units * 1.2), int(y + h / 2)))
def luminance(rgb):
    c = [v / 255 for v in rgb]
    c = [v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4 for v in c]
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]
def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)))
    return (lb + 0.05) / (la + 0.05)
band, inside, outside = at(6.5), at(2), at(10)
for name, halo in (("inside", inside), ("outside", outside)):
    if contrast(band, halo) < 3:
        sys.exit(f"FAIL: theme {theme}: the ring {band} has contrast "
                 f"{contrast(band, halo):.2f}:1 with the halo {name} it {halo}")
PY
done
echo "1 passed, 0 failed"
