# Pictures handed to the desktop game from outside, as an unlucky or hostile player hands them:
# through a FIFO or a pipe, in the formats phones write, under names with control characters, in
# CMYK or cut short, onto a data folder that is read-only, full or in the way, by two copies of the
# game at once. Each is kept, or refused with one escaped line on stderr and its own reason on
# screen; nothing half-written stays behind and progress keeps saving.
source "$(dirname "$0")/common.bash" "$@"

PIL=/usr/bin/python3  # Debian's, with Pillow
export BIN
"$PIL" - <<'PY'
from PIL import Image, ImageDraw
picture = Image.new("RGB", (320, 240), (235, 235, 230))
ImageDraw.Draw(picture).ellipse((60, 20, 260, 220), fill=(230, 90, 40))
picture.save("photo.jpg", quality=90)
picture.save("photo.webp", quality=90)
picture.convert("CMYK").save("cmyk.jpg")
data = open("photo.jpg", "rb").read()
open("cut.jpg", "wb").write(data[: len(data) * 2 // 3])
for i in range(2):
    other = Image.new("RGB", (320, 240), (30 + 100 * i, 60, 200))
    ImageDraw.Draw(other).rectangle((80, 40, 240, 200), fill=(250, 220, 60 + 90 * i))
    other.save(f"other{i}.png")
PY

own_files() { ls data/own-levels 2>/dev/null | grep -c '\.glb$' || true; }
parts() { ls data/own-levels 2>/dev/null | grep '\.part$' || true; }
message() {  # the texts of the message panel in a dump
  json_get "$1" '" | ".join(e.get("text", "") for e in d["ui"] if e["kind"] == "text" and e["text"])'
}
text_of() {  # a string's text in a language of the table: text_of ID en
  "$PIL" -c "import sys, xml.etree.ElementTree as E
for s in E.parse(sys.argv[1]).getroot().iter('string'):
    if s.get('id') == sys.argv[2]: print(s.find(sys.argv[3]).text)" \
    "$SRC/content/localized_texts/LStrings.xml" "$1" "$2"
}
kept() { grep -c '^shardsight: kept your picture as level u[0-9a-f]\{10\}: [0-9]* triangles$' "$1" || true; }

# Through a FIFO whose writer comes late, and through the game's standard input: kept like a file.
mkfifo late.fifo
timeout 60 sh -c "sleep 0.3; cat photo.jpg >late.fifo" &  # bounded: it waits for a reader
play --import late.fifo --frames 3 >fifo.out || fail "the FIFO run failed: $(cat run.err)"
wait
[ "$(kept fifo.out)" = 1 ] || fail "a picture through a FIFO was not kept: $(cat fifo.out run.err)"
rm -rf data
play --import /dev/stdin --frames 3 <photo.webp >stdin.out || fail "the stdin run failed: $(cat run.err)"
[ "$(kept stdin.out)" = 1 ] || fail "a WebP through standard input was not kept: $(cat stdin.out run.err)"
[ "$(own_files)" = 1 ] || fail "no level file for the WebP: $(ls data/own-levels)"

# Refused, each for its own reason, with the name escaped on the terminal.
mkfifo empty.fifo
timeout 60 sh -c "exec 3>empty.fifo; sleep 0.3" &
printf 'not a picture' >$'evil\e]0;owned\a\nname.png'
while IFS='|' read -r language input reason; do
  play --lang "$language" --import "$input" --frames 5 --dump-state refused.json ||
    fail "$input: the run failed: $(cat run.err)"
  [ "$(wc -l <run.err)" = 1 ] || fail "$input: not one line on stderr: $(cat -v run.err)"
  ! grep -q $'\e' run.err || fail "$input: an escape sequence reached the terminal: $(cat -v run.err)"
  want=$(text_of "$reason" "$( [ "$language" = German ] && echo de || echo en)")
  message refused.json | grep -qF "$want" ||
    fail "$input in $language: \"$want\" is not on screen: $(message refused.json)"
  [ "$(own_files)" = 1 ] || fail "$input: own levels changed: $(ls data/own-levels)"
done <<EOF2
English|cmyk.jpg|PICTURE_CMYK
German|cut.jpg|PICTURE_CUT_SHORT
English|$(printf 'evil\e]0;owned\a\nname.png')|NOT_A_PICTURE
English|empty.fifo|NOT_A_PICTURE
English|missing.png|PICTURE_UNREADABLE
EOF2
wait
grep -qF 'evil\x1b]0;owned\x07\nname.png' <(play --import $'evil\e]0;owned\a\nname.png' --frames 2; cat run.err) ||
  fail "the name is not escaped as the logger escapes: $(cat -v run.err)"

# own-levels that is a file: said, and nothing else lost.
mv data/own-levels own-levels.kept
printf 'in the way' >data/own-levels
play --import photo.jpg --frames 3 --dump-state nofolder.json >/dev/null || fail "the run failed: $(cat run.err)"
message nofolder.json | grep -qF "$(text_of NOT_KEPT_NO_FOLDER en)" ||
  fail "own-levels as a file: $(message nofolder.json) / $(cat run.err)"
rm data/own-levels && mv own-levels.kept data/own-levels

# Two copies of the game keeping at once: each says it kept its level, and did.
for round in 1 2 3 4 5 6; do
  rm -rf data
  play --import other0.png --frames 2 >a.out 2>a.err &
  "$BIN" --headless --fixed-dt 0.016 --seed 1 --data-dir "$WORK/data" --import other1.png --frames 2 >b.out 2>b.err
  wait
  [ "$(kept a.out)$(kept b.out)" = 11 ] || fail "round $round: $(cat a.out a.err b.out b.err)"
  [ "$(sort -u data/own-levels/order | wc -l)" = 2 ] || fail "round $round: order $(cat data/own-levels/order)"
  [ -z "$(parts)" ] || fail "round $round: parts left: $(parts)"
done

# An order file that is a FIFO, or a gigabyte of nothing: the game starts at once all the same.
rm data/own-levels/order && mkfifo data/own-levels/order
timeout 20 "$BIN" --headless --fixed-dt 0.016 --seed 1 --data-dir "$WORK/data" --frames 3 --dump-state fifo-order.json 2>run.err ||
  fail "a FIFO as the order file: $(cat run.err)"
rm data/own-levels/order && truncate -s 1G data/own-levels/order
timeout 20 "$BIN" --headless --fixed-dt 0.016 --seed 1 --data-dir "$WORK/data" --frames 3 --dump-state big-order.json 2>run.err ||
  fail "a huge order file: $(cat run.err)"
[ "$(json_get big-order.json 'sum(k[0] == "u" for k in d["statuses"])')" = 2 ] ||
  fail "the levels did not show with a huge order file: $(cat run.err)"

# A read-only data folder and a full disk need a mount of our own.
if [ "$(id -u)" = 0 ]; then ns=(unshare -m); else ns=(unshare -Urm); fi
if ! "${ns[@]}" true 2>/dev/null; then
  echo "own_pictures: no mount namespace here; the read-only and full-disk cases are left out" >&2
  echo "1 passed, 0 failed"
  exit 0
fi
rm -rf data && play --frames 3 || fail "the first run failed: $(cat run.err)"
"${ns[@]}" bash -c 'mount --bind data data && mount -o remount,bind,ro data &&
  "$0" --headless --fixed-dt 0.016 --seed 1 --data-dir "$PWD/data" --import photo.jpg --frames 3 \
    --dump-state ro.json >/dev/null 2>run.err' "$BIN" || fail "the read-only run failed: $(cat run.err)"
message ro.json | grep -qF "$(text_of NOT_KEPT_READ_ONLY en)" ||
  fail "a read-only data folder: $(message ro.json) / $(cat run.err)"

# The disk full but for a few kilobytes: the level is not kept and says why, nothing of it stays,
# and the progress saves. A broken-off write another copy left taking the last room is removed.
rm -rf data && mkdir data
"${ns[@]}" bash -c '
  set -e
  game() { "$BIN" --headless --fixed-dt 0.016 --seed 1 --data-dir "$PWD/data" "$@"; }
  mount -t tmpfs -o size=512k tmpfs data
  game --frames 3 2>/dev/null
  mkdir data/own-levels
  dd if=/dev/zero of=data/filler bs=4k 2>/dev/null || true
  rm data/filler && dd if=/dev/zero of=data/filler bs=4k count=$(( $(stat -f -c %a data) - 6 )) 2>/dev/null
  game --import photo.jpg --frames 3 --dump-state full.json >/dev/null 2>full.err
  ls data/own-levels >full.ls
  head -c 20k /dev/zero >data/own-levels/u0123456789.glb.part 2>/dev/null || true
  game --autoplay 1 --frames 2000 --dump-state saved.json 2>saved.err
  ls data/own-levels >saved.ls
' || fail "the full-disk runs failed: $(cat full.err saved.err 2>/dev/null)"
message full.json | grep -qF "$(text_of NOT_KEPT_DISK_FULL en)" ||
  fail "a full disk: $(message full.json) / $(cat full.err)"
grep -q 'No space left on device' full.err || fail "a full disk, on the terminal: $(cat full.err)"
[ ! -s full.ls ] || fail "the failed keep left $(cat full.ls)"
[ ! -s saved.ls ] || fail "a stale part stayed: $(cat saved.ls)"
! grep -qi 'sav' saved.err || fail "progress did not save on the nearly full disk: $(cat saved.err)"
[ "$(json_get saved.json 'd["statuses"]["b0"] > 0')" = True ] || fail "the level played was not solved"
echo "1 passed, 0 failed"
