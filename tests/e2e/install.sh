# The installed game (`cmake --install`): its files and their validators, and it plays as
# `shardsight` on the PATH. (The package's test starts it from a desktop session as well.)
source "$(dirname "$0")/common.bash" "$@"
source "$E2E_DIR/installed.bash"

cmake --install "$(dirname "$BIN")" --prefix "$WORK/root/usr" >/dev/null || fail "cmake --install"
check_installed "$WORK/root" "$WORK/root/usr/bin"
echo "1 passed, 0 failed"
