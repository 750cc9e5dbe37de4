// The money road's long lists over more than two windows of rows with runs of equal keys: the
// debtors and invoices views, the unpaid invoice picker, the company invoice list, the receipts
// form and the aged debtors list. Ctrl+End, ">|" and every search land on the row that the
// plain SQL of the list puts there; a row shown again after a write is the one shown before.
#include <QDate>
#include <QHash>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "debtors/AgedDebtorsListForm.h"
#include "debtors/CoyUnpaidInvoiceListForm.h"
#include "debtors/DebtorBalances.h"
#include "debtors/DebtorsMainForm.h"
#include "debtors/InvoicesMainForm.h"
#include "debtors/PaymentsForm.h"
#include "debtors/PaymentsReports.h"
#include "invoicing/InvoiceSrchForm.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordNavigator.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

constexpr int kInvoices = 260;  // more than two windows of 100

class LongLists : public DebtorsTest {
protected:
    void SetUp() override
    {
        DebtorsTest::SetUp();
        balancesFollowRows = false;  // receivables and their documents as rows the views read, not posted
        db::Transaction transaction(*connection);
        for (int c = 0; c < 30; ++c)
            addCustomer(customer(c), QStringLiteral("Customer %1").arg(c, 2, 10, QLatin1Char('0')));
        // Invoices 2000..2259 of 30 customers, due in runs of ten on one day, every third one
        // owed; their numbers out of entry order within a day. One receipt each, paid in runs
        // of ten on one day, with references out of entry order.
        for (int i = 0; i < kInvoices; ++i) {
            const QString number = QString::number(2000 + (i * 7) % kInvoices);
            const QString cli = customer(i % 30);
            const QString key = number + "-" + cli + "-1";
            const QDate due = QDate(2026, 1, 1).addDays(i / 10);
            const double amount = 100 + i;
            insert("CBINVOICE", {{"COYCODE", "1"}, {"INVOICENO", number}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"},
                                 {"INVCLICOY", key}, {"DESC", "Invoice " + number}, {"INVDATE", due.addDays(-30)},
                                 {"DUEDATE", due}, {"INVAMOUNT", amount}});
            insert("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", number.toInt()}, {"CLICODE", cli},
                               {"CLIENTCOY", cli + "-1"}, {"INVCLILNK", key}, {"AMOUNT", amount},
                               {"AMTPAID", i % 3 == 0 ? 0.0 : amount}, {"ENTRYDATE", due.addDays(-30)}, {"DUEDATE", due}});
            insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"}, {"PAYEE", "C"},
                               {"INVOICENO", number}, {"REF", QStringLiteral("R%1").arg((i * 37) % kInvoices, 4, 10, QLatin1Char('0'))},
                               {"ACCTCODE", "4000"}, {"PAY_DATE", QDate(2026, 2, 1).addDays(i / 10)}, {"AMOUNT", 5.0 + i}});
        }
        transaction.commit();
    }

    static QString customer(int c) { return QStringLiteral("C%1").arg(c, 2, 10, QLatin1Char('0')); }

    // The first column of `sql`, in its order.
    QStringList plain(const QString& sql, const QVariantList& values = {})
    {
        db::Query q(*connection);
        q.setSql(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bind(i + 1, values[i]);
        q.open();
        QStringList got;
        for (; !q.eof(); q.next())
            got.append(q.value(0).toString().trimmed());
        return got;
    }

    static QString shown(ui::DataGrid* grid, const QString& field) { return grid->currentValue(field).toString().trimmed(); }
    static void ctrlEnd(ui::DataGrid* grid) { QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier); }
    static void ctrlHome(ui::DataGrid* grid) { QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier); }

    // Every row of `grid` in turn, forward from the top and back from the end (Ctrl+End), is the
    // row of `ids` at its place.
    static void expectWalkedBothWays(ui::DataGrid* grid, const QList<qint64>& ids)
    {
        ctrlHome(grid);
        QList<qint64> forward{grid->currentRecordId()};
        for (int i = 1; i < ids.size(); ++i) {
            grid->selectNext();
            forward.append(grid->currentRecordId());
        }
        EXPECT_EQ(forward, ids);
        ctrlEnd(grid);
        QList<qint64> backward{grid->currentRecordId()};
        for (int i = 1; i < ids.size(); ++i) {
            grid->selectPrior();
            backward.prepend(grid->currentRecordId());
        }
        EXPECT_EQ(backward, ids);
    }

    sys::FixedClock clock{QDate(2026, 3, 31)};
};

const QString kOwed = QStringLiteral("(D.AMOUNT + D.TOTDEBIT - D.AMTPAID - D.REFUND - D.TOTCREDIT - D.WROFF)");

// Adds and saves a receipt of 12.34 for invoice 1043, dated in the middle of the list.
void addMidListReceipt(debtors::TPaymentsForm& f)
{
    f.AddBtnClick();
    f.PayerEdit->setText("SMI01");
    f.PayerEditExit();
    f.InvoiceEdit->setText("1043");
    f.InvoiceEditExit();
    f.AccountEdit->setText("4000");
    f.AccountEditExit();
    f.DateEdit->setDate(QDate(2026, 2, 15));
    f.AmountEdit->setText("12.34");
    f.SaveBtnClick();
}

// The debtors view: Ctrl+End reaches the last receivable owed; shown again after another
// workstation's receipt, it stays at the receivable selected deep in the list, or goes back to
// the first when that one is paid.
TEST_F(LongLists, DebtorsViewEndsAndComesBackToItsRow)
{
    const QStringList order = plain("SELECT D.INVOICENO FROM DEBTORS D WHERE D.COYCODE = '1' AND D.AMOUNT <> D.WROFF AND "
                                    + kOwed + " >= 0.005 ORDER BY D.DUEDATE, D.INVOICENO, D.ROW_ID");
    ASSERT_GT(order.size(), 80);
    debtors::TDebtorsMainForm f;
    f.iCoyCode = 1;
    f.runShow();
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), order.first());
    ctrlEnd(f.DBGrid1);
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), order.last());
    ctrlHome(f.DBGrid1);
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), order.first());

    const QString deep = order.at(70);
    ASSERT_GE(f.DBGrid1->findRow("INVOICENO", deep.toInt()), 0);
    connection->exec("UPDATE DEBTORS SET AMTPAID = AMOUNT WHERE INVOICENO = ?", {order.at(69).toInt()});
    f.runActivate();
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), deep);
    connection->exec("UPDATE DEBTORS SET AMTPAID = AMOUNT WHERE INVOICENO = ?", {deep.toInt()});
    f.runActivate();
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), order.first());
    f.runClose();
}

// Every receivable owed, more than two windows of them: shown again, the view is back at the
// receivable selected deep in the list or at its end, with the list's own rows either side and
// both ends still reached.
TEST_F(LongLists, DebtorsViewShownAgainKeepsItsPlaceAmongTheRowsAround)
{
    connection->exec("UPDATE DEBTORS SET AMTPAID = 0");
    const QStringList order = plain("SELECT D.INVOICENO FROM DEBTORS D WHERE D.COYCODE = '1' AND D.AMOUNT <> D.WROFF AND "
                                    + kOwed + " >= 0.005 ORDER BY D.DUEDATE, D.INVOICENO, D.ROW_ID");
    ASSERT_GE(order.size(), kInvoices);
    debtors::TDebtorsMainForm f;
    f.iCoyCode = 1;
    f.runShow();
    for (const int at : {150, int(order.size()) - 1}) {
        SCOPED_TRACE(at);
        ASSERT_GE(f.DBGrid1->findRow("INVOICENO", order.at(at).toInt()), 0);
        f.runActivate();
        EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), order.at(at));
        f.DBGrid1->selectPrior();
        EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), order.at(at - 1));
        ctrlHome(f.DBGrid1);
        EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), order.first());
        ctrlEnd(f.DBGrid1);
        EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), order.last());
    }
    f.runClose();
}

// Receivables of one number due on one day (an invoice's part payments entered again, a copy
// taken in): the view keeps them in the order they were entered, at the start of the list, deep
// in it and at its end, read forward, backward and reached by Ctrl+End.
TEST_F(LongLists, DebtorsViewKeepsReceivablesOfOneNumberAndDayInEntryOrder)
{
    const QStringList order = plain("SELECT D.INVOICENO FROM DEBTORS D WHERE D.COYCODE = '1' AND D.AMOUNT <> D.WROFF AND "
                                    + kOwed + " >= 0.005 ORDER BY D.DUEDATE, D.INVOICENO, D.ROW_ID");
    {
        db::Transaction transaction(*connection);
        for (const QString& number : {order.first(), order.at(order.size() / 2), order.last()}) {
            db::Query q(*connection);
            q.setSql("SELECT DUEDATE, CLICODE FROM DEBTORS WHERE COYCODE = '1' AND INVOICENO = ?");
            q.bind(1, number.toInt());
            q.open();
            for (int copy = 0; copy < 3; ++copy)
                insert("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", number.toInt()}, {"CLICODE", q.value("CLICODE")},
                                   {"AMOUNT", 10.0 + copy}, {"DUEDATE", q.value("DUEDATE")}});
        }
        transaction.commit();
    }
    QList<qint64> ids;
    db::Query listed(*connection);
    listed.setSql("SELECT D.INVOICENO FROM DEBTORS D WHERE D.COYCODE = '1' AND D.AMOUNT <> D.WROFF AND " + kOwed
                  + " >= 0.005 ORDER BY D.DUEDATE, D.INVOICENO, D.ROW_ID");
    for (listed.open(); !listed.eof(); listed.next())
        ids.append(listed.recordId());
    ASSERT_EQ(ids.size(), order.size() + 9);
    debtors::TDebtorsMainForm f;
    f.iCoyCode = 1;
    f.runShow();
    expectWalkedBothWays(f.DBGrid1, ids);
    f.runClose();
}

// The unpaid invoice picker: Ctrl+End by customer code, then each search lands on the row its
// list puts first.
TEST_F(LongLists, UnpaidPickerEndsAndEverySearchLandsOnTheRightRow)
{
    const QString owed = QStringLiteral("SELECT D.INVOICENO FROM DEBTORS D WHERE D.COYCODE = '1' AND ABS") + kOwed
                       + QStringLiteral(" >= 0.005 ");
    debtors::TCoyUnpaidInvoiceListForm f;
    f.iCoyCode = 1;
    f.runShow();
    // By customer code, last first; equal codes in the order they were entered.
    const QStringList byCode = plain(owed + "ORDER BY D.CLICODE DESC, D.ROW_ID");
    ASSERT_GT(byCode.size(), 80);
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), byCode.first());
    ctrlEnd(f.DBGrid1);
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), byCode.last());

    const QString far = byCode.at(byCode.size() / 2);
    f.InvSrchEdit->setText(far);
    f.InvSrchEditChange();
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), far);
    EXPECT_EQ(f.DBGrid1->rowCount(), 1);

    f.InvSrchEdit->clear();
    f.CodeEdit->setText("C2");  // C02, C12, C20 ... C29: by due date, latest first
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"),
              plain(owed + "AND UPPER(D.CLICODE) LIKE '%C2%' ORDER BY D.DUEDATE DESC, D.ROW_ID").first());
    ctrlEnd(f.DBGrid1);
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"),
              plain(owed + "AND UPPER(D.CLICODE) LIKE '%C2%' ORDER BY D.DUEDATE DESC, D.ROW_ID").last());

    f.CodeEdit->clear();
    f.NameEdit->setText("Customer 06");
    f.NameEditChange();
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), plain(owed + "AND D.CLICODE = 'C06' ORDER BY D.DUEDATE, D.ROW_ID").first());
    f.runClose();
}

// The invoices view's first order, newest due first and the invoices due on one day in the
// order they were entered: every row in turn, forward from the top and back from the end.
TEST_F(LongLists, InvoicesViewWalksItsFirstOrderBothWays)
{
    QList<qint64> ids;
    db::Query listed(*connection);
    listed.setSql("SELECT " + db::identity("I") + " AS IDENT FROM CBINVOICE I JOIN DEBTORS D ON D.INVCLILNK = I.INVCLICOY "
                  "WHERE I.COYCODE = '1' AND D.COYCODE = '1' ORDER BY I.DUEDATE DESC, I.ROW_ID");
    for (listed.open(); !listed.eof(); listed.next())
        ids.append(listed.value("IDENT").toLongLong());
    ASSERT_GE(ids.size(), kInvoices);
    debtors::TInvoicesMainForm f;
    f.iCoyCode = 1;
    f.runShow();
    expectWalkedBothWays(f.DBGrid1, ids);
    f.runClose();
}

// The invoices view: Ctrl+End in the first order and after a title click, and a status list.
TEST_F(LongLists, InvoicesViewEndsInEveryOrder)
{
    const QString all = QStringLiteral("SELECT I.INVOICENO FROM CBINVOICE I JOIN DEBTORS D ON D.INVCLILNK = I.INVCLICOY "
                                       "WHERE I.COYCODE = '1' AND D.COYCODE = '1' ");
    debtors::TInvoicesMainForm f;
    f.iCoyCode = 1;
    f.runShow();
    const QStringList byDue = plain(all + "ORDER BY I.DUEDATE DESC, I.ROW_ID");
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), byDue.first());
    ctrlEnd(f.DBGrid1);
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), byDue.last());

    f.DBGrid1TitleClick(0);  // by number, the other way: ascending
    const QStringList byNumber = plain(all + "ORDER BY I.INVOICENO, I.ROW_ID");
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), byNumber.first());
    ctrlEnd(f.DBGrid1);
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), byNumber.last());
    EXPECT_EQ(f.DBGrid1->currentValue("FULLNAME").toString(),
              plain("SELECT C.FULLNAME FROM CBINVOICE I JOIN CLIENTS C ON C.COYCODE = I.COYCODE AND C.CLICODE = I.CLICODE "
                    "WHERE I.INVOICENO = ?", {byNumber.last()})
                  .value(0));

    // The status keeps the direction the title turned (ascending).
    f.StatusRadio[debtors::TInvoicesMainForm::Unpaid]->setChecked(true);
    f.StatusClick(debtors::TInvoicesMainForm::Unpaid);
    ctrlEnd(f.DBGrid1);
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"),
              plain(all + "AND D.WROFF <> D.AMOUNT AND " + kOwed + " >= 0.005 ORDER BY I.DUEDATE, I.ROW_ID").last());
    f.runClose();
}

// The company invoice list: "Number" and "Date" find their invoice however far down it is,
// and ">|" reaches the last.
TEST_F(LongLists, CompanyInvoiceListFindsByNumberAndDateAndReachesItsEnd)
{
    invoicing::TInvoiceSrchForm f;
    f.iCoyCode = 1;
    f.runShow();
    const QStringList byNumber = plain("SELECT INVOICENO FROM CBINVOICE WHERE COYCODE = '1' ORDER BY INVOICENO, ROW_ID");
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), byNumber.first());
    ui::RecordNavigator* navigator = nullptr;
    for (QWidget* child : f.findChildren<QWidget*>())
        navigator = navigator ? navigator : dynamic_cast<ui::RecordNavigator*>(child);
    ASSERT_NE(navigator, nullptr);
    navigator->LastButton->click();
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), byNumber.last());
    navigator->FirstButton->click();
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), byNumber.first());

    f.NumberEdit->setText("2213");
    f.NumberBtnClick();
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"), "2213");
    const QDate billed = QDate(2026, 1, 1).addDays(20).addDays(-30);  // ten invoices that day
    f.DatePicker->setDate(billed);
    f.DateBtnClick();
    EXPECT_EQ(shown(f.DBGrid1, "INVOICENO"),
              plain("SELECT INVOICENO FROM CBINVOICE WHERE COYCODE = '1' AND INVDATE = ? ORDER BY INVOICENO, ROW_ID", {billed})
                  .first());
    f.runClose();
}

// The receipts form: Ctrl+End by date and reference, the invoice search, a receipt saved deep
// in the list selected where it sorts, its deletion showing the receipt after it, and the total
// as the sum of the receipts on file.
TEST_F(LongLists, ReceiptsFormEndsSearchesAndKeepsItsRowAcrossASave)
{
    const QString receipts = QStringLiteral("SELECT REF FROM TRANJOU WHERE COYCODE = '1' ORDER BY PAY_DATE, REF, ROW_ID");
    debtors::TPaymentsForm f;
    f.iCoyCode = 1;
    f.runShow();
    EXPECT_EQ(f.currentRef(), plain(receipts).first());
    ctrlEnd(f.DBGrid1);
    EXPECT_EQ(f.currentRef(), plain(receipts).last());

    // The first receipt in the list's order holding the typed text: one the list's first rows
    // hold, one only a receipt past its first two hundred holds ("2190", the 251st), one entered
    // last but dated first ("220"), text too short for the trigram index, and one or two
    // letters, full-width ones among them, only a receipt entered and dated last holds.
    insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", customer(5)}, {"CLIENTCOY", customer(5) + "-1"}, {"PAYEE", "C"},
                       {"INVOICENO", "2205"}, {"REF", "R9999"}, {"ACCTCODE", "4000"}, {"PAY_DATE", QDate(2026, 1, 20)},
                       {"AMOUNT", 1.0}});
    insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", customer(6)}, {"CLIENTCOY", customer(6) + "-1"}, {"PAYEE", "C"},
                       {"INVOICENO", "X7\uFF21"}, {"REF", "R9998"}, {"ACCTCODE", "4000"}, {"PAY_DATE", QDate(2026, 12, 31)},
                       {"AMOUNT", 1.0}});
    for (const QString typed : {"2159", "2190", "200", "220", "2", "20", "x", "X7", "\uFF21", "7\uFF21"}) {
        f.SearchEdit->setText(typed);
        f.SearchEditChange();
        EXPECT_EQ(f.currentRef(), plain("SELECT REF FROM TRANJOU WHERE COYCODE = '1' AND UPPER(INVOICENO) LIKE UPPER(?) "
                                        "ORDER BY PAY_DATE, REF, ROW_ID", {"%" + typed + "%"})
                                      .value(0))
            << qPrintable(typed);
        EXPECT_TRUE(f.SearchResultLabel->text().isEmpty()) << qPrintable(typed);
    }
    // Text no receipt holds, one letter and two: the search says so and the list stays.
    for (const QString typed : {"Q", "QX"}) {
        f.SearchEdit->setText("x");
        f.SearchEditChange();
        f.SearchEdit->setText(typed);
        f.SearchEditChange();
        EXPECT_EQ(f.currentRef(), "R9998") << qPrintable(typed);
        EXPECT_EQ(f.SearchResultLabel->text(), "No payment for an invoice matching the entry.") << qPrintable(typed);
    }
    connection->exec("DELETE FROM TRANJOU WHERE REF IN ('R9999', 'R9998')");

    // A receipt dated in the middle of the list.
    addMidListReceipt(f);
    ASSERT_TRUE(f.browsing());
    const QStringList after = plain(receipts);
    const QString saved = f.currentRef();
    EXPECT_EQ(scalar("SELECT INVOICENO FROM TRANJOU WHERE REF = ?", {saved}).toString(), "1043");
    const qsizetype place = after.indexOf(saved);
    ASSERT_GT(place, 100);
    const auto total = [&] { return QString::number(scalar("SELECT SUM(AMOUNT) FROM TRANJOU WHERE COYCODE = '1'").toDouble(), 'f', 2); };
    EXPECT_EQ(f.TotalLabel->text(), total());

    dialogs.answer(ui::Answer::Yes);
    f.DeleteBtnClick();
    EXPECT_EQ(f.currentRef(), after.at(place + 1));
    EXPECT_EQ(f.TotalLabel->text(), total());
    // The last receipt deleted: the one before it is shown.
    ctrlEnd(f.DBGrid1);
    const QStringList now = plain(receipts);
    dialogs.answer(ui::Answer::Yes);
    f.DeleteBtnClick();
    EXPECT_EQ(f.currentRef(), now.at(now.size() - 2));
    EXPECT_EQ(f.TotalLabel->text(), total());
    f.runClose();
}

// The invoice search walks the list's first receipts in its index before it asks the trigram
// index: whichever answers, the receipt found is the first of the list holding the text. Two
// thousand and more receipts dated before the others, one a day, so each has its place, entered
// last day first: numbers held first at the 151st and again later, at the last receipt walked
// and again past it, first at the one just past the walk, and only far past it; two and three
// letters of one of them, the first digits every one of them holds, a number one receipt holds
// past the walk, and text none holds, like the numbers and like none of them.
TEST_F(LongLists, TheInvoiceSearchFindsTheFirstReceiptWithinThePartItWalksAndPastIt)
{
    constexpr int kEarly = 2400;
    // Numbers like the others (the first digits most receipts hold), each held at its places.
    const QHash<int, QString> marked{{150, "700QA1"},  {1400, "700QA1"}, {kEarly - 1, "700QA1"}, {1999, "700QB2"},
                                     {2200, "700QB2"}, {2000, "700QC3"}, {2100, "700QC3"},      {2300, "700QD4"}};
    {
        db::Transaction transaction(*connection);
        // Entered last day first, so that the order of entry is not the list's.
        for (int k = kEarly - 1; k >= 0; --k) {
            const QString cli = customer(k % 30);
            insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"}, {"PAYEE", "C"},
                               {"INVOICENO", marked.value(k, QStringLiteral("7%1").arg(k, 5, 10, QLatin1Char('0')))},
                               {"REF", QStringLiteral("E%1").arg(k, 5, 10, QLatin1Char('0'))}, {"ACCTCODE", "4000"},
                               {"PAY_DATE", QDate(2019, 1, 1).addDays(k)}, {"AMOUNT", 1.0}});
        }
        transaction.commit();
    }
    debtors::TPaymentsForm f;
    f.iCoyCode = 1;
    f.runShow();
    const struct {
        const char* typed;
        const char* ref;  // of the receipt found; empty: none holds the text
    } searches[] = {
        {"700QA1", "E00150"}, {"700qb2", "E01999"}, {"700QC3", "E02000"}, {"700QD4", "E02300"}, {"QA", "E00150"},
        {"QA1", "E00150"},    {"700", "E00000"},    {"702398", "E02398"}, {"700QX", ""},        {"QQX", ""},
        {"700QA1", "E00150"},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.typed);
        f.SearchEdit->setText(s.typed);
        f.SearchEditChange();
        const QString first = plain("SELECT REF FROM TRANJOU WHERE COYCODE = '1' AND UPPER(INVOICENO) LIKE UPPER(?) "
                                    "ORDER BY PAY_DATE, REF, ROW_ID",
                                    {QStringLiteral("%%1%").arg(s.typed)})
                                  .value(0);
        EXPECT_EQ(first, s.ref);
        if (*s.ref) {
            EXPECT_EQ(f.currentRef(), s.ref);
            EXPECT_TRUE(f.SearchResultLabel->text().isEmpty());
        } else {
            EXPECT_EQ(f.SearchResultLabel->text(), "No payment for an invoice matching the entry.");
        }
    }
    f.runClose();
}

// A receipt saved while the list stands at a search's find, deep in a list longer than a
// window, after another desk added a receipt of the same day: the saved receipt is the current
// row and in view, the rows around it are those the plain SQL puts there (the other desk's
// among them), the search text stays, and the total is that of the receipts on file.
TEST_F(LongLists, AReceiptSavedDeepInTheListIsShownAmongTheRowsOnFile)
{
    const QString receipts = QStringLiteral("SELECT REF FROM TRANJOU WHERE COYCODE = '1' ORDER BY PAY_DATE, REF, ROW_ID");
    debtors::TPaymentsForm f;
    f.iCoyCode = 1;
    f.runShow();
    f.resize(1024, 768);
    f.show();
    f.SearchEdit->setText("2190");
    f.SearchEditChange();
    ASSERT_EQ(f.DBGrid1->currentValue("INVOICENO").toString().trimmed(), "2190");

    // Another desk's receipt, dated the day the new one is: it sorts right beside it.
    insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", customer(7)}, {"CLIENTCOY", customer(7) + "-1"}, {"PAYEE", "C"},
                       {"INVOICENO", "2007"}, {"REF", "Q0001"}, {"ACCTCODE", "4000"}, {"PAY_DATE", QDate(2026, 2, 15)},
                       {"AMOUNT", 7.5}});
    addMidListReceipt(f);
    ASSERT_TRUE(f.browsing());
    QCoreApplication::processEvents();  // the grid laid out again without the entry panel

    const QString saved = f.currentRef();
    EXPECT_EQ(scalar("SELECT INVOICENO FROM TRANJOU WHERE REF = ?", {saved}).toString(), "1043");
    const QStringList onFile = plain(receipts);
    const qsizetype place = onFile.indexOf(saved);
    ASSERT_GT(place, 100);
    const QModelIndex current = f.DBGrid1->currentIndex();
    EXPECT_TRUE(f.DBGrid1->viewport()->rect().contains(f.DBGrid1->visualRect(current).center()));
    const int row = f.DBGrid1->currentRow();
    for (int k = -12; k <= 12; ++k)
        EXPECT_EQ(f.DBGrid1->value(row + k, "REF").toString().trimmed(), onFile.value(place + k)) << k;
    EXPECT_LE(std::abs(onFile.indexOf("Q0001") - place), 12);
    EXPECT_EQ(f.SearchEdit->text(), "2190");
    const auto onFileTotal = [&] {
        return QString::number(scalar("SELECT SUM(AMOUNT) FROM TRANJOU WHERE COYCODE = '1'").toDouble(), 'f', 2);
    };
    EXPECT_EQ(f.TotalLabel->text(), onFileTotal());

    // Another desk adds a receipt, and the saved one is deleted here: the total is still that of
    // the receipts on file, the other desk's among them.
    insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", customer(7)}, {"CLIENTCOY", customer(7) + "-1"}, {"PAYEE", "C"},
                       {"INVOICENO", "2007"}, {"REF", "Q0002"}, {"ACCTCODE", "4000"}, {"PAY_DATE", QDate(2026, 2, 16)},
                       {"AMOUNT", 2.25}});
    dialogs.answer(ui::Answer::Yes);
    f.DeleteBtnClick();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TRANJOU WHERE REF = ?", {saved}).toInt(), 0);
    EXPECT_EQ(f.TotalLabel->text(), onFileTotal());
    f.runClose();
}

// Sums per customer over more than a screen of customers (180 more, each with a receivable of
// the quarter and two receipts): each customer's sums are read whole, so the client balances and
// the payments report give every customer its own figures and the report's totals add up.
TEST_F(LongLists, SumsPerCustomerCountEveryCustomerOfALongList)
{
    constexpr int kMore = 180;
    const auto code = [](int k) { return QStringLiteral("K%1").arg(k, 3, 10, QLatin1Char('0')); };
    {
        db::Transaction transaction(*connection);
        for (int k = 0; k < kMore; ++k) {
            const QString cli = code(k);
            const QString number = QString::number(5000 + k);
            addCustomer(cli, QStringLiteral("Kin %1").arg(k));
            insert("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", number.toInt()}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"},
                               {"INVCLILNK", number + "-" + cli + "-1"}, {"AMOUNT", 200.0 + k}, {"AMTPAID", 20.0 + k},
                               {"ENTRYDATE", QDate(2026, 1, 5)}, {"DUEDATE", QDate(2026, 2, 5)}});
            for (const double part : {20.0, double(k)})
                insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"}, {"PAYEE", "C"},
                                   {"INVOICENO", number}, {"REF", QStringLiteral("K%1-%2").arg(k).arg(part)},
                                   {"ACCTCODE", "4000"}, {"PAY_DATE", QDate(2026, 3, 2)}, {"AMOUNT", part}});
        }
        transaction.commit();
    }
    const QDate from(2026, 3, 1);
    const QDate to(2026, 3, 31);
    QHash<QString, debtors::CustomerBalance> balances;
    for (const debtors::CustomerBalance& b :
         debtors::customerBalances(*connection, {.coyCode = 1, .from = QDate(2026, 1, 1), .to = to}))
        balances.insert(b.cliCode.trimmed(), b);
    int wrong = 0;
    for (int k = 0; k < kMore; ++k) {
        const debtors::CustomerBalance b = balances.value(code(k));
        wrong += b.invoiced == sys::Money::fromCents((200 + k) * 100) && b.paid == sys::Money::fromCents((20 + k) * 100) ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0);

    debtors::PaymentsPeriod period;
    period.coyCode = 1;
    period.fromDate = true;
    period.from = from;
    period.to = to;
    const report::Document doc = debtors::buildPayReport(*connection, period);
    const QStringList footers = doc.texts(report::BandKind::GroupFooter);
    int wrongFooters = 0;
    for (int k = 0; k < kMore; ++k) {
        const qsizetype at = footers.indexOf(code(k));
        wrongFooters += at >= 0 && footers.value(at + 1) == QString::number(20 + k) + ".00" ? 0 : 1;
    }
    EXPECT_EQ(wrongFooters, 0);
}

// The aged debtors list of the 30 customers and SMI01: Ctrl+End reaches the last by name.
TEST_F(LongLists, AgedDebtorsListEnds)
{
    debtors::TAgedDebtorsListForm f;
    f.iCoyCode = 1;
    f.runShow();
    const QStringList byName = plain("SELECT CLICODE FROM QORDEBT WHERE KEYCODE = ? ORDER BY CLIENTDESC, ROW_ID", {f.sKeyCode});
    ASSERT_GT(byName.size(), 20);
    ctrlEnd(f.DBGrid1);
    EXPECT_EQ(shown(f.DBGrid1, "CLICODE"), byName.last());
    f.ExitBtnClick();
}

} // namespace
} // namespace debtors_tests
