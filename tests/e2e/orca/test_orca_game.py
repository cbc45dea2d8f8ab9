#!/usr/bin/python3
"""A blind player's game with Orca, by keys alone: the sign-up (an empty name, then 100
rubles), one round at the lowest stake and the game-over window, each step taken once Orca has
said what the step needs. What is asserted is what Orca said: each of the cheat's remarks by
itself, as it reached the screen, once and in order; the purses' amounts; the status bar read on
Orca's command while the shuffle still runs; the arrows reachable once shown; the pick made with
a key; the outcome and the game-over window's text. Orca never names the ball before the pick,
and the game writes nothing about keys on standard error."""

import sys
import unittest

from orca.orcasession import OrcaSession

# Orca says a notification as it shows: the news of the table, told by itself.
NEWS = "object:state-changed:showing"
NAME_MOCKED = ["Мистер Пустое Место?", "А карман у Вас не пустой?", "Сколько у Вас рублей?"]
ARROWS = ["Стрелка под левым стаканом", "Стрелка под средним стаканом", "Стрелка под правым стаканом"]


def news(said):
    return [text.rstrip(".") for why, text in said if why == NEWS]


class OrcaGame(unittest.TestCase):
    def setUp(self):
        self.session = OrcaSession(sys.argv[1]).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.session.start_game()
        self.mark = 0
        self.transcript = []

    def hear(self, what, condition, timeout=30.0):
        """Waits until what Orca said since the last step satisfies the condition; returns it,
        and starts the next step after it."""
        said = self.session.hear(what, condition, self.mark, timeout)
        self.mark += len(said)
        self.transcript += said
        return said

    def says(self, text):
        return lambda said: any(text in spoken for _, spoken in said)

    def step(self, *keys):
        self.session.keys(*keys)

    def test_a_round_by_keys_alone(self):
        s = self.session
        # The entry box has the focus, named by the cheat's question.
        self.hear("the entry named by its question", self.says("Как Вас зовут? text"))

        # No name: the cheat's three remarks, two seconds apart, each said by itself.
        self.step("Tab", "space")
        said = self.hear("the three remarks of the empty name", lambda said: len(news(said)) >= 3)
        self.assertEqual(news(said), NAME_MOCKED)

        # 100 rubles: the cheat matches them, and both purses are said with their amounts.
        s.type("100")
        self.step("Tab", "space")
        said = self.hear("the table opened", lambda said: "Делайте ставки и начнем" in news(said))
        self.assertEqual(news(said), ["ОК! У меня столько же. Деньги шулера(руб) 100. Ваши деньги(руб) 100",
                                      "Делайте ставки и начнем"])

        # The status bar answers Orca's command (Insert+KP_Enter twice).
        self.step("Insert+KP_Enter", "Insert+KP_Enter")
        self.hear("the status bar", self.says("Делайте ставки и начнем statusbar"))

        # Tab reaches "Начать игру"; Space starts the round at 100 rubles: whoever loses is ruined.
        self.step("Tab")
        self.hear("the start button", self.says("Начать игру push button"))
        self.step("space")
        self.hear("the round's start", lambda said: "Играем" in news(said))
        # Orca's own command is answered while the shuffle runs (7.8 s at this stake), not after it.
        self.step("Insert+KP_Enter", "Insert+KP_Enter")
        said = self.hear("the status bar during the shuffle",
                         lambda said: self.says("statusbar")(said) or "Выберите" in " ".join(news(said)), timeout=20)
        self.assertTrue(self.says("Играем statusbar")(said), "the status bar was read only after the shuffle: %r" % said)
        said = self.hear("the shuffle's end", lambda said: any(text.startswith("Выберите") for text in news(said)))
        self.assertEqual(news(said), ["Выберите наперсток, нажав нужную стрелку"])

        # The whole table in flat review (KP_Add twice): the arrows are there, the ball is not.
        self.step("KP_Add", "KP_Add")
        said = self.hear("the arrows in flat review", self.says(ARROWS[2]))
        for arrow in ARROWS:
            self.assertTrue(self.says(arrow)(said), arrow)
        self.assertTrue(self.says("Деньги шулера(руб) 100")(said))
        before_the_pick = list(self.transcript)

        # The pick, with the middle arrow's key: the cheat's word, then the outcome in the purses,
        # in the same frame for a right guess, a second later for a wrong one.
        self.step("2")
        said = self.hear("the outcome", lambda said: "Деньги шулера" in " ".join(news(said)))
        outcome = ". ".join(news(said))
        self.assertIn(outcome, ["Продолжим. Деньги шулера(руб) 0. Ваши деньги(руб) 200",
                                "Продолжим. Деньги шулера(руб) 200. Ваши деньги(руб) 0"])
        won = outcome.endswith("200")

        # The game-over window is read whole as it opens, its OK focused.
        said = self.hear("the game-over window", self.says("ОК push button"))
        text = " ".join(" ".join(spoken.split()) for _, spoken in said)
        self.assertIn("Конец игры", text)
        self.assertIn("Я разорён. Вы победили!" if won else "Я выиграл! А Вы разорены.", text)
        self.step("space")
        self.assertEqual(s.exit_status(timeout=20), 0)

        self.assertFalse([spoken for _, spoken in before_the_pick if "Шарик" in spoken], "the ball was named")
        # Nothing about keys or the bridge on standard error (Qt's own bridge wrote keyEventError lines).
        complaints = [line for line in s.app_output().splitlines()
                      if any(word in line.lower() for word in ("keyevent", "qspi", "atspi", "accessib"))]
        self.assertEqual(complaints, [])
        print("\nWhat Orca said (why: what):")
        for why, spoken in self.transcript:
            print("  %s: %s" % (why, spoken))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], warnings="ignore")
