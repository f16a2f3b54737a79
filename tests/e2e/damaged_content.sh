# Damaged content never stops the game: a missing pack folder, a pack of fewer than twelve
# levels, level files without COLOR_0 or NORMAL or cut short, level files that reach outside
# their folder, name a FIFO, hold no triangles or coordinates that are not numbers, or are far
# too large, a directory named like a level, a string table that is not XML or lacks an id, a
# theme naming an unknown sprite. Each is one line naming the file; a level that cannot load is
# unavailable (the menu stays, the bot plays on, later levels keep their places) and nothing
# saved is touched.
source "$(dirname "$0")/common.bash" "$@"

CONTENT=$(dirname "$BIN")/content
FRUIT=PolyObjects/Free/fruit

# The content, not the pictures, is under test: SDL finds no EGL, so the game draws nothing.
# A run stuck behind the fade ends at the frame limit, and its checks fail.
fast() {
  SDL_VIDEO_EGL_DRIVER="$WORK/no-egl.so" play --content "$WORK/content" --frames 40000 "$@"
}
said() {
  grep -c -- "$1" run.err || true
}
fresh_content() {
  rm -rf content
  cp -r "$CONTENT" content
}
start_from_save() {
  rm -rf data
  cp -r saved data
}

# Removes an attribute from every primitive of a .glb level file.
drop_attribute() {
  python3 - "$1" "$2" <<'PY'
import json, struct, sys
path, attribute = sys.argv[1:3]
data = open(path, "rb").read()
length, kind = struct.unpack_from("<I4s", data, 12)
assert kind == b"JSON"
document = json.loads(data[20:20 + length])
for mesh in document["meshes"]:
    for primitive in mesh["primitives"]:
        del primitive["attributes"][attribute]
text = json.dumps(document).encode()
text += b" " * (-len(text) % 4)
rest = data[20 + length:]
body = struct.pack("<I4s", len(text), b"JSON") + text + rest
open(path, "wb").write(struct.pack("<4sII", b"glTF", 2, 12 + len(body)) + body)
PY
}

# Changes a .glb level file: CODE runs with `document` (its JSON) and `data` (its BIN chunk, a
# bytearray) to change; `accessor(i)` gives (offset into data, count) of accessor i.
edit_glb() {
  python3 - "$1" "$2" <<'PY'
import json, math, struct, sys
path, code = sys.argv[1:3]
raw = open(path, "rb").read()
length, kind = struct.unpack_from("<I4s", raw, 12)
assert kind == b"JSON"
document = json.loads(raw[20:20 + length])
bin_length, = struct.unpack_from("<I", raw, 20 + length)
data = bytearray(raw[28 + length:28 + length + bin_length])
def accessor(i):
    a = document["accessors"][i]
    view = document["bufferViews"][a["bufferView"]]
    return view.get("byteOffset", 0) + a.get("byteOffset", 0), a["count"]
exec(code)
text = json.dumps(document).encode()
text += b" " * (-len(text) % 4)
data += b"\0" * (-len(data) % 4)
body = struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(data), b"BIN\0") + data
open(path, "wb").write(struct.pack("<4sII", b"glTF", 2, 12 + len(body)) + body)
PY
}

# Every row of the earlier save is still there: statuses the same or higher, the rest equal
# (the last level played may change).
save_untouched() {
  python3 - saved/prefs.sqlite3 data/prefs.sqlite3 <<'PY' || fail "$1: the save was touched"
import sqlite3, sys
def rows(path):
    query = "select key, type, value from prefs"
    return {k: (t, v) for k, t, v in sqlite3.connect(path).execute(query)}
before, after = rows(sys.argv[1]), rows(sys.argv[2])
bad = [k for k, (t, v) in before.items() if k != "lastLevelKey" and (
    k not in after or after[k][0] != t or
    (after[k][1] < v if k.startswith("levelData[") else after[k][1] != v))]
if bad:
    print("changed or lost:", bad, file=sys.stderr)
    sys.exit(1)
PY
}

# Plays the asked levels; the run must end well, on the menu, with a sound save file.
plays() {
  local name=$1
  shift
  fast --dump-state dump.json --events-log events.jsonl "$@" ||
    fail "$name: the run failed: $(cat run.err)"
  [ "$(json_get dump.json 'd["screen"]')" = menu ] || fail "$name: not on the menu at the end"
  [ "$(sqlite3 data/prefs.sqlite3 'pragma integrity_check')" = ok ] || fail "$name: save damaged"
  save_untouched "$name"
}
solved() {
  json_get dump.json "d['statuses']['$1']"
}

fresh_content
fast --autoplay 3 || fail "the first run failed: $(cat run.err)"
cp -r data saved

# A missing pack folder: its levels are unavailable; the bot moves on to the next pack.
start_from_save
rm -rf content/$FRUIT
plays missing-pack --autoplay 1
[ "$(said "$FRUIT")" = 1 ] || fail "missing-pack: not one line naming the folder: $(cat run.err)"
grep -q "$FRUIT holds no level files" run.err || fail "missing-pack: $(cat run.err)"
[ "$(said 'error')" = 1 ] || fail "missing-pack: more error lines: $(cat run.err)"
[ "$(solved b0p)" = 3 ] || fail "missing-pack: the bot did not play the next pack"
[ "$(solved b3)" = 0 ] || fail "missing-pack: an unavailable level counts as played"

# A pack of six levels: the first six play, the rest are unavailable.
fresh_content
start_from_save
rm -f content/$FRUIT/0[6-9]-* content/$FRUIT/1[01]-*
plays short-pack --autoplay 4
[ "$(said "$FRUIT")" = 1 ] || fail "short-pack: not one line naming the folder: $(cat run.err)"
grep -q "$FRUIT holds 6 level files; only the first 6 of the pack's 12 levels" run.err ||
  fail "short-pack: $(cat run.err)"
[ "$(json_get dump.json '[d["statuses"][k] for k in ("b3", "b4", "b5", "b6", "b0p")]')" = \
  "[3, 3, 3, 0, 3]" ] || fail "short-pack: not the levels that exist played"

# Broken level files: a solved level whose picture cannot be built, one without COLOR_0, one
# without NORMAL, one cut short. One line each, once, however often the menu is shown.
fresh_content
start_from_save
files=$(cd content/$FRUIT && ls)
file_of() { echo "content/$FRUIT/$(echo "$files" | sed -n "$(($1 + 1))p")"; }
truncate -s 3000 "$(file_of 1)"
drop_attribute "$(file_of 3)" COLOR_0
drop_attribute "$(file_of 4)" NORMAL
truncate -s 100 "$(file_of 5)"
plays broken-files --autoplay 2
for level in 1 3 4 5; do
  [ "$(said "$(file_of $level)")" = 1 ] ||
    fail "broken-files: not one line naming $(file_of $level): $(cat run.err)"
done
grep -q "$(file_of 3): .*has no COLOR_0; a level needs" run.err || fail "broken-files: COLOR_0"
grep -q "$(file_of 4): .*has no NORMAL; a level needs" run.err || fail "broken-files: NORMAL"
[ "$(said 'error')" = 4 ] || fail "broken-files: not four error lines: $(cat run.err)"
[ "$(json_get dump.json '[d["statuses"]["b%d" % i] for i in range(8)]')" = \
  "[3, 3, 3, 0, 0, 0, 3, 3]" ] || fail "broken-files: the bot did not play on past them"

# Level files that must not be read or played: a buffer outside the pack's folder (the size of
# /etc/passwd given, so that only the place can refuse it), a buffer that is a FIFO (which
# blocked the start for good), a coordinate that is not a number, no triangles at all, a
# directory in a level's place, a sparse file of 1.5 GB. One line each; the levels after them
# keep their places, and the bot plays on.
fresh_content
start_from_save
mkfifo content/$FRUIT/pipe.bin
edit_glb "$(file_of 3)" "document['buffers'][0] = {'byteLength': $(stat -c %s /etc/passwd), 'uri': '../../../../../../../../../../etc/passwd'}"
edit_glb "$(file_of 4)" "document['buffers'][0] = {'byteLength': 30840, 'uri': 'pipe.bin'}"
edit_glb "$(file_of 5)" "o, n = accessor(0); struct.pack_into('<f', data, o + 4, math.nan)"
edit_glb "$(file_of 6)" "[a.update(count=0) for a in document['accessors']]"
rm "$(file_of 7)"
mkdir "$(file_of 7)"
rm "$(file_of 8)"
truncate -s 1536M "$(file_of 8)"
plays hostile-files --autoplay 2
for level in 3 4 5 6 7 8; do
  [ "$(said "$(file_of $level)")" = 1 ] ||
    fail "hostile-files: not one line naming $(file_of $level): $(cat run.err)"
done
grep -q "$(file_of 3): names the file \"../../../../../../../../../../etc/passwd\", which lies outside the level's folder" run.err ||
  fail "hostile-files: outside: $(cat run.err)"
grep -q "$(file_of 4): names the file \"pipe.bin\", which is not a regular file" run.err ||
  fail "hostile-files: FIFO: $(cat run.err)"
grep -q "$(file_of 5): vertex 0 has a position that is not a finite number" run.err ||
  fail "hostile-files: NaN: $(cat run.err)"
grep -q "$(file_of 6): has no triangles" run.err || fail "hostile-files: empty: $(cat run.err)"
grep -q "$(file_of 7): is a directory, not a level file" run.err ||
  fail "hostile-files: directory: $(cat run.err)"
grep -q "$(file_of 8): is 1610612736 bytes; a level and the files it names may hold 16 MB" \
  run.err || fail "hostile-files: size: $(cat run.err)"
[ "$(said 'error')" = 6 ] || fail "hostile-files: not six error lines: $(cat run.err)"
[ "$(json_get dump.json '[d["statuses"]["b%d" % i] for i in range(11)]')" = \
  "[3, 3, 3, 0, 0, 0, 0, 0, 0, 3, 3]" ] || fail "hostile-files: the bot did not play on past them"

# A fresh player whose first level has no triangles: it is unavailable like any broken level
# (it crashed the game once solved), and the bot goes on to the second level.
fresh_content
edit_glb "$(file_of 0)" "[a.update(count=0) for a in document['accessors']]"
rm -rf data
fast --autoplay 1 --dump-state dump.json || fail "empty-first: the run failed: $(cat run.err)"
[ "$(json_get dump.json '(d["statuses"]["b0"], d["statuses"]["b1"])')" = "(0, 3)" ] ||
  fail "empty-first: the bot did not go on to the second level"
[ "$(said "$(file_of 0): has no triangles")" = 1 ] && [ "$(said 'error')" = 1 ] ||
  fail "empty-first: not one line: $(cat run.err)"

# A fresh player whose first level is broken lands on the menu instead of behind the fade, and
# the bot goes on to the second level.
fresh_content
truncate -s 100 "$(file_of 0)"
rm -rf data
SDL_VIDEO_EGL_DRIVER="$WORK/no-egl.so" play --content "$WORK/content" --frames 200 \
  --dump-state dump.json || fail "broken-first: the run failed: $(cat run.err)"
[ "$(json_get dump.json '(d["screen"], d["level"])')" = "('menu', None)" ] ||
  fail "broken-first: not left on the menu: $(json_get dump.json '(d["screen"], d["level"])')"
[ "$(said "$(file_of 0)")" = 1 ] && [ "$(said 'error')" = 1 ] ||
  fail "broken-first: not one line: $(cat run.err)"
fast --autoplay 1 --dump-state dump.json || fail "broken-first: the bot's run failed"
[ "$(json_get dump.json '(d["statuses"]["b0"], d["statuses"]["b1"])')" = "(0, 3)" ] ||
  fail "broken-first: the bot did not go on to the second level"

# String tables: not XML at all, or without the id of the result's "Well done".
fresh_content
start_from_save
echo 'this is { not XML' >content/localized_texts/LStrings.xml
plays not-xml --autoplay 1
[ "$(said 'localized_texts/LStrings')" = 1 ] && [ "$(said 'not a valid XML document')" = 1 ] ||
  fail "not-xml: $(cat run.err)"
[ "$(said 'error\|warning')" = 1 ] || fail "not-xml: more lines: $(cat run.err)"
[ "$(solved b3)" = 3 ] || fail "not-xml: the bot did not play"

fresh_content
start_from_save
python3 - content/localized_texts/LStrings.xml <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
cut = re.sub(r'\s*<string id="WELL_DONE">.*?</string>', "", text, flags=re.S)
assert cut != text
open(sys.argv[1], "w", encoding="utf-8").write(cut)
PY
plays missing-id --autoplay 1
[ "$(said 'no entry for the string id "WELL_DONE"')" = 1 ] || fail "missing-id: $(cat run.err)"
[ "$(said 'error\|warning')" = 1 ] || fail "missing-id: more lines: $(cat run.err)"
[ "$(solved b3)" = 3 ] || fail "missing-id: the bot did not play"

# A theme naming a sprite that is not there.
fresh_content
start_from_save
sed -i 's/"theme_daylight"/"theme_of_nowhere"/' content/themes.json
plays unknown-sprite --autoplay 1
[ "$(said "themes.json: themes\[0\].themeIcon names the sprite 'theme_of_nowhere'")" = 1 ] ||
  fail "unknown-sprite: $(cat run.err)"
[ "$(said 'error\|warning')" = 1 ] || fail "unknown-sprite: more lines: $(cat run.err)"
[ "$(solved b3)" = 3 ] || fail "unknown-sprite: the bot did not play"
echo "1 passed, 0 failed"
