# A damaged save never stops the game: a truncated file, random bytes, a read-only folder, a
# full disk, a setting that does not convert or is stored as a number, and level statuses of the
# wrong type each give one clear line;
# what cannot be used is kept aside for recovery, and the bot still plays.
source "$(dirname "$0")/common.bash" "$@"

# The saves, not the pictures, are under test: SDL finds no EGL, so the game draws nothing.
fast() {
  SDL_VIDEO_EGL_DRIVER="$WORK/no-egl.so" play --frames 40000 "$@"
}
# Lines of run.err that match a pattern, counted.
said() {
  grep -c -- "$1" run.err || true
}
db=data/prefs.sqlite3
aside() {
  ls data | grep -E '^prefs\.sqlite3\.damaged-[0-9]{8}-[0-9]{6}$' || true
}

# A player's save after three levels, the start of every case.
fast --autoplay 3 || fail "the first run failed: $(cat run.err)"
cp -r data saved

start_from_save() {
  rm -rf data
  cp -r saved data
}

# Plays one level and checks the run went well.
plays() {
  fast --autoplay 1 --dump-state dump.json || fail "$1: the run failed: $(cat run.err)"
  [ "$(json_get dump.json 'sum(1 for v in d["statuses"].values() if v > 0)')" -ge 1 ] ||
    fail "$1: no level was solved"
}

# Whole-file damage: the file goes aside, byte for byte, and a fresh store begins.
for damage in truncated random; do
  start_from_save
  if [ $damage = truncated ]; then
    truncate -s 5000 $db
  else
    head -c 12288 /dev/urandom >$db
  fi
  cp $db damaged.bytes
  plays $damage
  [ "$(said 'preferences')" = 1 ] || fail "$damage: not one line about the save: $(cat run.err)"
  [ "$(said "$db is damaged")" = 1 ] || fail "$damage: the line does not say so: $(cat run.err)"
  kept=$(aside)
  [ -n "$kept" ] || fail "$damage: the damaged file was not kept aside: $(ls data)"
  cmp -s "data/$kept" damaged.bytes || fail "$damage: the file kept aside is not the damaged one"
  grep -q "kept as $kept" run.err || fail "$damage: the line does not name $kept"
  [ "$(sqlite3 $db 'pragma integrity_check')" = ok ] || fail "$damage: the fresh file is not sound"
  [ "$(sqlite3 $db "select value from prefs where key = 'levelData[0]'")" = 3 ] ||
    fail "$damage: the fresh file does not hold the level just played"
done

# A setting whose text is not a number: the default is used, said once; the text stays in the
# file, and a copy of the save keeps it too.
start_from_save
sqlite3 $db "insert or replace into prefs values ('themeIndex', 'string', 'blue')"
plays setting
[ "$(said 'preferences')" = 1 ] || fail "setting: not one line about the save: $(cat run.err)"
grep -q 'setting "themeIndex" holds "blue", which is not a whole number' run.err ||
  fail "setting: the line does not name the setting: $(cat run.err)"
kept=$(aside)
[ -n "$kept" ] && grep -q "kept as $kept" run.err || fail "setting: no copy named: $(cat run.err)"
[ "$(sqlite3 "data/$kept" "select value from prefs where key = 'themeIndex'")" = blue ] ||
  fail "setting: the copy does not hold the text"
[ "$(sqlite3 $db "select value from prefs where key = 'themeIndex'")" = blue ] ||
  fail "setting: the text was replaced although nobody chose a theme"
[ "$(json_get dump.json 'd["settings"]["themeIndex"]')" = 1 ] || fail "setting: not the default"

# Level statuses of the wrong type: one stored as a text, one an int row holding a text. Each
# is one line; the copy keeps both, although the bot plays those levels again and replaces them.
start_from_save
sqlite3 $db "update prefs set type = 'string', value = '3' where key = 'levelData[1]';
             update prefs set value = 'two' where key = 'levelData[2]'"
fast --autoplay 2 --dump-state dump.json || fail "statuses: the run failed: $(cat run.err)"
[ "$(said 'preferences')" = 2 ] || fail "statuses: not two lines about the save: $(cat run.err)"
grep -q 'level status "levelData\[1\]" holds the text "3"' run.err ||
  fail "statuses: the text status is not named: $(cat run.err)"
grep -q 'entry "levelData\[2\]" holds a text, not an int; skipped' run.err ||
  fail "statuses: the skipped row is not named: $(cat run.err)"
kept=$(aside)
[ "$(echo "$kept" | wc -w)" = 1 ] || fail "statuses: not one copy kept: $(ls data)"
[ "$(grep -c "kept as $kept" run.err)" = 2 ] || fail "statuses: the lines do not name the copy"
copied=$(sqlite3 "data/$kept" \
  "select type, value from prefs where key like 'levelData[_]' order by key")
[ "$copied" = "$(printf 'int|3\nstring|3\nint|two')" ] ||
  fail "statuses: the copy lost rows: $copied"
[ "$(json_get dump.json '(d["statuses"]["b1"], d["statuses"]["b2"])')" = "(3, 3)" ] ||
  fail "statuses: the bot did not play the two levels again"

# A setting row of the wrong type, as the sqlite3 tool writes it: one line, the default, a copy
# of the save; the row stays until the player picks a theme.
start_from_save
sqlite3 $db "insert or replace into prefs values ('themeIndex', 'int', 3)"
plays setting-type
grep -q 'setting "themeIndex" is stored as the number 3, not as a text; using the default 1' \
  run.err || fail "setting-type: $(cat run.err)"
[ "$(said 'preferences')" = 1 ] || fail "setting-type: not one line: $(cat run.err)"
kept=$(aside)
[ -n "$kept" ] && grep -q "kept as $kept" run.err || fail "setting-type: no copy: $(cat run.err)"
[ "$(sqlite3 "data/$kept" "select type, value from prefs where key = 'themeIndex'")" = 'int|3' ] ||
  fail "setting-type: the copy does not hold the row"
[ "$(sqlite3 $db "select type, value from prefs where key = 'themeIndex'")" = 'int|3' ] ||
  fail "setting-type: the row was replaced although nobody chose a theme"

# A full disk (a small file system of its own, filled up): saving fails, said once, and a
# notice shows at the foot of the screen while it does; once there is room again the next save
# writes everything played meanwhile, said in one line. Needs a mount namespace (root).
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  start_from_save
  # The same frame drawn with room on the disk, to tell the notice apart from the game.
  cp -r saved ref
  play --autoplay 3 --window 270x480 --frames 200 --screenshot 200:room.png --data-dir ref ||
    fail "full-disk: the run with room failed: $(cat run.err)"
  export BIN WORK
  unshare -m bash -euo pipefail <<'FULL' || fail "full-disk: $(cat run.err)"
mkdir -p disk
mount -t tmpfs -o size=256k tmpfs disk
cp -r data disk/data
dd if=/dev/zero of=disk/filler bs=4k 2>/dev/null || true
"$BIN" --headless --fixed-dt 0.016 --seed 1 --data-dir disk/data --autoplay 3 --window 270x480 \
  --screenshot 200:full.png --dump-state dump.json 2>run.err &
game=$!
# Room again once the notice is on the screenshot: the next save finds it.
until grep -q 'cannot save' run.err && [ -s full.png ] || ! kill -0 $game 2>/dev/null; do
  sleep 0.01
done
rm disk/filler
wait $game
sqlite3 disk/data/prefs.sqlite3 "select key, value from prefs where key like 'levelData%'" >rows.txt
[ "$(sqlite3 disk/data/prefs.sqlite3 'pragma integrity_check')" = ok ]
FULL
  [ "$(said 'cannot save')" = 1 ] || fail "full-disk: not one line of the failure: $(cat run.err)"
  grep -q "cannot save disk/data/prefs.sqlite3: database or disk is full" run.err ||
    fail "full-disk: the line does not say why: $(cat run.err)"
  grep -q "info: preferences: saving disk/data/prefs.sqlite3 works again" run.err ||
    fail "full-disk: no line when saving worked again: $(cat run.err)"
  python3 - dump.json rows.txt <<'PY' || fail "full-disk: progress of the run was lost"
import json, sys
shown = json.load(open(sys.argv[1]))["statuses"]
stored = dict(line.strip().split("|") for line in open(sys.argv[2]))
lost = [k for k, v in shown.items() if v > 0 and int(stored.get(f"levelData[{k[1:]}]", -2)) < v]
assert sum(1 for v in shown.values() if v > 0) == 6, shown
if lost:
    print("lost:", lost, file=sys.stderr)
    sys.exit(1)
PY
  # The notice covers the foot of the screen only.
  [ "$(python3 "$E2E_DIR/pixels.py" difference full.png room.png 0 0.9 1 1 | cut -d. -f1)" -gt 5 ] ||
    fail "full-disk: no notice at the foot of the screen"
  [ "$(python3 "$E2E_DIR/pixels.py" difference full.png room.png 0 0 1 0.85 | cut -d. -f1)" = 0 ] ||
    fail "full-disk: the screen differs beyond the notice"
else
  echo "SKIPPED: the full-disk case needs root and a mount namespace"
fi

# A read-only data folder: the game plays without saving, says so once and leaves the file as
# it was. Root writes through permissions, so the run is made as nobody.
start_from_save
chmod 755 "$WORK"
mkdir -m 777 out
chmod 444 $db
chmod 555 data
before=$(sha256sum $db)
as_player=()
if [ "$(id -u)" = 0 ]; then
  if ! command -v setpriv >/dev/null || ! setpriv --reuid=nobody --regid=nogroup --clear-groups \
    test -r "$BIN"; then
    echo "SKIPPED: the read-only case: root cannot become nobody, or nobody cannot read $BIN"
    exit 77
  fi
  as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
SDL_VIDEO_EGL_DRIVER="$WORK/no-egl.so" "${as_player[@]}" "$BIN" --headless --fixed-dt 0.016 \
  --seed 1 --data-dir "$WORK/data" --autoplay 2 --frames 40000 --dump-state out/dump.json \
  2>run.err ||
  fail "read-only: the run failed: $(cat run.err)"
[ "$(said 'saving')" = 1 ] || fail "read-only: not said once: $(cat run.err)"
grep -q "$WORK/data/prefs.sqlite3 is read-only: playing without saving progress this run" run.err ||
  fail "read-only: the line does not say so: $(cat run.err)"
[ "$(said 'error')" = 0 ] || fail "read-only: error lines: $(cat run.err)"
[ "$(json_get out/dump.json 'sum(1 for v in d["statuses"].values() if v > 0)')" = 5 ] ||
  fail "read-only: the bot did not play on from the save"
[ "$(sha256sum $db)" = "$before" ] || fail "read-only: the file changed"
[ "$(ls data)" = prefs.sqlite3 ] || fail "read-only: something was written: $(ls data)"
chmod 755 data
echo "1 passed, 0 failed"
