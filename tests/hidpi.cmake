# The table in a window scaled twice over, as on a high-density screen.
tyubelki_gui_test(hidpi)
