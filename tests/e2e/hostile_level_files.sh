# Level files made to break the start, and pack folders as a player's stick leaves them: a level
# whose JSON nests 14,600 deep (it crashed every start, in a pack and as an own level), a level
# file that links to a text outside its folder, macOS's "._00-apple.glb" beside the first level
# (it took level 1's place), and files past the twelfth. Each hostile file is one line naming
# it; the start goes on, the bot plays, and the levels keep their places.
source "$(dirname "$0")/common.bash" "$@"

CONTENT=$(dirname "$BIN")/content
FRUIT=PolyObjects/Free/fruit

# The content, not the pictures, is under test: SDL finds no EGL, so the game draws nothing.
fast() {
  SDL_VIDEO_EGL_DRIVER="$WORK/no-egl.so" play --content "$WORK/content" --frames 40000 \
    --dump-state dump.json "$@" || fail "the run failed ($?): $(cat run.err)"
}
fresh() {
  rm -rf content data
  cp -r "$CONTENT" content
}
statuses() {
  json_get dump.json '[d["statuses"]["b%d" % i] for i in range(3)]'
}
said() {
  grep -c -- "$1" run.err || true
}
# Lines of faults (the run without drawing says so in a line of its own).
faults() {
  said 'error\|warning'
}

# Gives a .glb level (as the game's tools write them) asset extras nested DEPTH arrays deep,
# written as text: no JSON library writes that deep.
nest_extras() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
path, depth = sys.argv[1], int(sys.argv[2])
raw = open(path, "rb").read()
length, = struct.unpack_from("<I", raw, 12)
asset = b'"asset":{'
text = raw[20:20 + length].replace(asset, asset + b'"extras":' + b"[" * depth + b"]" * depth + b",", 1)
assert len(text) > length
text += b" " * (-len(text) % 4)
body = struct.pack("<I4s", len(text), b"JSON") + text + raw[20 + length:]
open(path, "wb").write(struct.pack("<4sII", b"glTF", 2, 12 + len(body)) + body)
PY
}

deep="nests arrays and objects more than 64 deep"

# In a pack: the first level, which a new player starts at once, is unavailable; the bot plays
# the next.
fresh
nest_extras content/$FRUIT/00-apple.glb 14600
fast --autoplay 1
[ "$(said "content/$FRUIT/00-apple.glb: $deep")" = 1 ] && [ "$(faults)" = 1 ] ||
  fail "deep level: not one line naming it: $(cat run.err)"
[ "$(statuses)" = "[0, 3, 0]" ] || fail "deep level: the bot did not play on: $(statuses)"

# The same file kept as an own level: left out of the menu, the game starts.
fresh
mkdir -p data/own-levels
cp content/$FRUIT/00-apple.glb data/own-levels/u0123456789.glb
nest_extras data/own-levels/u0123456789.glb 14600
fast --autoplay 1
[ "$(said "own level u0123456789: .*$deep")" = 1 ] && [ "$(faults)" = 1 ] ||
  fail "deep own level: not one line naming it: $(cat run.err)"

# A level file that is a link to a text outside the pack: refused unread, so nothing of the text
# reaches the line.
fresh
mkdir elsewhere
echo '{"account": "player@example.org", "password": "hunter2"' >elsewhere/notes.txt
ln -sf "$WORK/elsewhere/notes.txt" content/$FRUIT/00-apple.glb
fast --autoplay 1
[ "$(said "00-apple.glb: is a link to a file outside its folder")" = 1 ] &&
  [ "$(faults)" = 1 ] || fail "linked text: not one line naming it: $(cat run.err)"
[ "$(said hunter2)" = 0 ] || fail "linked text: its contents reached the line: $(cat run.err)"
[ "$(statuses)" = "[0, 3, 0]" ] || fail "linked text: the bot did not play on: $(statuses)"

# What a Mac leaves on a stick is no level: the apple stays level 1, silently.
fresh
printf '\0\5\26\7\0\2\0\0Mac OS X        ' >content/$FRUIT/._00-apple.glb
fast --autoplay 1
[ "$(faults)" = 0 ] || fail "AppleDouble file: the game said something: $(cat run.err)"
[ "$(statuses)" = "[3, 0, 0]" ] || fail "AppleDouble file: level 1 moved: $(statuses)"

# Files past the twelfth are never shown, so never read: one line names them, none is judged.
fresh
printf 'glTF\2\0\0\0not a level' >content/$FRUIT/12-my-cat.glb
printf 'not a level either' >content/$FRUIT/13-fig.gltf
fast --autoplay 1
[ "$(said "warning: level: $FRUIT holds 14 level files; a pack shows its first 12, not \"12-my-cat.glb\" and \"13-fig.gltf\"")" = 1 ] &&
  [ "$(faults)" = 1 ] || fail "past the twelfth: not one line naming them: $(cat run.err)"
[ "$(statuses)" = "[3, 0, 0]" ] || fail "past the twelfth: the bot did not play level 1: $(statuses)"
echo "1 passed, 0 failed"
