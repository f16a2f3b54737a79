# Shared by the checks of an installed game (tests/e2e/install.sh on `cmake --install`, and
# tests/e2e/package.sh on the Debian package's files). Needs common.bash sourced first.
# ROOT holds usr/; BINDIR is where the binary is, in it.

# check_installed ROOT BINDIR: its files are there and pass their validators, and it plays as
# `shardsight` on the PATH.
check_installed() {
  local root=$1 bindir=$2
  local share=$root/usr/share
  local desktop=$share/applications/shardsight.desktop
  local metainfo=$share/metainfo/com.shardsight.game.metainfo.xml
  for f in "$bindir/shardsight" "$share/shardsight/catalogue.json" "$desktop" "$metainfo" \
    "$share/man/man6/shardsight.6.gz" "$share/doc/shardsight/copyright" \
    "$share/icons/hicolor/scalable/apps/shardsight.svg"; do
    [ -e "$f" ] || fail "the installation lacks ${f#"$root"}"
  done
  for size in 16 24 32 48 64 128 256 512; do
    local icon=$share/icons/hicolor/${size}x$size/apps/shardsight.png
    [ "$(/usr/bin/python3 -c "from PIL import Image; print(Image.open('$icon').size)")" = \
      "($size, $size)" ] || fail "no ${size}x$size icon"
  done

  desktop-file-validate "$desktop" >validate.out 2>&1 || fail "desktop-file-validate: $(cat validate.out)"
  appstreamcli validate --no-net --pedantic "$metainfo" >validate.out 2>&1 ||
    fail "appstreamcli validate: $(cat validate.out)"
  # The tree as a whole: the metainfo's launchable names this desktop file, with its icon.
  appstreamcli validate-tree --no-net "$root" >validate.out 2>&1 ||
    fail "appstreamcli validate-tree: $(cat validate.out)"
  MANWIDTH=80 man --warnings -l "$share/man/man6/shardsight.6.gz" >man.out 2>man.err ||
    fail "the manual page does not render: $(cat man.err)"
  [ ! -s man.err ] || fail "the manual page has faults: $(cat man.err)"
  grep -q "web+shardsight:level=PAYLOAD" man.out || fail "the manual page says nothing of links"

  # By its name on the PATH, from an empty home: it finds its content, plays, and saves there.
  mkdir -p home
  drag_script 140 100 480 10 15 >solve.txt
  env -i HOME="$WORK/home" PATH="$bindir:/usr/bin:/bin" shardsight --headless --fixed-dt 0.016 \
    --frames 400 --script solve.txt --dump-state path.json 2>run.err ||
    fail "shardsight on the PATH failed: $(cat run.err)"
  [ "$(json_get path.json 'd["statuses"]["b0"]')" = 3 ] || fail "shardsight on the PATH did not play"
  [ -s home/.local/share/shardsight/prefs.sqlite3 ] || fail "no save under the home folder"
}

# check_launched ROOT BINDIR: a desktop session starts it from its menu entry, and xdg-open of a
# link of its scheme starts it on the level the link carries.
check_launched() {
  local root=$1 bindir=$2
  local share=$root/usr/share
  local desktop=$share/applications/shardsight.desktop

  # As a desktop session starts it. The launcher first on the PATH is the installed game made to
  # run headless for a while: what the session hands the game is what arrives.
  # It says when it is done through a pipe, if one waits, for a launch that does not wait for it.
  mkdir -p launcher xdg/config xdg/etc xdg/data
  cat >launcher/shardsight <<EOF
#!/bin/sh
"$bindir/shardsight" --headless --fixed-dt 0.016 --seed 1 --frames 200 --window 270x480 \
  --data-dir "$WORK/launched" --dump-state "$WORK/launched.json" "\$@"
status=\$?
[ -p "$WORK/launched.pipe" ] && echo \$status >"$WORK/launched.pipe"
exit \$status
EOF
  chmod +x launcher/shardsight
  # What dpkg's trigger does when the package is installed: the scheme's handler is known. A
  # session without a desktop of its own, whose DISPLAY only tells xdg-open it is graphical.
  update-desktop-database "$share/applications"
  session() {
    env -i HOME="$WORK/home" PATH="$WORK/launcher:/usr/bin:/bin" XDG_CONFIG_HOME="$WORK/xdg/config" \
      XDG_CONFIG_DIRS="$WORK/xdg/etc" XDG_DATA_HOME="$WORK/xdg/data" XDG_DATA_DIRS="$share" \
      DISPLAY=:0 "$@"
  }

  # From the menu entry, as a desktop's launcher starts it: its command line without a link.
  mkdir -p home
  rm -rf launched launched.json
  mkfifo launched.pipe
  session gio launch "$desktop" 2>run.err || fail "the menu entry did not start: $(cat run.err)"
  # The bound is for a launch that never came: a run of the game takes seconds.
  [ "$(timeout 300 cat launched.pipe)" = 0 ] || fail "the game from the menu entry failed"
  rm launched.pipe
  [ "$(json_get launched.json 'd["level"]["key"]')" = b0 ] || fail "the menu entry did not play"

  # A link of the game's scheme, made with the writer of today: xdg-open starts the game on it.
  python3 "$E2E_DIR/make_picture.py" disc.png
  "$bindir/shardsight" --headless --data-dir made --import disc.png --frames 1 >made.out 2>run.err ||
    fail "no level made: $(cat run.err)"
  local link key
  link=$(sed -n 's/^shardsight: in the installed game: //p' made.out)
  key=$(sed -n 's/^shardsight: kept your picture as level \(u[0-9a-f]*\):.*/\1/p' made.out)
  case "$link" in web+shardsight:level=?*) ;; *) fail "no link of the game's scheme: $(cat made.out)" ;; esac
  [ "$(session xdg-mime query default x-scheme-handler/web+shardsight)" = shardsight.desktop ] ||
    fail "the desktop file is not the handler of web+shardsight: links"
  rm -rf launched launched.json
  session xdg-open "$link" 2>run.err || fail "xdg-open failed: $(cat run.err)"
  [ "$(json_get launched.json 'd["screen"]')" = game ] || fail "xdg-open did not start a level"
  [ "$(json_get launched.json 'd["level"]["key"]')" = "$key" ] ||
    fail "xdg-open did not start the linked level $key: $(json_get launched.json 'd["level"]')"
}
