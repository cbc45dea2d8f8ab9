# The game as a desktop program: its menu entry and software-centre description
# are valid, the Debian package holds what a desktop needs and names what the game
# needs at run time, and the game says nothing on a normal start and one line
# without a display.

add_test(NAME desktop_entry_valid
  COMMAND desktop-file-validate ${CMAKE_SOURCE_DIR}/desktop/${TYUBELKI_APP_ID}.desktop)
# desktop-file-validate fails on errors only; its warnings and hints (a category
# without its main one, say, which hides the game in a catch-all menu) are faults too.
set_tests_properties(desktop_entry_valid PROPERTIES FAIL_REGULAR_EXPRESSION "warning:|hint:")

add_test(NAME metainfo_valid
  COMMAND appstreamcli validate --strict --pedantic --no-net ${CMAKE_SOURCE_DIR}/desktop/${TYUBELKI_APP_ID}.metainfo.xml)

set(start_check ${CMAKE_CURRENT_SOURCE_DIR}/start_check.sh)
add_test(NAME start_quiet COMMAND ${start_check} quiet $<TARGET_FILE:tyubelki>)
if(TYUBELKI_X11)
  add_test(NAME start_quiet_x11 COMMAND ${start_check} quiet-x11 $<TARGET_FILE:tyubelki>)
  add_test(NAME start_quiet_wayland_session COMMAND ${start_check} quiet-wayland-session $<TARGET_FILE:tyubelki>)
  set_tests_properties(start_quiet_x11 start_quiet_wayland_session PROPERTIES LABELS e2e)
else()
  # Without its X backend the game never takes the X server a Wayland session offers.
  add_test(NAME start_wayland_not_x COMMAND ${start_check} wayland-not-x $<TARGET_FILE:tyubelki>)
endif()
add_test(NAME start_without_display COMMAND ${start_check} no-display $<TARGET_FILE:tyubelki>)

# The Debian package is built by dpkg-buildpackage from a copy of the tree, with
# the distribution's flags; one release-build suite checks it, the sanitizer
# build's suite leaves it out.
if(NOT TYUBELKI_SANITIZE)
  add_test(NAME debian_package
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package_check.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
            ${CMAKE_CURRENT_BINARY_DIR}/debian-package ${TYUBELKI_APP_ID}
            ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms/libqxcb.so)
  # It builds the game once more from nothing, on every core: alone, so that the
  # end-to-end tests' real waits do not share the machine with a compiler, and
  # with minutes to spare on a busy machine.
  set_tests_properties(debian_package PROPERTIES LABELS package RUN_SERIAL TRUE TIMEOUT 1800)
endif()
