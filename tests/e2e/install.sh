# The installed game finds its content without options and plays from an empty home folder.
source "$(dirname "$0")/common.bash" "$@"

cmake --install "$(dirname "$BIN")" --prefix "$WORK/prefix" >/dev/null || fail "cmake --install"
for f in bin/shardsight share/shardsight/catalogue.json share/applications/shardsight.desktop \
  share/icons/hicolor/256x256/apps/shardsight.png; do
  [ -e "$WORK/prefix/$f" ] || fail "the installation lacks $f"
done
mkdir home
drag_script 140 100 480 10 15 >solve.txt
env -i HOME="$WORK/home" "$WORK/prefix/bin/shardsight" --headless --fixed-dt 0.016 --frames 400 \
  --script solve.txt --dump-state dump.json 2>run.err || fail "the installed game failed: $(cat run.err)"
[ "$(json_get dump.json 'd["statuses"]["b0"]')" = 3 ] || fail "the installed game did not play"
[ -s home/.local/share/shardsight/prefs.sqlite3 ] || fail "no save under the home folder"
echo "1 passed, 0 failed"
