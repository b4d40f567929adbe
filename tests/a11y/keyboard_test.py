#!/usr/bin/python3
"""Sorvane from the keyboard (and a mouse), with real X input through xdotool.

What the window does is read back through AT-SPI, the way a screen reader user learns it:
  - at start-up the first Tab stop has the focus;
  - Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp switch pages, wrapping, from anywhere
    in the window, and the page shown takes the focus;
  - on the second page the arrow keys move within a radio group, wrapping, and check the button
    they reach, which disables the box of the chosen target; Tab stops only at a group's checked
    button;
  - a rejected box on the first page has the focus and its whole text selected once the prompt is
    dismissed, so typing replaces the text.

Usage: keyboard_test.py <sorvane executable>
"""

import sys

import desktop
from desktop import Failure, has, pyatspi, wait_until

TARGET_BOXES = ["入射角", "衍射角", "中心波长"]  # the grating page's boxes, named by their radio buttons


def checked(node):
    return has(node, pyatspi.STATE_CHECKED)


def enabled(node):
    return has(node, pyatspi.STATE_ENABLED)


def text_of(node):
    return node.queryText().getText(0, -1)


def expect_radio(d, name, also_unchecked):
    """The focus on radio button name, which is checked, and the others of its group not."""
    button = d.wait_focus("radio button", name)
    wait_until(f"{name} checked", lambda: checked(button))
    for other in also_unchecked:
        node = d.find("radio button", other)
        if checked(node):
            raise Failure(f"{other} is still checked next to {name}")
    return button


def expect_target(d, target):
    """Only the box of the chosen target is disabled."""
    def right():
        return all(enabled(d.find("text", box)) == (box != target) for box in TARGET_BOXES)
    wait_until(f"only the {target} box disabled", right)


def switch(d, keys, page_index, focus):
    d.keys(keys)
    wait_until(f"{keys} to show page {page_index + 1}", lambda: d.shown_page() == d.pages()[page_index])
    d.wait_focus(*focus)


def test(d):
    first_stop = ("combo box", "Vorsa-200")  # the model list, labelled 谱仪型号:
    grating_stop = ("radio button", "度")
    d.wait_focus(*first_stop)

    # Pages, both ways, wrapping; the page shown takes the focus.
    switch(d, "ctrl+Tab", 1, grating_stop)
    switch(d, "ctrl+Tab", 0, first_stop)
    switch(d, "ctrl+shift+Tab", 1, grating_stop)
    switch(d, "ctrl+Next", 0, first_stop)
    switch(d, "ctrl+Prior", 1, grating_stop)
    switch(d, "ctrl+Prior", 0, first_stop)
    # From inside the multi-line report box, which keeps plain keys for itself.
    d.click(d.find("text", "结果输出"))
    d.wait_focus("text", "结果输出")
    switch(d, "ctrl+Next", 1, grating_stop)

    # The angle-unit group: the arrows check the next button, wrapping both ways.
    expect_radio(d, "度", ["弧度"])
    for key, name, other in [("Right", "弧度", "度"), ("Right", "度", "弧度"), ("Left", "弧度", "度"),
                             ("Down", "度", "弧度")]:
        d.keys(key)
        expect_radio(d, name, [other])

    # Tab goes to the target group's checked button; the arrows choose the target, and its box
    # is the one disabled.
    d.keys("Tab")
    expect_radio(d, "入射角", ["衍射角", "中心波长"])
    expect_target(d, "入射角")
    for key, name in [("Down", "衍射角"), ("Down", "中心波长"), ("Down", "入射角"), ("Up", "中心波长"),
                      ("Left", "衍射角"), ("Right", "中心波长")]:
        d.keys(key)
        expect_radio(d, name, [n for n in TARGET_BOXES if n != name])
        expect_target(d, name)

    # Only the checked button is a Tab stop: Tab leaves the group for the first enabled box,
    # Shift+Tab comes back to the checked button and then to the other group's checked one.
    d.keys("Tab")
    d.wait_focus("text", "入射角")
    d.keys("shift+Tab")
    d.wait_focus("radio button", "中心波长")
    d.keys("shift+Tab")
    d.wait_focus("radio button", "度")

    # A rejected box: the prompt, then the focus in the box with its whole text selected.
    switch(d, "ctrl+Tab", 0, first_stop)
    focal = d.find("text", "焦距:")
    d.click(focal)
    d.wait_focus("text", "焦距:")
    d.keys("ctrl+a")
    d.type("f300")
    wait_until("f300 typed", lambda: text_of(focal) == "f300")
    report = d.find("text", "结果输出")
    d.click(d.find("push button", "计算", within=d.shown_page()))
    box = wait_until("the prompt", d.message_box)
    d.find("label", "请输入一个数字。", within=box)
    d.keys("Return")
    wait_until("the prompt to close", lambda: d.message_box() is None)
    d.wait_focus("text", "焦距:")
    selection = wait_until("the text selected", lambda: focal.queryText().getSelection(0)
                           if focal.queryText().getNSelections() == 1 else None)
    if tuple(selection) != (0, 4):
        raise Failure(f"selection {tuple(selection)} instead of the whole text (0, 4)")
    d.type("250")
    wait_until("the typed text to replace the rejected one", lambda: text_of(focal) == "250")
    if text_of(report) != "":
        raise Failure(f"a rejected Calculate wrote a report: {text_of(report)!r}")
    d.click(d.find("push button", "计算", within=d.shown_page()))
    wait_until("the report", lambda: "nm" in text_of(report))
    if d.message_box() is not None:
        raise Failure("a prompt for a box that holds a number")


if __name__ == "__main__":
    sys.exit(desktop.main(test, sys.argv[1]))
