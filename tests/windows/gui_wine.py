#!/usr/bin/env python3
"""The installed sorvane.exe under Wine, driven with real X input (xdotool) on the display given
in DISPLAY (Xvfb with openbox), read back through the clipboard and screenshots:
  - it starts and shows page 1, the model list focused (screenshot, checked not to be blank);
  - Calculate (twelve Tabs to the button, Space) writes the five-line report that the Linux
    build gives, copied out of the report box (Tab, Ctrl+A, Ctrl+C);
  - a text with no number in the centre wavelength box brings up the message box, which
    Enter dismisses, leaving the box's text selected: typing a wavelength replaces it and the
    report follows it;
  - Ctrl+Tab shows page 2 and Ctrl+Tab again page 1 (the page area changes and comes back).
Each wait has a generous deadline and no fixed sleep stands in for one.

Usage: gui_wine.py <sorvane.exe> <Linux sorvane-calc> <folder for screenshots>
"""

import os
import subprocess
import sys
import time

WINE = os.environ.get("WINE", "wine")
DEADLINE = 60.0


class Failure(Exception):
    pass


def run(*argv, check=True):
    p = subprocess.run(list(argv), capture_output=True, timeout=60)
    if check and p.returncode != 0:
        raise Failure(f"{' '.join(argv)}: {p.stderr.decode(errors='replace')}")
    return p.stdout.decode("utf-8", errors="replace")


def wait_until(what, predicate, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"gave up waiting for {what}")
        time.sleep(0.2)


def windows_named(name):
    p = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"], capture_output=True)
    return p.stdout.decode().split()


def keys(*names):
    run("xdotool", "key", "--clearmodifiers", "--delay", "40", *names)


def type_text(text):
    run("xdotool", "type", "--delay", "40", text)


def clipboard():
    p = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True)
    return p.stdout.decode("utf-8", errors="replace").replace("\r\n", "\n") if p.returncode == 0 else ""


def screenshot(path):
    run("import", "-window", "root", path)
    colours = int(run("convert", path, "-format", "%k", "info:").strip())
    if colours < 64:
        raise Failure(f"{path} is blank ({colours} colours)")
    return path


def page_area(wid, path):
    """The upper part of the page shown (its labels, lists and boxes, above the report), from a
    picture of the window alone, as raw pixels for comparison."""
    run("import", "-window", wid, path)
    return subprocess.run(["convert", path, "-crop", "580x280+10+90", "-depth", "8", "rgb:-"],
                          capture_output=True, check=True).stdout


def difference(a, b):
    """The share of pixel bytes that differ between two page areas."""
    return sum(1 for x, y in zip(a, b) if x != y) / max(len(a), 1)


def report_of(calc, *options):
    out = run(calc, "spectrometer", *options)
    return "\n".join(out.splitlines()[:5])


def copy_report():
    """From the Calculate button: Tab to the report box, select all, copy."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], check=True)
    keys("Tab", "ctrl+a", "ctrl+c")
    return wait_until("the report on the clipboard", lambda: clipboard().strip())


def test(exe, calc, shots):
    program = subprocess.Popen([WINE, exe], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wid = wait_until("the main window", lambda: windows_named("Sorvane"))[0]
        run("xdotool", "windowactivate", "--sync", wid)
        screenshot(os.path.join(shots, "page1.png"))

        # Calculate with the preset as it loads: the model list has the focus.
        keys(*["Tab"] * 12, "space")
        got = copy_report()
        want = report_of(calc)
        if [line.rstrip() for line in got.splitlines()] != [line.rstrip() for line in want.splitlines()]:
            raise Failure(f"the report differs from Linux's:\n--- windows\n{got}\n--- linux\n{want}")
        screenshot(os.path.join(shots, "report.png"))

        # A wrong number: the message box, then the box's text replaced. Page 2 and back again
        # puts the focus on the model list.
        keys("ctrl+Tab", "ctrl+Tab")
        keys(*["Tab"] * 4)  # model, detector, alpha, beta -> centre wavelength
        keys("ctrl+a")
        type_text("abc")
        keys(*["Tab"] * 8, "space")
        # The message box is titled with the program's name, as on Linux (xdotool matches names
        # regardless of case): a second window of that name.
        wait_until("the message box", lambda: len(windows_named("Sorvane")) == 2)
        screenshot(os.path.join(shots, "message-box.png"))
        keys("Return")
        wait_until("the message box gone", lambda: len(windows_named("Sorvane")) == 1)
        type_text("600")
        keys(*["Tab"] * 8, "space")
        got = copy_report()
        want = report_of(calc, "--center", "600")
        if [line.rstrip() for line in got.splitlines()] != [line.rstrip() for line in want.splitlines()]:
            raise Failure(f"after the correction the report differs:\n--- windows\n{got}\n--- linux\n{want}")

        # Page 2 and back.
        before = page_area(wid, os.path.join(shots, "page1-again.png"))
        keys("ctrl+Tab")
        wait_until("page 2 shown",
                   lambda: difference(page_area(wid, os.path.join(shots, "page2.png")), before) > 0.1)
        keys("ctrl+Tab")
        wait_until("page 1 shown again",
                   lambda: difference(page_area(wid, os.path.join(shots, "page1-back.png")), before) < 0.02)
    finally:
        if program.poll() is None:
            for wid in windows_named("Sorvane"):
                subprocess.run(["xdotool", "windowclose", wid], capture_output=True)
            try:
                program.wait(timeout=30)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()


def main():
    exe, calc, shots = sys.argv[1:4]
    os.makedirs(shots, exist_ok=True)
    try:
        test(exe, calc, shots)
    except Failure as e:
        subprocess.run(["import", "-window", "root", os.path.join(shots, "failure.png")])
        print(f"FAIL window under Wine: {e}")
        print("0 passed, 1 failed")
        return 1
    print("window under Wine: starts, report, message box, page switch")
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
