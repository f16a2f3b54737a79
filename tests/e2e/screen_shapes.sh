# At the resolutions of real devices (1080x2400 and 1080x2520 phones, a 1920x1080 window, a
# 2560x1600 tablet, a 1768x2208 foldable and a 4K window): every level button, panel and HUD
# element fully on screen and readable; a landscape window uses its whole width.
source "$(dirname "$0")/common.bash" "$@"
/usr/bin/python3 "$E2E_DIR/screens.py" check "$BIN" "$SRC" --full --jobs "${SHARDSIGHT_SCREEN_JOBS:-4}"
/usr/bin/python3 - "$BIN" "$WORK" "$E2E_DIR" <<'PY' || fail "the landscape window leaves its sides empty"
import json, os, subprocess, sys
binary, work = sys.argv[1:3]
sys.path.insert(0, sys.argv[3])
from screens import write_save
os.makedirs(f"{work}/wide")
write_save(f"{work}/wide/prefs.sqlite3", {"levelData[0]": 3})  # on the menu, not in the first level
subprocess.run([binary, "--headless", "--fixed-dt", "0.016", "--seed", "1", "--window",
                "1920x1080", "--dpi", "160", "--frames", "60", "--data-dir", f"{work}/wide",
                "--dump-state", f"{work}/wide.json"], check=True, capture_output=True)
ui = json.load(open(f"{work}/wide.json"))["ui"]
buttons = [e for e in ui if e["name"] == "LevelBtn"]
left = min(e["rect"][0] for e in buttons)
right = max(e["rect"][0] + e["rect"][2] for e in buttons)
print(f"level buttons from x {left:.0f} to {right:.0f} of 1920")
assert left < 1920 * 0.2 and right > 1920 * 0.8, "the menu leaves the window's sides empty"
assert abs((left + right) / 2 - 960) < 20, "not centred"
PY
