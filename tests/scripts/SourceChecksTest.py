#!/usr/bin/env python3
"""The tree's source checks on small trees written for each case: the layering check fails on each
kind of breach it is there to stop and passes the same tree without it, and the screen index
finds a form's caption and the button that opens it. Run by CTest (tests/CMakeLists.txt)."""

import importlib.util
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")


def load(name):
    spec = importlib.util.spec_from_file_location(name.replace("-", "_"), os.path.join(SCRIPTS, name + ".py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


check_layers = load("check-layers")
check_money = load("check-money")
screen_index = load("screen-index")

# The least of the platform a tree needs: the form bases, the dialogs and the connection.
PLATFORM = {
    "platform/ui/Form.h": "namespace ui { class Form : public QDialog { }; }",
    "platform/ui/DataForm.h": '#include "platform/ui/Form.h"\n'
                              "namespace ui { class DataForm : public Form { db::Connection& connection(); }; }",
    "platform/ui/Dialogs.h": "namespace ui { void showError(const QString& text); }",
    "platform/db/Connection.h": "namespace db { class Connection { }; }",
}


class Tree:
    def __init__(self, files):
        self.root = tempfile.mkdtemp(prefix="zrc-source-checks-")
        for path, text in {**PLATFORM, **files}.items():
            full = os.path.join(self.root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(textwrap.dedent(text))

    def __enter__(self):
        return self

    def __exit__(self, *_):
        shutil.rmtree(self.root)

    def breaches(self):
        return check_layers.check(self.root, speaking_routines=set(), own_connections=set(), empty_catches={},
                                  form_pointer_readers={}, writing_forms={}, scratch_writes={}, owner_exceptions={})


# A sound tree: customers' routines, a customers form opening a jobs form, jobs using customers.
SOUND = {
    "customers/CustomerRecords.h": "namespace customers { int nextNumber(db::Connection& c); }",
    "customers/CustomerRecords.cpp": '#include "customers/CustomerRecords.h"\n#include "platform/db/Connection.h"\n',
    "customers/CustomerForm.h": '#include "platform/ui/DataForm.h"\n'
                                "namespace customers { class TCustomerForm : public ui::DataForm { }; }",
    "customers/CustomerForm.cpp": '#include "customers/CustomerForm.h"\n#include "jobs/JobForm.h"\n'
                                  '#include "platform/ui/Dialogs.h"\n',
    "jobs/JobNumbers.h": '#include "customers/CustomerRecords.h"\nnamespace jobs { int next(); }',
    "jobs/JobForm.h": '#include "platform/ui/DataForm.h"\n#include "jobs/JobNumbers.h"\n'
                      "namespace jobs {\ninline const QString kCaption = QStringLiteral(\"Jobs\");\n"
                      "class TJobForm : public ui::DataForm { }; }",
}

# A job form with its global pointer, read in its own unit and set by the customer form that
# opens it.
FORM_POINTERS = {
    "jobs/JobCardForm.h": '#include "platform/ui/DataForm.h"\n'
                          "namespace jobs {\nclass TJobCardForm : public ui::DataForm { public: int iCoyCode; };\n"
                          "extern TJobCardForm* JobCardForm;\n}",
    "jobs/JobCardForm.cpp": '#include "jobs/JobCardForm.h"\n'
                            "jobs::TJobCardForm* jobs::JobCardForm = nullptr;\n"
                            "int jobs::TJobCardForm::shown() { return JobCardForm ? JobCardForm->iCoyCode : 0; }\n",
    "customers/CustomerCards.cpp": '#include "customers/CustomerForm.h"\n#include "jobs/JobCardForm.h"\n'
                                   "void customers::TCustomerForm::openCard() {\n    jobs::TJobCardForm card(this);\n"
                                   "    ui::FormPointerScope scope(jobs::JobCardForm, &card);\n"
                                   '    // a comment naming JobCardForm, and a "JobCardForm" text\n}\n',
}

# A routine that drops a failed delete without a word.
SWALLOWED_DELETE = ("void customers::forget(db::Connection& c) {\n"
                    '    try { c.exec("DELETE FROM CLIENTS"); } catch (const db::Error&) { }\n}\n')


class LayeringCheck(unittest.TestCase):
    def test_a_sound_tree_passes(self):
        with Tree(SOUND) as tree:
            self.assertEqual(tree.breaches(), [])

    def test_each_breach_fails_where_it_is(self):
        cases = [
            ("the platform including an area",
             {"platform/ui/Form.h": '#include "customers/CustomerRecords.h"\n' + PLATFORM["platform/ui/Form.h"]},
             "platform/ui/Form.h:1: the platform includes customers/CustomerRecords.h"),
            ("the company's books including a subsystem",
             {"company/JournalLines.cpp": '#include "platform/db/Connection.h"\n#include "customers/CustomerRecords.h"\n'},
             "company/JournalLines.cpp:2: company/ includes customers/CustomerRecords.h"),
            ("a routine unit including the dialogs",
             {"customers/CustomerRecords.cpp": SOUND["customers/CustomerRecords.cpp"] + '#include "platform/ui/Dialogs.h"\n'},
             "customers/CustomerRecords.cpp:3: the routine unit customers/CustomerRecords includes the dialogs"),
            ("a routine unit including a form header",
             {"customers/CustomerRecords.cpp": SOUND["customers/CustomerRecords.cpp"] + '#include "platform/ui/DataForm.h"\n'},
             "includes the dialogs of platform/ui/DataForm.h"),
            ("two folders including each other's routines",
             {"customers/CustomerRecords.cpp": SOUND["customers/CustomerRecords.cpp"] + '#include "jobs/JobNumbers.h"\n'},
             "customers and jobs include each other's routines"),
            ("a cycle of routine includes through three folders",
             {"stock/StockItems.h": '#include "jobs/JobNumbers.h"\n',
              "customers/CustomerRecords.cpp": SOUND["customers/CustomerRecords.cpp"] + '#include "stock/StockItems.h"\n'},
             "routine includes go round in a cycle: customers -> stock -> jobs -> customers"),
            ("a form opening its own connection",
             {"customers/CustomerForm.cpp": SOUND["customers/CustomerForm.cpp"]
              + "void customers::TCustomerForm::FormActivate() { db::Connection connection; }\n"},
             "customers/CustomerForm.cpp:4: a form unit opens a connection of its own"),
            ("a form making its connection by hand",
             {"jobs/JobForm.cpp": '#include "jobs/JobForm.h"\n'
                                  "void jobs::TJobForm::open() { c_ = std::make_unique<db::Connection>(); }\n"},
             "jobs/JobForm.cpp:2: a form unit opens a connection of its own"),
            ("one inline constant defined in two headers of a namespace",
             {"jobs/JobNumbers.h": SOUND["jobs/JobNumbers.h"]
              + '\nnamespace jobs {\ninline const QString kCaption = QStringLiteral("Job cards");\n}\n'},
             "the inline constant jobs::kCaption is also defined at"),
            ("an empty catch around a write",
             {"customers/CustomerRecords.cpp": SOUND["customers/CustomerRecords.cpp"] + SWALLOWED_DELETE},
             "customers/CustomerRecords.cpp:4: an empty catch in customers::forget swallows the failure of a write"),
            ("a comment-only catch after another clause, around a routine given the connection",
             {"jobs/JobForm.cpp": '#include "jobs/JobForm.h"\nvoid jobs::TJobForm::note() {\n'
                                  "    try { writeJobNote(connection(), 1); } catch (const Refused&) { beep(); }\n"
                                  "    catch (const db::Error&) {\n        // nothing to say\n    }\n}\n"},
             "jobs/JobForm.cpp:4: an empty catch in jobs::TJobForm::note"),
            ("an editor reading the opener's form through its global pointer",
             {**FORM_POINTERS,
              "customers/CustomerRecords.cpp": SOUND["customers/CustomerRecords.cpp"] + '#include "jobs/JobCardForm.h"\n'
              "int customers::coy() {\n    return jobs::JobCardForm->iCoyCode;\n}\n"},
             "customers/CustomerRecords.cpp:5: customers/CustomerRecords reaches the form of jobs/JobCardForm through "
             "its global pointer JobCardForm"),
            ("another screen's form taken through its global pointer into a local",
             {**FORM_POINTERS,
              "customers/CustomerCards.cpp": FORM_POINTERS["customers/CustomerCards.cpp"]
              + "int customers::TCustomerForm::coy() {\n    jobs::TJobCardForm* card = jobs::JobCardForm;\n"
                "    return card ? card->iCoyCode : 0;\n}\n"},
             "customers/CustomerCards.cpp:9: customers/CustomerCards reaches the form of jobs/JobCardForm"),
            ("a form posting a live query",
             {"jobs/JobForm.cpp": '#include "jobs/JobForm.h"\nvoid jobs::TJobForm::save() {\n'
                                  "    db::Query q(connection());\n    q.edit();\n    q->post();\n}\n"},
             "jobs/JobForm.cpp:5: the form unit jobs/JobForm writes itself (->post())"),
            ("a form with a transaction of its own",
             {"customers/CustomerForm.cpp": SOUND["customers/CustomerForm.cpp"]
              + "void customers::TCustomerForm::save() { db::Transaction t(connection()); }\n"},
             "customers/CustomerForm.cpp:4: the form unit customers/CustomerForm writes itself (db::Transaction)"),
            ("a form writing through the connection",
             {"jobs/JobForm.cpp": '#include "jobs/JobForm.h"\n'
                                  'void jobs::TJobForm::save() { connection().insert("CLIJOBS", {}); }\n'},
             "jobs/JobForm.cpp:2: the form unit jobs/JobForm writes itself"),
            ("a form running write SQL",
             {"jobs/JobForm.cpp": '#include "jobs/JobForm.h"\nvoid jobs::TJobForm::close() {\n'
                                  '    db::Query q(connection());\n    q.add(QStringLiteral("UPDATE CLIJOBS"));\n'
                                  '    q.add("SET CLOSED = 1");\n    q.execSQL();\n}\n'},
             "jobs/JobForm.cpp:4: the form unit jobs/JobForm writes itself (UPDATE CLIJOBS)"),
        ]
        for name, changes, expected in cases:
            with self.subTest(name), Tree({**SOUND, **changes}) as tree:
                breaches = tree.breaches()
                self.assertTrue(any(expected in b for b in breaches), f"{expected!r} not in {breaches}")

    def test_what_the_rules_allow(self):
        cases = [
            ("a form including the dialogs and a form of another folder", {}),
            ("a helper of forms that takes a window",
             {"customers/CustomerLists.h": "class QWidget;\nnamespace customers { void preview(QWidget* parent); }",
              "customers/CustomerLists.cpp": '#include "customers/CustomerLists.h"\n#include "platform/ui/Dialogs.h"\n'}),
            ("a form's second unit",
             {"customers/CustomerFormParts.cpp": '#include "customers/CustomerForm.h"\n#include "platform/ui/Dialogs.h"\n'
                                                 "void customers::TCustomerForm::buildTabs() { }\n"}),
            ("forms of two folders opening each other",
             {"jobs/JobForm.cpp": '#include "jobs/JobForm.h"\n#include "customers/CustomerForm.h"\n'}),
            ("a form reading, and calling its routine to write",
             {"jobs/JobForm.cpp": '#include "jobs/JobForm.h"\nvoid jobs::TJobForm::save() {\n'
                                  '    // the routine runs "DELETE FROM CLIJOBS"\n'
                                  '    db::Query q(connection());\n    q.add("SELECT * FROM CLIJOBS");\n'
                                  "    jobs::saveJob(connection(), 1);\n}\n"}),
            ("a routine writing",
             {"customers/CustomerRecords.cpp": SOUND["customers/CustomerRecords.cpp"]
              + 'void customers::save(db::Connection& c) { db::Transaction t(c); c.exec("DELETE FROM CLIENTS"); }\n'}),
            ("a form on the data-form base using its connection",
             {"jobs/JobForm.cpp": '#include "jobs/JobForm.h"\nvoid jobs::TJobForm::open() { db::Query q(connection()); }\n'}),
            ("one constant name in two namespaces",
             {"customers/CustomerRecords.h": SOUND["customers/CustomerRecords.h"]
              + '\nnamespace customers {\ninline const QString kCaption = QStringLiteral("Customers");\n}\n'}),
            ("subsystems including the company's books",
             {"company/JournalLines.h": "namespace company { int addJournalLine(db::Connection& c); }",
              "customers/CustomerRecords.cpp": SOUND["customers/CustomerRecords.cpp"] + '#include "company/JournalLines.h"\n',
              "jobs/JobNumbers.h": SOUND["jobs/JobNumbers.h"] + '\n#include "company/JournalLines.h"\n'}),
            ("a catch around a write that says what failed",
             {"jobs/JobForm.cpp": '#include "jobs/JobForm.h"\nvoid jobs::TJobForm::note() {\n'
                                  "    try { saveJobNote(connection(), 1); }\n"
                                  '    catch (const db::Error& e) { ui::showError(e.message()); }\n}\n'}),
            ("an empty catch around a read",
             {"jobs/JobForm.cpp": '#include "jobs/JobForm.h"\nvoid jobs::TJobForm::title() {\n'
                                  '    try { name = connection().scalar("SELECT BUSNAME FROM CBCNTRL"); }\n'
                                  "    catch (const db::Error&) { }\n}\n"}),
            ("a commented-out include", {"platform/ui/Form.h": '// #include "customers/CustomerRecords.h"\n'
                                                               + PLATFORM["platform/ui/Form.h"]}),
            ("a form's global pointer read in its own unit and set by the form that opens it", FORM_POINTERS),
            ("an area's registrations of the screens it offers by name",
             {"jobs/Screens.cpp": '#include "jobs/JobForm.h"\n#include "platform/ui/DataForm.h"\n'
                                  '#include "platform/ui/Dialogs.h"\n'}),
        ]
        for name, changes, in cases:
            with self.subTest(name), Tree({**SOUND, **changes}) as tree:
                self.assertEqual(tree.breaches(), [])

    def test_the_lists_of_old_exceptions_only_shrink(self):
        speaking = {**SOUND, "customers/CustomerRecords.cpp": SOUND["customers/CustomerRecords.cpp"]
                    + '#include "platform/ui/Dialogs.h"\n'}
        with Tree(speaking) as tree:
            self.assertEqual(check_layers.check(tree.root, speaking_routines={"customers/CustomerRecords": ""},
                                                own_connections=set(), empty_catches={}, form_pointer_readers={},
                                                writing_forms={}, scratch_writes={}), [])
        with Tree(SOUND) as tree:
            breaches = check_layers.check(tree.root, speaking_routines={"customers/CustomerRecords": ""},
                                          own_connections={"jobs/JobForm.cpp"}, empty_catches={},
                                          form_pointer_readers={}, writing_forms={}, scratch_writes={})
            self.assertEqual(len(breaches), 2, breaches)
            self.assertTrue(all("take it off" in b for b in breaches), breaches)

    def test_a_unit_still_reading_a_form_pointer_is_named_until_it_stops(self):
        reading = {**SOUND, **FORM_POINTERS, "customers/CustomerRecords.cpp": SOUND["customers/CustomerRecords.cpp"]
                   + '#include "jobs/JobCardForm.h"\nint customers::coy() { return jobs::JobCardForm->iCoyCode; }\n'}
        listed = {"customers/CustomerRecords": "not yet given its context"}
        with Tree(reading) as tree:
            self.assertEqual(check_layers.check(tree.root, speaking_routines=set(), own_connections=set(),
                                                empty_catches={}, form_pointer_readers=listed,
                                                writing_forms={}, scratch_writes={}), [])
        with Tree(SOUND) as tree:
            breaches = check_layers.check(tree.root, speaking_routines=set(), own_connections=set(),
                                          empty_catches={}, form_pointer_readers=listed, writing_forms={}, scratch_writes={})
            self.assertEqual(len(breaches), 1, breaches)
            self.assertIn("take it off FORM_POINTER_READERS", breaches[0])

    def test_forms_that_still_write_are_named_and_leave_the_list(self):
        writing = {**SOUND, "jobs/JobForm.cpp": '#include "jobs/JobForm.h"\n'
                                                "void jobs::TJobForm::save() { db::Transaction t(connection()); }\n"}
        for lists in ({"writing_forms": {"jobs/JobForm": "moving"}, "scratch_writes": {}},
                      {"writing_forms": {}, "scratch_writes": {"jobs/JobForm": "its report's scratch rows"}}):
            with self.subTest(lists), Tree(writing) as tree:
                self.assertEqual(check_layers.check(tree.root, speaking_routines=set(), own_connections=set(),
                                                    empty_catches={}, form_pointer_readers={}, **lists), [])
            with self.subTest(lists), Tree(SOUND) as tree:
                breaches = check_layers.check(tree.root, speaking_routines=set(), own_connections=set(),
                                              empty_catches={}, form_pointer_readers={}, **lists)
                self.assertEqual(len(breaches), 1, breaches)
                self.assertIn("jobs/JobForm no longer writes itself: take it off", breaches[0])

    def test_an_empty_catch_around_a_write_is_named_where_it_is_right(self):
        files = {**SOUND, "customers/CustomerRecords.cpp": SOUND["customers/CustomerRecords.cpp"] + SWALLOWED_DELETE}
        listed = {("customers/CustomerRecords.cpp", "customers::forget"): "scratch rows"}
        with Tree(files) as tree:
            self.assertEqual(check_layers.check(tree.root, speaking_routines=set(), own_connections=set(),
                                                empty_catches=listed, form_pointer_readers={},
                                                writing_forms={}, scratch_writes={}), [])
        with Tree(SOUND) as tree:
            breaches = check_layers.check(tree.root, speaking_routines=set(), own_connections=set(),
                                          empty_catches=listed, form_pointer_readers={}, writing_forms={}, scratch_writes={})
            self.assertEqual(len(breaches), 1, breaches)
            self.assertIn("take it off EMPTY_CATCHES", breaches[0])

    def test_the_script_fails_on_a_bad_include(self):
        bad = {**SOUND, "platform/db/Connection.h": '#include "jobs/JobNumbers.h"\n' + PLATFORM["platform/db/Connection.h"]}
        with Tree(bad) as tree:
            run = subprocess.run([sys.executable, os.path.join(SCRIPTS, "check-layers.py"), "--root", tree.root],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
            self.assertIn("platform/db/Connection.h:1: the platform includes jobs/JobNumbers.h", run.stdout)


# An owner list and the owners' own writes: the cash journal's one writer, stock on hand moved by
# its owner, and a receivable's row written by the invoice with its paid amount moved by receipts.
OWNERS = {
    "docs/owners.txt": """\
        # name | writers | what
        CBACTTR | company/JournalLines | the cash journal
        MATERIALS.NOITEMS, MATERIALS.ITEMSTOCK | stock/StockQuantities | running balance: stock
        DEBTORS | invoicing/InvoicePosting | the receivable
        DEBTORS.AMTPAID | debtors/ReceiptPosting | running balance: a receivable's receipts
        """,
    "company/JournalLines.cpp": """\
        namespace { const QString kTable = QStringLiteral("CBACTTR"); }
        void store(db::Connection& c, qint64 id) { db::updateRow(c, kTable, id, {}); c.remove(kTable, "X = 1"); }
        """,
    "stock/StockQuantities.cpp": """\
        void moveOnHand(db::Connection& c, qint64 id, double n)
        { c.exec(QStringLiteral("UPDATE MATERIALS SET NOITEMS = NOITEMS + ? WHERE ROW_ID = ?"), {n, id}); }
        """,
    "stock/StockItemRecords.cpp": """\
        void saveItem(db::Connection& c, qint64 id, const QString& desc)
        {
            QVariantMap values{{QStringLiteral("MATDESC"), desc}};
            if (desc.isEmpty()) {
                values.insert(QStringLiteral("NOITEMS"), 0);  // a new row starts at 0
                c.insert(QStringLiteral("MATERIALS"), values);
            } else {
                c.update(QStringLiteral("MATERIALS"), values, "ROW_ID = ?", {id});
            }
        }
        """,
    "invoicing/InvoicePosting.cpp": """\
        void post(db::Connection& c) { c.insert(QStringLiteral("DEBTORS"), {}); c.exec("DELETE FROM DEBTORS WHERE X = 1"); }
        """,
    "debtors/ReceiptPosting.cpp": """\
        void pay(db::Connection& c, double v)
        { c.exec(QStringLiteral("UPDATE DEBTORS SET AMTPAID = COALESCE(AMTPAID, 0) + ? WHERE K = ?"), {v, 1}); }
        """,
}


class OwnersCheck(unittest.TestCase):
    def breaches(self, files, **lists):
        with Tree({**OWNERS, **files}) as tree:
            return check_layers.check(tree.root, speaking_routines=set(), own_connections=set(), empty_catches={},
                                      form_pointer_readers={}, writing_forms={}, scratch_writes={},
                                      **({"owner_exceptions": {}} | lists))

    def test_the_owners_own_writes_pass(self):
        self.assertEqual(self.breaches({}), [])

    def test_a_write_outside_the_owners_fails_where_it_is(self):
        cases = [
            ("journal lines inserted beside their writer",
             {"cashbook/CashLines.cpp": 'void add(db::Connection& c) { c.insert(QStringLiteral("CBACTTR"), {}); }'},
             "cashbook/CashLines.cpp:1: cashbook/CashLines writes CBACTTR"),
            ("journal lines deleted in SQL",
             {"maintenance/Upkeep.cpp": 'void clear(db::Connection& c)\n{\n    c.exec("DELETE FROM CBACTTR WHERE X = 1");\n}'},
             "maintenance/Upkeep.cpp:3: maintenance/Upkeep writes CBACTTR"),
            ("a prepared insert through a constant of the file",
             {"maintenance/Import.cpp": 'const QString kLines = QStringLiteral("CBACTTR");\n'
                                        "void run(db::Connection& c) { db::RowInserter rows(c, kLines, {}); }"},
             "maintenance/Import.cpp:2: maintenance/Import writes CBACTTR"),
            ("on hand set in SQL",
             {"pricelists/StockStore.cpp": 'void put(db::Connection& c)\n{ c.exec("UPDATE MATERIALS SET MATDESC = ?, "\n'
                                           '"NOITEMS = ? WHERE ROW_ID = ?", {}); }'},
             "pricelists/StockStore.cpp:2: pricelists/StockStore writes MATERIALS.NOITEMS"),
            ("on order named in the update call",
             {"purchasing/StockOrders.cpp": "void put(db::Connection& c, qint64 id)\n"
                                            '{ db::updateRow(c, QStringLiteral("MATERIALS"), id, {{QStringLiteral("ITEMSTOCK"), 2}}); }'},
             "purchasing/StockOrders.cpp:2: purchasing/StockOrders writes MATERIALS.ITEMSTOCK"),
            ("on hand in the map an update is given",
             {"stock/StockItemRecords.cpp": OWNERS["stock/StockItemRecords.cpp"].replace(
                 "c.update(", 'values.insert(QStringLiteral("NOITEMS"), 5);\n        c.update(')},
             "stock/StockItemRecords.cpp:9: stock/StockItemRecords writes MATERIALS.NOITEMS"),
            ("columns made elsewhere: taken to write them all",
             {"maintenance/Interchange.cpp": 'void put(db::Connection& c, QString sets)\n'
                                             '{ c.exec(QStringLiteral("UPDATE DEBTORS SET %1 WHERE K = ?").arg(sets), {}); }'},
             "maintenance/Interchange.cpp:2: maintenance/Interchange writes DEBTORS.AMTPAID"),
            ("a live row of the table setting on hand",
             {"stock/StockTake.cpp": 'void count(db::Query& q)\n{\n    q.setSql("SELECT * FROM MATERIALS");\n'
                                     '    q.edit();\n    q.set(QStringLiteral("NOITEMS"), 3);\n    q.post();\n}'},
             "stock/StockTake.cpp:5: stock/StockTake writes MATERIALS.NOITEMS"),
            ("a column's owner updating the rest of a table it does not own",
             {"debtors/ReceiptPosting.cpp": 'void date(db::Connection& c) { c.exec("UPDATE DEBTORS SET DUEDATE = ?", {}); }'},
             "debtors/ReceiptPosting.cpp:1: debtors/ReceiptPosting writes DEBTORS ("),
            ("the table's owner moving a column it does not own",
             {"invoicing/InvoicePosting.cpp": 'void pay(db::Connection& c) { c.exec("UPDATE DEBTORS SET AMTPAID = 0", {}); }'},
             "invoicing/InvoicePosting.cpp:1: invoicing/InvoicePosting writes DEBTORS.AMTPAID"),
            ("an owner that is no unit",
             {"docs/owners.txt": OWNERS["docs/owners.txt"] + "CBBNKACT.CURRBAL | cashbook/BankMoves | a balance\n"},
             "docs/owners.txt: the owner cashbook/BankMoves is no unit of the tree"),
            ("a line of the list that says no owner",
             {"docs/owners.txt": OWNERS["docs/owners.txt"] + "CBBNKACT.CURRBAL | | a balance\n"},
             "docs/owners.txt:6: not `TABLE[.COLUMN]"),
        ]
        for what, files, expected in cases:
            with self.subTest(what):
                breaches = self.breaches(files)
                self.assertEqual(len(breaches), 1, breaches)
                self.assertTrue(breaches[0].startswith(expected), breaches)

    def test_what_the_owner_rule_leaves_alone(self):
        cases = [
            ("a new row starting with its figure", {}),
            ("another table's column of the same name",
             {"stock/StockTake.cpp": 'void count(db::Connection& c)\n'
                                     '{ c.exec("UPDATE STKTAKE SET NOITEMS = 1", {}); c.update(QStringLiteral("STKTAKE"), '
                                     '{{QStringLiteral("NOITEMS"), 2}}, "X = 1"); }'}),
            ("a map's own insert and a prepared updater's row",
             {"stock/Prices.cpp": 'void set(QVariantMap& m, db::RowUpdater& u) { m.insert(QStringLiteral("MATERIALS"), 1); '
                                  "u.updateRow(1, {}); }"}),
            ("reading an owned column",
             {"stock/Reports.cpp": 'void r(db::Query& q) { q.setSql("SELECT NOITEMS FROM MATERIALS"); q.open(); }'}),
            ("a write in a comment", {"stock/Notes.cpp": '// c.exec("DELETE FROM CBACTTR");\nvoid f();'}),
        ]
        for what, files in cases:
            with self.subTest(what):
                self.assertEqual(self.breaches(files), [])

    def test_a_listed_exception_passes_until_the_write_goes(self):
        write = {"maintenance/Interchange.cpp": 'void put(db::Connection& c) { c.exec("UPDATE MATERIALS SET NOITEMS = 0", {}); }'}
        listed = {("maintenance/Interchange", "MATERIALS.NOITEMS"): "an import's counts"}
        self.assertEqual(self.breaches(write, owner_exceptions=listed), [])
        breaches = self.breaches({}, owner_exceptions=listed)
        self.assertEqual(len(breaches), 1, breaches)
        self.assertIn("maintenance/Interchange no longer writes MATERIALS.NOITEMS: take it off OWNER_EXCEPTIONS", breaches[0])

    def test_the_code_map_is_printed_from_the_list(self):
        begin, end = check_layers.MAP_BEGIN, check_layers.MAP_END
        with Tree({**OWNERS, "docs/code-map.md": f"# Map\n\n{begin}\nold rows\n{end}\n\n## After\n"}) as tree:
            script = [sys.executable, os.path.join(SCRIPTS, "check-layers.py"), "--root", tree.root]
            run = subprocess.run(script, capture_output=True, text=True)
            self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
            self.assertIn("docs/code-map.md: its owners section is not what docs/owners.txt says", run.stdout)
            # The script's own lists of exceptions name units this small tree lacks: only the map counts.
            run = subprocess.run(script + ["--write-map"], capture_output=True, text=True)
            self.assertNotIn("docs/code-map.md", run.stdout + run.stderr)
            with open(os.path.join(tree.root, "docs/code-map.md"), encoding="utf-8") as f:
                text = f.read()
            self.assertTrue(text.startswith("# Map\n\n" + begin) and text.endswith(end + "\n\n## After\n"), text)
            self.assertIn("| `MATERIALS.NOITEMS`, `MATERIALS.ITEMSTOCK` | `stock/StockQuantities` | running balance: stock |",
                          text)
            self.assertIn("| `CBACTTR` | `company/JournalLines` | the cash journal |", text)
            self.assertIn("The running balances: stock (`stock/StockQuantities`); a receivable's receipts "
                          "(`debtors/ReceiptPosting`).", text)

# Money columns of two areas, one schema written with db:: and one inside "using namespace db";
# AMOUNT is money in one table and a price to four places in another, so its name tells nothing;
# AMTPAID is also kept as a plain double (as another program stores an amount), still money.
MONEY_SCHEMAS = {
    "debtors/Schema.cpp": '{"AMTPAID", db::Money}, {"WROFF", db::Money}, {"AMOUNT", db::Money}, {"UNITS", db::Double}',
    "ledger/Schema.cpp": '{"TOTDEP", Money}, {"CUR_VALUE", Money}, {"AMOUNT", Double, 12, 4}, {"DEP_RATE", Double},\n'
                         '{"AMTPAID", Double}',
}


class MoneyCheck(unittest.TestCase):
    def hits(self, files, money_before=frozenset()):
        with Tree({**MONEY_SCHEMAS, **files}) as tree:
            root = pathlib.Path(tree.root)
            return check_money.check(root, check_money.subsystem_folders(root), right={}, before=set(),
                                     money_before=set(money_before))

    def test_money_bound_or_read_as_a_double_fails_where_it_is(self):
        cases = [
            ("a map's money field",
             {"ledger/Depreciation.cpp": 'void add(db::Connection& c, Money m)\n{\n'
                                         '    c.insert(QStringLiteral("DEPYRS"), {{QStringLiteral("TOTDEP"), m.toDouble()}});\n}'},
             "ledger/Depreciation.cpp:3: the money column TOTDEP given a double"),
            ("a field inserted into a map, the amount chosen in place",
             {"ledger/AssetRegister.cpp": 'void f(QVariantMap& v, const Edit& e)\n{\n'
                                          '    v.insert(QStringLiteral("CUR_VALUE"), e.sold ? e.value.toDouble() : 0.0);\n}'},
             "ledger/AssetRegister.cpp:3: the money column CUR_VALUE given a double"),
            ("a named parameter with a money name",
             {"debtors/Receipts.cpp": 'void f(db::Query& q, Money paid) { q.bind(QStringLiteral("dPaid"), paid.toDouble()); }'},
             "debtors/Receipts.cpp:1: the money parameter dPaid given a double"),
            ("a positional value standing for a money column, the SQL over two lines",
             {"debtors/ReceiptPosting.cpp": 'void move(db::Connection& c, Money m, const QString& k)\n{\n'
                                            '    c.exec(QStringLiteral("UPDATE DEBTORS SET UNITS = UNITS + 1, "\n'
                                            '                          "AMTPAID = COALESCE(AMTPAID, 0) + ? WHERE INVCLILNK = ?"),\n'
                                            '           {m.toDouble(), k});\n}'},
             "debtors/ReceiptPosting.cpp:3: the money column AMTPAID given a double"),
            ("a double variable holding the amount, bound by place",
             {"debtors/WriteOffPosting.cpp": 'void move(db::Connection& c, Money m, const QString& k)\n{\n'
                                             '    const double value = m.toDouble();\n'
                                             '    c.exec(QStringLiteral("UPDATE DEBTORS SET WROFF = WROFF + ? WHERE K = ?"), {value, k});\n}'},
             "debtors/WriteOffPosting.cpp:4: the money column WROFF given a double"),
            ("a row's money column read through Money::fromDouble",
             {"debtors/Balances.cpp": 'Money paid(db::Query& q) { return sys::Money::fromDouble(q.value(QStringLiteral("AMTPAID")).toDouble()); }'},
             "debtors/Balances.cpp:1: value().toDouble() of the money column AMTPAID"),
            ("a helper's value read as a double",
             {"ledger/DepForm.cpp": 'void TDepForm::show() { ValueEdit->setMoney(sys::Money::fromDouble(v("CUR_VALUE").toDouble())); }'},
             "ledger/DepForm.cpp:1: value().toDouble() of the money column CUR_VALUE"),
            ("a scalar of a money column, kept and read as a double later",
             {"ledger/Depreciation.cpp": 'Money total(db::Connection& c, int coy)\n{\n'
                                         '    const QVariant total = c.scalar(QStringLiteral("SELECT TOTDEP FROM DEPYRS WHERE COYCODE = ?"), {coy});\n'
                                         '    return sys::Money::fromDouble(total.toDouble());\n}'},
             "ledger/Depreciation.cpp:4: the money column TOTDEP read as a double"),
        ]
        for what, files, expected in cases:
            with self.subTest(what):
                hits = self.hits(files)
                self.assertEqual(len(hits), 1, hits)
                self.assertIn(expected, hits[0])

    def test_what_the_money_rule_leaves_alone(self):
        cases = [
            ("money bound as money, by name and by place",
             {"debtors/ReceiptPosting.cpp": 'void move(db::Connection& c, Money m, const QString& k)\n{\n'
                                            '    c.insert(QStringLiteral("X"), {{QStringLiteral("AMTPAID"), QVariant::fromValue(m)}});\n'
                                            '    c.exec(QStringLiteral("UPDATE DEBTORS SET AMTPAID = AMTPAID + ? WHERE K = ?"), {QVariant::fromValue(m), k});\n}'}),
            ("money read as money: a row with asMoney, a scalar with db::moneyValue",
             {"ledger/Depreciation.cpp": 'Money total(db::Connection& c, db::Query& q)\n{\n'
                                         '    const QVariant total = c.scalar(QStringLiteral("SELECT TOTDEP FROM DEPYRS"));\n'
                                         '    return db::moneyValue(total, QStringLiteral("TOTDEP")) + q.asMoney(QStringLiteral("CUR_VALUE"));\n}'}),
            ("quantities and rates as doubles, by name and by place",
             {"debtors/Lines.cpp": 'void f(db::Connection& c, QVariantMap& v, Quantity n, Percent r)\n{\n'
                                   '    v.insert(QStringLiteral("UNITS"), n.toDouble());\n'
                                   '    c.exec(QStringLiteral("UPDATE DEPITEM SET DEP_RATE = ? WHERE K = ?"), {r.toDouble(), 1});\n}'}),
            ("a name that is money in one table and a plain number in another",
             {"debtors/Totals.cpp": 'double f(db::Query& q) { return q.value(QStringLiteral("AMOUNT")).toDouble(); }'}),
            ("money read as money and shown as a number on a report",
             {"ledger/Report.cpp": 'QVariant f(const db::Row& row) { return row.asMoney(QStringLiteral("TOTDEP")).toDouble(); }'}),
        ]
        for what, files in cases:
            with self.subTest(what):
                self.assertEqual(self.hits(files), [])

    def test_a_unit_on_the_list_passes_until_it_binds_the_money(self):
        bound = {"debtors/Notes.cpp": 'void f(QVariantMap& v, Money m) { v.insert(QStringLiteral("WROFF"), m.toDouble()); }'}
        listed = {"debtors/Notes.cpp:WROFF"}
        self.assertEqual(self.hits(bound, listed), [])
        hits = self.hits({}, listed)
        self.assertEqual(len(hits), 1, hits)
        self.assertIn("debtors/Notes.cpp:WROFF any more: take it off MONEY_BEFORE", hits[0])

    def test_the_tree_passes(self):
        root = pathlib.Path(SCRIPTS).resolve().parent
        self.assertEqual(check_money.check(root, check_money.subsystem_folders(root)), [])


class ScreenIndex(unittest.TestCase):
    FILES = {
        **SOUND,
        "jobs/JobForm.cpp": '#include "jobs/JobForm.h"\n'
                            "namespace jobs {\n"
                            "TJobForm::TJobForm(QWidget* parent) : ui::DataForm(parent) {\n"
                            '    setWindowTitle(QStringLiteral("Job card for : ") + name_);\n}\n}\n',
        "customers/CustomerForm.cpp": '#include "customers/CustomerForm.h"\n#include "jobs/JobForm.h"\n'
                                      "namespace customers {\n"
                                      "TCustomerForm::TCustomerForm(QWidget* parent) : ui::DataForm(parent) {\n"
                                      '    JobsBtn = new QPushButton(QStringLiteral("&Jobs"), this);\n'
                                      "    connect(JobsBtn, &QPushButton::clicked, this, [this] { JobsBtnClick(); });\n"
                                      "    setWindowTitle(bAdding ? QStringLiteral(\"Adding customer\") : jobs::kCaption);\n}\n"
                                      "void TCustomerForm::JobsBtnClick() {\n    jobs::TJobForm form(this);\n"
                                      "    ui::showModal(form);\n}\n}\n",
    }

    def test_captions_forms_files_and_openers(self):
        with Tree(self.FILES) as tree:
            rows = screen_index.build_index(tree.root)
        self.assertEqual(rows, [
            ("Adding customer", "customers::TCustomerForm", "customers/CustomerForm.h", []),
            ("Job card for : …", "jobs::TJobForm", "jobs/JobForm.h",
             ['TCustomerForm::JobsBtnClick ("Jobs") in customers/CustomerForm.cpp']),
            ("Jobs", "customers::TCustomerForm", "customers/CustomerForm.h", []),
        ])

    # The hub opens the job form by name, through the registration of the jobs area.
    BY_NAME = {
        **FILES,
        "jobs/Screens.cpp": '#include "jobs/JobForm.h"\n#include "platform/ui/ScreenRegistry.h"\n'
                            "namespace jobs {\nvoid registerScreens() {\n"
                            '    ui::registerCompanyForm<TJobForm>(QStringLiteral("Job cards"));\n}\n}\n',
        "customers/CustomerForm.cpp": FILES["customers/CustomerForm.cpp"].replace(
            "    jobs::TJobForm form(this);\n    ui::showModal(form);\n",
            '    ui::openScreen(QStringLiteral("Job cards"), this, iCoyCode);\n').replace(
            '#include "jobs/JobForm.h"\n', ""),
    }

    def test_a_screen_opened_by_name_is_listed_under_its_opener(self):
        with Tree(self.BY_NAME) as tree:
            rows = screen_index.build_index(tree.root)
        self.assertIn(("Job card for : …", "jobs::TJobForm", "jobs/JobForm.h",
                       ['TCustomerForm::JobsBtnClick ("Jobs") in customers/CustomerForm.cpp, by name "Job cards"']), rows)

    def test_check_fails_on_a_name_no_area_registers(self):
        script = os.path.join(SCRIPTS, "screen-index.py")
        misspelt = {**self.BY_NAME, "customers/CustomerForm.cpp": self.BY_NAME["customers/CustomerForm.cpp"].replace(
            '"Job cards"', '"Job card"')}
        with Tree(misspelt) as tree:
            subprocess.run([sys.executable, script, "--root", tree.root], check=True)
            check = subprocess.run([sys.executable, script, "--root", tree.root, "--check"], capture_output=True, text=True)
            self.assertEqual(check.returncode, 1)
            self.assertIn('no area registers the screen "Job card"', check.stderr)

    def test_check_fails_until_the_index_is_written_again(self):
        script = os.path.join(SCRIPTS, "screen-index.py")
        with Tree(self.FILES) as tree:
            check = [sys.executable, script, "--root", tree.root, "--check"]
            self.assertEqual(subprocess.run(check, capture_output=True).returncode, 1)
            subprocess.run([sys.executable, script, "--root", tree.root], check=True)
            self.assertEqual(subprocess.run(check, capture_output=True).returncode, 0)
            with open(os.path.join(tree.root, "jobs/JobForm.cpp"), "a", encoding="utf-8") as f:
                f.write('void jobs::TJobForm::rename() { setWindowTitle(QStringLiteral("Job sheet")); }\n')
            stale = subprocess.run(check, capture_output=True, text=True)
            self.assertEqual(stale.returncode, 1)
            self.assertIn("+| `Job sheet` | `jobs::TJobForm`", stale.stdout)


if __name__ == "__main__":
    unittest.main()
