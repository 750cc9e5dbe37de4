#!/usr/bin/env python3
"""Money in the subsystems is read as money.

Fails (exit 1) on
  - a money column read as a double: asDouble("COL"), asDouble(QStringLiteral("COL")) or
    value("COL").toDouble() (also currentValue, QStringLiteral), where COL is declared db::Money
    in one of the */Schema.cpp files and never as a plain number in another table (a name that is
    an amount in one table and a price to four decimals in another tells nothing): such a column
    is read with asMoney;
  - a box read with QString::toDouble (its text, trimmed or not, turned straight into a double): typed
    numbers go through the platform's number reader (decimal comma too).
Every hit is listed as path:line: what. The platform layer, the tests and the benchmarks are
not looked at. The checker runs its own cases first, so a broken checker never passes.

    scripts/check-money.py                      every subsystem folder
    scripts/check-money.py --folders jobs stock only those folders
    scripts/check-money.py --self-test          the checker's own cases
"""

import argparse
import pathlib
import re
import sys
import tempfile

SKIPPED = {"platform", "tests", "bench", "scripts", "cmake", "build"}
SOURCE_SUFFIXES = {".cpp", ".h"}

FIELD = re.compile(r'\{\s*"([A-Z0-9_]+)"\s*,\s*db::(\w+)\b')
PLAIN_NUMBERS = {"Double", "Numeric", "Currency", "Integer"}
# A column name as written in a call: "COL", QStringLiteral("COL"), QLatin1String("COL")...
NAME = r'\s*(?:(?:QStringLiteral|QLatin1String|QString::fromLatin1|QLatin1StringView)\(\s*)?"([A-Z0-9_]+)"\s*\)?\s*'
AS_DOUBLE = re.compile(r'\basDouble\(' + NAME + r'\)')
VALUE_TO_DOUBLE = re.compile(r'(?:\bvalue|\w+Value)\(' + NAME + r'\)\s*\.toDouble\(')
BOX_TO_DOUBLE = re.compile(r'(?:->|\.)text\(\)\s*(?:\.trimmed\(\)\s*)?\.toDouble\(')


def money_columns(root):
    types = {}
    for schema in sorted(root.glob("*/Schema.cpp")):
        for name, kind in FIELD.findall(schema.read_text(encoding="utf-8", errors="replace")):
            types.setdefault(name, set()).add(kind)
    return {name for name, kinds in types.items() if "Money" in kinds and not kinds & PLAIN_NUMBERS}


def subsystem_folders(root):
    return sorted(p.name for p in root.iterdir()
                  if p.is_dir() and not p.name.startswith(".") and p.name not in SKIPPED
                  and not p.name.startswith("build"))


def hits_in(path, text, columns):
    hits = []
    for number, line in enumerate(text.splitlines(), start=1):
        code = line.split("//", 1)[0]
        for pattern, what in ((AS_DOUBLE, "asDouble"), (VALUE_TO_DOUBLE, "value().toDouble()")):
            for match in pattern.finditer(code):
                column = match.group(1)
                # A grid's or a row's value read straight into Money is read exactly.
                exact = pattern is VALUE_TO_DOUBLE and re.search(r'Money::fromDouble\([\w.>-]*$', code[:match.start()])
                if column in columns and not exact:
                    hits.append(f"{path}:{number}: {what} of the money column {column} (read it with asMoney)")
        if BOX_TO_DOUBLE.search(code):
            hits.append(f"{path}:{number}: a box read with QString::toDouble (use the platform's number reader)")
    return hits


def check(root, folders):
    columns = money_columns(root)
    hits = []
    for folder in folders:
        base = root / folder
        if not base.is_dir():
            hits.append(f"{folder}: no such folder")
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                text = path.read_text(encoding="utf-8", errors="replace")
                hits.extend(hits_in(path.relative_to(root).as_posix(), text, columns))
    return hits


TO_DOUBLE = "to" + "Double"


def self_test():
    schema = ('{"CHARAMT", db::Money}, {"UNITS", db::Double},\n    {"BUDGET",  db::Money}, {"BUDGET", db::Logical},\n'
              '{"MATCOST", db::Money}, {"MATCOST", db::Double, 10, 4}\n')
    flagged = {
        'x = q.asDouble("CHARAMT");': "asDouble of the money column CHARAMT",
        'x = q.asDouble(QStringLiteral("BUDGET"));': "asDouble of the money column BUDGET",
        'x = grid->currentValue(QStringLiteral("CHARAMT")).toDouble();': "value().toDouble() of the money column CHARAMT",
        'x = row.value("BUDGET").toDouble();': "value().toDouble() of the money column BUDGET",
        # The box cases are put together here so that this file holds no such read itself.
        f'x = PriceEdit->text().{TO_DOUBLE}();': "a box read with QString::toDouble",
        f'x = PriceEdit->text().trimmed().{TO_DOUBLE}(&ok);': "a box read with QString::toDouble",
        f'x = box.text().{TO_DOUBLE}();': "a box read with QString::toDouble",
    }
    clean = [
        'x = q.asMoney("CHARAMT");',
        'x = q.asDouble("UNITS");',                     # a quantity
        'x = q.asDouble(QStringLiteral("CHARGE"));',     # an alias of a sum, not a column
        'x = sys::readNumber(PriceEdit->text(), &ok);',
        '// x = q.asDouble("CHARAMT"); in a comment',
        'x = settings.value("CHARAMT").toInt();',
        'x = item.asDouble("MATCOST");',                # money in one table, a plain number in another
        'x = sys::Money::fromDouble(grid->currentValue(QStringLiteral("CHARAMT")).toDouble());',
    ]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for folder in ("jobs", "platform", "tests"):
            (root / folder).mkdir()
        (root / "jobs" / "Schema.cpp").write_text(schema)
        (root / "jobs" / "Flagged.cpp").write_text("\n".join(flagged) + "\n")
        (root / "jobs" / "Clean.cpp").write_text("\n".join(clean) + "\n")
        # The platform and the tests may read doubles as they like.
        (root / "platform" / "Reader.cpp").write_text('x = q.asDouble("CHARAMT");\n')
        (root / "tests" / "ReaderTest.cpp").write_text('x = q.asDouble("CHARAMT");\n')
        if money_columns(root) != {"CHARAMT", "BUDGET"}:
            failures.append(f"money columns read as {sorted(money_columns(root))}")
        if subsystem_folders(root) != ["jobs"]:
            failures.append(f"folders looked at: {subsystem_folders(root)}")
        hits = check(root, subsystem_folders(root))
        for number, (line, what) in enumerate(flagged.items(), start=1):
            if not any(h.startswith(f"jobs/Flagged.cpp:{number}:") and what in h for h in hits):
                failures.append(f"not flagged: {line}")
        for hit in hits:
            if not hit.startswith("jobs/Flagged.cpp:"):
                failures.append(f"flagged wrongly: {hit}")
        if len(hits) != len(flagged):
            failures.append(f"{len(hits)} hits for {len(flagged)} flagged lines")
    for failure in failures:
        print("self-test: " + failure, file=sys.stderr)
    return not failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--folders", nargs="+", help="subsystem folders to look at (default: all)")
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parent.parent, type=pathlib.Path)
    parser.add_argument("--self-test", action="store_true", help="run the checker's own cases")
    args = parser.parse_args()
    if args.self_test:
        ok = self_test()
        print("check-money self-test: " + ("passed" if ok else "FAILED"))
        return 0 if ok else 1
    if not self_test():
        print("check-money: the self-test failed", file=sys.stderr)
        return 1
    root = args.root.resolve()
    hits = check(root, args.folders or subsystem_folders(root))
    for hit in hits:
        print(hit)
    if hits:
        print(f"check-money: {len(hits)} place(s) read money or a box as a double", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
