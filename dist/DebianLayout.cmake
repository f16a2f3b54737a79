# Run by CPack on the staged files before it packs them (make deb), for what belongs to the
# Debian package alone: the binary of a game lives in /usr/games (the game finds its content from
# there as from /usr/bin, under ../share/shardsight), and lintian's overrides go with it.
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(MAKE_DIRECTORY ${root}/games)
file(RENAME ${root}/bin/shardsight ${root}/games/shardsight)
file(REMOVE_RECURSE ${root}/bin)
file(MAKE_DIRECTORY ${root}/share/lintian/overrides)
file(COPY_FILE ${CPACK_SHARDSIGHT_LINTIAN_OVERRIDES} ${root}/share/lintian/overrides/shardsight)
