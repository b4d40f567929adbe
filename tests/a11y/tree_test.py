#!/usr/bin/python3
"""What a screen reader finds in Sorvane's window, read through AT-SPI.

Each page's accessible children are compared, in order, with a table of what every control is
announced as: its role, its name, its description, and for a list the label it is labelled by (on
this desktop a list is named by its current entry, and a screen reader announces it with that
label). Radio buttons come gathered under their group's name. The parent and index each object
reports are checked against where it was found, so a screen reader walking up and down the tree
meets the same objects.

Usage: tree_test.py <sorvane executable>
"""

import sys

import desktop
from desktop import Failure, children, describe, role

# (control, role, name, description, labelled by); None: not checked. A list's name is its entry.
PAGE_103 = [
    ("frame", "panel", "", "", None),
    ("label", "label", "谱仪型号:", "", None),
    ("label", "label", "光栅刻线N:", "", None),
    ("label", "label", "入射角α:", "", None),
    ("label", "label", "衍射角β:", "", None),
    ("label", "label", "衍射级次m:", "", None),
    ("label", "label", "中心波长 λ:", "", None),
    ("label", "label", "CCD型号:", "", None),
    ("label", "label", "焦距:", "", None),
    ("label", "label", "CCD像元:", "", None),
    ("label", "label", "像元数:", "", None),
    ("label", "label", "入射狭缝:", "", None),
    (1004, "combo box", "Vorsa-200", "", "谱仪型号:"),
    (1006, "combo box", "Tavric 2000", "", "CCD型号:"),
    (1008, "text", "入射角α:", "", "入射角α:"),
    (1010, "text", "衍射角β:", "", None),
    (1011, "text", "中心波长 λ:", "纳米", None),
    ("label", "label", "mm-1", "", None),
    (1012, "text", "焦距:", "毫米", None),
    (1013, "text", "CCD像元:", "微米", None),
    (1014, "text", "入射狭缝:", "微米", None),
    (1015, "text", "像元数:", "", None),
    (1016, "combo box", "度", "入射角α的单位", None),
    (1017, "combo box", "度", "", "衍射角β:"),
    ("label", "label", "nm", "", None),
    ("label", "label", "um", "", None),
    ("label", "label", "um", "", None),
    ("label", "label", "mm", "", None),
    (1019, "combo box", "1200", "每毫米", "光栅刻线N:"),
    ("frame", "panel", "结果输出", "", None),
    (1020, "push button", "计算", "", None),
    (1021, "text", "结果输出", "", None),
    (1031, "combo box", "1", "", "衍射级次m:"),
    ("hint", "label", None, "", None),
]

# A radio group: (group name, [(button, checked at start)]).
PAGE_105 = [
    ("frame", "panel", "", "", None),
    ("frame", "panel", "光栅计算", "", None),
    ("frame", "panel", "波长波数转换", "", None),
    ("group", "角度单位", [("度", True), ("弧度", False)]),
    ("group", "待计算的参数", [("入射角", True), ("衍射角", False), ("中心波长", False)]),
    (1027, "text", "入射角", "", None),
    (1028, "text", "衍射角", "", None),
    (1029, "text", "中心波长", "纳米", None),
    ("label", "label", "衍射级次", "", None),
    (1030, "combo box", "1", "", "衍射级次"),
    ("label", "label", "刻线数", "", None),
    ("label", "label", "nm", "", None),
    ("label", "label", "mm-1", "", None),
    (1032, "push button", "计算", "光栅计算：解光栅方程，求“待计算的参数”中选中的入射角、衍射角或中心波长", None),
    ("group", "波数类型", [("相对波数", True), ("绝对波数", False)]),
    ("label", "label", "激光波长", "", None),
    ("label", "label", "原始值", "", None),
    ("label", "label", "结果值", "", None),
    (1035, "text", "激光波长", "纳米", None),
    ("label", "label", "nm", "", None),
    (1036, "text", "原始值", "", None),
    (1037, "text", "结果值", "", None),
    (1038, "combo box", "nm", "", "原始值"),
    (1039, "combo box", "nm", "", "结果值"),
    (1020, "push button", "计算", "波长波数转换：把原始值换算为结果值所选的单位", None),
    (1031, "text", "刻线数", "每毫米", None),
    ("hint", "label", None, "", None),
]

PICTURES = [
    ("image", "光路示意图", "光从入射狭缝经准直反射镜射到光栅，再经聚焦反射镜到达CCD；图中标出光栅法线、入射角α、衍射角β和角ψ。"),
    ("image", "Sorvane 光栅光谱仪计算器", "横幅：谱仪参数 · 光栅方程 · 单位换算"),
]


def labelled_by(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == desktop.pyatspi.RELATION_LABELLED_BY:
            return [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return []


def check_place(node, parent, index, problems):
    if node.parent != parent or node.getIndexInParent() != index:
        problems.append(f"{describe(node)} reports parent {describe(node.parent)} index {node.getIndexInParent()},"
                        f" found at {index} under {describe(parent)}")


def check_control(node, row, problems):
    control, want_role, name, description, label = row
    got = (role(node), node.name, node.description)
    if got[0] != want_role or (name is not None and got[1] != name) or got[2] != description:
        problems.append(f"{control}: {got} instead of {(want_role, name, description)}")
    if label is not None and labelled_by(node) != [label]:
        problems.append(f"{control}: labelled by {labelled_by(node)} instead of {label!r}")
    if want_role == "combo box" and node.childCount == 2:
        # The edit field of an editable list holds the keyboard and is read as the list.
        field = node.getChildAtIndex(1)
        if (role(field), field.name, field.description) != ("text", label, description):
            problems.append(f"{control}: its field reads {describe(field)} {field.description!r}")


def check_group(node, row, problems):
    _, name, buttons = row
    if (role(node), node.name) != ("panel", name):
        problems.append(f"group {name!r}: found {describe(node)}")
        return
    got = [(describe(b), b.getState().contains(desktop.pyatspi.STATE_CHECKED)) for b in children(node)]
    want = [(f"radio button {b!r}", checked) for b, checked in buttons]
    if got != want:
        problems.append(f"group {name!r}: {got} instead of {want}")
    for i, button in enumerate(children(node)):
        check_place(button, node, i, problems)


def check_page(page, table, problems):
    found = children(page)
    if len(found) != len(table):
        problems.append(f"page has {len(found)} children instead of {len(table)}: {[describe(c) for c in found]}")
    for i, (node, row) in enumerate(zip(found, table)):
        check_place(node, page, i, problems)
        if row[0] == "group":
            check_group(node, row, problems)
        else:
            check_control(node, row, problems)


def test(d):
    problems = []
    if role(d.window) != "dialog":
        problems.append(f"the main window is a {role(d.window)}")
    tabs = next(c for c in desktop.walk(d.window) if role(c) == "page tab list")
    tab_names = [c.name for c in children(tabs) if role(c) == "page tab"]
    if tab_names != ["谱仪参数计算", "光栅计算"]:
        problems.append(f"tabs {tab_names}")
    pictures = [(role(c), c.name, c.description) for c in children(d.window) if role(c) == "image"]
    if pictures != PICTURES:
        problems.append(f"pictures {pictures}")

    page = desktop.wait_until("the first page", d.shown_page)
    check_page(page, PAGE_103, problems)
    # The second page is read once it is shown, as a user reaches it.
    d.keys("ctrl+Tab")
    try:
        page = desktop.wait_until("the second page", lambda: d.shown_page() if d.shown_page() != page else None)
        check_page(page, PAGE_105, problems)
    except Failure as failure:
        problems.append(str(failure))
    if problems:
        raise Failure("\n  " + "\n  ".join(problems))


if __name__ == "__main__":
    sys.exit(desktop.main(test, sys.argv[1]))
