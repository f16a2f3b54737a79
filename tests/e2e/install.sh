# The installed game (`cmake --install`): its files, its validators, it plays as `shardsight` on
# the PATH and from its menu entry, and opens a link of its scheme through its desktop file.
source "$(dirname "$0")/common.bash" "$@"
source "$E2E_DIR/installed.bash"

cmake --install "$(dirname "$BIN")" --prefix "$WORK/root/usr" >/dev/null || fail "cmake --install"
check_installed "$WORK/root" "$WORK/root/usr/bin"
echo "1 passed, 0 failed"
