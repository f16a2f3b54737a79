# At the resolutions of real devices, 1080x2400 and 1080x2520 phones and a 1920x1080 window: every
# level button, panel and HUD element fully on screen and readable, the window a centred column.
source "$(dirname "$0")/common.bash" "$@"
/usr/bin/python3 "$E2E_DIR/screens.py" check "$BIN" "$SRC" --full --jobs "${SHARDSIGHT_SCREEN_JOBS:-4}"
python3 - "$BIN" "$WORK" <<'PY' || fail "the landscape window is not a centred column"
import json, subprocess, sys
binary, work = sys.argv[1:3]
subprocess.run([binary, "--headless", "--fixed-dt", "0.016", "--seed", "1", "--window",
                "1920x1080", "--frames", "60", "--data-dir", f"{work}/column",
                "--dump-state", f"{work}/column.json"], check=True, capture_output=True)
ui = json.load(open(f"{work}/column.json"))["ui"]
left = min(e["rect"][0] for e in ui)
right = max(e["rect"][0] + e["rect"][2] for e in ui)
column = round(1080 * 9 / 16)
print(f"controls from x {left:.0f} to {right:.0f} of 1920; the column is {column} wide")
assert left >= (1920 - column) // 2 - 1 and right <= (1920 + column) // 2 + 1, "outside the column"
assert abs((left + right) / 2 - 960) < 20, "not centred"
PY
