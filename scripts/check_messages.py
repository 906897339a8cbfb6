#!/usr/bin/env python3
"""Finds texts a user reads that are in the source without being marked for translation.

Every string literal of the program's own source (not tests/, not bench/) that looks like a
message and is not an argument of Tr, TrIn, TrFormat, TrPlural, QtTr, QtTrIn, QtTrFormat or
QV_MESSAGE is printed as file:line and the literal; any such literal fails the check.

A literal looks like a message when it holds two words with a space between them ("Unable to"),
is a capitalised sentence that ends in punctuation ("Date:"), carries a keyboard accelerator
("&Merge"), or is handed to a call that shows its text (setWindowTitle, a button's
constructor, setToolTip, ...). Literals handed to calls whose text no user reads (object names,
settings keys, debug output, D-Bus names, icon and file names) are left alone, as are file names
and literals without a word in them.

Texts that rightly stay in English (the program's name, data formats) are listed in
scripts/untranslated_texts.txt: a line "path<TAB or spaces>literal" per text, the path may be a
glob ("*" for every file); lines starting with "#" explain the block below them.

  scripts/check_messages.py                  checks the source tree the script lives in
  scripts/check_messages.py FILE...          checks only these files
  scripts/check_messages.py --root DIR ...   the tree in DIR, with DIR's list of exceptions
"""

import argparse
import fnmatch
import os
import re
import subprocess
import sys

EXCEPTIONS = os.path.join("scripts", "untranslated_texts.txt")

# The calls whose literal arguments go into the catalog.
MARKERS = {"Tr", "TrIn", "TrFormat", "TrPlural", "QtTr", "QtTrIn", "QtTrFormat", "QV_MESSAGE"}

# Calls that only turn a literal into another string type: the literal belongs to the call around
# them.
WRAPPERS = {
    "QStringLiteral", "QLatin1String", "QLatin1StringView", "QString", "fromUtf8", "fromLatin1",
    "fromStdString", "fromLocal8Bit", "QByteArrayLiteral", "QByteArray", "string", "string_view",
    "u8", "QStringView", "QAnyStringView", "QUtf8StringView",
}

# Calls that put their text in front of the user: any word handed to them is a message.
USER_CALLS = {
    "setWindowTitle", "setText", "setToolTip", "setStatusTip", "setWhatsThis", "setPlaceholderText",
    "setAccessibleName", "setAccessibleDescription", "setTitle", "setLabelText", "setInformativeText",
    "setDetailedText", "setButtonText", "addMenu", "addAction", "addButton", "addRow", "addTab",
    "addItem", "showMessage", "setHeaderLabels", "setHorizontalHeaderLabels", "setSuffix",
    "setPrefix", "setSpecialValueText", "QAction", "QMenu", "QLabel", "QPushButton", "QCheckBox",
    "QRadioButton", "QGroupBox", "QToolButton", "QTableWidgetItem", "QListWidgetItem",
    "QTreeWidgetItem", "QToolBar", "information", "warning", "critical", "question", "about",
    "drawText", "getOpenFileName", "getSaveFileName", "getExistingDirectory", "getOpenFileNames", "ShowMessage",
    "AskYesNo", "Ask", "setNameFilter", "setNameFilters",
}

# Calls whose literal arguments no user reads: names inside the program, keys, debug output,
# D-Bus addresses, resources and file system names.
CODE_CALLS = {
    "setObjectName", "objectName", "findChild", "findChildren", "setProperty", "property",
    "inherits", "qDebug", "qWarning", "qInfo", "qCritical", "qFatal", "Q_ASSERT", "Q_ASSERT_X",
    "assert", "static_assert", "qgetenv", "qEnvironmentVariable", "getenv", "setenv",
    "setOrganizationName", "setApplicationName", "setDesktopFileName", "setOrganizationDomain",
    "QSettings", "beginGroup", "setValue", "createMethodCall", "createSignal", "QDBusInterface",
    "QDBusMessage", "fromTheme", "QIcon", "QPixmap", "QImage", "QImageReader", "QFile", "QDir",
    "QFileInfo", "QUrl", "setStyleSheet", "QRegularExpression", "setDefaultSuffix", "dlopen",
    "dlsym", "Resolve", "SIGNAL", "SLOT", "invokeMethod", "setMimeData", "hasFormat", "setData",
    "QMimeData", "registerObject", "registerService", "GetString", "GetInt", "GetBool",
    "SetString", "SetInt", "SetBool", "curl_easy_setopt", "curl_slist_append", "icalproperty",
    "XML_SetElementHandler", "listAppend", "connect", "Q_CLASSINFO",
}

DEBUG_STREAMS = {"qDebug", "qWarning", "qInfo", "qCritical", "qFatal"}

TOKEN = re.compile(
    r"""
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<directive>^[ \t]*\#[ \t]*(?:include|pragma|error|warning|line|if|ifdef|ifndef|elif)\b
        (?:\\\n|[^\n])*)
  | (?P<string>(?:u8|[uUL])?"(?:\\.|[^"\\\n])*")
  | (?P<char>(?:u8|[uUL])?'(?:\\.|[^'\\\n])+')
  | (?P<number>\.?\d(?:[eEpP][+-]|[\w.'])*)
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<open>[({\[])
  | (?P<close>[)}\]])
  | (?P<comma>,)
  | (?P<semicolon>;)
  | (?P<other>\S)
    """,
    re.M | re.S | re.X,
)

WORDS = re.compile(r"[A-Za-z]{2,}[,;:']?\s+[A-Za-z(\"'{]")
SENTENCE = re.compile(r"^\s*[A-Z][A-Za-z' ]*[a-z][^\n]*?(?:[.!?:]|\.\.\.)\s*$")
ACCELERATOR = re.compile(r"^[\w .'/-]*(?<!&)&[A-Za-z][\w .'/-]*$")
WORD = re.compile(r"[A-Za-z]{2,}")
TITLE_WORD = re.compile(r"^[A-Z][a-z]+$")
URL = re.compile(r"^[a-z][a-z+.-]*://\S*$")
FILE_NAME = re.compile(r"^[\w.~%*/-]*\.[A-Za-z0-9]{1,5}$")
# Style sheets, markup, URLs, paths, shell commands and regular expressions.
CODE_LIKE = re.compile(r"[{][^0-9}]|[=<>]|^\s*\w+\s*:\s*\S+;|://|^[-./~]|\$\d|\[0-9\]|\[\^")
# A command line: the synopsis of a command ("event MM/DD --only-on WEEKDAY TEXT") or an example
# of one ("quorvane-cli show tomorrow"); its words are the command's own and stay as they are.
COMMAND_WORD = re.compile(
    r"^(?:[a-z][a-z-]*|[A-Z][A-Z0-9/_-]+|--?[a-z][a-z-]*|\d+/\d+(?:/\d+)?|\d{4}-\d\d-\d\d|\+?\d+)$")


def Unescape(literal):
    body = literal[literal.index('"') + 1 : -1]
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), body)


def IsCommandLine(text):
    words = [w for w in re.split(r"[\s\[\]|]+", text) if w]
    if text.startswith("quorvane-cli ") and "\"" not in text.split(" ", 2)[1]:
        return all(COMMAND_WORD.match(w) or w.startswith('"') or w.endswith('"') or "." in w for w in words)
    if not words or not all(COMMAND_WORD.match(w) for w in words):
        return False
    # A synopsis is mostly placeholders and options; a sentence is mostly lower-case words.
    lower = sum(1 for w in words if w.islower() and not w.startswith("-"))
    other = sum(1 for w in words if not w.islower() or w.startswith("-"))
    return other >= lower and any(w.isupper() or w.startswith("-") for w in words)


def LooksLikeMessage(text, call, desktop=False):
    """Whether `text`, an argument of `call`, reads like a message; `desktop` for the toolkit's
    code, where a lone capitalised word is a label, a heading or a button."""
    if not WORD.search(text):
        return False
    if FILE_NAME.match(text) or URL.match(text):
        return False
    if call in USER_CALLS:
        return True
    if CODE_LIKE.search(text) or IsCommandLine(text):
        return False
    if desktop and TITLE_WORD.match(text):
        return True
    return bool(WORDS.search(text) or SENTENCE.match(text) or ACCELERATOR.match(text))


def LiteralsIn(path, source):
    """Yields (line, literal text, call) for every literal that is not marked, where call is the
    name of the innermost call the literal is an argument of (through string wrappers)."""
    frames = []  # [opening bracket, name of the call, debug stream depth]
    last_ident = None
    declared_type = None  # "QSettings" in "QSettings settings(": the call is the type's
    pending = None  # [line, pieces, call, marked] of adjacent literals still being joined
    debug_depth = None  # depth at which a qDebug() << stream is running
    previous_kind = None

    def Flush():
        nonlocal pending
        if pending is not None:
            line, pieces, call, marked = pending
            if not marked:
                yield line, "".join(pieces), call
            pending = None

    for match in TOKEN.finditer(source):
        kind = match.lastgroup
        if kind in ("comment", "directive"):
            continue
        if kind != "string":
            yield from Flush()
        if kind == "string":
            text = match.group()
            if pending is not None and previous_kind == "string":
                pending[1].append(Unescape(text))
            else:
                call = None
                for bracket, name in reversed(frames):
                    if bracket == "(" and name in WRAPPERS:
                        continue
                    call = name if bracket == "(" else None
                    break
                line = source.count("\n", 0, match.start()) + 1
                marked = call in MARKERS
                skipped = call in CODE_CALLS or debug_depth is not None
                pending = [line, [Unescape(text)], call, marked or skipped]
        elif kind == "ident":
            declared_type = last_ident if previous_kind == "ident" else None
            last_ident = match.group()
            if last_ident in DEBUG_STREAMS and debug_depth is None:
                debug_depth = len(frames)
        elif kind == "open":
            bracket = match.group()
            name = None
            if previous_kind == "ident":
                name = declared_type if declared_type in CODE_CALLS else last_ident
            frames.append((bracket, name))
        elif kind == "close":
            if frames:
                frames.pop()
            if debug_depth is not None and len(frames) < debug_depth:
                debug_depth = None
        elif kind == "semicolon":
            if debug_depth is not None and len(frames) <= debug_depth:
                debug_depth = None
        previous_kind = kind
    yield from Flush()


def ReadExceptions(root):
    exceptions = []
    listed = os.path.join(root, EXCEPTIONS)
    if not os.path.exists(listed):
        return exceptions
    with open(listed, encoding="utf-8") as listing:
        for raw in listing:
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            parts = re.split(r"\t+| {2,}", line, maxsplit=1)
            if len(parts) != 2:
                print(f"{listed}: not 'path  literal': {line}", file=sys.stderr)
                continue
            path, literal = parts
            literal = literal.strip()
            if literal.startswith('"') and literal.endswith('"'):
                literal = Unescape(literal)
            exceptions.append((path.strip(), literal))
    return exceptions


def Excepted(path, text, exceptions):
    return any(text == literal and fnmatch.fnmatch(path, pattern) for pattern, literal in exceptions)


def SourceFiles(root):
    listed = subprocess.run(
        ["git", "ls-files", "*.cpp", "*.h"], cwd=root, capture_output=True, text=True, check=True
    ).stdout.split()
    return sorted(p for p in listed if not re.match(r"(tests|bench)/", p))


def Quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t") + '"'


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("files", nargs="*")
    options = parser.parse_args(arguments)
    root = os.path.abspath(options.root)
    exceptions = ReadExceptions(root)
    files = [os.path.relpath(os.path.abspath(f), root) for f in options.files] or SourceFiles(root)
    found = 0
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source_file:
            source = source_file.read()
        for line, text, call in LiteralsIn(path, source):
            if LooksLikeMessage(text, call, "/qt/" in path) and not Excepted(path, text, exceptions):
                print(f"{path}:{line}: {Quote(text)}")
                found += 1
    if found:
        print(
            f"{found} text(s) a user reads are not marked for translation: wrap each in qv::Tr "
            "(qv::QtTr in the desktop program), or list it in scripts/untranslated_texts.txt with "
            "the reason it stays in English."
        )
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
