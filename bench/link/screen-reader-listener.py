#!/usr/bin/python3
"""Listens on the accessibility bus as a screen reader does, and counts what arrives.

Registers for every object and window event, so that Qt's AT-SPI bridge sends them all, and asks
each sender back for the changed object's text, as a reader that speaks the change would. Writes
"listening" to the file named by its argument once registered; on SIGTERM it prints how many
events arrived and exits.
"""

import signal
import subprocess
import sys

import dbus
import dbus.mainloop.glib
from gi.repository import GLib


def accessibility_bus_address():
    reply = subprocess.run(
        ["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
         "--method", "org.a11y.Bus.GetAddress"], capture_output=True, text=True, check=True)
    return reply.stdout.strip()[2:-3]


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(accessibility_bus_address())
    registry = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/registry")
    for event in ("object:", "window:"):
        registry.RegisterEvent(event, dbus.Array([], signature="s"), "",
                               dbus_interface="org.a11y.atspi.Registry")
    counts = {"events": 0, "reads": 0, "failed reads": 0}

    def read(_text):
        counts["reads"] += 1

    def unread(_error):
        counts["failed reads"] += 1

    def heard(*_args, sender=None, path=None, **_rest):
        counts["events"] += 1
        # Asked back without waiting for the answer, so the listener keeps up with the events.
        if sender and path:
            bus.call_async(sender, path, "org.a11y.atspi.Text", "GetText", "ii", (0, -1),
                           read, unread)

    for interface in ("org.a11y.atspi.Event.Object", "org.a11y.atspi.Event.Window"):
        bus.add_signal_receiver(heard, dbus_interface=interface, sender_keyword="sender",
                                path_keyword="path")
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    with open(sys.argv[1], "w", encoding="ascii") as ready:
        ready.write("listening\n")
    loop.run()
    print("screen reader heard %d events, read back %d texts (%d could not be read)"
          % (counts["events"], counts["reads"], counts["failed reads"]), file=sys.stderr, flush=True)


if __name__ == "__main__":
    main()
