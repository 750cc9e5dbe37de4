#!/usr/bin/env bash
# Moves units between area folders: the file, its namespace, every include of it and every use
# of its names, and the unit's own test.
#
#   bash scripts/move-units.sh [TREE]        (TREE: a git checkout of the project; default: .)
#
# What it does, in order (every step is idempotent: a second run changes nothing):
#   1. git mv of the units (and of their own tests) listed in MOVES below;
#   2. include lines rewritten to the new paths, kept in order within a sorted include block;
#   3. in every file that works inside the old namespace (namespace X { ... } or using namespace
#      X) and sees a moved header, directly or through other headers, the moved names used
#      unqualified get the new namespace (strings and comments untouched);
#   4. the moved units' own namespace becomes their folder's;
#   5. qualified names old::Name become new::Name everywhere in the tree (code, tests, bench);
#   6. docs/screens.md regenerated (scripts/screen-index.py).
# It commits nothing; review with `git status`, then commit the result alone. Hand work left to
# the mover: a moved test's fixture, and folding a moved unit into one already there.
set -euo pipefail
cd "${1:-.}"
test -d .git -o -f .git || { echo "not a git checkout: $(pwd)" >&2; exit 2; }

# old unit | new unit | old namespace | new namespace
MOVES='
customers/JobNumbers|jobs/JobNumbers|customers|jobs
customers/ServiceJobCards|jobs/ServiceJobCards|customers|jobs
shell/ValidationForm|jobs/ValidationForm|shell|jobs
shell/ChangeRatesForm|jobs/ChangeRatesForm|shell|jobs
shell/RateEntryForm|jobs/RateEntryForm|shell|jobs
shell/NewEmployeeForm|jobs/NewEmployeeForm|shell|jobs
shell/CoyListForm|company/CoyListForm|shell|company
shell/ActiveCoyForm|company/ActiveCoyForm|shell|company
shell/CBValidationForm|company/CBValidationForm|shell|company
shell/AcctDetForm|company/AcctDetForm|shell|company
shell/AcctAudRptForm|company/AcctAudRptForm|shell|company
shell/CompanyEditor|company/CompanyEditor|shell|company
shell/CompanyRecord|company/CompanyRecord|shell|company
shell/CompanyLogo|company/CompanyLogo|shell|company
shell/CoyLogoForm|company/CoyLogoForm|shell|company
platform/ui/ReportDialog|platform/report/ReportDialog|ui|report
'
# The moved units' own tests follow them.
TEST_MOVES='
tests/customers/JobNumbersTest.cpp|tests/jobs/JobNumbersTest.cpp
tests/shell/SettingsFormTest.cpp|tests/company/SettingsFormTest.cpp
tests/shell/AccountPickListsTest.cpp|tests/company/AccountPickListsTest.cpp
tests/platform/ui/ReportDialogTest.cpp|tests/platform/report/ReportDialogTest.cpp
'

move() {
    if [ -e "$1" ] && [ ! -e "$2" ]; then
        git mv "$1" "$2"
    elif [ -e "$1" ] && [ -e "$2" ]; then
        echo "both $1 and $2 exist: resolve by hand" >&2
        exit 1
    fi
}

# 1. The files.
while IFS='|' read -r old new _ _; do
    [ -n "$old" ] || continue
    for ext in h cpp; do move "$old.$ext" "$new.$ext"; done
done <<< "$MOVES"
while IFS='|' read -r old new; do
    [ -n "$old" ] || continue
    move "$old" "$new"
done <<< "$TEST_MOVES"

# 2.-5. The sources.
MOVES="$MOVES" python3 - <<'PYTHON'
import os
import re
import subprocess

moves = [tuple(line.split("|")) for line in os.environ["MOVES"].split() if line.strip()]
files = [f for f in subprocess.run(["git", "ls-files", "*.h", "*.cpp"], capture_output=True, text=True,
                                   check=True).stdout.split() if os.path.exists(f)]
text = {f: open(f, encoding="utf-8").read() for f in files}
changed = set()


def blanked(src):
    """`src` with the insides of comments, strings and character literals replaced by spaces
    (newlines kept), so that offsets stay the same."""
    out = list(src)
    i, n = 0, len(src)
    while i < n:
        c = src[i]
        if src.startswith("//", i):
            j = src.find("\n", i)
            j = n if j < 0 else j
            for k in range(i, j):
                out[k] = " "
            i = j
        elif src.startswith("/*", i):
            j = src.find("*/", i + 2)
            j = n if j < 0 else j + 2
            for k in range(i, j):
                if out[k] != "\n":
                    out[k] = " "
            i = j
        elif c == 'R' and src.startswith('R"', i) and (i == 0 or not (src[i - 1].isalnum() or src[i - 1] == "_")):
            d = src.index("(", i)
            delim = ")" + src[i + 2:d] + '"'
            j = src.index(delim, d) + len(delim)
            for k in range(i, j):
                if out[k] != "\n":
                    out[k] = " "
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and src[i - 1].isalnum():  # digit separator 1'000
                i += 1
                continue
            j = i + 1
            while j < n and src[j] != c:
                j += 2 if src[j] == "\\" else 1
            for k in range(i + 1, min(j, n)):
                out[k] = " "
            i = j + 1
        else:
            i += 1
    return "".join(out)


def declared_names(header, namespaces):
    """The names a header declares at the top level of its namespace (one of `namespaces`)."""
    code = blanked(open(header, encoding="utf-8").read())
    code = re.sub(r"^\s*#.*$", "", code, flags=re.M)
    names = []
    opening = re.compile(r"\bnamespace\s+(?:" + "|".join(namespaces) + r")\s*\{")
    for m in opening.finditer(code):
        i = m.end()
        depth = 0
        stmt = ""
        while i < len(code):
            c = code[i]
            if c == "{":
                if depth == 0:
                    names.append(name_of(stmt))
                    stmt = ""
                depth += 1
            elif c == "}":
                if depth == 0:
                    break
                depth -= 1
                if depth == 0:
                    stmt = ""
            elif depth == 0:
                if c == ";":
                    names.append(name_of(stmt))
                    stmt = ""
                else:
                    stmt += c
            i += 1
    return [n for n in dict.fromkeys(names) if n]


def name_of(stmt):
    s = re.sub(r"^\s*template\s*<[^{;]*?>\s*", "", stmt.strip())
    if not s:
        return None
    m = re.match(r"(?:struct|class|enum(?:\s+class)?)\s+(\w+)", s)
    if m:
        return m.group(1)
    m = re.match(r"using\s+(\w+)\s*=", s)
    if m:
        return m.group(1)
    eq, paren = s.find("="), s.find("(")
    if paren >= 0 and (eq < 0 or paren < eq):
        m = re.search(r"(\w+)\s*$", s[:paren])
    elif eq >= 0:
        m = re.search(r"(\w+)\s*(?:\{[^}]*\})?\s*$", s[:eq])
    else:
        m = re.search(r"(\w+)\s*(?:\{[^}]*\})?\s*$", s)
    return m.group(1) if m and m.group(1) not in ("operator",) else None


INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)

# 2. Include lines.
renamed = {old + ".h": new + ".h" for old, new, _, _ in moves}


def rewrite_includes(src):
    lines = src.split("\n")
    i = 0
    while i < len(lines):
        m = INCLUDE.match(lines[i])
        if not m or m.group(1) not in renamed:
            i += 1
            continue
        new_header = renamed[m.group(1)]
        first = i
        while first > 0 and INCLUDE.match(lines[first - 1]):
            first -= 1
        last = i
        while last + 1 < len(lines) and INCLUDE.match(lines[last + 1]):
            last += 1
        block = lines[first:last + 1]
        was_sorted = block == sorted(block)
        if any((inc := INCLUDE.match(l)) and inc.group(1) == new_header for l in lines):
            del lines[i]
            continue
        lines[i] = f'#include "{new_header}"'
        if was_sorted:
            lines[first:last + 1] = sorted(lines[first:last + 1])
        i = first
    return "\n".join(lines)


for f in files:
    new = rewrite_includes(text[f])
    if new != text[f]:
        text[f] = new
        changed.add(f)


# Which headers each file sees, through the tree's own headers.
def direct_includes(f):
    found = []
    for m in INCLUDE.finditer(text[f]):
        inc = m.group(1)
        if inc in text:
            found.append(inc)
        else:
            beside = os.path.normpath(os.path.join(os.path.dirname(f), inc))
            if beside in text:
                found.append(beside)
    return found


direct = {f: direct_includes(f) for f in files}
seen_cache = {}


def seen(f):
    if f in seen_cache:
        return seen_cache[f]
    seen_cache[f] = set()
    result = set()
    for inc in direct[f]:
        result.add(inc)
        result |= seen(inc)
    seen_cache[f] = result
    return result


# 3. Unqualified uses inside the old namespace.
moved_files = {}
for old, new, old_ns, new_ns in moves:
    for ext in (".h", ".cpp"):
        moved_files[new + ext] = (old_ns, new_ns)
names = {}
for old, new, old_ns, new_ns in moves:
    if os.path.exists(new + ".h"):
        names[new + ".h"] = declared_names(new + ".h", [old_ns, new_ns])
        print(f"{new}.h ({old_ns} -> {new_ns}): {' '.join(names[new + '.h'])}")


# Words after which a name is used, not declared.
USE_AFTER = {"return", "const", "static", "constexpr", "inline", "new", "case", "throw", "else", "do",
             "volatile", "mutable", "typename", "co_return", "co_yield", "friend", "virtual", "explicit",
             "extern", "sizeof", "and", "or", "not", "decltype", "alignof", "public", "protected", "private"}


def qualify(src, symbols, new_ns):
    code = blanked(src)
    pattern = re.compile(r"\b(" + "|".join(map(re.escape, symbols)) + r")\b")
    hits = []
    declared_here = set()
    for m in pattern.finditer(code):
        before = code[max(0, m.start() - 60):m.start()].rstrip()
        if before.endswith(("::", ".", "->", "~")) or re.search(r"\b(?:struct|class|enum)\s*$", before):
            continue
        word = re.search(r"(\w+)\s*[&*]*\s*$", before)
        if word and re.search(r"\w\s*[&*]*\s*$", before) and word.group(1) not in USE_AFTER:
            declared_here.add(m.group(1))  # a name of the file's own (`void addDepartment(...)`)
            continue
        hits.append(m)
    out = []
    last = 0
    for m in hits:
        if m.group(1) in declared_here:
            continue
        out.append(src[last:m.start()])
        out.append(new_ns + "::" + m.group(1))
        last = m.end()
    out.append(src[last:])
    return "".join(out)


for old, new, old_ns, new_ns in moves:
    header = new + ".h"
    if header not in names or not names[header]:
        continue
    opens = re.compile(r"\bnamespace\s+" + old_ns + r"\s*\{|\busing\s+namespace\s+" + old_ns + r"\s*;")
    for f in files:
        if f in (new + ".h", new + ".cpp"):
            continue
        if header not in seen(f) or not opens.search(blanked(text[f])):
            continue
        if moved_files.get(f) == (old_ns, new_ns):
            continue  # moves along with the names it uses
        updated = qualify(text[f], names[header], new_ns)
        if updated != text[f]:
            text[f] = updated
            changed.add(f)

# 3b. Blocks of forward declarations of moved names only: `namespace customers { struct CompanySettings; }`.
for old, new, old_ns, new_ns in moves:
    header = new + ".h"
    if not names.get(header):
        continue
    decl = r"\s*(?:struct|class)\s+(?:" + "|".join(map(re.escape, names[header])) + r")\s*;"
    block = re.compile(r"\bnamespace\s+" + old_ns + r"(\s*\{(?:" + decl + r")+\s*\})")
    for f in files:
        updated = block.sub(lambda m: "namespace " + new_ns + m.group(1), text[f])
        if updated != text[f]:
            text[f] = updated
            changed.add(f)

# 4. The moved units' namespace.
for f, (old_ns, new_ns) in moved_files.items():
    if f not in text:
        continue
    updated = re.sub(r"\bnamespace " + old_ns + r"\b", "namespace " + new_ns, text[f])
    if updated != text[f]:
        text[f] = updated
        changed.add(f)

# 5. Qualified names.
for old, new, old_ns, new_ns in moves:
    header = new + ".h"
    if not names.get(header):
        continue
    pattern = re.compile(r"(?<![\w:])(?:::)?" + old_ns + r"::(" + "|".join(map(re.escape, names[header])) + r")\b")
    for f in files:
        if f.startswith("platform/"):
            continue  # the platform names no area but in a comment; its headers are left as they are
        updated = pattern.sub(lambda m: new_ns + "::" + m.group(1), text[f])
        if updated != text[f]:
            text[f] = updated
            changed.add(f)

for f in sorted(changed):
    with open(f, "w", encoding="utf-8") as out:
        out.write(text[f])
print(f"{len(changed)} files rewritten")
PYTHON

# 6. The screen index names the moved screens by their new homes.
python3 scripts/screen-index.py
