#!/usr/bin/env python3
"""Money in the subsystems is read as money.

Fails (exit 1) on
  - a money column read as a double, by any route: asDouble("COL"), asDouble(QStringLiteral("COL")),
    any accessor given the column's name and turned into a double (value("COL").toDouble(),
    currentValue, a helper v("COL") or field("COL"), a grid's value(row, "COL"); also inside
    Money::fromDouble, which reads the double first), or a scalar whose SQL selects the column
    (SELECT COL FROM ..., SUM(COL) too) turned into a double, straight away or through the QVariant
    it was kept in; COL is declared Money in one of the */Schema.cpp files (with or without db::)
    and never as a plain number in another table (a name that is an amount in one table and a
    price to four decimals or a count in another tells nothing; a double of no stated places or of
    cents is taken as the amount another program stores): a row's column is read with asMoney, any
    other value the data layer gave with db::moneyValue;
  - a box read with QString::toDouble (its text, trimmed or not, turned straight into a double): typed
    numbers go through the platform's number reader (decimal comma too);
  - a money column or a money-named parameter given a double: set("COL", x.toDouble()), setValue,
    a field of a map {"COL", x.toDouble()} or insert("COL", x.toDouble()), bind(":amount", x.toDouble()),
    or a positional value of exec/scalar given x.toDouble() (or a variable declared double) where
    the SQL's "?" stands for a money column (SET CURRBAL = CURRBAL + ?): the amount is bound as
    sys::Money (QVariant::fromValue), which the data layer stores exactly;
  - a double field, variable or parameter with a money name: one whose name holds amount, amt,
    total, price, cost, charge, bill, gst, tax, balance, paid, owed, percent or budget (any case), unless the
    name ends in a measure of the page (X, Y, W, Top, Width, Height, Left, Right, ...): amounts
    are sys::Money and percentages sys::Percent. DOUBLES_RIGHT names the doubles that are right
    (a quantity, a scale) and why; DOUBLES_BEFORE the ones from before this check, which only
    shrinks (a name that is no longer there must leave it). MONEY_BEFORE does the same for the
    reads and binds of money through a double that are still to go, as "path:COL".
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

FIELD = re.compile(r'\{\s*"([A-Z0-9_]+)"\s*,\s*(?:db::)?(\w+)\b(?:\s*,\s*\d+\s*,\s*(\d+))?')
PLAIN_NUMBERS = {"Double", "Numeric", "Currency", "Integer"}
# A column name as written in a call: "COL", QStringLiteral("COL"), QLatin1String("COL")...
NAME = r'\s*(?:(?:QStringLiteral|QLatin1String|QString::fromLatin1|QLatin1StringView)\(\s*)?"([A-Z0-9_]+)"\s*\)?\s*'
AS_DOUBLE = re.compile(r'\basDouble\(' + NAME + r'\)')
# Any accessor but a typed read and a string wrapper, given the column's name (a grid's row before it).
NOT_AN_ACCESSOR = r'(?!(?:as(?:Money|Quantity|Percent)|QStringLiteral|QLatin1String|QLatin1StringView|fromLatin1)\b)'
VALUE_TO_DOUBLE = re.compile(r'\b' + NOT_AN_ACCESSOR + r'\w+\((?:\s*[\w.>-]+\s*,)?' + NAME + r'\)\s*\.toDouble\(')
BOX_TO_DOUBLE = re.compile(r'(?:->|\.)text\(\)\s*(?:\.trimmed\(\)\s*)?\.toDouble\(')
# A column's value given as a double: set("COL", x.toDouble()), {"COL", x.toDouble()}, insert(...).
SET_TO_DOUBLE = re.compile(r'(?:\{|\b(?:set|setValue|insert)\()' + NAME + r',[^{};]*?\.toDouble\(\)')
# A named parameter given a double: bind(":amount", x.toDouble()), bind(QStringLiteral("dAmount"), ...).
PARAM_TO_DOUBLE = re.compile(r'\bbind\(\s*(?:(?:QStringLiteral|QLatin1String)\(\s*)?":?(\w+)"\s*\)?\s*,[^;]*?\.toDouble\(\)\s*\)')
# A statement that runs SQL with positional values, and the SQL's words.
POSITIONAL_CALL = re.compile(r'(?:\.|->)(?:exec|scalar)\(')
SQL_WORDS = {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "SET", "UPDATE", "INSERT", "INTO", "VALUES", "DELETE",
             "COALESCE", "SUM", "ABS", "ROUND", "MAX", "MIN", "IN", "IS", "NULL", "LIKE", "BETWEEN", "CASE", "WHEN",
             "THEN", "ELSE", "END", "AS", "ON", "JOIN", "LEFT", "ORDER", "BY", "GROUP", "LIMIT", "DESC", "ASC"}
SCALAR_OF_COLUMN = re.compile(r'^\s*SELECT\s+(?:SUM\(\s*)?([A-Z0-9_]+)\s*\)?\s+(?:AS\s+\w+\s+)?FROM\b', re.I)
SCALAR_KEPT = re.compile(r'\b(\w+)\s*=\s*[\w.>()-]*?\bscalar\(')
DOUBLE_NAMED = re.compile(r'\bdouble\s+(\w+)\s*(?=[=;{,)\[])')
MONEY_WORD = re.compile(r'amount|amt|total|price|cost|charge|bill|gst|tax|balance|paid|owed|percent|budget', re.I)
PAGE_MEASURE = re.compile(r'(?:X|Y|W|H)$|Top|Bottom|Left|Right|Width|Height|Step|Gap|Margin|Size|Column|Points')

# Doubles with a money name that are right, as "path:name": why.
DOUBLES_RIGHT = {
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

# Money read or bound through a double from before the rule on binds and reads by any route, as
# "path:COL". These units are being reworked at the same time; each entry leaves when its unit
# reads or binds the sys::Money, and the list only shrinks.
MONEY_BEFORE: set[str] = set()


def money_columns(root):
    types = {}
    for schema in sorted(root.glob("*/Schema.cpp")):
        for name, kind, decimals in FIELD.findall(schema.read_text(encoding="utf-8", errors="replace")):
            # A double of no stated places or of cents holds an amount as another program stores
            # it (a companion's sale, an export table); one to more places is a price or a rate.
            if kind == "Double" and decimals in ("", "2"):
                kind = "AmountDouble"
            types.setdefault(name, set()).add(kind)
    return {name for name, kinds in types.items() if "Money" in kinds and not kinds & PLAIN_NUMBERS}


def subsystem_folders(root):
    return sorted(p.name for p in root.iterdir()
                  if p.is_dir() and not p.name.startswith(".") and p.name not in SKIPPED
                  and not p.name.startswith("build"))


def sql_text(statement):
    """The SQL of a statement: its string literals joined, QStringLiteral("a") + "b" alike."""
    return "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', statement))


def split_top(text):
    """The parts of a value list, split at its top-level commas."""
    parts, depth, current = [], 0, ""
    for c in text:
        if c in "({[":
            depth += 1
        elif c in ")}]":
            depth -= 1
        if c == "," and depth == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += c
    if current.strip():
        parts.append(current.strip())
    return parts


def placeholder_columns(sql):
    """The column each "?" of the SQL stands for: the last column named before it (CURRBAL in
    SET CURRBAL = COALESCE(CURRBAL, 0) + ?), None where there is none."""
    columns = []
    for part in sql.split("?")[:-1]:
        names = [w for w in re.findall(r'\b([A-Za-z_][A-Za-z0-9_]*)\b', part) if w.upper() not in SQL_WORDS]
        columns.append(names[-1].upper() if names else None)
    return columns


def statements(code_lines):
    """(first line number, text) of each statement that runs SQL with positional values."""
    for index, line in enumerate(code_lines):
        if not POSITIONAL_CALL.search(line):
            continue
        text, depth, end = "", 0, index
        for end in range(index, min(index + 12, len(code_lines))):
            text += code_lines[end] + "\n"
            depth = text.count("(") - text.count(")")
            if ";" in code_lines[end] and depth <= 0:
                break
        yield index + 1, text


def positional_hits(path, code_lines, columns, doubles):
    hits = []
    for number, text in statements(code_lines):
        call = POSITIONAL_CALL.search(text)
        body = text[call.end():]
        sql = sql_text(body.split("{", 1)[0])
        lists = re.findall(r'\{([^{}]*(?:\{[^{}]*\}[^{}]*)*)\}', body)
        if not sql or not lists:
            continue
        for column, value in zip(placeholder_columns(sql), split_top(lists[-1])):
            given_double = value.endswith(".toDouble()") or value in doubles
            if column in columns and given_double:
                hits.append(f"{path}:{number}: the money column {column} given a double (bind the sys::Money)")
    return hits


def scalar_hits(path, code_lines, columns):
    """A scalar of a money column turned into a double, straight away or through its variable."""
    hits = []
    kept = set()
    for number, text in statements(code_lines):
        if ".scalar(" not in text and "->scalar(" not in text:
            continue
        m = SCALAR_OF_COLUMN.match(sql_text(text.split("scalar(", 1)[1].split("{", 1)[0]))
        if not m or m.group(1).upper() not in columns:
            continue
        statement = text.split(";", 1)[0]
        if re.search(r'\)\s*\.toDouble\(', statement.split("scalar(", 1)[1]):
            hits.append(f"{path}:{number}: the money column {m.group(1).upper()} read as a double (read it with asMoney)")
        kept_as = SCALAR_KEPT.search(statement)
        if kept_as:
            kept.add((kept_as.group(1), m.group(1).upper(), number))
    for name, column, since in kept:
        for number, line in enumerate(code_lines[since - 1:], start=since):
            if re.search(r'\b' + name + r'\.toDouble\(', line):
                hits.append(f"{path}:{number}: the money column {column} read as a double (read it with asMoney)")
    return hits


def hits_in(path, text, columns):
    hits = []
    code_lines = [line.split("//", 1)[0] for line in text.splitlines()]
    for number, code in enumerate(code_lines, start=1):
        for pattern, what in ((AS_DOUBLE, "asDouble"), (VALUE_TO_DOUBLE, "value().toDouble()")):
            for match in pattern.finditer(code):
                if match.group(1) in columns:
                    hits.append(f"{path}:{number}: {what} of the money column {match.group(1)} (read it with asMoney)")
        if BOX_TO_DOUBLE.search(code):
            hits.append(f"{path}:{number}: a box read with QString::toDouble (use the platform's number reader)")
        for match in SET_TO_DOUBLE.finditer(code):
            if match.group(1) in columns:
                hits.append(f"{path}:{number}: the money column {match.group(1)} given a double (bind the sys::Money)")
        for match in PARAM_TO_DOUBLE.finditer(code):
            if MONEY_WORD.search(match.group(1)):
                hits.append(f"{path}:{number}: the money parameter {match.group(1)} given a double (bind the sys::Money)")
        for match in DOUBLE_NAMED.finditer(code):
            name = match.group(1)
            if MONEY_WORD.search(name) and not PAGE_MEASURE.search(name):
                hits.append(f"{path}:{number}: the double {name} has a money name (make it sys::Money or sys::Percent)")
    doubles = {m.group(1) for code in code_lines for m in DOUBLE_NAMED.finditer(code)}
    hits.extend(positional_hits(path, code_lines, columns, doubles))
    hits.extend(scalar_hits(path, code_lines, columns))
    return hits


def named(hit):
    """The "path:name" of a double's hit, or None for another hit."""
    m = re.match(r"(.*?):\d+: the double (\w+) has a money name", hit)
    return f"{m.group(1)}:{m.group(2)}" if m else None


def money_named(hit):
    """The "path:COL" of a hit on a money column read or bound as a double, or None."""
    m = re.match(r"(.*?):\d+: .*?the money (?:column|parameter) (\w+) ", hit)
    return f"{m.group(1)}:{m.group(2)}" if m else None


def check(root, folders, right=None, before=None, money_before=None):
    right = DOUBLES_RIGHT if right is None else right
    before = DOUBLES_BEFORE if before is None else before
    money_before = MONEY_BEFORE if money_before is None else money_before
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
    seen_money = {money_named(h) for h in hits} - {None}
    hits = [h for h in hits
            if named(h) not in right and named(h) not in before and money_named(h) not in money_before]
    whole = folders == subsystem_folders(root)
    for name in sorted((set(right) | set(before)) - seen):
        if whole or name.split("/")[0] in folders:
            hits.append(f"scripts/check-money.py: no double {name} any more: take it off its list")
    for name in sorted(set(money_before) - seen_money):
        if whole or name.split("/")[0] in folders:
            hits.append(f"scripts/check-money.py: no money read or bound as a double at {name} any more: "
                        "take it off MONEY_BEFORE")
    return hits


TO_DOUBLE = "to" + "Double"


def self_test():
    schema = ('{"CHARAMT", db::Money}, {"UNITS", db::Double},\n    {"BUDGET",  db::Money}, {"BUDGET", db::Logical},\n'
              '{"MATCOST", db::Money}, {"MATCOST", db::Double, 10, 4},\n'
              '{"CURRBAL", Money}, {"QTY", Double}, {"CURRBAL", Double}, {"CHARAMT", Double, 12, 2}\n')  # a schema written inside "using namespace db"
    flagged = {
        'x = q.asDouble("CHARAMT");': "asDouble of the money column CHARAMT",
        'x = q.asDouble(QStringLiteral("BUDGET"));': "asDouble of the money column BUDGET",
        'x = grid->currentValue(QStringLiteral("CHARAMT")).toDouble();': "value().toDouble() of the money column CHARAMT",
        'x = row.value("BUDGET").toDouble();': "value().toDouble() of the money column BUDGET",
        'x = q.value("CURRBAL").toDouble();': "value().toDouble() of the money column CURRBAL",
        # Money::fromDouble reads the double first; a helper or a grid's row is a route too.
        'x = sys::Money::fromDouble(grid->currentValue(QStringLiteral("CHARAMT")).toDouble());':
            "value().toDouble() of the money column CHARAMT",
        'x = sys::Money::fromDouble(v("BUDGET").toDouble());': "value().toDouble() of the money column BUDGET",
        'x = grid->value(row, QStringLiteral("CHARAMT")).toDouble();': "value().toDouble() of the money column CHARAMT",
        'x = c.scalar(QStringLiteral("SELECT CHARAMT FROM T WHERE K = ?"), {k}).toDouble();':
            "the money column CHARAMT read as a double",
        'x = c.scalar(QStringLiteral("SELECT SUM(CURRBAL) FROM T WHERE K = ?"), {k}).toDouble();':
            "the money column CURRBAL read as a double",
        # The box cases are put together here so that this file holds no such read itself.
        f'x = PriceEdit->text().{TO_DOUBLE}();': "a box read with QString::toDouble",
        f'x = PriceEdit->text().trimmed().{TO_DOUBLE}(&ok);': "a box read with QString::toDouble",
        f'x = box.text().{TO_DOUBLE}();': "a box read with QString::toDouble",
        f'row.set(QStringLiteral("CHARAMT"), amount.{TO_DOUBLE}());': "the money column CHARAMT given a double",
        f't.setValue("BUDGET", sys::Money::whole(n).{TO_DOUBLE}());': "the money column BUDGET given a double",
        f'QVariantMap v{{{{QStringLiteral("K"), k}}, {{QStringLiteral("CHARAMT"), (a - b).{TO_DOUBLE}()}}}};':
            "the money column CHARAMT given a double",
        f'v.insert(QStringLiteral("CURRBAL"), e.on ? e.balance.{TO_DOUBLE}() : 0.0);': "the money column CURRBAL given a double",
        f'q.bind(QStringLiteral("dAmount"), (total + gst).{TO_DOUBLE}());': "the money parameter dAmount given a double",
        f'q.bind(":newBalance", balance.{TO_DOUBLE}());': "the money parameter newBalance given a double",
        f'c.exec(QStringLiteral("UPDATE T SET CURRBAL = COALESCE(CURRBAL, 0) + ? WHERE K = ?"), {{change.{TO_DOUBLE}(), k}});':
            "the money column CURRBAL given a double",
        'double dGSTPercent = 0;': "the double dGSTPercent has a money name",
        'const double lineTotal = a + b;': "the double lineTotal has a money name",
        'Money split(double owedShare);': "the double owedShare has a money name",
        'double dToBill = 0;': "the double dToBill has a money name",
    }
    # Cases over more than one line: (text, [(line, what)]).
    spread = (
        f'const double value = amount.{TO_DOUBLE}();\n'
        'c.exec(QStringLiteral("UPDATE T SET QTY = QTY + ?, "\n'
        '                      "CURRBAL = CURRBAL + ? WHERE K = ?"),\n'
        f'       {{units.{TO_DOUBLE}(), value, k}});\n'
        'const QVariant kept = c.scalar(QStringLiteral("SELECT BUDGET FROM T WHERE K = ?"), {k});\n'
        f'total = sys::Money::fromDouble(kept.{TO_DOUBLE}());\n'
        'const QVariant units = c.scalar(QStringLiteral("SELECT QTY FROM T WHERE K = ?"), {k});\n'
        f'n = units.{TO_DOUBLE}();\n',
        [(2, "the money column CURRBAL given a double"), (6, "the money column BUDGET read as a double")])
    clean = [
        'x = q.asMoney("CHARAMT");',
        'x = q.asDouble("UNITS");',                     # a quantity
        'x = q.asDouble(QStringLiteral("CHARGE"));',     # an alias of a sum, not a column
        'x = sys::readNumber(PriceEdit->text(), &ok);',
        '// x = q.asDouble("CHARAMT"); in a comment',
        'x = settings.value("CHARAMT").toInt();',
        'x = item.asDouble("MATCOST");',                # money in one table, a plain number in another
        'x = db::moneyValue(grid->currentValue(QStringLiteral("CHARAMT")), QStringLiteral("CHARAMT"));',
        f'x = row.asMoney(QStringLiteral("CHARAMT")).{TO_DOUBLE}();',   # read as money, then shown
        f'row.set(QStringLiteral("UNITS"), units.{TO_DOUBLE}());',   # a quantity column
        f'QVariantMap v{{{{QStringLiteral("QTY"), n.{TO_DOUBLE}()}}, {{QStringLiteral("CHARAMT"), QVariant::fromValue(a)}}}};',
        f'q.bind(QStringLiteral("units"), n.{TO_DOUBLE}());',       # a parameter with no money name
        f'c.exec(QStringLiteral("UPDATE T SET QTY = ? WHERE CURRBAL = 0 AND K = ?"), {{n.{TO_DOUBLE}(), k}});',
        'c.exec(QStringLiteral("UPDATE T SET CURRBAL = ? WHERE K = ?"), {QVariant::fromValue(amount), k});',
        f'x = c.scalar(QStringLiteral("SELECT QTY FROM T WHERE K = ?"), {{k}}).{TO_DOUBLE}();',
        'row.set(QStringLiteral("CHARAMT"), QVariant::fromValue(amount));',
        'constexpr double kAmountX = 90, kTaxWidth = 28;',       # places on a page
        'double units = 0;',
        'double totalHours = 0;',                                 # on the list of doubles that are right
        'sys::Percent dGSTPercent;',
    ]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for folder in ("jobs", "ledger", "platform", "tests"):
            (root / folder).mkdir()
        (root / "jobs" / "Schema.cpp").write_text(schema)
        (root / "jobs" / "Flagged.cpp").write_text("\n".join(flagged) + "\n")
        (root / "jobs" / "Clean.cpp").write_text("\n".join(clean) + "\n")
        (root / "ledger" / "Spread.cpp").write_text(spread[0])
        # The platform and the tests may read doubles as they like.
        (root / "platform" / "Reader.cpp").write_text('x = q.asDouble("CHARAMT");\n')
        (root / "tests" / "ReaderTest.cpp").write_text('x = q.asDouble("CHARAMT");\n')
        if money_columns(root) != {"CHARAMT", "BUDGET", "CURRBAL"}:
            failures.append(f"money columns read as {sorted(money_columns(root))}")
        if subsystem_folders(root) != ["jobs", "ledger"]:
            failures.append(f"folders looked at: {subsystem_folders(root)}")
        hits = check(root, subsystem_folders(root), right={"jobs/Clean.cpp:totalHours": "hours"}, before=set(),
                     money_before=set())
        for number, (line, what) in enumerate(flagged.items(), start=1):
            if not any(h.startswith(f"jobs/Flagged.cpp:{number}:") and what in h for h in hits):
                failures.append(f"not flagged: {line}")
        for number, what in spread[1]:
            if not any(h.startswith(f"ledger/Spread.cpp:{number}:") and what in h for h in hits):
                failures.append(f"not flagged: line {number} of the spread case ({what})")
        for hit in hits:
            if not hit.startswith(("jobs/Flagged.cpp:", "ledger/Spread.cpp:")):
                failures.append(f"flagged wrongly: {hit}")
        if len(hits) != len(flagged) + len(spread[1]):
            failures.append(f"{len(hits)} hits for {len(flagged) + len(spread[1])} flagged lines")
        # A listed double that is no longer there is to be taken off its list.
        stale = check(root, ["jobs"], right={"jobs/Clean.cpp:totalHours": "hours"}, before={"jobs/Gone.cpp:dTotal"},
                      money_before=set())
        if not any("jobs/Gone.cpp:dTotal" in h and "take it off" in h for h in stale):
            failures.append("a stale entry of DOUBLES_BEFORE is not named")
        # A unit on MONEY_BEFORE passes until it binds or reads the money, then must leave the list.
        listed = check(root, ["ledger"], right={}, before=set(),
                       money_before={"ledger/Spread.cpp:CURRBAL", "ledger/Spread.cpp:BUDGET", "ledger/Done.cpp:CHARAMT"})
        if any(h.startswith("ledger/Spread.cpp:") for h in listed):
            failures.append(f"a unit on MONEY_BEFORE is flagged: {listed}")
        if not any("ledger/Done.cpp:CHARAMT" in h and "take it off" in h for h in listed):
            failures.append("a stale entry of MONEY_BEFORE is not named")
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
