#!/usr/bin/python3
"""A whole game read and played through AT-SPI, as a screen reader's user would: the message
line read and heard, the sign-up typed into the entry and confirmed with "OK", the purses
read, a round started and an arrow pressed by its action, and the game-over window read."""

import unittest

from accessible import (AccessibleSession, application, child, children, frame, following, poll, press, pump,
                        showing, text_of)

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

    def listen_to(self, line):
        """Records the texts inserted into the message line, as a screen reader hears them."""
        import pyatspi
        heard = []

        def hear(event):
            if event.source == line:
                heard.append(event.any_data)
        pyatspi.Registry.registerEventListener(hear, "object:text-changed:insert")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, hear, "object:text-changed:insert")
        pump(0.5)  # the game learns that somebody listens
        return heard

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
        self.assertEqual(following(table, "Ваши деньги(руб)").name, "")

        # The amount, typed into the entry and confirmed with the other "OK".
        entry.queryEditableText().setTextContents("100")
        press(showing_button(table, "OK"))
        poll("the table to open", lambda: line.name == "Делайте ставки и начнем" and len(heard) >= 5)
        self.assertEqual(heard[3:], ["ОК! У меня столько же", "Делайте ставки и начнем"])
        cheat = following(table, "Деньги шулера(руб)")
        player = following(table, "Ваши деньги(руб)")
        self.assertEqual((cheat.name, player.name), ("100", "100"))
        self.assertEqual(following(table, "Ваши деньги(руб)").getRoleName(), "label")

        # A round at 100 rubles: whoever loses it is ruined.
        press(showing_button(table, "Начать игру"))
        arrow = showing_button(table, "Стрелка под левым стаканом")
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
