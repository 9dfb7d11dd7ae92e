#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The window as a screen reader reads it: the program runs on a virtual X
# display with the accessibility bus of its own D-Bus session, and its
# accessible tree is walked through AT-SPI as Orca walks it. Fails on a
# control that takes the focus without a name, with no role or as a mere
# filler, and checks
# the readings a screen reader user meets first: the combo boxes named by
# their labels, one item per file in the list, the profile links as links.
#
#   dbus-run-session -- atspi_walk.py PROGRAM
#
# Exits 77 (skipped) when a piece of the set-up is missing.
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
FILES = ["Berg.jpg", "Chor.jpg", "file03.jpg"]
# Items of lists, tables and menus are named by their text, which may be empty.
ITEM_ROLES = {"list item", "table cell", "tree item", "table column header", "table row header",
              "page tab", "menu item", "check menu item", "radio menu item", "separator"}


def end_with_me():
    """Run in a child before it starts: it ends when this script ends, also
    when the script is killed or aborts."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def start_display():
    """Starts Xvfb on a free display number; returns (process, ':n')."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=end_with_me)
    os.close(write)
    number = b""
    with os.fdopen(read, "rb") as pipe:
        while not number.endswith(b"\n"):
            byte = pipe.read(1)
            if not byte:
                break
            number += byte
    if not number.strip():
        xvfb.kill()
        return None, None
    return xvfb, ":" + number.decode().strip()


def wait_for_bus_name(name, seconds):
    """Whether the session bus has an owner of the name within the time."""
    try:
        from gi.repository import Gio, GLib
    except ImportError:
        return None
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                              "NameHasOwner", GLib.Variant("(s)", (name,)), GLib.VariantType("(b)"),
                              Gio.DBusCallFlags.NONE, 5000, None)
        if reply.unpack()[0]:
            return True
        time.sleep(0.1)
    return False


def find_application(pyatspi, name, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.25)
    return None


def walk(pyatspi, node, path, found):
    role = node.getRoleName()
    name = (node.name or "").strip()
    states = node.getState()
    found.append((path, role, name, node))
    if states.contains(pyatspi.STATE_FOCUSABLE) and role not in ITEM_ROLES:
        if not name or role in ("unknown", "invalid"):
            found.problems.append("%s: %s without a name" % (path, role))
        # A reader announces a focusable filler as a control that does nothing.
        if role == "filler":
            found.problems.append("%s: a filler that takes the focus" % path)
    # Ten items of a list or table stand for all of them.
    many = role in ("list", "table", "tree", "tree table")
    for i in range(min(node.childCount, 10 if many else 1000)):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(pyatspi, child, "%s/%s" % (path, child.name or child.getRoleName()), found)


class Found(list):
    def __init__(self):
        super().__init__()
        self.problems = []

    def named(self, role, name):
        return [node for (_, r, n, node) in self if r == role and n == name]


def main():
    if len(sys.argv) != 2:
        print("usage: dbus-run-session -- atspi_walk.py PROGRAM", file=sys.stderr)
        return 2
    program = sys.argv[1]
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS") or not shutil.which("Xvfb") or \
            not os.access(BUS_LAUNCHER, os.X_OK):
        print("skipped: needs Xvfb, a D-Bus session and at-spi2-core")
        return SKIP
    xvfb, display = start_display()
    if xvfb is None:
        print("skipped: Xvfb did not start")
        return SKIP
    folder = tempfile.mkdtemp(prefix="tovrin-atspi-")
    # The launcher puts its bus's socket into the runtime folder: one of its
    # own, so that no other session's launcher meets it there.
    runtime = tempfile.mkdtemp(prefix="tovrin-atspi-run-")
    os.environ["XDG_RUNTIME_DIR"] = runtime
    launcher = window = None
    try:
        for name in FILES:
            with open(os.path.join(folder, name), "w") as f:
                f.write("x")
        launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=dict(os.environ, DISPLAY=display),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=end_with_me)
        # The window and the reader both ask the session bus for the
        # accessibility bus: it must be up first.
        ready = wait_for_bus_name("org.a11y.Bus", 60)
        if ready is None:
            print("skipped: python3-gi is not installed")
            return SKIP
        if not ready:
            print("the accessibility bus did not start")
            return 1
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1")
        env.pop("WAYLAND_DISPLAY", None)
        window = subprocess.Popen([program, folder], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                  preexec_fn=end_with_me)
        try:
            import pyatspi  # reaches the accessibility bus that the launcher holds
        except ImportError:
            print("skipped: python3-pyatspi is not installed")
            return SKIP
        app = find_application(pyatspi, "tovrin", 60)
        if app is None:
            window.kill()
            print("the window did not appear on the accessibility bus:",
                  window.stderr.read().decode(errors="replace")[-2000:])
            return 1
        time.sleep(0.5)  # the list is filled before the window shows; let the bridge catch up
        found = Found()
        walk(pyatspi, app, "tovrin", found)
        problems = list(found.problems)
        if len(found) < 100:
            problems.append("only %d nodes in the tree" % len(found))
        for label in ("Reihenfolge", "Dateiname Teil 1"):
            if not found.named("combo box", label):
                problems.append("no combo box named %r" % label)
        files = [node for node in found.named("list", "Dateien")]
        if not files:
            problems.append("no file list")
        else:
            items = [files[0].getChildAtIndex(i).name for i in range(files[0].childCount)]
            if items != FILES:
                problems.append("the file list reads %r" % items)
        if not found.named("link", "Profiles"):
            problems.append("the profiles link is no link")
        for problem in problems:
            print(problem)
        return 1 if problems else 0
    finally:
        for process in (window, launcher, xvfb):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
