# The game on the virtual clock: the sign-up dialogue, the round start and the shuffle.
tyubelki_gui_test(signup)
tyubelki_gui_test(shuffle)
