"""Reads the reader's panes as a screen reader does, over AT-SPI.

    read_panes.py PID EXPECTED

Waits for the application with process id PID on the accessibility bus, prints its accessible
tree (role and name, a line an object), finds the main-text pane by its role and name and checks
that its text holds EXPECTED and that the caret stands at its start. Exit 0 when it does, 1 when
it does not, 77 when the accessibility bus cannot be reached.
"""

import sys
import time

try:
    import pyatspi
except ImportError as error:
    print(f"read_panes: pyatspi is missing ({error}); scripts/install-deps installs it",
          file=sys.stderr)
    sys.exit(1)

SKIP = 77
TEXT_ROLES = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_DOCUMENT_TEXT,
              pyatspi.ROLE_PARAGRAPH)


def find_application(pid, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:  # an application that went away while we asked
                continue
        time.sleep(0.2)
    return None


def walk(node, depth=0, out=None):
    out = [] if out is None else out
    try:
        out.append((depth, node))
        for child in node:
            if child is not None:
                walk(child, depth + 1, out)
    except Exception:
        pass
    return out


def find_pane(app, name, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for _, node in walk(app):
            try:
                if node.getRole() in TEXT_ROLES and node.name == name:
                    return node
            except Exception:
                continue
        time.sleep(0.2)
    return None


def main():
    pid = int(sys.argv[1])
    expected = sys.argv[2]
    try:
        pyatspi.Registry.getDesktop(0)
    except Exception as error:
        print(f"read_panes: the accessibility bus cannot be reached: {error}", file=sys.stderr)
        return SKIP
    app = find_application(pid, 20)
    if app is None:
        print(f"read_panes: no application with process id {pid} on the accessibility bus",
              file=sys.stderr)
        return 1
    pane = find_pane(app, "Main text", 20)
    print("accessible tree:")
    for depth, node in walk(app):
        try:
            print(f"{'  ' * depth}{node.getRoleName()}: {node.name!r}"
                  + (f" ({node.description})" if node.description else ""))
        except Exception:
            continue
    if pane is None:
        print("read_panes: no text object named 'Main text'", file=sys.stderr)
        return 1
    # The pane may be listed a moment before the article's text is laid out in it.
    text = pane.queryText()
    deadline = time.monotonic() + 20
    while text.characterCount == 0 and time.monotonic() < deadline:
        time.sleep(0.1)
    content = text.getText(0, text.characterCount)
    print(f"main text: {text.characterCount} characters, caret at {text.caretOffset}")
    print(f"first line: {text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)[0]!r}")
    ok = True
    if expected not in content:
        print(f"read_panes: the main text lacks {expected!r}; it begins {content[:80]!r}",
              file=sys.stderr)
        ok = False
    if text.caretOffset != 0:
        print(f"read_panes: the caret is at {text.caretOffset}, not at the start",
              file=sys.stderr)
        ok = False
    commentary = find_pane(app, "Commentary", 1)
    if commentary is None:
        print("read_panes: no text object named 'Commentary'", file=sys.stderr)
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
