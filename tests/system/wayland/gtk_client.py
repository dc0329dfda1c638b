#!/usr/bin/python3
# A GTK 3 window for the Wayland tests: a text view that takes the keys typed into it, and writes
# every text inserted to a log as it arrives, so that a test reads what a real toolkit received.
#
#   gtk_client.py TITLE LOG
#
# LOG gets one line "ready" once the window is mapped and has the text view focused, then the
# text the view receives (Enter as a line end), and a line "closed" when the window is asked to
# close (on a line of its own), which ends the program. LOG.text holds the view's whole text,
# rewritten at every change; LOG.pid the process id, written before LOG.
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

title, log_path = sys.argv[1], sys.argv[2]
with open(log_path + ".pid", "w") as f:
    f.write(f"{os.getpid()}\n")
log = open(log_path, "w", encoding="utf-8")


# What arrived is written when the toolkit is idle, after a burst of keys: a client that reads
# its socket slowly is cut off by the compositor once the socket's buffer is full.
last = "\n"
pending = []
flushing = False


def write(text):
    global last
    log.write(text)
    log.flush()
    if text:
        last = text[-1]


def flush():
    global flushing
    flushing = False
    write("".join(pending))
    pending.clear()
    buffer = view.get_buffer()
    with open(log_path + ".text.tmp", "w", encoding="utf-8") as f:
        f.write(buffer.get_text(buffer.get_start_iter(), buffer.get_end_iter(), True))
    os.rename(log_path + ".text.tmp", log_path + ".text")
    return False


def changed(*_):
    global flushing
    if not flushing:
        flushing = True
        GLib.idle_add(flush, priority=GLib.PRIORITY_LOW)


window = Gtk.Window(title=title)
window.set_default_size(400, 300)
view = Gtk.TextView()
window.add(view)


def inserted(buffer, where, text, length):
    pending.append(text)
    changed()


def shown(*_):
    view.grab_focus()
    GLib.idle_add(lambda: write("ready\n") and False)
    return False


def closing(*_):
    flush()
    write(("" if last == "\n" else "\n") + "closed\n")
    Gtk.main_quit()
    return False


view.get_buffer().connect("insert-text", inserted)
view.get_buffer().connect("changed", changed)
window.connect("map-event", shown)
window.connect("delete-event", closing)
window.show_all()
Gtk.main()
