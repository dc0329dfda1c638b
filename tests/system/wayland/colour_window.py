#!/usr/bin/python3
# A GTK 3 window filled with one colour, for the tests of the screen's pixels on Wayland.
#
#   colour_window.py TITLE RRGGBB NEXT LOG
#
# The window shows RRGGBB; SIGUSR1 makes it show NEXT. LOG gets "ready" once the first colour has
# been painted, and "next" once the next one has. LOG.pid holds the process id, written before.
import os
import signal
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

title, first, following, log_path = sys.argv[1:5]
with open(log_path + ".pid", "w") as f:
    f.write(f"{os.getpid()}\n")
log = open(log_path, "w")
# The colour is the window's background, set through CSS (no cairo needed); a frame painted
# after a change has the new colour.
css = Gtk.CssProvider()
colour = [first]
said = set()


def paint(text):
    css.load_from_data(f"window {{ background-color: #{text}; }}".encode())


def painted(*_):
    word = "ready" if colour[0] == first else "next"
    if word not in said:
        said.add(word)
        log.write(word + "\n")
        log.flush()


def switch():
    colour[0] = following
    paint(following)
    return True


window = Gtk.Window(title=title)
window.set_default_size(400, 300)
Gtk.StyleContext.add_provider_for_screen(
    window.get_screen(), css, Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION
)
paint(first)
window.connect("destroy", Gtk.main_quit)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, switch)
window.show_all()
window.get_frame_clock().connect("after-paint", painted)
Gtk.main()
