#!/usr/bin/env python3
"""Writes docs/screens.md, the index of the system's screens: each window caption, the form class
that shows it, the file of that class, and the handlers that open it (with their buttons'
captions), so that a screen is found from what it shows.

    python3 scripts/screen-index.py            rewrites docs/screens.md
    python3 scripts/screen-index.py --check    fails (1) when docs/screens.md is not what the code gives

It reads the sources with regular expressions (scripts/sourcetree.py), no build:
  - a form is a class that derives from QDialog or QMainWindow (ui::Form, ui::DataForm, ...);
  - its captions are the texts of the setWindowTitle(...) calls of its own members, and of
    its openers on the form they made ("…" stands for a part that is not a fixed text, such as
    the business name; a named text constant is looked up);
  - its openers are the functions that make one (a variable, new, std::make_unique, or an
    opener template such as cashbook::accountFormOpener<T>), outside tests/ and bench/;
  - a screen opened by name (platform/ui/ScreenRegistry.h) is the form its area registers under
    that name (ui::registerForm<T>("name", ...), ui::registerScreen("name", typeid(T), ...)),
    and its openers are the functions that call an open...("name") with the name as a literal.
    --check also fails on ui::openScreen("name") of a name nobody registers.
"""

import argparse
import difflib
import os
import re
import sys
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sourcetree import QT_WINDOWS, STRING_CONSTANT, derived_classes, load_tree, matching  # noqa: E402

OUTPUT = "docs/screens.md"
NOT_OPENERS = {"FormPointerScope", "dynamic_cast", "static_cast", "qobject_cast", "findChild", "findChildren",
               "QPointer", "unique_ptr", "function", "registerForm", "registerCompanyForm"}
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
# Where a class is made: new X, make_unique<X>, an opener template f<X>(...), or a variable X x.
# A screen registered by name, and a call that opens one by name.
REGISTERED = re.compile(r'\bregister\w*\s*<\s*(?:\w+::)*(\w+)\s*>\s*\(\s*(?:QStringLiteral\s*\(\s*)?"((?:[^"\\]|\\.)*)"'
                        r'|\bregisterScreen\s*\(\s*(?:QStringLiteral\s*\(\s*)?"((?:[^"\\]|\\.)*)"\s*\)?\s*,\s*typeid\s*\(\s*(?:\w+::)*(\w+)\s*\)')
OPENED_BY_NAME = re.compile(r'\b(open\w*)\s*\(\s*(?:QStringLiteral\s*\(\s*)?"((?:[^"\\]|\\.)*)"', re.IGNORECASE)
MADE = re.compile(r"(?:\bnew\s+|\bmake_unique\s*<\s*|\b(\w+)\s*<\s*)((?:\w+::)*)(\w+)\s*>?\s*[({]"
                  r"|\b((?:\w+::)*)(\w+)\s+(\w+)\s*[({;]")


def unescape(text):
    return text.replace('\\"', '"').replace("\\\\", "\\")


def split_operator(expr, op):
    """`expr` split at `op` outside brackets (the code, with literals blanked)."""
    parts, depth, start = [], 0, 0
    for i, ch in enumerate(expr):
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            depth -= 1
        elif ch == op and depth == 0:
            parts.append((start, i))
            start = i + 1
    parts.append((start, len(expr)))
    return parts


def expression_end(code, pos):
    """The end of the expression that begins at `pos`: a comma or a closing bracket outside brackets."""
    depth = 0
    for i in range(pos, len(code)):
        if code[i] in "([{":
            depth += 1
        elif code[i] in ")]}":
            if depth == 0:
                return i
            depth -= 1
        elif code[i] in ",;" and depth == 0:
            return i
    return len(code)


def captions_of(raw, code, constants):
    """The texts an argument of setWindowTitle can give: a fixed text, texts joined with "…" for
    the parts that are not fixed, or each branch of a ?: choice. None fixed: no caption."""
    question = split_operator(code, "?")
    if len(question) > 1:
        (s, e), = [question[-1]]
        branches = split_operator(code[s:e], ":")
        result = []
        for bs, be in branches:
            result += captions_of(raw[s + bs:s + be], code[s + bs:s + be], constants)
        return result
    pieces = []
    for s, e in split_operator(code, "+"):
        part_raw, part = raw[s:e].strip(), code[s:e].strip()
        literal = LITERAL.search(part_raw) if '"' in part else None
        name = re.fullmatch(r"(?:\w+::)*(\w+)", part)
        if literal and re.fullmatch(r'(?:QStringLiteral|QLatin1String|QString|tr)?\s*\(?\s*"\s*"\s*\)?', re.sub(r'"[^"]*"', '""', part)):
            pieces.append(unescape(literal.group(1)))
        elif name and name.group(1) in constants:
            pieces.append(constants[name.group(1)])
        elif not pieces or pieces[-1] != "…":
            pieces.append("…")
    text = "".join(pieces)
    return [text] if text.strip("… ") else []


def call_arguments(src, pos):
    """(raw, code) of the arguments of the call whose "(" is at `pos`."""
    end = matching(src.code, pos, "(", ")")
    return src.raw[pos + 1:end - 1], src.code[pos + 1:end - 1]


def button_caption(sources_of_class, handler):
    """The caption of the button (or menu item) whose click handler `handler` is ("New" for
    NewBtnClick, when NewBtn is made with that text)."""
    member = handler[:-len("Click")] if handler.endswith("Click") else None
    if not member:
        return None
    pattern = re.compile(r"\b" + re.escape(member) + r"\s*(?:=|->\s*setText\s*\()")
    for src in sources_of_class:
        for m in pattern.finditer(src.code):
            end = src.code.find(";", m.end())
            literal = LITERAL.search(src.raw, m.end(), end if end >= 0 else len(src.raw))
            if literal:
                return unescape(literal.group(1)).replace("&&", "\0").replace("&", "").replace("\0", "&")
    return None


def sender_of_lambda(src, pos):
    """The first argument of the connect(...) call whose lambda holds `pos`, if any."""
    for m in re.finditer(r"\bconnect\s*\(\s*(\w+)\s*,", src.code[max(0, pos - 600):pos]):
        start = max(0, pos - 600) + m.start()
        open_paren = src.code.index("(", start)
        if matching(src.code, open_paren, "(", ")") > pos:
            return m.group(1)
    return None


def namespace_of(src, pos):
    names = []
    for m in re.finditer(r"\bnamespace\s+([\w:]+)\s*\{", src.code[:pos]):
        if matching(src.code, m.end() - 1, "{", "}") > pos:
            names.append(m.group(1))
    return "::".join(names)


def opener_text(src, pos, function, members):
    """How the function `function` of `src`, at `pos`, is named in the index: with the caption of
    the button (or menu item) that runs it, where one is found."""
    handler = function.split("::")[-1]
    owner = function.split("::")[-2] if "::" in function else None
    where = f"{function}"
    sender = sender_of_lambda(src, pos)
    label = button_caption(members.get(owner, [src]), sender + "Click") if sender else None
    if sender and label:
        where += f" ({sender}: \"{label}\")"
    elif sender:
        where += f" ({sender})"
    else:
        label = button_caption(members.get(owner, [src]), handler)
        if label:
            where += f" (\"{label}\")"
    return where


def build_index(root, problems=None):
    sources = load_tree(root)
    forms = derived_classes(sources, QT_WINDOWS)
    constants = {}
    for src in sources.values():
        for m in STRING_CONSTANT.finditer(src.raw):
            constants.setdefault(m.group(1), unescape(m.group(2)))

    home = {}  # form -> (header path, qualified name)
    for path, src in sources.items():
        for name in src.classes:
            if name in forms and (name not in home or path.endswith(".h")):
                m = re.search(r"\b(?:class|struct)\s+" + re.escape(name) + r"\b", src.code)
                ns = namespace_of(src, m.start()) if m else ""
                home[name] = (path, f"{ns}::{name}" if ns else name)

    members = defaultdict(list)  # class -> the files that define its members or declare it
    for src in sources.values():
        for name in (src.defines_members_of | set(src.classes)) & forms:
            members[name].append(src)

    captions = defaultdict(set)
    openers = defaultdict(set)
    for src in sources.values():
        for m in re.finditer(r"\bsetWindowTitle\s*\(", src.code):
            function = src.function_at(m.start())
            owner = function.split("::")[-2] if function and "::" in function else None
            raw, code = call_arguments(src, m.end() - 1)
            variable = re.search(r"\b(\w+)\s*(?:\.|->)\s*$", src.code[max(0, m.start() - 80):m.start()])
            target = owner
            if variable and variable.group(1) != "this":  # a form its opener made: the variable's class, from the same function
                body = src.code[src.function_start(m.start()):m.start()]  # a lambda's parameters too
                var = re.escape(variable.group(1))
                # the nearest declaration before the call (one name may be made twice in a function)
                made = list(re.finditer(r"\b(\w+)\s*[*&]?\s+" + var + r"\s*[({;=,)]", body)) + \
                    list(re.finditer(r"\b" + var + r"\s*=\s*(?:new\s+|std::make_unique\s*<\s*)(?:\w+::)*(\w+)", body))
                target = max(made, key=lambda d: d.start()).group(1) if made else None
            if target in forms:
                captions[target].update(captions_of(raw, code, constants))

        for m in MADE.finditer(src.code):
            form = m.group(3) or m.group(5)
            if form not in forms or (m.group(1) and m.group(1) in NOT_OPENERS):
                continue
            if m.group(5) and m.group(6) in ("override", "const", "final"):
                continue
            function = src.function_at(m.start())
            if not function:
                continue  # a declaration: a member, a parameter, a function's return
            if function.split("::")[-1] == form or function == f"{form}::{form}":
                continue  # its own constructor
            openers[form].add(f"{opener_text(src, m.start(), function, members)} in {src.path}")

    # Screens opened by name: the registry's names, then the calls that open them.
    registered = {}
    for src in sources.values():
        for m in REGISTERED.finditer(src.raw):
            if src.code[m.start()].isspace():
                continue  # in a comment
            form, name = (m.group(1), m.group(2)) if m.group(1) else (m.group(4), m.group(3))
            registered[unescape(name)] = form
    for src in sources.values():
        for m in OPENED_BY_NAME.finditer(src.raw):
            if src.code[m.start()].isspace():
                continue  # in a comment
            name = unescape(m.group(2))
            function = src.function_at(m.start())
            if name not in registered:
                if m.group(1) == "openScreen" and problems is not None:
                    problems.append(f"{src.path}:{src.raw.count(chr(10), 0, m.start()) + 1}: no area registers "
                                    f"the screen \"{name}\"")
                continue
            if function and registered[name] in forms:
                where = opener_text(src, m.start(), function, members)
                openers[registered[name]].add(f"{where} in {src.path}, by name \"{name}\"")

    # Captions that a base sets from what its forms give it: a title method the form overrides
    # (setWindowTitle(caption())), or a title in the set-up its constructor hands the base.
    title_methods = set()
    for src in sources.values():
        for m in re.finditer(r"\bsetWindowTitle\s*\(\s*(\w+)\s*\([^()]*\)\s*\)", src.code):
            title_methods.add(m.group(1))
    for src in sources.values():
        for name, start, end, head in src.functions():
            parts = name.split("::")
            if len(parts) < 2 or parts[-2] not in forms:
                continue
            if parts[-1] in title_methods:
                for r in re.finditer(r"\breturn\b([^;]*);", src.code[start:end]):
                    s, e = start + r.start(1), start + r.end(1)
                    captions[parts[-2]].update(captions_of(src.raw[s:e], src.code[s:e], constants))
            elif parts[-1] == parts[-2]:
                for t in re.finditer(r"\.title(Prefix)?\s*=\s*", src.code[head:start]):
                    s = head + t.end()
                    e = expression_end(src.code, s)
                    texts = captions_of(src.raw[s:e], src.code[s:e], constants)
                    captions[parts[-2]].update(text + ("…" if t.group(1) and not text.endswith("…") else "")
                                               for text in texts)

    # A form that sets no caption of its own shows one of its base's.
    bases = {}
    for src in sources.values():
        bases.update({name: [b for b, _ in parents] for name, (parents, _) in src.classes.items()})
    for form in sorted(forms):
        base = form
        while not captions[form] and bases.get(base):
            base = bases[base][0]
            captions[form] = set(captions.get(base, ()))

    rows = []
    for form, (path, qualified) in home.items():
        if not captions[form] and not openers[form]:
            continue  # a base that no screen is made of
        for caption in sorted(captions[form]) or [""]:
            rows.append((caption, qualified, path, sorted(openers[form])))
    rows.sort(key=lambda r: (r[0] == "", r[0].strip(" .:…").lower(), r[1]))
    return rows


def cell(text):
    return "`" + text.replace("|", "\\|").replace("`", "'") + "`" if text else "—"


def render(rows):
    lines = [
        "# Screens",
        "",
        "Every window of the system by its caption: the form class that shows it, the file of that class",
        "and the handlers that open it (the button's caption in brackets). \"…\" stands for a part of a",
        "caption that is not fixed, such as a business name. Generated from the code by",
        "`python3 scripts/screen-index.py`; CI fails when this file is not what the code gives, so run",
        "it after adding or renaming a screen.",
        "",
        "| Caption | Form | File | Opened from |",
        "|---|---|---|---|",
    ]
    for caption, qualified, path, openers in rows:
        opened = "<br>".join(cell(o) for o in openers) if openers else "—"
        lines.append(f"| {cell(caption)} | {cell(qualified)} | {cell(path)} | {opened} |")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--check", action="store_true", help="compare with docs/screens.md instead of writing it")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    problems = []
    text = render(build_index(root, problems))
    for p in problems:
        print(p, file=sys.stderr)
    target = os.path.join(root, OUTPUT)
    if args.check:
        current = open(target, encoding="utf-8").read() if os.path.exists(target) else ""
        if current != text:
            sys.stdout.writelines(difflib.unified_diff(current.splitlines(True), text.splitlines(True),
                                                       OUTPUT, OUTPUT + " (from the code)"))
            print(f"{OUTPUT} is out of date: run python3 scripts/screen-index.py", file=sys.stderr)
            return 1
        return 1 if problems else 0
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
