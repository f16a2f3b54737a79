# Every screen (the menu at its top, middle and end, a level scattered and solved, every panel,
# the own pack's previews, panels and a linked level's result)
# on every screen shape from a 3:4 tablet to a 21:9 phone and a landscape window, in all seven
# languages and five themes (a covering sample): nothing off the screen, no text beyond its box,
# no controls over each other, WCAG contrast, no literal "\n" (tests/e2e/screens.py).
source "$(dirname "$0")/common.bash" "$@"
/usr/bin/python3 "$E2E_DIR/screens.py" check "$BIN" "$SRC" --jobs "${SHARDSIGHT_SCREEN_JOBS:-4}"
