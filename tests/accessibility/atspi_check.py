#!/usr/bin/python3
"""The window as a screen reader meets it: a real AT-SPI client (pyatspi)
finds quvconv on the accessibility bus, dumps its tree, checks the names and
roles Orca would speak, presses 変換開始 with no file chosen through the
button's AT-SPI action, and reads the alert that answers.

Run by tests/accessibility/run, inside an X server and a D-Bus session.
Usage: atspi_check.py QUVCONV FOLDER
"""

import os
import subprocess
import sys
import time

import pyatspi

TITLE = "QUV PS & SS 改造ｺｰﾄﾞ変換"
NO_FILE = "変換元ファイルを選択してください。"

# What a listener hears for each control that takes the focus (and for the
# frames around them): role and name.
EXPECTED = [
    ("frame", TITLE),
    ("panel", "変換元ﾌｧｲﾙ参照"),
    ("combo box", "ドライブ"),
    ("tree", "フォルダ"),
    ("list", "ファイル"),
    ("panel", "対象ゲーム機"),
    ("radio button", "Playstation"),
    ("radio button", "Saturn"),
    ("panel", "変換方向"),
    ("radio button", ".TXT→.BIN"),
    ("radio button", ".BIN→.TXT"),
    ("push button", "変換開始"),
    ("push button", "終了"),
]


# The status that says the window ended before it was ever on the bus (it
# could not open the display): the runner starts a new X server and tries
# again, as this says nothing of the window itself.
NO_DISPLAY = 75


def wait_for(what, find, seconds=30.0, window=None):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if window is not None and window.poll() is not None:
            print(f"atspi: quvconv ended with status {window.returncode} before it was on the bus",
                  file=sys.stderr)
            raise SystemExit(NO_DISPLAY)
        try:
            found = find()
        except Exception:  # the tree changes while it is read
            found = None
        if found is not None:
            return found
        time.sleep(0.2)
    raise SystemExit(f"atspi: timed out waiting for {what}")


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(node, depth=0, lines=None, nodes=None):
    lines = [] if lines is None else lines
    nodes = [] if nodes is None else nodes
    states = node.getState()
    hidden = "" if states.contains(pyatspi.STATE_SHOWING) else " (not showing)"
    lines.append(f"{'  ' * depth}[{node.getRoleName()}] {node.name!r}{hidden}")
    nodes.append(node)
    # Item views' rows are many and alike: a few show what they are.
    for index, child in enumerate(node):
        if child is None:
            continue
        if index >= 8 and node.getRoleName() in ("list", "tree", "table"):
            lines.append(f"{'  ' * (depth + 1)}... {node.childCount - index} more")
            break
        walk(child, depth + 1, lines, nodes)
    return lines, nodes


def find(nodes, role, name):
    for node in nodes:
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        raise SystemExit(f"atspi: {node.name!r} has no Press action, only {names}")
    action.doAction(names.index("Press"))


def alert_text(app):
    for window in app:
        if window is not None and window.getRoleName() == "alert":
            _, nodes = walk(window)
            texts = [n.name for n in nodes if n.getRoleName() == "label" and n.name]
            return window, texts
    return None


def main():
    program, folder = sys.argv[1], sys.argv[2]
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    started = time.monotonic()
    window = subprocess.Popen([program], cwd=folder, env=environment)
    failures = []
    try:
        app = wait_for("quvconv on the accessibility bus", lambda: application(window.pid), window=window)
        frame = wait_for("the window", lambda: find(walk(app)[1], "frame", TITLE))
        wait_for("the window's controls", lambda: find(walk(app)[1], "push button", "変換開始"))
        lines, nodes = walk(app)
        print("atspi: the tree of quvconv as a screen reader reads it:")
        print("\n".join("  " + line for line in lines))

        for role, name in EXPECTED:
            if find(nodes, role, name) is None:
                failures.append(f"no {role} named {name!r}")
        for node in nodes:
            if node.name in ("･", "ChrTbl") or (node.getRoleName() == "list" and node.childCount >= 256):
                failures.append(f"the character table is in the tree: [{node.getRoleName()}] {node.name!r}")
                break
        focusable = [n for n in nodes if n.getState().contains(pyatspi.STATE_FOCUSABLE)
                     and n.getRoleName() not in ("list item", "table cell", "tree item")]
        for node in focusable:
            if not node.name.strip():
                failures.append(f"a focusable {node.getRoleName()} without a name")

        press(find(nodes, "push button", "変換開始"))
        alert, texts = wait_for("the alert", lambda: alert_text(app))
        print(f"atspi: alert {alert.name!r} reads {texts}")
        if NO_FILE not in texts:
            failures.append(f"the alert reads {texts}, not {NO_FILE!r}")
        ok = find(walk(alert)[1], "push button", "OK")
        if ok is None:
            failures.append("the alert has no OK button")
        else:
            press(ok)
            wait_for("the alert to close", lambda: None if alert_text(app) else True)

        # Ends by its exit button, as a listener would.
        press(find(walk(frame)[1], "push button", "終了"))
        status = window.wait(timeout=30)
        if status != 0:
            failures.append(f"quvconv ended with status {status}")
    finally:
        if window.poll() is None:
            window.kill()
            window.wait()

    print(f"atspi: {time.monotonic() - started:.1f} s")
    if failures:
        print("atspi: FAILED\n" + "\n".join("  " + f for f in failures), file=sys.stderr)
        return 1
    print("atspi: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
