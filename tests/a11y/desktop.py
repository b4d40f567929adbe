"""A desktop for the tests that use Sorvane as a person at a Linux desktop does.

Run inside an X display (xvfb-run) and a D-Bus session of its own (dbus-run-session): starts the
openbox window manager, turns the accessibility bus on as a screen reader does, starts the program
and finds it through AT-SPI. Input goes through xdotool (real X key and mouse events); what the
program shows is read back through AT-SPI, as a screen reader reads it. Every wait is bounded.
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import pyatspi  # noqa: E402

WAIT = 10.0  # seconds any one expected change may take


class Failure(AssertionError):
    pass


def wait_until(what, condition, timeout=WAIT):
    """Polls condition until it returns something true and returns that; fails naming what."""
    end = time.monotonic() + timeout
    while True:
        try:
            value = condition()
        except Exception:  # an object may go away while it is being read
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(0.05)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def role(node):
    return node.getRoleName()


def states(node):
    return node.getState()


def has(node, state):
    return node.getState().contains(state)


def showing(node):
    return has(node, pyatspi.STATE_SHOWING)


def describe(node):
    return f"{role(node)} {node.name!r}"


class Desktop:
    def __init__(self, program):
        self.program = program
        self.procs = []
        self.wm = self._spawn(["openbox", "--sm-disable"])
        wait_until("the window manager", self._wm_running)
        # What a screen reader does when it starts: ask toolkits for their accessible trees.
        self._run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                   "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                   "variant:boolean:true"])
        env = dict(os.environ, QT_ACCESSIBILITY="1")
        env.pop("QT_QPA_PLATFORM", None)
        self.proc = self._spawn([program], env=env)
        self.app = wait_until("the program on the accessibility bus", self._find_app)
        # Read every property afresh: the checks follow changes as they happen.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.window = wait_until("the window Sorvane",
                                 lambda: next((w for w in children(self.app) if w.name == "Sorvane"), None))
        wid = self._run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Sorvane$"]).split()[0]
        self._run(["xdotool", "windowactivate", wid])
        wait_until("the window to be active", lambda: has(self.window, pyatspi.STATE_ACTIVE))

    def close(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # Input, as real X events.
    def keys(self, *names):
        for name in names:
            self._run(["xdotool", "key", "--clearmodifiers", name])

    def type(self, text):
        self._run(["xdotool", "type", "--delay", "20", text])

    def click(self, node):
        x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if w <= 0 or h <= 0:
            raise Failure(f"{describe(node)} has no place on the screen")
        # The X server takes the move before the click; no --sync, which waits forever when the
        # pointer is already there.
        self._run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"])

    # Reading the window back.
    def find(self, role_name, name, within=None):
        """The showing object of that role and name (under within, or in the whole program)."""
        def search():
            for node in walk(within or self.app):
                if role(node) == role_name and node.name == name and showing(node):
                    return node
            return None
        return wait_until(f"a showing {role_name} {name!r}", search)

    def focused(self):
        for node in walk(self.window):
            if has(node, pyatspi.STATE_FOCUSED) and role(node) != "page tab":
                return node
        return None

    def wait_focus(self, role_name, name):
        return wait_until(f"the focus on {role_name} {name!r}",
                          lambda: (lambda f: f if f is not None and role(f) == role_name and f.name == name else None)(
                              self.focused()))

    def pages(self):
        """The two pages (the panes hosted by the tab control), in tab order."""
        tab_control = next(c for c in children(self.window) if any(role(g) == "page tab list" for g in children(c)))
        return [c for c in children(tab_control) if role(c) != "page tab list"]

    def shown_page(self):
        shown = [p for p in self.pages() if showing(p)]
        return shown[0] if len(shown) == 1 else None

    def message_box(self):
        """A top-level window of the program other than the main window, with its texts."""
        for w in children(self.app):
            if w.name != "Sorvane" and showing(w):
                return w
        return None

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.proc.pid:
                return app
        if self.proc.poll() is not None:
            raise SystemExit(f"the program ended with status {self.proc.returncode} before it showed")
        return None

    def _wm_running(self):
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True).stdout
        return "window id" in out

    def _spawn(self, argv, env=None):
        proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        self.procs.append(proc)
        return proc

    @staticmethod
    def _run(argv):
        try:
            done = subprocess.run(argv, capture_output=True, text=True, timeout=WAIT)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(argv)} did not finish in {WAIT:.0f} s") from None
        if done.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed: {done.stderr.strip()}")
        return done.stdout


def main(test, program):
    """Runs test(desktop) and reports each check's outcome; exit status 0 or 1."""
    try:
        with Desktop(program) as desktop:
            test(desktop)
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    print("passed")
    return 0
