#!/usr/bin/env bash
# The install sheet's screenshots, made by the game itself so that they show the game as it is:
# the first level, a solved level and the menu on a phone (540 x 960), the first level and the
# menu in a landscape window (1280 x 720).
# Usage: screenshots.sh GAME_BINARY CONTENT_DIR OUT_DIR
set -euo pipefail
game=$(realpath "$1")
content=$(realpath "$2")
out=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A run headless and deterministic, in a data folder of its own.
shoot() {
  local data=$1 size=$2
  shift 2
  "$game" --headless --content "$content" --data-dir "$data" --window "$size" --fixed-dt 0.016 \
    --seed 3 --lang English "$@" 2>"$work/run.err" || {
    cat "$work/run.err" >&2
    exit 1
  }
}

# A player who has solved the first levels, so that the game opens on the menu.
seasoned() {
  mkdir -p "$1"
  sqlite3 "$1/prefs.sqlite3" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,
    type TEXT NOT NULL CHECK (type IN ('int', 'string')), value NOT NULL);
    INSERT INTO prefs VALUES ('levelData[0]', 'int', 3), ('levelData[1]', 'int', 3),
    ('levelData[2]', 'int', 2), ('levelData[3]', 'int', 3), ('lastLevelKey', 'string', 'b3');"
}

# A drag to the right that solves the first level, then the result's menu button.
{
  echo "140 down 100 480"
  for i in $(seq 1 15); do echo "$((140 + i)) move $((100 + 10 * i)) 480"; done
  echo "175 up"
} >"$work/solve.txt"

shoot "$work/new" 540x960 --frames 130 --screenshot "130:$out/screenshot-level.png"
shoot "$work/solving" 540x960 --frames 420 --script "$work/solve.txt" \
  --screenshot "420:$out/screenshot-solved.png"
seasoned "$work/menu"
shoot "$work/menu" 540x960 --frames 40 --screenshot "40:$out/screenshot-menu.png"
shoot "$work/wide-new" 1280x720 --frames 130 --screenshot "130:$out/screenshot-wide-level.png"
seasoned "$work/wide-menu"
shoot "$work/wide-menu" 1280x720 --frames 40 --screenshot "40:$out/screenshot-wide-menu.png"
