# `cpack -G DEB` in a build folder makes the game's Debian package from what
# `cmake --install` puts in place.

set(CPACK_PACKAGE_NAME tyubelki)
set(CPACK_PACKAGE_VENDOR "The Тюбельки developers")
set(CPACK_PACKAGE_CONTACT "The Тюбельки developers <tyubelki@users.noreply.github.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/tyubelki/tyubelki)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shell game against a cheat")
# The long description as dpkg shows it, line for line.
set(CPACK_PACKAGE_DESCRIPTION [[
Тюбельки is the street shell game for the desktop. Three red cups stand
on the table; the cheat shows a black ball under the middle one, covers
it and shuffles the cups. The player bets hundreds of rubles and points
at the cup that hides the ball. All texts of the game are in Russian.]])
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the binary links come from dpkg-shlibdeps. It cannot see what the
# program opens by name at run time, so those are listed here:
# - fonts-wine: the "MS Sans Serif" and "Small Fonts" look-alikes, loaded from their folder;
# - fonts-liberation: Liberation Sans, the outline fallback of the same pixel height;
# - fonts-dejavu-core: DejaVu Sans, which has the arrows the free Wingdings lacks.
# The xcb platform plugin and the JPEG reader, also opened at run time, ship in
# libqt6gui6 on Debian 12, which dpkg-shlibdeps already names; qt6-qpa-plugins
# holds only the VNC and TUIO plugins there, so it is not asked for. The package
# test checks that whichever package holds the xcb plugin is a dependency.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-liberation, fonts-dejavu-core")

# Debian keeps every package's licence in its documentation folder.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

include(CPack)
