"""What a screen reader finds in the running program, read over AT-SPI.

Opens the program's windows the way a user does (keys sent with xdotool): the main window with
its find bar and upcoming days, the entry editor (also with the reminder's boxes open), Options
and its font chooser, the calendar, Find in Almanac, the publish dialog, Print, Send to File,
both imports' file choosers and previews, and About. Reads the accessibility tree of each one
from the AT-SPI registry and fails on any control the keyboard reaches that has no name; the
failing window's tree is printed. Also checks that a change of day is announced once (the day
text's new name, naming the day, arrives as an event) and that Tab reaches the About box's link.
Every window is closed with Escape.

    a11y_tree.py PID WINDOW FOLDER
PID is the program's process, WINDOW its main window's X id, FOLDER holds party.ics and
contacts.vcf for the import previews. Run on the program's session bus,
with DISPLAY set.
"""

import re
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# Each wait gives up after this many seconds.
WAIT_SECONDS = 15
# Items of lists and tables are data: an empty cell is read as empty.
ITEM_ROLES = {
    Atspi.Role.TABLE_CELL,
    Atspi.Role.LIST_ITEM,
    Atspi.Role.TREE_ITEM,
    Atspi.Role.TABLE_COLUMN_HEADER,
    Atspi.Role.TABLE_ROW_HEADER,
}

failures = []


def pump(seconds=0.0):
    """Lets the D-Bus events in while waiting."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.05)


def wait_for(what, probe, seconds=WAIT_SECONDS):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        try:
            found = probe()
        except GLib.Error:
            found = None
        if found:
            return found
        time.sleep(0.1)
    raise SystemExit(f"FAIL: {what} did not come within {seconds} seconds")


def has(node, state):
    return node.get_state_set().contains(state)


def children(node):
    try:
        count = node.get_child_count()
    except GLib.Error:
        return []
    result = []
    for index in range(count):
        try:
            child = node.get_child_at_index(index)
        except GLib.Error:
            child = None
        if child is not None:
            result.append(child)
    return result


def describe(node):
    states = [
        name
        for name, state in (
            ("focusable", Atspi.StateType.FOCUSABLE),
            ("focused", Atspi.StateType.FOCUSED),
            ("showing", Atspi.StateType.SHOWING),
        )
        if has(node, state)
    ]
    text = f"[{node.get_role_name()}] {node.get_name()!r}"
    description = node.get_description()
    if description:
        text += f" ({description})"
    return text + (" " + ",".join(states) if states else "")


def dump(node, depth=0, lines=None):
    lines = [] if lines is None else lines
    if depth > 60:
        return lines
    lines.append("  " * depth + describe(node))
    for child in children(node):
        dump(child, depth + 1, lines)
    return lines


def unnamed(node, depth=0, found=None):
    """The controls the keyboard reaches (focusable and showing) that have no name."""
    found = [] if found is None else found
    if depth > 60 or not has(node, Atspi.StateType.SHOWING):
        return found
    if (
        has(node, Atspi.StateType.FOCUSABLE)
        and node.get_role() not in ITEM_ROLES
        and not (node.get_name() or "").strip()
    ):
        found.append(describe(node))
    for child in children(node):
        unnamed(child, depth + 1, found)
    return found


def check(title, window):
    window.clear_cache()  # states change as the window is used: read them afresh
    missing = unnamed(window)
    if missing:
        failures.append(title)
        print(f"FAIL: {title}: controls without a name:")
        for line in missing:
            print("  " + line)
        print(f"--- the accessibility tree of {title}")
        print("\n".join(dump(window)))
    else:
        print(f"ok: {title}: every reachable control has a name")


def find(node, predicate, depth=0):
    if depth > 60:
        return None
    if predicate(node):
        return node
    for child in children(node):
        hit = find(child, predicate, depth + 1)
        if hit is not None:
            return hit
    return None


def keys(*sequence):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *sequence], check=True, timeout=10)
    time.sleep(0.2)


def focus_main(main_window):
    subprocess.run(["xdotool", "windowfocus", "--sync", main_window], check=False, timeout=10)


def find_application(pid):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() == pid:
                return app
        except GLib.Error:
            continue
    return None


def shown_window(app, name_pattern):
    for window in children(app):
        if has(window, Atspi.StateType.SHOWING) and re.fullmatch(
            name_pattern, window.get_name() or ""
        ):
            return window
    return None


def wait_closed(app, title, name_pattern):
    wait_for(f"the closing of {title}", lambda: shown_window(app, name_pattern) is None)


def press(node):
    """Clicks a button or a check box through its action, as a screen reader user does."""
    with warnings.catch_warnings():
        # Deprecated in newer libatspi releases, and the only call older ones have.
        warnings.simplefilter("ignore", DeprecationWarning)
        names = [
            Atspi.Action.get_action_name(node, i).lower()
            for i in range(Atspi.Action.get_n_actions(node))
        ]
    for wanted in ("toggle", "press", "click"):
        if wanted in names:
            Atspi.Action.do_action(node, names.index(wanted))
            return
    raise SystemExit(f"FAIL: {describe(node)} has no press or toggle action, only {names}")


def grab_focus(node):
    Atspi.Component.grab_focus(node)


def day_text(main):
    return find(
        main,
        lambda n: n.get_role() == Atspi.Role.TEXT
        and (n.get_name() or "").startswith("Entries for"),
    )


def check_day_change_announced(main, main_window):
    view = wait_for("the day text named after its day", lambda: day_text(main))
    before = view.get_name()
    heard = []

    def on_name(event):
        if event.source is not None and event.source.get_role() == Atspi.Role.TEXT:
            heard.append(event.source.get_name())

    listener = Atspi.EventListener.new(on_name)
    listener.register("object:property-change:accessible-name")
    focus_main(main_window)
    grab_focus(view)
    pump(0.3)
    keys("Right", "Return")  # the arrow prepares the next day, Enter shows it
    wait_for("the announcement of the next day", lambda: [n for n in heard if n != before])
    pump(0.5)  # a second announcement of the same day would come now
    listener.deregister("object:property-change:accessible-name")
    after = day_text(main).get_name()
    if after == before or heard != [after]:
        failures.append("day change")
        print(f"FAIL: the day text was {before!r}, then {after!r}; heard {heard!r}")
    else:
        print(f"ok: a change of day is announced: {before!r} -> {after!r}")


def check_dialog(app, main, main_window, title, name_pattern, open_keys, prepare=None):
    focus_main(main_window)
    view = day_text(main)
    if view is not None:
        grab_focus(view)
        pump(0.2)
    keys(*open_keys)
    window = wait_for(f"the window {title}", lambda: shown_window(app, name_pattern))
    pump(0.5)  # the window fills in its controls
    check(title, window)
    if prepare is not None:
        before = len(reachable_text_boxes(window))
        prepare(window)
        pump(0.3)
        window.clear_cache()
        after = len(reachable_text_boxes(window))
        if after <= before:
            failures.append(title)
            print(f"FAIL: {title}: opening more boxes left {after} of {before} reachable")
        check(title + f" ({after} boxes open)", window)
    return window


def reachable_text_boxes(window, depth=0, found=None):
    found = [] if found is None else found
    if depth > 60 or not has(window, Atspi.StateType.SHOWING):
        return found
    if window.get_role() == Atspi.Role.TEXT and has(window, Atspi.StateType.FOCUSABLE):
        found.append(window)
    for child in children(window):
        reachable_text_boxes(child, depth + 1, found)
    return found


def open_reminder_boxes(editor):
    """Chooses the reminder kind and ticks its rules: each opens boxes of its own."""
    for name in ("Reminder", "Only On:", "Display until:"):
        control = find(
            editor,
            lambda n, name=name: (n.get_name() or "") == name
            and n.get_role() in (Atspi.Role.RADIO_BUTTON, Atspi.Role.CHECK_BOX)
            and has(n, Atspi.StateType.SHOWING)
            and has(n, Atspi.StateType.ENABLED),
        )
        if control is not None:
            press(control)
            pump(0.2)


def table_named(name):
    return lambda window: find(
        window, lambda n: n.get_role() == Atspi.Role.TABLE and n.get_name() == name
    )


def check_import_preview(app, main, main_window, title, menu_keys, path):
    """Opens an import's file chooser, types the file's path and checks the preview."""
    check_dialog(app, main, main_window, f"the file chooser of {title}", re.escape(title),
                 menu_keys)
    subprocess.run(["xdotool", "type", "--delay", "20", path], check=True, timeout=30)
    keys("Return")
    preview = wait_for(
        f"the preview of {title}",
        lambda: next(
            (w for w in children(app)
             if has(w, Atspi.StateType.SHOWING) and w.get_name() == title
             and table_named(title)(w)),
            None,
        ),
    )
    pump(0.5)
    check(f"the preview of {title}", preview)
    keys("Escape")  # Cancel: nothing is imported
    wait_closed(app, title, re.escape(title))


def check_link_reached_with_tab(about):
    link = find(about, lambda n: n.get_role() == Atspi.Role.LINK)
    if link is None:
        failures.append("About link")
        print("FAIL: the About box has no link:")
        print("\n".join(dump(about)))
        return
    for _ in range(8):
        if has(link, Atspi.StateType.FOCUSED):
            print(f"ok: the About box's link {link.get_name()!r} is reached with Tab")
            return
        keys("Tab")
        pump(0.1)
    failures.append("About link")
    print("FAIL: Tab never reached the About box's link")


def main():
    pid = int(sys.argv[1])
    main_window = sys.argv[2]
    folder = sys.argv[3]
    Atspi.init()
    app = wait_for("the program on the AT-SPI registry", lambda: find_application(pid))
    main = wait_for("the main window", lambda: shown_window(app, r"Quorvane - .*"))
    pump(0.5)
    check("main window", main)
    check_day_change_announced(main, main_window)

    focus_main(main_window)
    keys("ctrl+f")
    wait_for(
        "the find bar",
        lambda: find(
            main,
            lambda n: n.get_role() == Atspi.Role.TEXT
            and n.get_name() == "Find:"
            and has(n, Atspi.StateType.SHOWING),
        ),
    )
    check("main window with the find bar", main)
    keys("Escape")

    focus_main(main_window)
    keys("ctrl+u")
    wait_for(
        "the upcoming days",
        lambda: find(
            main,
            lambda n: n.get_name() == "Upcoming Days" and has(n, Atspi.StateType.SHOWING),
        ),
    )
    check("main window with the upcoming days", main)

    check_dialog(
        app, main, main_window, "the entry editor", r"Quorvane Editor", ["alt+e"],
        prepare=open_reminder_boxes,
    )
    keys("Escape")
    wait_closed(app, "the entry editor", r"Quorvane Editor")

    options = check_dialog(app, main, main_window, "Options", r"Options", ["alt+v", "o"])
    # Its font chooser, opened from the focused "Change Font" button with Space.
    change_font = find(options, lambda n: n.get_name() == "Change Font")
    if change_font is None:
        raise SystemExit("FAIL: Options has no button Change Font")
    grab_focus(change_font)
    wait_for("the focus on Change Font", lambda: has(change_font, Atspi.StateType.FOCUSED))
    keys("space")
    wait_for("the font chooser", lambda: shown_window(app, r"Font"))
    pump(0.5)
    check("the font chooser", shown_window(app, r"Font"))
    keys("Escape")
    wait_closed(app, "the font chooser", r"Font")
    keys("Escape")
    wait_closed(app, "Options", r"Options")

    check_dialog(app, main, main_window, "the calendar", r"\S.* \d{4}", ["alt+c"])
    keys("Escape")
    wait_closed(app, "the calendar", r"\S.* \d{4}")

    check_dialog(app, main, main_window, "Find in Almanac", r"Find in Almanac", ["ctrl+shift+f"])
    keys("Escape")
    wait_closed(app, "Find in Almanac", r"Find in Almanac")

    check_dialog(app, main, main_window, "Publish to Calendar Server",
                 r"Publish to Calendar Server", ["alt+d", "u"])
    keys("Escape")
    wait_closed(app, "Publish to Calendar Server", r"Publish to Calendar Server")

    check_dialog(app, main, main_window, "Print", r"Print", ["p"])
    keys("Escape")
    wait_closed(app, "Print", r"Print")

    check_dialog(app, main, main_window, "Send to File", r"Save As|Send to File", ["ctrl+s"])
    keys("Escape")
    wait_closed(app, "Send to File", r"Save As|Send to File")

    check_import_preview(app, main, main_window, "Import from Calendar", ["alt+d", "c"],
                         folder + "/party.ics")
    check_import_preview(app, main, main_window, "Import Birthdays from Contacts",
                         ["alt+d", "i"], folder + "/contacts.vcf")

    about = check_dialog(app, main, main_window, "About Quorvane", r"About Quorvane",
                         ["alt+h", "a"])
    check_link_reached_with_tab(about)
    keys("Escape")
    wait_closed(app, "About Quorvane", r"About Quorvane")

    if failures:
        print("FAIL: " + ", ".join(failures))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
