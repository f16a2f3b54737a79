# The Debian package as a player gets it: CPack makes it from the build (or, given a folder as a
# third argument, the one `make deb` made there), lintian finds neither error nor warning in it,
# it depends on Debian's packages by name, and its files, extracted into a clean folder as dpkg
# would install them, pass the checks of an installed game and start from a desktop session, its
# menu entry and a link of its scheme (installed.bash).
made=${3:+$(realpath "$3")}
source "$(dirname "$0")/common.bash" "$@"
source "$E2E_DIR/installed.bash"

build=$(dirname "$BIN")
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
if [ -z "$made" ]; then
  made=$WORK/made
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$made" >cpack.out 2>&1 ||
    fail "cpack: $(cat cpack.out)"
fi
deb=$made/shardsight_${version}_amd64.deb
[ -f "$deb" ] || fail "no package shardsight_${version}_amd64.deb"

lintian --fail-on error,warning "$deb" >lintian.out 2>&1 || fail "lintian: $(cat lintian.out)"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsqlite3-0 libgles2; do
  echo "$depends" | grep -q "\b$needed\b" || fail "the package does not depend on $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the games section"

dpkg-deb --extract "$deb" "$WORK/root" || fail "dpkg-deb could not extract the package"
zcat "$WORK/root/usr/share/doc/shardsight/changelog.gz" >changelog
[ "$(head -1 changelog)" = "shardsight ($version) unstable; urgency=medium" ] ||
  fail "the changelog is not of version $version: $(head -1 changelog)"
check_installed "$WORK/root" "$WORK/root/usr/games"
check_launched "$WORK/root" "$WORK/root/usr/games"
echo "1 passed, 0 failed"
