# Screenshots of real runs, checked by pixels: the scattered start differs strongly from the
# solved view, the solved view matches a flat render of the same level, the menu shows the first
# button's picture with three stars, and the result's label follows the language.
source "$(dirname "$0")/common.bash" "$@"
PIXELS="python3 $E2E_DIR/pixels.py"

drag_script 140 100 480 10 15 >solve.txt
echo "450 down 270 845" >>solve.txt
echo "452 up" >>solve.txt
play --frames 560 --script solve.txt --lang English --screenshot 130:scattered.png \
  --screenshot 420:solved.png --screenshot 560:menu.png || fail "the run failed: $(cat run.err)"

# The first level's flat picture, made from its recipe line by the content tool.
read -r _ name source seed triangles < <(grep -E '^fruit +00-' "$SRC/content/levels.recipe")
"$(dirname "$BIN")/tools/polyize" "$source" --seed "$seed" --triangles "$triangles" \
  -o flat.glb --preview flat.png >/dev/null || fail "polyize could not make the flat picture"

python3 - "$E2E_DIR" <<'PY' || fail "pixel checks"
import sys
sys.path.insert(0, sys.argv[1])
import pixels

solved, scattered, menu, flat = (pixels.load(f) for f in
                                 ("solved.png", "scattered.png", "menu.png", "flat.png"))
background = tuple(solved[2][4][0:3])
area = (0.02, 0.18, 0.98, 0.68)  # the picture's place between the star row and the result
match = pixels.picture_difference(solved, background, area, flat, (255, 255, 255))
apart = pixels.picture_difference(scattered, background, area, flat, (255, 255, 255))
print(f"solved against flat: {match:.1f}; scattered against flat: {apart:.1f}")
assert match < 12, "the solved view does not match the flat picture"
assert apart > 25 and apart > 3 * match, "the scattered start looks like the solved picture"

# On the menu the first button shows its picture (many colours) and three filled stars; the
# second, unsolved one shows a play mark and three outlines.
first_picture = pixels.region(menu, 0.14, 0.36, 0.38, 0.50)
assert pixels.distinct(first_picture) > 40, "the first button shows no picture"
def star_ink(x0, x1):
    box = pixels.region(menu, x0, 0.528, x1, 0.574)
    return sum(1 for p in box if sum(abs(p[i] - background[i]) for i in range(3)) > 120)
filled, outlined = star_ink(0.11, 0.41), star_ink(0.59, 0.89)
print(f"star ink: first button {filled}, second {outlined}")
assert filled > 1.5 * outlined, "the first button does not show three filled stars"
PY

# The result's label in German and in Russian differs from the English one.
for lang in German Russian; do
  play --frames 420 --script solve.txt --lang $lang --screenshot 420:$lang.png ||
    fail "the $lang run failed: $(cat run.err)"
  difference=$($PIXELS difference solved.png $lang.png 0.05 0.70 0.95 0.78)
  python3 -c "import sys; sys.exit(0 if float('$difference') > 3 else 1)" ||
    fail "the $lang result label looks like the English one ($difference)"
done
echo "1 passed, 0 failed"
