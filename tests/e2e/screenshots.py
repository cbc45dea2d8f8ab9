#!/usr/bin/python3
"""Plays a real game in a private X server and saves the README's and the software
centres' pictures of it (`make screenshots` runs it):

    /usr/bin/python3 -B tests/e2e/screenshots.py build-play/app/tyubelki docs/screenshots

Both purses hold 20000 rubles and the stake is 25 hundred, the middle of the selector:
round.gif films the first round, from "Начать игру" to the winner's hand on the pot,
with the pointer drawn in and each click ringed; win.png and loss.png are a right and
a wrong guess while the winner's hand takes the pot (the rounds go on until there has
been one of each); then the stake goes up to end the game, for game-over.png. Each
picture is a window with metacity's frame around it, as a player sees it; store/
holds the software centres' ones, the same windows with every pixel doubled for the
large pictures they show."""

import os
import random
import subprocess
import sys
import tempfile
import time

from table import (ABOUT, EXIT, GAME_OVER_OK, HELP, SLOTS, STAKE, START, Table, arrow_box, ball_in, centre,
                   cup_lifted, enabled)
from recording import Recorder
from session import wait_for
from x11.xsession import XSession

# The button that opens a side window, its caption, the file, and the button that leads back.
SIDE_WINDOWS = [
    (EXIT, "Выход", "exit-confirmation.png", (256, 64, 75, 25)),
    (ABOUT, "О программе", "about.png", (32, 272, 75, 25)),
    (HELP, "Справка", "help.png", (40, 328, 75, 25)),
]

PURSE = 20000
MIDDLE_STAKE = 25  # hundreds of rubles, of 1 to 50
TOP_STAKE = 50
# When the winner's hand has reached the pot, in seconds after the picked cup is up: the
# player's hand rises for 81 frames of 50 ms; the cheat's waits a second first.
HAND_AT_POT = {True: 4.2, False: 5.2}
# The software centres' pictures, the window alone: a moment of play first. Their large view
# is about twice the table's size, so every pixel is doubled, not smoothed: the window's thin
# lines and bitmap letters stay sharp.
STORE_PICTURES = {"win.png": "win.png", "loss.png": "loss.png", "table-mid-round.png": "table.png"}
# The film's pointer glides to the arrow it picks, in this many steps of 40 ms.
GLIDE_STEPS = 15
# The table's free top, where the pointer stands when it is not clicking; the selector's
# text, left of its arrow buttons.
ASIDE = (290, 110)
STAKE_TEXT = (STAKE[0] + 10, STAKE[1] + STAKE[3] // 2)


def save(session, window, folder, name, shot=None):
    path = os.path.join(folder, name)
    (shot or session.screenshot()).crop(*window.settled_outer()).save_png(path)
    print(path)


def for_the_store(folder, name):
    os.makedirs(os.path.join(folder, "store"), exist_ok=True)
    path = os.path.join(folder, "store", STORE_PICTURES[name])
    subprocess.run(["convert", os.path.join(folder, name), "-scale", "200%", "-strip", path], check=True)
    print(path)


class Game:
    """One game on the table with the purses the script keeps track of."""

    def __init__(self, session):
        self.session = session
        self.table = Table(session)
        self.stake = 1
        self.purses = {"player": PURSE, "cheat": PURSE}

    def set_stake(self, hundreds):
        """The selector's Up and Down keys, one step a press; it stays between 1 and 50."""
        steps = hundreds - self.stake
        if steps:
            self.table.main.click(*STAKE_TEXT)
            self.session.key(*(["Up" if steps > 0 else "Down"] * abs(steps)))
            self.table.main.click(*ASIDE)
            self.stake = hundreds

    def arrows_up(self, film=None):
        if film:
            film.clicked()
        self.table.click(START)
        self.table.wait_arrows()

    def glide(self, start, end):
        """Moves the pointer from one point of the table to another as a hand would."""
        for step in range(1, GLIDE_STEPS + 1):
            x = start[0] + (end[0] - start[0]) * step // GLIDE_STEPS
            y = start[1] + (end[1] - start[1]) * step // GLIDE_STEPS
            self.session.xdotool("mousemove", "--window", str(self.table.main.wid), str(x), str(y))
            time.sleep(0.04)

    def pick(self, folder, pictures, film=None):
        """Clicks an arrow; returns whether the ball was there, once the round is over (None
        if a purse is ruined and the game over). The first right and the first wrong guess
        are saved while the winner's hand takes the pot. A film sees the pointer go from
        "Начать игру" to the arrow, and ends on the winner's hand at the pot."""
        slot = random.choice(SLOTS)
        if film:
            self.glide(centre(START), centre(arrow_box(slot)))
            film.clicked()
        self.table.click(arrow_box(slot))
        wait_for("the picked cup to be lifted", lambda: cup_lifted(self.table.shot(), slot))
        picked_at = time.monotonic()
        time.sleep(2.0)  # past the cheat's second, when he lifts the other cups on a wrong guess
        won = ball_in(self.table.shot(), slot)
        name = "win.png" if won else "loss.png"
        if name not in pictures:
            time.sleep(max(0.0, picked_at + HAND_AT_POT[won] - time.monotonic()))
            save(self.session, self.table.main, folder, name)
            pictures.add(name)
        if film:
            time.sleep(max(0.0, picked_at + HAND_AT_POT[won] + 0.3 - time.monotonic()))
            film.stop()
        moved = self.stake * 100 * (1 if won else -1)
        self.purses["player"] += moved
        self.purses["cheat"] -= moved
        if min(self.purses.values()) < 100:
            return None
        wait_for("the round to end", lambda: enabled(self.table.shot(), START), timeout=20, interval=0.2)
        return won


def play_a_game(program, folder):
    """Returns True once every picture is saved; False if the game ended before there had been
    a right and a wrong guess (eight wrong guesses in a row at stake 25 ruin the player: about
    one game in twenty-five)."""
    pictures = set()
    with XSession(program) as session:
        session.run("setxkbmap", "-layout", "us,ru")
        game = Game(session)
        table = game.table
        table.sign_up("Вася", str(PURSE))
        for opener, caption, name, back in SIDE_WINDOWS:
            table.click(opener)
            side = session.window(caption)
            save(session, side, folder, name)
            table.click(back, window=side)
            session.wait_unmapped(side)
            session.window("Тюбельки")

        game.set_stake(MIDDLE_STAKE)
        film = Recorder(session, table.main.settled_outer())
        film.start()
        game.arrows_up(film)
        time.sleep(1.0)  # the arrows stand a moment in the film before the pick
        save(session, table.main, folder, "table-mid-round.png")
        result = game.pick(folder, pictures, film)
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(folder, "round.gif")
            frames = film.save_gif(path, scratch, hold=2.0)
            print("%s: %d frames, %d bytes" % (path, frames, os.path.getsize(path)))

        while result is not None and len(pictures) < 2:
            game.arrows_up()
            result = game.pick(folder, pictures)
        if result is None:
            return False

        # Then the highest stake both purses allow, until one of them is ruined.
        while result is not None:
            game.set_stake(min(TOP_STAKE, game.purses["player"] // 100, game.purses["cheat"] // 100))
            game.arrows_up()
            result = game.pick(folder, pictures)
        over = session.window("Конец игры", timeout=20)
        save(session, over, folder, "game-over.png")
        over.click(*centre(GAME_OVER_OK))
        session.exit_status()
    for name in STORE_PICTURES:
        for_the_store(folder, name)
    return True


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: %s PATH-TO-tyubelki FOLDER" % sys.argv[0])
    program, folder = sys.argv[1:]
    os.makedirs(folder, exist_ok=True)
    for attempt in range(3):
        if play_a_game(program, folder):
            return
        print("the game ended before a right and a wrong guess had been seen: once more")
    sys.exit("three games ended before a right and a wrong guess had been seen")


if __name__ == "__main__":
    main()
