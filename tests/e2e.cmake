# End to end: the real program in an X server of its own (Xvfb) under a real
# window manager, driven by xdotool and checked on screenshots.
# The sanitizer build leaves these out: the game's waits are real here.

# One end-to-end test: tests/e2e/test_<script>.py run against the game, with
# any further arguments after the game's path.
function(tyubelki_e2e_test name script timeout)
  add_test(NAME e2e_${name}
           COMMAND /usr/bin/python3 -B ${CMAKE_CURRENT_SOURCE_DIR}/e2e/test_${script}.py
                   $<TARGET_FILE:tyubelki> ${ARGN})
  set_tests_properties(e2e_${name} PROPERTIES LABELS e2e TIMEOUT ${timeout})
endfunction()

# Under metacity, the whole game: these, and the desktop checks below.
foreach(name IN ITEMS full_game stake_and_side_windows queued_pick accessible_game clean_ends)
  tyubelki_e2e_test(${name} ${name} 180)
endforeach()

# What the desktop does around the game's sequences, each case under metacity and
# under openbox (which has no compositor): input queued for the hidden table, the
# focus once the focused control goes, an uncovered table, the stake selector.
foreach(name IN ITEMS hidden_table_input keys_and_stake uncovered_table)
  tyubelki_e2e_test(${name} ${name} 400)
endforeach()

# The same desktop checks, with a short game, under each window manager players run:
# four on Xvfb, and GNOME's and KDE's compositors headless, the game on their XWayland.
foreach(wm IN ITEMS metacity openbox xfwm4 icewm mutter kwin)
  tyubelki_e2e_test(desktop_${wm} desktop 300 ${wm})
endforeach()

# weston's window manager reports no frames, which the desktop checks measure by:
# there, the table coming back where it stood from each side window, twice over.
tyubelki_e2e_test(returns_weston returns 180 weston)

# Natively on Wayland, with no X server: sway, headless, as an unprivileged user.
tyubelki_e2e_test(wayland wayland 240)
# The build without X goes there too when the session also names an X display.
if(NOT TYUBELKI_X11)
  tyubelki_e2e_test(wayland_display_set wayland 240 --display-set)
endif()

# Natively on KDE's compositor, with no X server: KWin headless, without XWayland.
tyubelki_e2e_test(kwin_wayland kwin_wayland 240)
