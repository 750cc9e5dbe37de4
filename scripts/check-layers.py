#!/usr/bin/env python3
"""The layering rules of the tree, checked over the sources in seconds, without a build.

Run from anywhere:  python3 scripts/check-layers.py [--root TREE] [--graph]
It prints every breach as "file:line: what" and exits 1 when there is one (0 when the tree
keeps every rule; --graph also prints the folder include graph). The rules:

  platform    A unit of platform/ includes no header of an area (shell, customers, ...).
  company     A unit of company/ (the company's books, below every subsystem) includes no header
              of another area: every subsystem may include it.
  routine     A routine unit includes none of the dialogs of platform/ui (ui/Dialogs.h and
              the headers that declare a form): rules never show a dialog or beep; the form
              that calls them does. A unit (X.h with X.cpp) is a routine unit unless it
              declares a widget, defines members of one (a form's second .cpp), takes one
              (its header names a widget class: an opener or a helper of forms), is a
              program's main.cpp, or is an area's Screens.cpp (the screens it offers by name).
  two-way     Two folders include each other only as forms opening forms: of each such
              pair, one direction includes nothing but headers that declare a form (a
              "form edge"). The other edges ("routine edges") make no cycle at all.
  connection  A form reads the data folder through the connection of ui::DataForm, never
              one it opens itself (CONNECTION_EXCEPTIONS below names the justified ones).
  constants   An inline constant is defined once in its namespace: two definitions of one
              name are one object at link time, and which text wins depends on link order.
  catch       No empty catch around a write: a catch clause without a statement (comments do
              not count) whose try block writes swallows the failure of that write. A write
              is a call of the data layer's exec/insert/update/remove/commit/post/deleteRow/
              emptyTable on anything, a db::Transaction, or a call that hands a connection
              (`connection`, `connection()`, `x.connection()`, `connection_`) to a routine named
              for writing (post…, write…, save…, take…, add…, remove…, delete…, mark…, insert…,
              update…, empty…, store…). Such a catch says what failed, or holds the statement
              that passes the failure on; EMPTY_CATCHES names the few where silence is right.
  pointer     A form's global pointer (`extern TFoo* Foo;` in the form's header) is its own unit's:
              no other unit reads it or reaches the form through it (`BillingForm->CheckBox1`).
              An editor gets what it needs from the form that opens it (a context object or
              plain arguments). Another unit may only set one for a form it opens
              (ui::FormPointerScope); FORM_POINTER_READERS names the units that still read one.
  writes      A form unit writes no live data itself: no db::Transaction, no post or deleteRow
              of a live table or query, no insert/update/remove through the connection, no
              db::RowInserter, RowUpdater, updateRow or removeRow, and no write SQL text
              ("INSERT INTO", "UPDATE <table>", "DELETE FROM"). The form gathers the input,
              calls its area's routine and shows the result. Reading is free, and so are the
              rows of a report's own scratch table that no other screen reads as data
              (SCRATCH_WRITES names those forms and their tables). FORM_WRITES names the forms
              that still write, each with its reason; the list only shrinks.
  owners      A table or column listed in docs/owners.txt is written only by the units named for
              it there. A write is write SQL text ("INSERT INTO T", "UPDATE T", "DELETE FROM T"),
              or a call of the data layer naming the table (a literal or a constant of the file):
              insert, insertNumbered, update, remove, db::updateRow, db::removeRow, db::RowInserter,
              db::RowUpdater. A table's owners insert, update and delete its rows; a column's owners
              are the only ones to update it: an update that names the column (in its SQL, in its
              call, or in the map its call is given, filled in the same function), an "UPDATE T
              SET %1" whose columns are made elsewhere (taken to write them all), or a live row of
              a unit that names the table setting the column (`row.set("C", ...)`). Inserting a
              new row with its starting figures belongs to whoever may insert the row. An update
              of a table by the owner of one of its columns, writing that column, is the owner's.
              A column list made in another file (a writer handed `Columns::names()`) is not
              followed: such a writer keeps the owned columns out of its list by hand.
              OWNER_EXCEPTIONS names the writes outside the owners that stay, each with its reason;
              the list only shrinks. The owners section of docs/code-map.md is printed from the
              list (--write-map writes it again; the check fails while it differs).

A widget is a class that derives, directly or through the tree's own classes (templates such
as ui::OrderedListForm<ui::DataForm> included), from a Qt widget; a form is a widget that is a
window: it derives from QDialog or QMainWindow (ui::Form and ui::DataForm are QDialogs).
tests/ and bench/ are not checked. Units that broke a rule before the check existed are listed
below (SPEAKING_ROUTINES, OWN_CONNECTIONS, FORM_POINTER_READERS); the lists only shrink. tests/scripts/SourceChecksTest.py
shows that each rule fails on a small tree that breaks it (CTest runs it).
"""

import argparse
import os
import re
import sys
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sourcetree import QT_WIDGETS, QT_WINDOWS, derived_classes, folder_of, line_of, load_tree, matching, namespace_constants  # noqa: E402

# The areas of the system; platform/ is below all of them, and company/ below all the others.
AREAS = {
    "company", "shell", "customers", "jobs", "stock", "quotes", "invoicing", "layouts", "debtors", "pos",
    "labels", "purchasing", "pricelists", "jobreports", "cashbook", "ledger", "finreports",
    "maintenance", "workstation",
}

# The dialogs of platform/ui besides the headers that declare a form.
DIALOG_HEADERS = {"platform/ui/Dialogs.h"}

# Routine units that still show messages of their own, from before this check. Each leaves the
# list when its forms speak for it; the check fails on a listed unit that no longer includes the
# dialogs, so the list only shrinks and no unit joins it.
SPEAKING_ROUTINES = {
    "layouts/DocumentHeader": "a logo that cannot be loaded beeps and says so while the letterhead is built",
    "shell/DataFolderStart": "the start-up asks about the data folder before any window is open",
}

# Pairs of folders that may include each other's routines, and why. Within the platform only.
TWO_WAY_EXCEPTIONS = {
    ("platform/report", "platform/ui"): "the report dialog of platform/ui prints and exports through the "
    "report output, and the report preview, a window of platform/report, speaks through ui's dialogs",
}

# Where a form may open a connection of its own, and why.
CONNECTION_EXCEPTIONS = {
    "platform/ui/DataForm.cpp": "the data-form base itself: the one place a form's connection is opened",
}

# Form units that still open their own connection, from before this check. Each leaves the list
# when its form stands on ui::DataForm; as above, the list only shrinks.
OWN_CONNECTIONS: set[str] = set()

# Units that still reach another unit's form through its global pointer, and why. As above, the
# list only shrinks.
FORM_POINTER_READERS: dict[str, str] = {}

# A form's global pointer as its header declares it.
FORM_POINTER = re.compile(r"^\s*extern\s+(\w+)\s*\*\s*(\w+)\s*;", re.M)

# Empty catches around writes whose silence is right, by file and function, and why.
EMPTY_CATCHES = {
    ("company/JournalLines.cpp", "markOldDocumentCountedLines"):
        "the mark only spares later starts a look that found nothing; a folder that cannot take it now is looked "
        "through again at the next start",
    ("debtors/AgeingReportDialog.cpp", "AgeingReportDialog::runDone"):
        "the run's scratch rows stay under a key of their own, which no reader asks for again",
    ("debtors/AgedDebtorsListForm.cpp", "TAgedDebtorsListForm::ExitBtnClick"):
        "the list's scratch rows stay under its own key; the next emptying of the table removes them",
    ("debtors/DebtorAgeing.cpp", "emptyAgeingTable"):
        "another workstation's list holds the scratch table; a later emptying gets it to itself",
    ("invoicing/RecurringInvoices.cpp", "runRecurringInvoice"):
        "the run has failed and says why; a number not used up is taken by the next run",
    ("maintenance/Interchange.cpp", "PairImport::runGroup"):
        "a refused line ends the group: it is rolled back after the try and its lines run one by one",
}

# Form units whose only writes are a report's own scratch rows, which no other screen reads as
# data, and which table: those writes are not counted. None writes them itself today; the
# reports' scratch tables are filled by their routines.
SCRATCH_WRITES: dict[str, str] = {
}

# Form units that still write live data themselves, from before this check, and why. Each leaves
# the list when its writes move into its area's routines; the list only shrinks.
FORM_WRITES: dict[str, str] = {}

# Writes of an owned table or column outside its owners (docs/owners.txt) that stay, by unit and
# name, and why. The list only shrinks.
OWNER_EXCEPTIONS: dict[tuple[str, str], str] = {}

OWNERS_FILE = "docs/owners.txt"
CODE_MAP = "docs/code-map.md"
MAP_BEGIN = "<!-- owners: printed from docs/owners.txt by `python3 scripts/check-layers.py --write-map` -->"
MAP_END = "<!-- end of owners -->"

# A call of the data layer that writes a table it names: the connection's (the table is its first
# argument), the row helpers' and the prepared writers' (the table comes after the connection).
OWNED_WRITE_CALL = re.compile(
    r"(?P<dot>(?:\.|->)\s*)?\b(?P<name>insert|insertNumbered|update|remove|updateRow|removeRow|RowInserter|RowUpdater)"
    r"\b\s*(?:>\s*)?(?:\w+\s*)?\(")
OWNED_WRITE_SQL = re.compile(r'"\s*(?P<verb>INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+(?P<table>[A-Z][A-Z0-9_]*)\b')
# A text constant of the file that holds a table's name: const QString kTable = QStringLiteral("T");
TABLE_CONSTANT = re.compile(r'\b(\w+)(?:\[\])?\s*(?:=\s*)?(?:QStringLiteral|QLatin1String|QString)?\s*[({]?\s*'
                            r'"([A-Z][A-Z0-9_]*)"\s*[)}]?\s*;')
LIVE_SET = re.compile(r'(?:\.|->)\s*(?:set|setValue)\s*\(\s*(?:QStringLiteral|QLatin1String|QString)?\s*\(?\s*"([A-Z][A-Z0-9_]*)"')


class Owners:
    """docs/owners.txt: each line `NAME[, NAME...] | unit[, unit...] | what it is`, a NAME being
    a table (`CBACTTR`) or a table's column (`MATERIALS.NOITEMS`); # begins a comment."""

    def __init__(self, text, path=OWNERS_FILE):
        self.entries = []  # (line, [names], [units], what)
        self.owners = {}   # name -> set of units
        self.problems = []
        for number, line in enumerate(text.splitlines(), 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            parts = [p.strip() for p in line.split("|")]
            names = [n.strip() for n in parts[0].split(",") if n.strip()]
            units = [u.strip() for u in parts[1].split(",") if u.strip()] if len(parts) > 1 else []
            if len(parts) != 3 or not names or not units or not all(re.fullmatch(r"[A-Z][A-Z0-9_]*(?:\.[A-Z][A-Z0-9_]*)?", n)
                                                                    for n in names):
                self.problems.append(f"{path}:{number}: not `TABLE[.COLUMN][, ...] | unit[, unit...] | what it is`")
                continue
            self.entries.append((number, names, units, parts[2]))
            for name in names:
                if name in self.owners:
                    self.problems.append(f"{path}:{number}: {name} is listed twice")
                self.owners.setdefault(name, set()).update(units)

    @property
    def tables(self):
        return {n.split(".")[0] for n in self.owners}

    def columns(self, table):
        return {n.split(".")[1] for n in self.owners if n.startswith(table + ".")}

    def code_map(self):
        """The owners section of docs/code-map.md, between its markers."""
        out = [MAP_BEGIN, "", "| Table or column | Written only by | What it is |", "|---|---|---|"]
        balances = []
        for _, names, units, what in self.entries:
            out.append(f"| {', '.join(f'`{n}`' for n in names)} | {', '.join(f'`{u}`' for u in units)} | {what} |")
            if what.startswith("running balance: "):
                balances.append(f"{what[len('running balance: '):]} (`{'`, `'.join(units)}`)")
        out += ["", "The running balances: " + "; ".join(balances) + "." if balances else "", "", MAP_END]
        return "\n".join(out)


def read_owners(root):
    path = os.path.join(root, OWNERS_FILE)
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        return Owners(f.read())


def call_arguments(src, open_paren):
    """The raw text of each top-level argument of the call whose parenthesis opens at `open_paren`,
    and the offset just past its closing one."""
    close = matching(src.code, open_paren, "(", ")")
    args, depth, start = [], 0, open_paren + 1
    for i in range(open_paren + 1, close - 1):
        c = src.code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "," and depth == 0:
            args.append(src.raw[start:i])
            start = i + 1
    args.append(src.raw[start:close - 1])
    return args, close


def names_column(text, column, sql=False):
    """Whether `text` names `column`: as a literal in code, as a word in SQL text."""
    return re.search((r"\b" if sql else r'"') + column + (r"\b" if sql else r'"'), text) is not None


def innermost_block(code, pos):
    """The offset of the brace that opens the innermost block holding `pos` (-1 for none)."""
    depth = 0
    for i in range(pos - 1, -1, -1):
        if code[i] == "}":
            depth += 1
        elif code[i] == "{":
            if depth == 0:
                return i
            depth -= 1
    return -1


def owned_writes(src, owners):
    """(line, name, what) of each write in `src` of a table or column `owners` lists: the name is
    the table for an insert, a delete or an update of other columns, else TABLE.COLUMN."""
    tables = owners.tables
    if not any(t in src.raw for t in tables):
        return []  # a write names its table in the file, as a literal or a constant's text
    constants = {m.group(1): m.group(2) for m in TABLE_CONSTANT.finditer(src.raw)}
    found = []

    def filled_before(pos, word):
        """The statements of the function holding `pos`, before it and in a block that holds it,
        that name `word`: where a map or list handed to the call at `pos` is filled."""
        start = next((b for _, b, e, _ in src.functions() if b <= pos < e), -1)
        if start < 0:
            return []
        found, begin = [], start + 1
        for m in re.finditer(r"[;{}]", src.code[start + 1:pos]):
            end = start + 1 + m.start()
            block = innermost_block(src.code, end)
            if re.search(r"\b" + word + r"\b", src.code[begin:end]) and matching(src.code, block, "{", "}") > pos:
                found.append(src.raw[begin:end])
            begin = end + 1
        return found

    def written(table, line, kind, texts, what, all_columns=False, sql=False):
        columns = sorted(c for c in owners.columns(table)
                         if all_columns or any(names_column(t, c, sql) for t in texts))
        if kind == "update" and columns:
            found.extend((line, f"{table}.{c}", what) for c in columns)
        elif table in owners.owners:
            found.append((line, table, what))

    for m in OWNED_WRITE_CALL.finditer(src.code):
        name, dot = m.group("name"), m.group("dot")
        on_connection = name in ("insert", "insertNumbered", "update", "remove")
        if bool(dot) != on_connection:
            continue  # a map's insert() or a prepared updater's updateRow(): not the call that names the table
        args, close = call_arguments(src, m.end() - 1)
        place = 0 if on_connection else 1
        if len(args) <= place:
            continue
        arg = args[place].strip()
        literal = re.search(r'"([A-Z][A-Z0-9_]*)"', arg)
        table = literal.group(1) if literal else constants.get(arg)
        if table not in tables:
            continue
        kind = "update" if name in ("update", "updateRow", "RowUpdater") else "insert"
        # The columns: named in the call, or in a map or list it is given that the function fills.
        texts = [src.raw[m.start():close]]
        for word in set(re.findall(r"\b[a-z_]\w*\b", " ".join(args[place + 1:]))):
            texts += filled_before(m.start(), word)
        written(table, line_of(src.code, m.start()), kind, texts, " ".join(src.raw[m.start():close].split())[:80])

    for m in OWNED_WRITE_SQL.finditer(src.raw):
        if src.code[m.start()] != '"' or m.group("table") not in tables:
            continue
        statement = src.raw[m.start():src.code.find(";", m.end())]
        kind = "update" if m.group("verb") == "UPDATE" else "insert"
        written(m.group("table"), line_of(src.raw, m.start()), kind, [statement],
                " ".join(m.group(0).strip('" ').split()), all_columns=re.search(r"\bSET\s+%\d", statement) is not None,
                sql=True)

    literals = " ".join(m.group(0) for m in re.finditer(r'"(?:[^"\\\n]|\\.)*"', src.raw) if src.code[m.start()] == '"')
    named = {t for t in tables if re.search(r"\b" + t + r"\b", literals)}
    for m in LIVE_SET.finditer(src.raw):
        if src.code[m.start()] not in ".-":
            continue
        for table in sorted(named):
            if m.group(1) in owners.columns(table):
                found.append((line_of(src.raw, m.start()), f"{table}.{m.group(1)}",
                              " ".join(m.group(0).split())))
    return sorted(set(found))


# A write of live data in a form unit (see "writes" above), in code with comments and strings
# blanked out; WRITE_SQL finds write statements in the string literals of the unit's text.
FORM_WRITE = re.compile(
    r"\bdb::Transaction\b"
    r"|(?:\.|->)\s*(?:post|deleteRow|emptyTable)\s*\(\s*\)"
    r"|\bdb::(?:RowInserter|RowUpdater|updateRow|removeRow)\b"
    r"|\bconnection_?\s*(?:\(\s*\))?\s*(?:\.|->)\s*(?:insert|insertNumbered|update|remove)\s*\(")
WRITE_SQL = re.compile(r'"\s*(?:INSERT\s+INTO|UPDATE\s+[A-Z][A-Z0-9_]*\b|DELETE\s+FROM)\b')

# A call that writes (see "catch" above), in code with comments and strings blanked out.
WRITE_CALL = re.compile(
    r"(?:\.|->)\s*(?:exec|insert|update|remove|commit|post|deleteRow|emptyTable)\s*\("
    r"|\bdb::Transaction\b"
    r"|\b(?:post|write|save|take|add|remove|delete|mark|insert|update|empty|store)\w*\s*\(\s*"
    r"(?:\w+\s*(?:\.|->)\s*)?connection_?\b")
CATCH_CLAUSE = re.compile(r"\bcatch\s*\(")


def opening_brace(code, close):
    """The offset of the brace that opens the block closed at `close`."""
    depth = 0
    for i in range(close, -1, -1):
        depth += {"}": 1, "{": -1}.get(code[i], 0)
        if depth == 0:
            return i
    return 0


def empty_catches_around_writes(src):
    """(line, function) of each catch clause of `src` without a statement whose try block writes."""
    code = src.code
    found = []
    for m in CATCH_CLAUSE.finditer(code):
        body = code.find("{", matching(code, m.end() - 1, "(", ")"))
        if body < 0 or code[body + 1:matching(code, body, "{", "}") - 1].strip():
            continue
        # Back over the clauses before this one to the try block they all belong to.
        clause = m.start()
        while True:
            close = code.rfind("}", 0, clause)
            start = opening_brace(code, close)
            if code[:start].rstrip().endswith("try"):
                break
            clause = code.rfind("catch", 0, start)
            if close < 0 or clause < 0:
                start = close = -1
                break
        if start >= 0 and WRITE_CALL.search(code, start, close):
            found.append((line_of(code, m.start()), src.function_at(m.start())))
    return found


CONNECTION_OPENED = re.compile(
    r"\bdb::Connection\s+\w+\s*[;({]"            # db::Connection connection;  / (alias) / {alias}
    r"|make_unique\s*<\s*db::Connection\s*>"       # std::make_unique<db::Connection>(...)
    r"|\bnew\s+db::Connection\b"
    r"|\bdb::Connection::openFolder\s*\(")


def resolve(sources, src, written):
    """The tree path of an include as written, or None for a header outside the tree."""
    if written in sources:
        return written
    beside = os.path.normpath(os.path.join(os.path.dirname(src.path), written)).replace(os.sep, "/")
    return beside if beside in sources else None


def form_pointer_uses(sources, forms):
    """(unit, path, line, pointer, owner) of the first use in each file of a form's global pointer
    outside the unit whose header declares it, other than setting it for a form opened
    (ui::FormPointerScope)."""
    owners = {}
    for src in sources.values():
        if src.path.endswith(".h"):
            for m in FORM_POINTER.finditer(src.code):
                if m.group(1) in forms:
                    owners[m.group(2)] = src.unit
    if not owners:
        return []
    use = re.compile(r"\b(" + "|".join(sorted(owners)) + r")\b")
    scope = re.compile(r"FormPointerScope\s*(?:<[^>]*>)?\s*\w*\s*[({]\s*(?:\w+::)*$")
    found = []
    for src in sorted(sources.values(), key=lambda f: f.path):
        named = set()
        for m in use.finditer(src.code):
            name = m.group(1)
            if owners[name] == src.unit or name in named or scope.search(src.code, 0, m.start()):
                continue
            named.add(name)
            found.append((src.unit, src.path, line_of(src.code, m.start()), name, owners[name]))
    return found


def form_writes(src):
    """(line, what) of each write of live data in the form unit file `src`."""
    found = [(line_of(src.code, m.start()), m.group(0).strip()) for m in FORM_WRITE.finditer(src.code)]
    # A literal keeps its opening quote in the blanked code; a comment does not.
    found += [(line_of(src.raw, m.start()), m.group(0).strip('" ')) for m in WRITE_SQL.finditer(src.raw)
              if src.code[m.start()] == '"']
    return sorted(found)


def check(root, show_graph=False, speaking_routines=None, own_connections=None, empty_catches=None,
          form_pointer_readers=None, writing_forms=None, scratch_writes=None, owner_exceptions=None):
    """The breaches of the rules in the tree at `root`, as lines to print. The lists of today's
    exceptions are this tree's; a test passes its own."""
    speaking_routines = SPEAKING_ROUTINES if speaking_routines is None else speaking_routines
    own_connections = OWN_CONNECTIONS if own_connections is None else own_connections
    form_pointer_readers = FORM_POINTER_READERS if form_pointer_readers is None else form_pointer_readers
    sources = load_tree(root)
    widgets = derived_classes(sources, QT_WIDGETS)
    forms = derived_classes(sources, QT_WINDOWS)
    widget_words = widgets | QT_WIDGETS
    units = defaultdict(list)
    for src in sources.values():
        units[src.unit].append(src)

    def declares(files, kinds):
        return any(c in kinds for f in files for c in f.classes) or any(f.defines_members_of & kinds for f in files)

    form_units = {u for u, files in units.items() if declares(files, forms)}
    ui_units = {u for u, files in units.items()
                if declares(files, widgets) or os.path.basename(u) in ("main", "Screens")
                or any(f.path.endswith(".h") and f.words & widget_words for f in files)}
    form_headers = {p for p, s in sources.items() if p.endswith(".h") and any(c in forms for c in s.classes)}
    dialogs = DIALOG_HEADERS | {p for p in form_headers if p.startswith("platform/ui/")}
    problems = []
    speaking = set()

    # The folder graph: folder -> folder -> included headers, with one place each is included.
    edges = defaultdict(lambda: defaultdict(dict))
    for src in sources.values():
        for written, line in src.includes:
            target = resolve(sources, src, written)
            if not target:
                continue
            to = folder_of(target)
            if src.folder is None or to is None:
                continue
            if src.folder.startswith("platform/") and to in AREAS:
                problems.append(f"{src.path}:{line}: the platform includes {target} of the area {to}")
            if src.folder == "company" and to in AREAS and to != "company":
                problems.append(f"{src.path}:{line}: company/ includes {target} of the area {to}; it sits "
                                f"below every subsystem")
            if src.unit not in ui_units and target in dialogs and not src.folder == "platform/ui":
                if src.unit in speaking_routines:
                    speaking.add(src.unit)
                else:
                    problems.append(f"{src.path}:{line}: the routine unit {src.unit} includes the dialogs of "
                                    f"{target}; a rule returns its result and the form that calls it speaks")
            if to != src.folder:
                edges[src.folder][to].setdefault(target, f"{src.path}:{line}")

    def form_edge(a, b):
        return all(h in form_headers for h in edges[a][b])

    folders = sorted(set(edges) | {b for a in edges for b in edges[a]})
    pairs = []
    for a in folders:
        for b in sorted(edges[a]):
            if a < b and a in edges[b]:
                pairs.append((a, b))
                if not form_edge(a, b) and not form_edge(b, a) and (a, b) not in TWO_WAY_EXCEPTIONS:
                    ab = next(h for h in edges[a][b] if h not in form_headers)
                    ba = next(h for h in edges[b][a] if h not in form_headers)
                    problems.append(f"{edges[a][b][ab]}: {a} and {b} include each other's routines "
                                    f"({a} includes {ab}, {b} includes {ba} at {edges[b][a][ba]}); only forms may "
                                    f"open each other both ways")
    # Longer cycles of routine edges.
    routine = {a: sorted(b for b in edges[a] if not form_edge(a, b) and tuple(sorted((a, b))) not in TWO_WAY_EXCEPTIONS)
               for a in folders}
    state, trail = {}, []

    def visit(a):
        state[a] = 1
        trail.append(a)
        for b in routine.get(a, []):
            if state.get(b) == 1:
                cycle = trail[trail.index(b):]
                if len(cycle) > 2:
                    problems.append("routine includes go round in a cycle: " + " -> ".join(cycle + [b]) +
                                    " (" + ", ".join(edges[x][y][next(iter(h for h in edges[x][y] if h not in form_headers))]
                                                     for x, y in zip(cycle, cycle[1:] + [b])) + ")")
            elif b not in state:
                visit(b)
        trail.pop()
        state[a] = 2

    for a in folders:
        if a not in state:
            visit(a)

    for unit in sorted(set(speaking_routines) - speaking):
        problems.append(f"scripts/check-layers.py: {unit} no longer shows dialogs of its own: take it off "
                        f"SPEAKING_ROUTINES")

    # Connections opened by forms.
    opening = set()
    for unit in sorted(form_units):
        for src in units[unit]:
            if src.path in CONNECTION_EXCEPTIONS:
                continue
            for m in CONNECTION_OPENED.finditer(src.code):
                opening.add(src.path)
                if src.path not in own_connections:
                    problems.append(f"{src.path}:{line_of(src.code, m.start())}: a form unit opens a connection of "
                                    f"its own; the form takes the one of ui::DataForm (connection())")
    for path in sorted(set(own_connections) - opening):
        problems.append(f"scripts/check-layers.py: {path} no longer opens a connection of its own: take it off "
                        f"OWN_CONNECTIONS")

    # Inline constants defined twice in one namespace.
    defined = defaultdict(list)
    for src in sources.values():
        if src.path.endswith(".h"):
            for scope, name, line in namespace_constants(src):
                defined[(scope, name)].append(f"{src.path}:{line}")
    for (scope, name), places in sorted(defined.items()):
        if len(places) > 1:
            problems.append(f"{places[1]}: the inline constant {scope + '::' if scope else ''}{name} is also defined at "
                            f"{', '.join(p for p in places if p != places[1])}; define it once, in one header")

    # Empty catches around writes.
    allowed = EMPTY_CATCHES if empty_catches is None else empty_catches
    silent = set()
    for src in sorted(sources.values(), key=lambda f: f.path):
        for line, function in empty_catches_around_writes(src):
            if (src.path, function) in allowed:
                silent.add((src.path, function))
            else:
                problems.append(f"{src.path}:{line}: an empty catch in {function or 'this unit'} swallows the failure "
                                f"of a write in its try block; say what failed, or pass it on")
    for path, function in sorted(set(allowed) - silent):
        problems.append(f"scripts/check-layers.py: {path} has no empty catch around a write in {function}: take it off "
                        f"EMPTY_CATCHES")

    # Forms reached through another unit's global pointer.
    reading = set()
    for unit, path, line, name, owner in form_pointer_uses(sources, forms):
        if unit in form_pointer_readers:
            reading.add(unit)
        else:
            problems.append(f"{path}:{line}: {unit} reaches the form of {owner} through its global pointer {name}; "
                            f"the opener gives the form what it needs (a context object or arguments)")
    for unit in sorted(set(form_pointer_readers) - reading):
        problems.append(f"scripts/check-layers.py: {unit} no longer reaches another unit's form through its global "
                        f"pointer: take it off FORM_POINTER_READERS")

    # Forms writing live data themselves.
    writing_forms = FORM_WRITES if writing_forms is None else writing_forms
    scratch_writes = SCRATCH_WRITES if scratch_writes is None else scratch_writes
    writing = set()
    for unit in sorted(form_units):
        for src in sorted(units[unit], key=lambda f: f.path):
            for line, what in form_writes(src):
                writing.add(unit)
                if unit not in writing_forms and unit not in scratch_writes:
                    problems.append(f"{src.path}:{line}: the form unit {unit} writes itself ({what}); move the write "
                                    f"into its area's routine and let the form call it")
    for unit in sorted((set(writing_forms) | set(scratch_writes)) - writing):
        problems.append(f"scripts/check-layers.py: {unit} no longer writes itself: take it off "
                        f"{'FORM_WRITES' if unit in writing_forms else 'SCRATCH_WRITES'}")

    # Owned tables and columns written outside their owners.
    owners = read_owners(root)
    if owners:
        problems += owners.problems
        excepted = OWNER_EXCEPTIONS if owner_exceptions is None else owner_exceptions
        used = set()
        for src in sorted(sources.values(), key=lambda f: f.path):
            for line, name, what in owned_writes(src, owners):
                allowed = owners.owners.get(name, set())
                if src.unit in allowed:
                    continue
                if (src.unit, name) in excepted:
                    used.add((src.unit, name))
                    continue
                problems.append(f"{src.path}:{line}: {src.unit} writes {name} ({what}); only "
                                f"{', '.join(sorted(allowed))} may ({OWNERS_FILE}): call the owner")
        for unit, name in sorted(set(excepted) - used):
            problems.append(f"scripts/check-layers.py: {unit} no longer writes {name}: take it off OWNER_EXCEPTIONS")
        for unit in sorted({u for units in owners.owners.values() for u in units}):
            if unit not in units:
                problems.append(f"{OWNERS_FILE}: the owner {unit} is no unit of the tree")
        map_path = os.path.join(root, CODE_MAP)
        if os.path.exists(map_path):
            with open(map_path, encoding="utf-8") as f:
                text = f.read()
            begin, end = text.find(MAP_BEGIN), text.find(MAP_END)
            if begin < 0 or end < begin or text[begin:end + len(MAP_END)] != owners.code_map():
                problems.append(f"{CODE_MAP}: its owners section is not what {OWNERS_FILE} says: "
                                f"python3 scripts/check-layers.py --write-map")

    if show_graph:
        for a in folders:
            if edges[a]:
                print(f"{a} -> " + ", ".join(b + (" (forms only)" if form_edge(a, b) else "") for b in sorted(edges[a])))
        print("two-way pairs: " + ", ".join(f"{a}-{b}" for a, b in pairs))
    return problems


def write_map(root):
    """Prints the owners section of the code map from the owner list, in place of the one there."""
    owners = read_owners(root)
    path = os.path.join(root, CODE_MAP)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    begin, end = text.find(MAP_BEGIN), text.find(MAP_END)
    if begin < 0 or end < begin:
        sys.exit(f"{CODE_MAP}: no owners section ({MAP_BEGIN} ... {MAP_END}) to write")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text[:begin] + owners.code_map() + text[end + len(MAP_END):])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."),
                        help="the tree to check (default: this one)")
    parser.add_argument("--graph", action="store_true", help="also print the folder include graph")
    parser.add_argument("--write-map", action="store_true",
                        help=f"write the owners section of {CODE_MAP} again from {OWNERS_FILE} first")
    args = parser.parse_args()
    if args.write_map:
        write_map(os.path.abspath(args.root))
    problems = check(os.path.abspath(args.root), args.graph)
    for p in problems:
        print(p)
    if problems:
        print(f"check-layers: {len(problems)} breach(es) of the layering rules (see scripts/check-layers.py)",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
