#!/usr/bin/python3
"""Plays one game in a private X server and saves the README's pictures of it
(`make screenshots` runs it):

    /usr/bin/python3 -B tests/e2e/screenshots.py build-play/app/tyubelki docs/screenshots

Each picture is a window with metacity's frame around it, as a player sees it;
round.gif is the table filmed from "Начать игру" until the arrows are up."""

import os
import sys
import tempfile
import time

from table import ABOUT, EXIT, HELP, START, Table, arrow_box, centre
from recording import Recorder
from xsession import XSession

# The button that opens a side window, its caption, the file, and the button that leads back.
SIDE_WINDOWS = [
    (EXIT, "Выход", "exit-confirmation.png", (256, 64, 75, 25)),
    (ABOUT, "О программе", "about.png", (32, 272, 75, 25)),
    (HELP, "Справка", "help.png", (40, 328, 75, 25)),
]


def save(session, window, folder, name):
    path = os.path.join(folder, name)
    session.screenshot().crop(*window.settled_outer()).save_png(path)
    print(path)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: %s PATH-TO-tyubelki FOLDER" % sys.argv[0])
    program, folder = sys.argv[1:]
    os.makedirs(folder, exist_ok=True)
    with XSession(program) as session:
        session.run("setxkbmap", "-layout", "us,ru")
        game = Table(session)
        game.sign_up("Вася", "100")
        for opener, caption, name, back in SIDE_WINDOWS:
            game.click(opener)
            side = session.window(caption)
            save(session, side, folder, name)
            game.click(back, window=side)
            session.wait_unmapped(side)
            session.window("Тюбельки")
        film = Recorder(session, game.main.settled_outer())
        film.start()
        game.click(START)
        game.wait_arrows()
        time.sleep(0.5)
        film.stop()
        save(session, game.main, folder, "table-mid-round.png")
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(folder, "round.gif")
            frames = film.save_gif(path, scratch)
            print("%s: %d frames, %d bytes" % (path, frames, os.path.getsize(path)))
        game.click(arrow_box(2))
        over = session.window("Конец игры", timeout=20)
        save(session, over, folder, "game-over.png")
        over.click(*centre((136, 240, 73, 25)))
        session.exit_status()


if __name__ == "__main__":
    main()
