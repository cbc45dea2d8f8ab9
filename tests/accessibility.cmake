# What assistive technology sees of the game: the windows' trees, the message
# line's announcements and the arrows' press action, offscreen with Qt's own
# recording of accessibility events.
tyubelki_gui_test(accessibility GameFixture.h)
