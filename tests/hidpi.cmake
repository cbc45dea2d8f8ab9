# The table in a window scaled twice over, as on a high-density screen.
tyubelki_gui_test(hidpi)
set_tests_properties(hidpi PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2")
