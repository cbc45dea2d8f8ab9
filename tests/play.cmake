# The game played to its end: the pick and the settlement, the side windows, and a long soak.
tyubelki_gui_test(pick)
tyubelki_gui_test(sidewindows)
tyubelki_gui_test(soak)
