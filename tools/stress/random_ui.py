#!/usr/bin/env python3
"""Tries to break the reader the way a restless user and a hostile machine would, and counts what
broke. Three trials, each run many times with a fresh settings store:

  scripts  random driver scripts (keys, taps, wheel, drags, commands, every dialog with its own
           steps, OK and Cancel); after each, the store must hold the article and bookmarks the
           reader showed last.
  values   a stored value of the wrong type or out of its range, or garbage bytes, then a short
           script; the reader must start and end normally.
  kills    the reader killed (SIGKILL) at a random moment after it has set a bookmark; the store
           must still open and hold that bookmark.

A run counts as a crash when the driver ends by a signal or prints a sanitizer report; a lost
value when the store disagrees with what the reader showed. Build the driver with
-DPELMORA_SANITIZE=ON to catch memory faults as crashes.

  random_ui.py --driver PATH --settings PATH [--trial scripts|values|kills|all] [--runs N]
               [--seed S] [--keep DIR]
"""

import argparse
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

# Check For Updates and the About box's link are left out: they hand an address to the browser.
COMMANDS = [109, 110, 116, 117, 119, 122, 123, 140, 141, 107, 40004, 40006, 401, 412, 413, 414,
            423, 434, 129]
KEYS = ["PageDown", "PageUp", "Up", "Down", "Left", "Right", "Return", "Home", "End", "Space",
        "Shift+Space", "F3", "Ctrl+Plus", "Ctrl+Minus", "Ctrl+0", "Ctrl+D", "Ctrl+G", "0x1B"]
WORDS = ["אלהים", "ב*ת", "כט ו", "?", "*", "א?ר", "ויאמר", "", "xyz", "׃", "על־"]
SIZES = ["10", "12", "16", "24", "52", "72"]
LAYOUTS = ["***", "224", "5D0"]
FACES = ["David CLM", "Ezra SIL", "DejaVu Sans", "Frank Ruehl CLM"]

SANITIZER_MARKS = ("AddressSanitizer", "UndefinedBehaviorSanitizer", "runtime error:",
                   "LeakSanitizer")


def point(rng):
    return f"{rng.randrange(0, 700)},{rng.randrange(0, 800)}"


def dialog_steps(rng, command):
    """Steps for the dialog the command opens, then OK or Cancel."""
    steps = []
    if command == 116:  # search
        steps.append("dialog:type:" + rng.choice(WORDS))
        for _ in range(rng.randrange(3)):
            steps.append(f"dialog:key:{rng.randrange(28)}")
        if rng.random() < 0.3:
            steps.append("dialog:select-all")
    elif command == 40006:  # font chooser
        for _ in range(rng.randrange(3)):
            steps.append(rng.choice(["dialog:size:" + rng.choice(SIZES),
                                     "dialog:layout:" + rng.choice(LAYOUTS),
                                     "dialog:face:" + rng.choice(FACES)]))
    elif command in (119, 107):  # index
        for _ in range(rng.randrange(4)):
            steps.append(rng.choice([f"dialog:wheel:{rng.choice([-360, -120, 120, 240])}",
                                     f"tap:{rng.randrange(0, 480)},{rng.randrange(0, 400)}",
                                     f"scroll:dialog,{rng.choice([0, 1, 2, 3, 6, 7])}",
                                     "key:Down", "key:Up", "key:PageDown"]))
    steps.append(rng.choice(["ok", "ok", "cancel"]))
    return steps


def random_script(rng, length):
    steps = ["ok"]  # the first run's font chooser
    while len(steps) < length:
        r = rng.random()
        if r < 0.35:
            steps.append("key:" + rng.choice(KEYS))
        elif r < 0.5:
            steps.append("tap:" + point(rng))
        elif r < 0.58:
            steps.append(f"wheel:{point(rng)},{rng.choice([-480, -120, 120, 360, 1, -1])}")
        elif r < 0.63:
            steps.append(f"drag:{point(rng)},{point(rng)}")
            steps.append(rng.choice(["copy", "copyplain", "shifttap:" + point(rng)]))
        elif r < 0.67:
            steps.append("selectall:" + point(rng))
        elif r < 0.72:
            bar = rng.choice(["top", "bottom"])
            code = rng.choice([0, 1, 2, 3, 6, 7, 4, 5])
            steps.append(f"scroll:{bar},{code}" + (f",{rng.randrange(-5, 300)}" if code in (4, 5)
                                                    else ""))
        elif r < 0.76:
            steps.append(f"resize:{rng.randrange(20, 900)}x{rng.randrange(20, 900)}")
        else:
            command = rng.choice(COMMANDS)
            if command == 123:  # taking a bookmark off asks first
                steps.append("answer:" + rng.choice(["yes", "no"]))
            steps.append(f"command:{command}")
            if command in (116, 119, 107, 40004, 40006):
                steps.extend(dialog_steps(rng, command))
    return steps


def run_driver(driver, store, steps, env, timeout=120):
    proc = subprocess.run([driver, "--store", store, "--size", "480x640", *steps],
                          capture_output=True, text=True, env=env, timeout=timeout)
    return proc.returncode, proc.stdout, proc.stderr


def crashed(code, err):
    return code < 0 or any(mark in err for mark in SANITIZER_MARKS)


def stored(store):
    """The program's stored values as {lower-case name: value} (numbers as int, the rest as
    bytes), or None when the store cannot be read or is damaged."""
    try:
        db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
        try:
            if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
                return None
            values = {}
            for name, kind, data in db.execute(
                    "SELECT value_name, type, data FROM settings_values WHERE key_path LIKE ?",
                    ("software\\pelmora\\kelvane%",)):
                values[name.lower()] = int.from_bytes(data, "little") if kind == 4 else data
            return values
        finally:
            db.close()
    except sqlite3.Error:
        return None


def bookmark_list(data):
    """The lessons in a stored Bookmarks value (16-bit little-endian, ended by 0)."""
    if not isinstance(data, (bytes, bytearray)):
        return []
    lessons = []
    for i in range(0, len(data) - 1, 2):
        n = data[i] | data[i + 1] << 8
        if n == 0:
            break
        lessons.append(n)
    return lessons


def shown(stdout):
    state = {}
    for line in stdout.splitlines():
        name, _, value = line.partition(": ")
        state.setdefault(name, value)
    return state


# Steps that never open a dialog (Search Again without a search opens the search dialog, and a
# step meant for the window cannot be played while a dialog is open).
WINDOW_KEYS = ["PageDown", "PageUp", "Up", "Down", "Left", "Right", "Home", "End", "Space",
               "Ctrl+Plus", "Ctrl+Minus", "Ctrl+0"]
WINDOW_COMMANDS = [109, 110, 122, 140, 141, 401, 412, 413, 414, 423, 434]


def window_step(rng):
    r = rng.random()
    if r < 0.5:
        return "key:" + rng.choice(WINDOW_KEYS)
    if r < 0.65:
        return f"wheel:{rng.randrange(0, 480)},{rng.randrange(0, 640)},{rng.choice([-240, 120])}"
    if r < 0.8:
        return f"scroll:{rng.choice(['top', 'bottom'])},{rng.choice([0, 1, 2, 3, 6, 7])}"
    return f"command:{rng.choice(WINDOW_COMMANDS)}"


def trial_scripts(args, rng, env, work):
    crashes = lost = other = 0
    for run in range(args.runs):
        store = os.path.join(work, f"scripts-{run}.sqlite")
        steps = random_script(rng, rng.randrange(10, 60))
        code, out, err = run_driver(args.driver, store, steps, env)
        if crashed(code, err):
            crashes += 1
            report(args, "scripts", run, steps, err)
            continue
        if code != 0:
            other += 1
            report(args, "scripts", run, steps, f"exit {code}\n{err}")
            continue
        state = shown(out)
        if "Lesson" not in state:
            other += 1  # a tap on the strip's close button ended the reader before the last step
            continue
        values = stored(store)
        want_lesson = int(state.get("Lesson", "0"))
        want_marks = [int(x) for x in state.get("Bookmarks", "").split()]
        if values is None:
            lost += 1
            report(args, "scripts", run, steps, "store unreadable")
            continue
        got_lesson = values.get("lesson")
        got_marks = bookmark_list(values.get("bookmarks"))
        if got_lesson != want_lesson or sorted(got_marks) != sorted(want_marks):
            lost += 1
            report(args, "scripts", run, steps,
                   f"shown lesson {want_lesson} marks {want_marks}, stored {got_lesson} {got_marks}")
    return crashes, lost, other


BAD_VALUES = [
    ("Lesson", "number", ["0", "2", "49", "4294967295", "2147483648", "-1"]),
    ("LastPosition", "number", ["65536", "4294967295", "-7"]),
    ("BottomSectionLastPosition", "number", ["99999", "4294967295"]),
    ("BottomSection", "number", ["0", "2", "77", "4294967295"]),
    ("FontSize", "number", ["0", "1", "-5", "100000", "4294967295"]),
    ("ChosenFontSize", "number", ["3", "100000"]),
    ("FontAsciiBase", "number", ["0", "1", "97", "65535", "4294967295"]),
    ("Flags", "number", ["0", "4294967295", "2863311530"]),
    ("ShowPoints", "number", ["2", "4294967295"]),
    ("Night", "number", ["7"]),
    ("FontName", "text", ["", "Standard Symbols PS", "x" * 300, "\\n"]),
    ("WindowPlacement", "text", ["", "a,b,c,d", "0,0,32767,32767", "-99999,-99999,10,10",
                                 "1,2,3", "0,0,0,0"]),
    ("Bookmarks", "bytes", ["", "01", "0100", "ffffffff", "3100310031000000", "00" * 200]),
    ("SearchString", "bytes", ["", "2a2a2a", "ff" * 80, "00"]),
    ("Lesson", "text", ["nine"]),
    ("Flags", "bytes", ["0102"]),
    ("FontName", "number", ["5"]),
    ("Bookmarks", "text", ["3"]),
]


def trial_values(args, rng, env, work):
    crashes = lost = other = 0
    cases = [(n, t, v) for n, t, vs in BAD_VALUES for v in vs]
    for run in range(args.runs):
        name, kind, value = cases[run % len(cases)]
        store = os.path.join(work, f"values-{run}.sqlite")
        subprocess.run([args.settings, "--store", store, "set", "program", "FontName", "text",
                        "David CLM"], env=env, capture_output=True)
        subprocess.run([args.settings, "--store", store, "set", "program", name, kind, value],
                       env=env, capture_output=True)
        steps = random_script(rng, 12)[1:]
        code, out, err = run_driver(args.driver, store, steps, env)
        if crashed(code, err):
            crashes += 1
            report(args, "values", run, [f"{name} {kind} {value}"] + steps, err)
        elif code != 0 and "cannot play" not in err:  # a step meant for a dialog not open
            other += 1
            report(args, "values", run, [f"{name} {kind} {value}"] + steps, f"exit {code}\n{err}")
    return crashes, lost, other


def trial_kills(args, rng, env, work):
    crashes = lost = other = 0
    for run in range(args.runs):
        store = os.path.join(work, f"kills-{run}.sqlite")
        lesson_steps = ["command:109"] * rng.randrange(0, 6)
        # After the bookmark nothing sets or takes off one, so it must be in the store whenever
        # the kill comes.
        tail = [window_step(rng) for _ in range(20000)]
        steps = ["ok"] + lesson_steps + ["command:123"] + tail
        script = os.path.join(work, f"kills-{run}.steps")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(steps) + "\n")
        proc = subprocess.Popen([args.driver, "--store", store, "--size", "480x640",
                                 "--script", script],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        time.sleep(rng.uniform(1.5, 4.0))
        if proc.poll() is not None:
            other += 1  # the script ended before the kill
            report(args, "kills", run, steps, f"ended first: exit {proc.returncode}\n"
                   + proc.stderr.read().decode(errors="replace"))
            continue
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        values = stored(store) if os.path.exists(store) else {}
        if values is None:
            lost += 1
            report(args, "kills", run, steps, "store unreadable after the kill")
            continue
        want = 1 + 2 * len(lesson_steps)
        if want not in bookmark_list(values.get("bookmarks")):
            lost += 1
            report(args, "kills", run, steps,
                   f"bookmark {want} missing: {bookmark_list(values.get('bookmarks'))}")
    return crashes, lost, other


def report(args, trial, run, steps, what):
    if not args.keep:
        return
    with open(os.path.join(args.keep, f"{trial}-{run}.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(steps) + "\n\n" + what + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--settings", required=True)
    parser.add_argument("--trial", default="all", choices=["scripts", "values", "kills", "all"])
    parser.add_argument("--runs", type=int, default=50)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", help="folder for the scripts of runs that went wrong")
    args = parser.parse_args()
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"),
                   XDG_CONFIG_HOME=os.path.join(work, "config"),
                   XDG_RUNTIME_DIR=os.path.join(work, "runtime"),
                   ASAN_OPTIONS="detect_leaks=0:abort_on_error=1",
                   UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        trials = ["scripts", "values", "kills"] if args.trial == "all" else [args.trial]
        failed = False
        for trial in trials:
            fn = {"scripts": trial_scripts, "values": trial_values, "kills": trial_kills}[trial]
            crashes, lost, other = fn(args, rng, env, work)
            print(f"{trial}: {args.runs} runs, {crashes} crashes, {lost} with values lost, "
                  f"{other} other")
            failed |= crashes > 0 or lost > 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
