#!/usr/bin/python3
"""The coverage window as a screen reader and a keyboard user meet it, through AT-SPI and real input.

  - Calculate, then Ctrl+I: a frame (not a filler) named "Sorvane — 覆盖与像素表" opens;
  - the plot is an image whose description gives the data's range (the first and last pixel's
    wavelength, and with a laser line their shifts) and the cursor's readout;
  - the two y-axis buttons sit in one named group, and Tab enters it on the checked one;
  - the splitter handles are named or are no Tab stops;
  - the wheel over the plot zooms: the readout under a fixed point of the screen changes;
  - F1 shows the window's help.

Usage: coverage_test.py <sorvane executable>
"""

import re
import sys

import desktop
from desktop import Failure, children, describe, role

TITLE = "Sorvane — 覆盖与像素表"


def controls(node):
    """node and what lies under it, except the cells of tables (thousands of pixel rows)."""
    yield node
    if role(node) in ("table", "tree table"):
        return
    for child in children(node):
        yield from controls(child)


def find(win, role_name, name):
    """The showing control of that role and name in win, found without reading every table cell."""
    return desktop.wait_until(f"a showing {role_name} {name!r}", lambda: next(
        (n for n in controls(win) if role(n) == role_name and n.name == name and desktop.showing(n)), None))


def wait_focus(win, role_name, name):
    def focused():
        for node in controls(win):
            if desktop.has(node, desktop.pyatspi.STATE_FOCUSED) and role(node) == role_name and node.name == name:
                return node
        return None
    return desktop.wait_until(f"the focus on {role_name} {name!r}", focused)


def test(d):
    problems = []
    d.click(d.find("push button", "计算", desktop.wait_until("the first page", d.shown_page)))
    d.keys("ctrl+i")
    win = desktop.wait_until("the coverage window",
                             lambda: next((w for w in children(d.app) if w.name == TITLE and desktop.showing(w)), None))
    if role(win) not in ("frame", "dialog"):
        problems.append(f"the coverage window is a {role(win)}")

    plot = find(win, "image", "探测器曲线")
    description = plot.description
    for part in ("波长 446.5660 nm 到 550.9398 nm", "光标：像素 1000(偏移 0)"):
        if part not in description:
            problems.append(f"the plot's description lacks {part!r}: {description!r}")

    # A laser line typed into the focused laser box: the description gains the shifts.
    wait_focus(win, "text", "激光波长 (nm)")
    d.type("532")
    desktop.wait_until("the shifts in the plot's description", lambda: "拉曼位移 " in find(win, "image", "探测器曲线").description)

    # Both axis buttons in one named group; Tab from the laser box (marks, summary) enters it on
    # the checked one, the shift now.
    wave = find(win, "radio button", "波长 λ (nm)")
    shift = find(win, "radio button", "拉曼位移 (cm-1)")
    if wave.parent != shift.parent or role(shift.parent) != "panel" or not shift.parent.name:
        problems.append(f"the axis buttons' parents: {describe(wave.parent)} and {describe(shift.parent)}")
    if not shift.description:
        problems.append("the shift button has no description")
    d.keys("Tab", "Tab", "Tab")
    try:
        wait_focus(win, "radio button", "拉曼位移 (cm-1)")
    except Failure as failure:
        now = [describe(n) for n in controls(win) if desktop.has(n, desktop.pyatspi.STATE_FOCUSED)]
        problems.append(f"Tab did not enter the axis group on its checked button but on {now}: {failure}")

    for node in controls(win):
        if role(node) in ("split pane", "separator", "grip") and desktop.has(node, desktop.pyatspi.STATE_FOCUSABLE) and not node.name:
            problems.append(f"an unnamed focusable {describe(node)}")

    # The wheel zooms about the pointer: the pixel under another fixed point changes.
    readout = find(win, "label", "光标读数")
    x, y, w, h = plot.queryComponent().getExtents(desktop.pyatspi.DESKTOP_COORDS)
    fixed = (x + w * 7 // 10, y + h // 2)
    # The readout's text, which the label also gives as its description.
    pixel = lambda: re.match(r"像素 (\d+)", readout.description).group(1)
    d._run(["xdotool", "mousemove", str(fixed[0]), str(fixed[1])])
    before = desktop.wait_until("a readout under the pointer", lambda: pixel() if pixel() != "1000" else None)
    d._run(["xdotool", "mousemove", str(x + w * 3 // 10), str(fixed[1]), "click", "--repeat", "3", "--delay", "80", "4"])
    d._run(["xdotool", "mousemove", str(fixed[0]), str(fixed[1])])
    try:
        desktop.wait_until("another pixel under the same point once zoomed", lambda: pixel() != before)
    except Failure as failure:
        problems.append(str(failure))

    # F1: this window's help, with its keys.
    d.keys("F1")
    helpbox = desktop.wait_until("the help box", lambda: next(
        (w for w in children(d.app) if w.name not in ("Sorvane", TITLE) and desktop.showing(w)), None))
    texts = " ".join(n.name for n in controls(helpbox) if role(n) == "label")
    if "Page Up" not in texts or "导出" not in texts:
        problems.append(f"the help box says {texts!r}")
    d.keys("Return")

    if problems:
        raise Failure("\n  " + "\n  ".join(problems))


if __name__ == "__main__":
    sys.exit(desktop.main(test, sys.argv[1]))
