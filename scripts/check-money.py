#!/usr/bin/env python3
"""Money in the subsystems is read as money.

Fails (exit 1) on
  - a money column read as a double: asDouble("COL"), asDouble(QStringLiteral("COL")) or
    value("COL").toDouble() (also currentValue, QStringLiteral), where COL is declared db::Money
    in one of the */Schema.cpp files and never as a plain number in another table (a name that is
    an amount in one table and a price to four decimals in another tells nothing): such a column
    is read with asMoney;
  - a box read with QString::toDouble (its text, trimmed or not, turned straight into a double): typed
    numbers go through the platform's number reader (decimal comma too);
  - a money column given a double: set("COL", x.toDouble()) or setValue(...), COL as above: the
    amount is bound as sys::Money (QVariant::fromValue), which the data layer stores exactly;
  - a double field, variable or parameter with a money name: one whose name holds amount, amt,
    total, price, cost, charge, bill, gst, tax, balance, paid, owed, percent or budget (any case), unless the
    name ends in a measure of the page (X, Y, W, Top, Width, Height, Left, Right, ...): amounts
    are sys::Money and percentages sys::Percent. DOUBLES_RIGHT names the doubles that are right
    (a quantity, a scale) and why; DOUBLES_BEFORE the ones from before this check, which only
    shrinks (a name that is no longer there must leave it).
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
SET_TO_DOUBLE = re.compile(r'\bset(?:Value)?\(' + NAME + r',[^;]*\.toDouble\(\)\s*\)\s*;')
DOUBLE_NAMED = re.compile(r'\bdouble\s+(\w+)\s*(?=[=;{,)\[])')
MONEY_WORD = re.compile(r'amount|amt|total|price|cost|charge|bill|gst|tax|balance|paid|owed|percent|budget', re.I)
PAGE_MEASURE = re.compile(r'(?:X|Y|W|H)$|Top|Bottom|Left|Right|Width|Height|Step|Gap|Margin|Size|Column|Points')

# Doubles with a money name that are right, as "path:name": why.
DOUBLES_RIGHT = {
    "jobs/TSDirectForm.cpp:total": "the hours of a timesheet, a quantity",
    "stock/StockListReport.cpp:totalItems": "a count of stock units, a quantity",
    "stock/StockDetails.h:total": "the units of an item on hand and on order, a quantity",
    "stock/StockItemRecords.h:total": "the units of an item on hand and on order, a quantity",
    "stock/StockItemRecords.cpp:total": "the units of an item on hand and on order, a quantity",
    "purchasing/StockOrderRows.h:unitCharge": "UNITCHAR is no money column: a buy price it holds may carry "
    "more than two decimals (MATBUY), and is stored as it is",
    "finreports/JournalReports.cpp:tax": "the place of the tax column on the page",
    "jobs/QuickEntryPosting.h:costRate": "a rate per unit, kept as a plain number (COSTRATE is no money column)",
    "jobs/CodeTables.h:costRate": "a rate per unit, kept as a plain number (COSTRATE is no money column)",
    "jobs/CodeTables.h:overtimeCost": "a rate per unit, kept as a plain number",
    "jobs/CodeTables.h:doubleTimeCost": "a rate per unit, kept as a plain number",
    "jobs/WipLedgers.h:costRate": "a rate per unit, kept as a plain number (COSTRATE is no money column)",
    "jobs/WipLedgers.cpp:cost": "a rate per unit, kept as a plain number (COSTRATE is no money column)",
    "jobs/YUXQuickEntryForm.h:CostRate": "a rate per unit, kept as a plain number (COSTRATE is no money column)",
    "jobs/YUXQuickEntryForm.h:dPltCost": "a rate per unit, kept as a plain number (COSTRATE is no money column)",
    "jobs/ValidationForm.cpp:cost": "a rate per unit, kept as a plain number (COSTRATE is no money column)",
    "jobs/CodeTables.h:chargeRate": "a rate per unit, kept as a plain number (CHARGERATE is no money column)",
    "jobs/CodeTables.h:overtimeCharge": "a rate per unit, kept as a plain number",
    "jobs/CodeTables.h:doubleTimeCharge": "a rate per unit, kept as a plain number",
    "jobs/ValidationForm.cpp:charge": "a rate per unit, kept as a plain number (CHARGERATE is no money column)",
    "jobs/WipLedgers.cpp:charge": "a rate per unit, kept as a plain number (CHARGERATE is no money column)",
    "jobs/WipLedgers.h:chargeRate": "a rate per unit, kept as a plain number (CHARGERATE is no money column)",
    "jobs/YUXQuickEntryForm.h:ChargeRate": "a rate per unit, kept as a plain number (CHARGERATE is no money column)",
}

# Doubles with a money name from before this check, as "path:name". Each leaves the list when it
# becomes sys::Money or sys::Percent; the list only shrinks.
DOUBLES_BEFORE = set()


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
        for match in SET_TO_DOUBLE.finditer(code):
            if match.group(1) in columns:
                hits.append(f"{path}:{number}: the money column {match.group(1)} given a double (bind the sys::Money)")
        for match in DOUBLE_NAMED.finditer(code):
            name = match.group(1)
            if MONEY_WORD.search(name) and not PAGE_MEASURE.search(name):
                hits.append(f"{path}:{number}: the double {name} has a money name (make it sys::Money or sys::Percent)")
    return hits


def named(hit):
    """The "path:name" of a double's hit, or None for another hit."""
    m = re.match(r"(.*?):\d+: the double (\w+) has a money name", hit)
    return f"{m.group(1)}:{m.group(2)}" if m else None


def check(root, folders, right=None, before=None):
    right = DOUBLES_RIGHT if right is None else right
    before = DOUBLES_BEFORE if before is None else before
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
    seen = {named(h) for h in hits} - {None}
    hits = [h for h in hits if named(h) not in right and named(h) not in before]
    whole = folders == subsystem_folders(root)
    for name in sorted((set(right) | set(before)) - seen):
        if whole or name.split("/")[0] in folders:
            hits.append(f"scripts/check-money.py: no double {name} any more: take it off its list")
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
        f'row.set(QStringLiteral("CHARAMT"), amount.{TO_DOUBLE}());': "the money column CHARAMT given a double",
        f't.setValue("BUDGET", sys::Money::whole(n).{TO_DOUBLE}());': "the money column BUDGET given a double",
        'double dGSTPercent = 0;': "the double dGSTPercent has a money name",
        'const double lineTotal = a + b;': "the double lineTotal has a money name",
        'Money split(double owedShare);': "the double owedShare has a money name",
        'double dToBill = 0;': "the double dToBill has a money name",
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
        f'row.set(QStringLiteral("UNITS"), units.{TO_DOUBLE}());',   # a quantity column
        'row.set(QStringLiteral("CHARAMT"), QVariant::fromValue(amount));',
        'constexpr double kAmountX = 90, kTaxWidth = 28;',       # places on a page
        'double units = 0;',
        'double totalHours = 0;',                                 # on the list of doubles that are right
        'sys::Percent dGSTPercent;',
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
        hits = check(root, subsystem_folders(root), right={"jobs/Clean.cpp:totalHours": "hours"}, before=set())
        for number, (line, what) in enumerate(flagged.items(), start=1):
            if not any(h.startswith(f"jobs/Flagged.cpp:{number}:") and what in h for h in hits):
                failures.append(f"not flagged: {line}")
        for hit in hits:
            if not hit.startswith("jobs/Flagged.cpp:"):
                failures.append(f"flagged wrongly: {hit}")
        if len(hits) != len(flagged):
            failures.append(f"{len(hits)} hits for {len(flagged)} flagged lines")
        # A listed double that is no longer there is to be taken off its list.
        stale = check(root, ["jobs"], right={"jobs/Clean.cpp:totalHours": "hours"}, before={"jobs/Gone.cpp:dTotal"})
        if not any("jobs/Gone.cpp:dTotal" in h and "take it off" in h for h in stale):
            failures.append("a stale entry of DOUBLES_BEFORE is not named")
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
