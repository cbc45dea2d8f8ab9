# End to end: the real program in an X server of its own (Xvfb) under a real
# window manager, driven by xdotool and checked on screenshots.
# The sanitizer build leaves these out: the game's waits are real here.
# Under metacity, the whole game: these, and the desktop checks below.
set(e2e_tests
  full_game
  stake_and_side_windows
  queued_pick
  accessible_game
  clean_ends
)
foreach(name IN LISTS e2e_tests)
  add_test(NAME e2e_${name}
           COMMAND /usr/bin/python3 -B ${CMAKE_CURRENT_SOURCE_DIR}/e2e/test_${name}.py $<TARGET_FILE:tyubelki>)
  set_tests_properties(e2e_${name} PROPERTIES LABELS e2e TIMEOUT 180)
endforeach()

# What the desktop does around the game's sequences, each case under metacity and
# under openbox (which has no compositor): input queued for the hidden table, the
# focus once the focused control goes, an uncovered table, the stake selector.
set(e2e_desktop_tests
  hidden_table_input
  keys_and_stake
  uncovered_table
)
foreach(name IN LISTS e2e_desktop_tests)
  add_test(NAME e2e_${name}
           COMMAND /usr/bin/python3 -B ${CMAKE_CURRENT_SOURCE_DIR}/e2e/test_${name}.py $<TARGET_FILE:tyubelki>)
  set_tests_properties(e2e_${name} PROPERTIES LABELS e2e TIMEOUT 400)
endforeach()

# The same desktop checks, with a short game, under each window manager players run.
foreach(wm IN ITEMS metacity openbox xfwm4 icewm)
  add_test(NAME e2e_desktop_${wm}
           COMMAND /usr/bin/python3 -B ${CMAKE_CURRENT_SOURCE_DIR}/e2e/test_desktop.py $<TARGET_FILE:tyubelki> ${wm})
  set_tests_properties(e2e_desktop_${wm} PROPERTIES LABELS e2e TIMEOUT 240)
endforeach()
