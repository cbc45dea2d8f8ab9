#!/usr/bin/python3
"""A whole game read and played through AT-SPI, as a screen reader's user would: the message
line read and its news heard (a notification inside it, each remark once, with the purses'
new amounts), the sign-up typed into the entry and confirmed with "OK", the purses read, a
round started and an arrow pressed by its action, and the game-over window read.
On the way, what a script could try: the stake selector, named by its label, takes no text
and no number outside 1 to 50; the hidden table's "Выход" cannot be pressed while "О
программе" shows; every control's parent is the window that lists it; and at no moment of
the shuffle, nor after it, does any object tell where the ball is."""

import unittest

from x11.accessible import (AccessibleSession, _quietly, application, child, children, frame, following, poll, press,
                        pump, showing, text_of)

NAME_MOCKED = ["Мистер Пустое Место?", "А карман у Вас не пустой?", "Сколько у Вас рублей?"]


def enabled(acc):
    import pyatspi
    return acc.getState().contains(pyatspi.STATE_ENABLED)


def showing_button(window, name):
    return poll("a push button \"%s\" that can be pressed" % name,
                lambda: next((acc for acc in children(window) if acc.getRoleName() == "push button"
                              and acc.name == name and showing(acc) and enabled(acc)), None))


class AccessibleGame(unittest.TestCase):
    def setUp(self):
        import sys
        self.session = AccessibleSession(sys.argv[1]).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.session.start_game()
        self.app = application()

    def listen(self, kinds, handler):
        import pyatspi
        pyatspi.Registry.registerEventListener(handler, kinds)
        self.addCleanup(pyatspi.Registry.deregisterEventListener, handler, kinds)
        pump(0.5)  # the game learns that somebody listens

    def listen_to(self, line):
        """Records the news shown inside the message line, as a screen reader hears it, and the
        names a client that keeps names is told the line changed to."""
        heard = []
        self.renamed = []

        def hear(event):
            if event.type.startswith("object:state-changed:showing") and event.detail1:
                if _quietly(lambda: event.source.getRoleName()) == "notification" and event.source.parent == line:
                    heard.append(event.source.name)
            elif event.source == line:
                self.renamed.append(event.any_data)
        self.listen("object:state-changed:showing", hear)
        self.listen("object:property-change:accessible-name", hear)
        return heard

    def check_the_stake_selector(self, table):
        """Named by its label, both ways; text refused as typing is; a number kept within 1 to 50."""
        import pyatspi
        stake = child(table, "spin button")
        self.assertEqual(stake.name, "Ставка")
        label = [rel.getTarget(0) for rel in stake.getRelationSet()
                 if rel.getRelationType() == pyatspi.RELATION_LABELLED_BY]
        self.assertEqual([(acc.getRoleName(), acc.name) for acc in label], [("label", "Ставка")])
        named = [rel.getTarget(0) for rel in label[0].getRelationSet()
                 if rel.getRelationType() == pyatspi.RELATION_LABEL_FOR]
        self.assertEqual(named, [stake])

        editable = stake.queryEditableText()
        editable.setTextContents("999")
        editable.insertText(0, "0", 1)
        value = stake.queryValue()
        self.assertEqual((value.minimumValue, value.maximumValue), (1, 50))
        for number, kept in ((999, 50), (0, 1), (-5, 1), (7, 7), (1, 1)):
            value.currentValue = number
            poll("the stake at %d" % kept, lambda: value.currentValue == kept and text_of(stake) == str(kept))

    def check_parents(self, window):
        """Every child's parent is the window that lists it, at the index it is listed at."""
        for index, acc in enumerate(children(window)):
            self.assertEqual((acc.parent, acc.getIndexInParent()), (window, index), acc.name)

    def check_the_hidden_table_takes_no_press(self, table):
        """While "О программе" shows, the table's "Выход" does nothing; "OK" brings the table back."""
        leave = showing_button(table, "Выход")
        press(showing_button(table, "О программе"))
        about = frame(self.app, "О программе")
        poll("the table to hide", lambda: not showing(table))
        press(leave)
        pump(1.5)
        self.assertEqual([window.name for window in self.app if window is not None and showing(window)],
                         ["О программе"])
        press(showing_button(about, "OK"))
        poll("the table to come back", lambda: showing(table))
        self.assertIsNone(self.session.find("Выход"), "the hidden table's exit button was pressed")

    def watch_the_shuffle(self, table):
        """Starts a round and reads the ball at several moments once it is covered, until the arrows
        show; then reads the whole table. The game answers calls during the shuffle's waits; a call
        left unanswered (no name, no state) tells nothing, so most of them must be answered for
        what they said to count. Returns the moments read, each a list of (name, role, shows, box),
        and what was told of the ball."""
        import pyatspi
        from gi.repository import Atspi

        def named(name):
            """The table's child of that name now: one that comes into sight is a new object."""
            return next(acc for acc in children(table) if acc.name == name)
        named("Шарик")  # met before the round
        told = []

        def tell(event):
            if event.type.startswith("object:state-changed:showing") and _quietly(lambda: event.source.name) == "Шарик":
                told.append((event.type, event.detail1))
        self.listen("object", tell)

        def extents(acc):
            """The box on the screen; None for an object that offers no place (Qt offers none for
            a painted control out of sight when first asked)."""
            if "Component" not in acc.get_interfaces():
                return None
            box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return (box.x, box.y, box.width, box.height)

        def read(acc):
            return (_quietly(lambda: acc.name), _quietly(lambda: acc.getRoleName()), _quietly(lambda: showing(acc)),
                    _quietly(lambda: extents(acc)))

        press(showing_button(table, "Начать игру"))
        moments = []
        # A call waits for the busy game no longer than a moment.
        Atspi.set_timeout(20, 15000)
        try:
            while not _quietly(lambda: showing(named("Стрелка под левым стаканом"))):
                pump(0.1)
                if ("object:state-changed:showing", 0) in told:
                    moments.append([read(named("Шарик"))])
        finally:
            Atspi.set_timeout(800, 15000)  # libatspi's own
        moments.append([read(acc) for acc in children(table)])
        return moments, told, named("Стрелка под левым стаканом")

    def test_a_whole_game_through_assistive_technology(self):
        table = frame(self.app, "Тюбельки")
        line = child(table, "status bar")
        self.assertEqual(line.name, "           Как Вас зовут?")
        self.assertEqual(text_of(line), "           Как Вас зовут?")

        # An empty name: the cheat's three remarks, each heard once, in order, while he pauses.
        heard = self.listen_to(line)
        press(showing_button(table, "OK"))
        poll("the three remarks", lambda: len(heard) >= 3)
        entry = child(table, "text")
        poll("the entry to come back", lambda: enabled(entry))
        pump(0.5)
        self.assertEqual(heard, NAME_MOCKED)
        # A client that keeps names is told each one, with the name: the name it keeps and the text agree.
        self.assertEqual(self.renamed, NAME_MOCKED)
        self.assertEqual((line.name, text_of(line)), (NAME_MOCKED[-1], NAME_MOCKED[-1]))
        self.assertEqual(following(table, "Ваши деньги(руб)").name, "")

        # The amount, typed into the entry and confirmed with the other "OK".
        entry.queryEditableText().setTextContents("100")
        press(showing_button(table, "OK"))
        poll("the table to open", lambda: line.name == "Делайте ставки и начнем" and len(heard) >= 5)
        self.assertEqual(heard[3:], ["ОК! У меня столько же. Деньги шулера(руб) 100. Ваши деньги(руб) 100",
                                     "Делайте ставки и начнем"])
        cheat = following(table, "Деньги шулера(руб)")
        player = following(table, "Ваши деньги(руб)")
        self.assertEqual((cheat.name, player.name), ("100", "100"))
        self.assertEqual(following(table, "Ваши деньги(руб)").getRoleName(), "label")
        self.assertEqual((line.name, text_of(line)), ("Делайте ставки и начнем", "Делайте ставки и начнем"))

        self.check_parents(table)
        self.check_the_stake_selector(table)
        self.check_the_hidden_table_takes_no_press(table)

        import pyatspi
        # A round at 100 rubles: whoever loses it is ruined. Nothing tells where the ball is: once
        # covered it shows nowhere and has no place, and it was told of only as it showed and hid.
        moments, told, arrow = self.watch_the_shuffle(table)
        self.assertGreaterEqual(len(moments), 5)
        during = moments[:-1]
        answered = sum(1 for seen in during for name, role, shown, box in seen if None not in (name, role, shown))
        self.assertGreater(answered, len(during) / 2, "most reads of the shuffle went unanswered: %s" % during)
        for seen in moments:
            for acc in seen:
                name, role, shown, box = acc
                placed = box is not None and box[2:] != (0, 0)
                self.assertFalse(name == "Шарик" and (shown or placed), acc)
                self.assertFalse(not shown and placed, acc)
        # The cups stay as the player sees them: in the three slots, with their places.
        table_corner = table.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        cups = sorted((shown, box[0] - table_corner.x) for name, role, shown, box in moments[-1] if name == "Стакан")
        self.assertEqual(cups, [(True, 10), (True, 110), (True, 210)])
        self.assertEqual(told, [("object:state-changed:showing", 1), ("object:state-changed:showing", 0)])
        press(arrow)
        purses = poll("the settlement", lambda: (cheat.name, player.name) if {cheat.name, player.name} == {"200", "0"}
                      else None, timeout=60)
        won = purses == ("0", "200")

        over = frame(self.app, "Конец игры", timeout=60)
        shown = sorted((acc for acc in children(over) if acc.getRoleName() == "label" and showing(acc)),
                       key=lambda acc: acc.queryComponent().getExtents(0).x)
        self.assertEqual([acc.name for acc in shown],
                         ["Я разорён. ", "Вы победили!"] if won else ["Я выиграл!", "А Вы разорены."])
        picture = next(acc for acc in children(over) if acc.getRoleName() == "image" and showing(acc))
        self.assertEqual(picture.name, "Рука с деньгами" if won else "Разорённый")

        press(showing_button(over, "ОК"))
        self.assertEqual(self.session.exit_status(timeout=20), 0)


if __name__ == "__main__":
    import sys
    unittest.main(argv=sys.argv[:1], warnings="ignore")
