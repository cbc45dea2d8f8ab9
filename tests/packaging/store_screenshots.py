#!/usr/bin/python3
"""The software centres' screenshots as the metadata names them: each address names the
release's tag (a branch would change what a published release shows) and a picture of
docs/screenshots/store/ whose size is the one the metadata states; the default one is a
moment of play, not the table waiting for the pick.

    store_screenshots.py METAINFO STORE_FOLDER VERSION"""

import os
import struct
import sys
import xml.etree.ElementTree as ElementTree

PREFIX = "https://raw.githubusercontent.com/tyubelki/tyubelki/v%s/docs/screenshots/store/"
# The table with the arrows up, greyed and its three cups alike, is the one picture that
# shows no moment of play.
WAITING = "table.png"


def png_size(path):
    with open(path, "rb") as picture:
        head = picture.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG" % path)
    return struct.unpack(">II", head[16:24])


def main():
    metainfo, folder, version = sys.argv[1:]
    faults = []
    screenshots = ElementTree.parse(metainfo).getroot().findall("screenshots/screenshot")
    if not screenshots:
        faults.append("no screenshots")
    for screenshot in screenshots:
        for image in screenshot.findall("image"):
            address = image.text.strip()
            if not address.startswith(PREFIX % version):
                faults.append("%s does not name the tag v%s" % (address, version))
                continue
            name = address[len(PREFIX % version):]
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                faults.append("%s names no picture of %s" % (address, folder))
                continue
            stated = (int(image.get("width", 0)), int(image.get("height", 0)))
            if png_size(path) != stated:
                faults.append("%s is %d x %d, the metadata says %d x %d" % ((name,) + png_size(path) + stated))
            if screenshot.get("type") == "default" and name == WAITING:
                faults.append("the default screenshot is the table waiting for the pick")
    for fault in faults:
        print("FAIL: " + fault)
    if faults:
        sys.exit(1)
    print("ok: %d screenshots at the tag v%s, each the size stated" % (len(screenshots), version))


if __name__ == "__main__":
    main()
