"""Takes a screenshot of KWin's whole workspace at the outputs' own resolution through KWin's
ScreenShot2 D-Bus interface, for the real-window tests under KWin: grim needs a screen-copy
protocol that KWin does not offer. KWin must allow it to this client (it does with
KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1).

    kwin_screenshot.py BUS_ADDRESS FILE

writes the pixels to FILE as rows of 32-bit B, G, R, A bytes and prints "WIDTH HEIGHT".
"""
import os
import sys

import dbus

# QImage's formats of 32-bit pixels held as 0xAARRGGBB words: RGB32, ARGB32, ARGB32_Premultiplied.
WORD_FORMATS = (4, 5, 6)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: kwin_screenshot.py BUS_ADDRESS FILE")
    bus = dbus.bus.BusConnection(sys.argv[1])
    screenshots = dbus.Interface(bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"), "org.kde.KWin.ScreenShot2")
    reader, writer = os.pipe()
    # KWin writes the pixels into the pipe after its answer, from a thread of its own.
    info = screenshots.CaptureWorkspace({"native-resolution": True}, dbus.types.UnixFd(writer), timeout=120)
    os.close(writer)
    with os.fdopen(reader, "rb") as pipe:
        pixels = pipe.read()
    width, height, stride, image_format = (int(info[key]) for key in ("width", "height", "stride", "format"))
    if image_format not in WORD_FORMATS or stride != width * 4 or len(pixels) != stride * height:
        sys.exit(f"kwin_screenshot.py: unexpected image from KWin: {dict(info)}, {len(pixels)} bytes")
    with open(sys.argv[2], "wb") as out:
        out.write(pixels)
    print(width, height)


main()
