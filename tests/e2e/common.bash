# Shared by the whole-binary tests: run the game headless in a fresh folder and read its outputs.
# Usage from a test: source "$(dirname "$0")/common.bash" "$@"   (arguments: binary, source dir)

set -euo pipefail
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BIN=$(realpath "$1")
SRC=$(realpath "$2")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs the game headless and deterministic; extra arguments follow. Stderr goes to run.err.
play() {
  "$BIN" --headless --fixed-dt 0.016 --seed 1 --data-dir "$WORK/data" "$@" 2>run.err
}

# Prints a value of the state dump: json_get dump.json 'd["statuses"]["b0"]'
json_get() {
  python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print($2)" "$1"
}

# A drag by the primary button: drag FIRST_FRAME X Y DX STEPS, then held still, then lifted.
drag_script() {
  python3 - "$@" <<'PY'
import sys
frame, x, y, dx, steps = (int(v) for v in sys.argv[1:6])
print(f"{frame} down {x} {y}")
for i in range(1, steps + 1):
    print(f"{frame + i} move {x + dx * i} {y}")
print(f"{frame + steps + 20} up")
PY
}
