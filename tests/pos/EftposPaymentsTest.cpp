// The counter's payments of invoices: the unpaid list with its searches, sorts and due dates,
// and payments in cash and by card posted as the customer's receipt with every total it moves.
#include <functional>

#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "cashbook/ReceiptBanking.h"
#include "debtors/SettlementGst.h"
#include "invoicing/Receivables.h"
#include "platform/db/Connection.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"
#include "pos/CounterPayment.h"
#include "pos/EFTPOSPaymentsForm.h"
#include "tests/pos/PosFixture.h"

namespace pos_tests {
namespace {

using pos::TEFTPOSPaymentsForm;
using pos::TTSPayForm;

// Helpers here find an invoice in the form's grid, answer the cash tender, and read or set the
// balance row that a payment changes. Balance rows are keyed invoice-customer-company, and the
// helpers fix the company at 1, as in "2001-BRO02-1", so they suit only tests whose forms run with
// iCoyCode 1.
class EftposPayments : public PosTest {
protected:
    // The invoices of the list, as the grid shows them in order.
    static QString invoices(const TEFTPOSPaymentsForm& form)
    {
        // Rows are joined in grid order, so one string comparison checks both membership and
        // sorting. An empty grid gives an empty string, which is how tests recognise an empty
        // list.
        QStringList out;
        for (int r = 0; r < form.DBGrid1->rowCount(); ++r)
            out << QString::number(form.DBGrid1->value(r, "INVOICENO").toLongLong());
        return out.join(',');
    }

    // Selects invoice `number` in the list.
    static void pick(TEFTPOSPaymentsForm& form, const QString& number)
    {
        // The pay keys act on the grid's current row, so findRow is relied on to move to the row
        // it finds as well as to report it. A failed assertion here returns from this helper only,
        // and the calling test carries on.
        ASSERT_GE(form.DBGrid1->findRow("INVOICENO", number.toLongLong()), 0) << number.toStdString();
    }

    // The tender answered with cash: the amount proposed, or `typed` after "Clear"; `offered` is
    // the amount due the tender showed.
    void tenderCash(const char* typed = nullptr, Money* offered = nullptr)
    {
        // The answer is kept in members because the handler below reads them when a tender opens,
        // not when it is registered. A later call can therefore change the typed amount without
        // registering a second handler.
        cashTyped_ = typed;
        offered_ = offered;
        // One handler serves every cash tender in a test, including a second press of the pay key
        // with no new call here.
        if (cashHandled_)
            return;
        cashHandled_ = true;
        dialogs.onForm<TTSPayForm>([this](TTSPayForm& t) {
            t.runShow();
            // Written through the caller's pointer while the tender is open, so the variable
            // behind it must still exist when the pay key is pressed.
            if (offered_)
                *offered_ = t.dTotal;
            // With nothing typed the proposed amount is accepted as it stands. Otherwise Clear
            // empties it first, and each character, the decimal point included, goes in as its own
            // key: "12.3" is four presses.
            if (cashTyped_) {
                t.ClearBtnClick();
                for (const QChar c : QString::fromLatin1(cashTyped_))
                    t.KeypadClick(QString(c));
            }
            t.AcceptBtnClick();
            // The tender's own result is passed back to the form that opened it, so the form sees
            // the same outcome as if an operator had closed the window.
            return t.result();
        });
    }
    const char* cashTyped_ = nullptr;
    Money* offered_ = nullptr;
    bool cashHandled_ = false;

    void setOwing(const QString& invoiceNo, const QString& cliCode, double totDebit, double amtPaid)
    {
        // What is owed is the invoice total plus debits less payments, so setting these two
        // columns puts an invoice at any stage of settlement without posting anything.
        connection->exec("UPDATE DEBTORS SET TOTDEBIT = ?, AMTPAID = ? WHERE INVCLILNK = ?",
                         {totDebit, amtPaid, invoiceNo + "-" + cliCode + "-1"});
    }

    double paid(const QString& invoiceNo, const QString& cliCode = "SMI01")
    {
        return number("SELECT AMTPAID FROM DEBTORS WHERE INVCLILNK = ?", {invoiceNo + "-" + cliCode + "-1"});
    }
};

TEST_F(EftposPayments, TheUnpaidListShowsWhatIsOwedAndOffersTheRest)
{
    rows().customer("BRO02").fullName("Mary Brown").add();
    addInvoice("BRO02", "2001", 100.00, "Trailer lights");
    // 100.00 plus a debit of 10 makes 110.00 due, and with 40 already paid 70.00 is left to pay.
    setOwing("2001", "BRO02", 10, 40);
    addInvoice("BRO02", "2002", 50.00, "Settled");
    // Paid in full, 50 against 50, so this invoice must stay out of the unpaid list.
    setOwing("2002", "BRO02", 0, 50);
    TEFTPOSPaymentsForm form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("EFTPOS Payments"));
    QStringList titles;
    for (int c = 0; c < form.DBGrid1->model()->columnCount(); ++c)
        titles << form.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Name", "Invoice No.", "Narrative", "Invoice Date", "Date Due", " Amount Due",
                                   "Paid/Written off"}));
    EXPECT_EQ(invoices(form), QString("1234,2001"));  // by customer code, descending
    pick(form, "2001");
    EXPECT_EQ(form.DBGrid1->currentValue("FULLNAME").toString(), QStringLiteral("Mary Brown"));
    EXPECT_EQ(form.DBGrid1->currentValue("INVDESC").toString(), QStringLiteral("Trailer lights"));
    // Column 5 shows the whole amount due with debits, 110.00, and not what is left. The 40.00
    // already paid stands beside it in column 6, so the remainder has to be worked out from the
    // two.
    const QModelIndex due = form.DBGrid1->model()->index(form.DBGrid1->currentRow(), 5);
    EXPECT_EQ(form.DBGrid1->model()->data(due).toString(), QStringLiteral("110.00"));
    EXPECT_EQ(form.DBGrid1->model()->data(due.siblingAtColumn(6)).toString(), QStringLiteral("40.00"));
    Money offered;
    tenderCash(nullptr, &offered);
    form.PayCashBtnClick();
    // The tender is offered 110.00 - 40.00 = 70.00. Accepting it brings the paid total to 110.0,
    // and the invoice leaves the list.
    EXPECT_EQ(offered, money("70.00"));
    EXPECT_EQ(paid("2001", "BRO02"), 110.0);
    EXPECT_EQ(invoices(form), QString("1234"));
    EXPECT_TRUE(form.runClose());
}

TEST_F(EftposPayments, SearchesSortsAndDueDates)
{
    rows().customer("BRO02").fullName("Mary Brown").add();
    rows().customer("ZED09").fullName("Zed Engines").add();
    // The three due dates sit around the opening window of 28 February to 7 March: 1300 falls
    // inside, 1301 on its last day, and 1302 well after it.
    rows().invoice("BRO02").number("1300").dated(QDate(2028, 1, 31)).due(QDate(2028, 3, 1)).total(10, 1).add();
    rows().invoice("ZED09").number("1301").dated(QDate(2028, 2, 15)).due(QDate(2028, 3, 7)).total(20, 2).add();
    rows().invoice("SMI01").number("1302").dated(QDate(2028, 2, 1)).due(QDate(2028, 4, 30)).total(30, 3).add();
    TEFTPOSPaymentsForm form;
    form.iCoyCode = 1;
    form.runShow();
    // Due from yesterday to a week from today (the fixture's today is 29 February 2028).
    EXPECT_EQ(form.DateEdit1->date(), QDate(2028, 2, 28));
    EXPECT_EQ(form.DateEdit2->date(), QDate(2028, 3, 7));
    // Latest due comes first. 1301 is due on 7 March itself, so the end of the window is
    // inclusive, while 1302, due on 30 April, is left out.
    EXPECT_EQ(invoices(form), QString("1301,1234,1300"));

    struct Case {
        const char* what;
        std::function<void()> act;
        QString listed;
    };
    // The cases share one form and run in order, each starting from the dates and search text the
    // one before left behind, so they can't be reordered or run alone. The first moves the window
    // to 2 to 9 March, which drops 1300, due on 1 March. The customer search then lists 1302
    // although it is due outside that window, so a search sets the dates aside. The "%" case shows
    // that the character is matched as text and not as a wildcard.
    const QList<Case> cases = {
        {"a later first date moves the second a week on",
         [&] { form.DateEdit1->setDate(QDate(2028, 3, 2)); }, "1301,1234"},
        {"a second date before the first is a week after it",
         [&] { form.DateEdit2->setDate(QDate(2028, 1, 1)); }, "1301,1234"},
        {"part of a customer code, any case, latest due first", [&] { form.CliCodeEdit->setText("mi0"); }, "1302,1234"},
        {"a code that is no customer's lists by due date", [&] { form.CliCodeEdit->setText("%"); }, "1301,1234"},
        {"part of a last name", [&] { form.CliCodeEdit->clear(); QTest::keyClicks(form.CliNameEdit, "brow"); },
         "1300"},
        {"an invoice number", [&] { form.CliNameEdit->clear(); QTest::keyClicks(form.InvNoEdit, "1302"); }, "1302"},
        {"Display All, by customer code", [&] { form.InvNoEdit->clear(); form.DisplayAllBtnClick(); },
         ""},
    };
    for (const Case& c : cases) {
        c.act();
        // An empty expectation means the list is checked after the loop. Display All sorts by
        // customer code, and SMI01 has two invoices whose order between themselves that sort
        // doesn't settle.
        if (!c.listed.isEmpty()) {
            EXPECT_EQ(invoices(form), c.listed) << c.what;
        }
    }
    // All four invoices appear, although 1300 and 1302 are due outside the window still set. Only
    // the ends are compared: BRO02's invoice comes first and ZED09's last, with the two of SMI01
    // between them.
    const QStringList all = invoices(form).split(',');
    EXPECT_EQ(all.size(), 4);
    EXPECT_EQ(all.first(), QStringLiteral("1300"));
    EXPECT_EQ(all.last(), QStringLiteral("1301"));
    EXPECT_EQ(form.DateEdit1->date(), QDate(2028, 3, 2));
    // A week after the first date, 2 March. The attempt to set 1 January was replaced, and neither
    // the searches nor Display All moved the dates.
    EXPECT_EQ(form.DateEdit2->date(), QDate(2028, 3, 9));

    dialogs.clear();
    QTest::keyClicks(form.InvNoEdit, "12a");
    // The keys arrive one at a time and "1" and "12" are valid numbers, so only the third key
    // raises a message and exactly one is expected.
    EXPECT_EQ(dialogs.texts(), QStringList{"'12a' is not a valid integer value."});

    // Titles: each click turns the order; the invoice date lists ascending first.
    form.InvNoEdit->clear();
    form.DBGrid1TitleClick(3);
    // Invoice dates run 31 January for 1300, 1 February for 1302 and 15 February for 1301, with
    // 1234 dated after them. The second click must give the exact reverse.
    EXPECT_EQ(invoices(form), QString("1300,1302,1301,1234"));
    EXPECT_EQ(form.TitleRow->boldSection(), 3);
    form.DBGrid1TitleClick(3);
    EXPECT_EQ(invoices(form), QString("1234,1301,1302,1300"));
    form.CliCodeEdit->setText("ZED");
    form.DBGrid1TitleClick(4);
    // Sorting by due date keeps the customer search in force, so only ZED09's invoice is listed.
    EXPECT_EQ(invoices(form), QString("1301"));
    form.DBGrid1TitleClick(5);  // an amount: no relist, no bold
    EXPECT_EQ(form.TitleRow->boldSection(), -1);
    EXPECT_TRUE(form.runClose());
}

// Cash pays the amount due rounded to ten cents: the receipt is the cash taken, so the day's
// receipts, the deposit and the bank agree to the cent; the cents rounded away settle the invoice
// as a "Cash rounding" credit note (rounded down) or debit note (rounded up) in the same posting.
// The receipt carries the GST inside the cash, the note the rest: the parts add up to the
// invoice's GST and the invoice owes nothing.
TEST_F(EftposPayments, CashPaysTheRoundedAmountAndTheRoundingSettlesTheInvoice)
{
    addInvoice("SMI01", "1240", 12.35, "Spark plugs", "SMI01-3");
    addInvoice("SMI01", "1241", 12.36, "Fuel filter", "SMI01-3");
    addInvoice("SMI01", "1242", 12.30, "Oil", "SMI01-3");
    // The account that each case's receipt is banked into at the end of the loop.
    rows().bankAccount("B1", "1234567-00").description("Cheque account").lastRef("41").add();
    struct Case {
        const char* what;
        const char* invoice;
        const char* due;
        const char* typed;   // nullptr: the rounded amount proposed
        double gst;          // 0: GST off
        const char* basis;
        const char* cash;    // the receipt, the deposit and the bank
        const char* receiptGst;
        const char* note;    // "CR", "DR" or "" for none
        const char* noteAmount;
        const char* noteGst;
        int hasGst;
        // GST is the 15/115 part of an amount that includes it. The invoice of 12.35 holds 1.61
        // and the cash of 12.30 holds 1.60, so the credit note takes 0.01. The invoice of 12.36
        // also holds 1.61, but the cash of 12.40 holds 1.62, so the debit note gives 0.01 back. An
        // exact half, 12.35, rounds down. In the second case 20 is handed over, yet only 12.30 is
        // received on the invoice, as the excess is change.
        int lineGstCalc;
    } cases[] = {
        {"12.35 rounded down, GST on the invoice basis", "1240", "12.35", nullptr, 15, "I", "12.30", "1.60", "CR", "0.05",
         "0.01", 1, 1},
        {"more than due, GST on the payments basis", "1240", "12.35", "20", 15, "P", "12.30", "1.60", "CR", "0.05", "0.01", 1,
         0},
        {"GST off", "1240", "12.35", "12.3", 0, "I", "12.30", "0.00", "CR", "0.05", "0.00", 0, 0},
        {"12.36 rounded up", "1241", "12.36", nullptr, 15, "I", "12.40", "1.62", "DR", "0.04", "0.01", 1, 1},
        {"nothing to round", "1242", "12.30", nullptr, 15, "I", "12.30", "1.60", "", "0.00", "0.00", 1, 1},
    };
    // The customer's last payment number before the loop. The number kept on the customer is not
    // reset between cases, so the five receipts are numbered 7 to 11.
    int payRef = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case so that the checks below can count rows and select without a WHERE
        // clause.
        for (const char* table : {"TRANJOU", "CBACTTR", "CBNOTES", "CBBNKTR"})
            connection->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Three cases pay invoice 1240 again, so its payment and the note from the case before are
        // taken off first. The totals zeroed below then have to equal this case's cash alone.
        connection->exec("UPDATE DEBTORS SET AMTPAID = 0, TOTCREDIT = 0, TOTDEBIT = 0");
        connection->exec("UPDATE CLILEDG SET YTDPAID = 0");
        connection->exec("UPDATE CLIJOBS SET YTDPAID = 0");
        connection->exec("UPDATE CBBNKACT SET CURRBAL = 0");
        // GST settings are in place before the form is created, so the whole payment runs under
        // this case's rate and basis.
        connection->exec("UPDATE CBCNTRL SET GSTENABLED = ?, GSTPERCENT = ?, GSTTYPE = ? WHERE COYCODE = 1",
                         {c.gst > 0 ? 1 : 0, c.gst, c.basis});
        TEFTPOSPaymentsForm form;
        form.iCoyCode = 1;
        form.runShow();
        form.DisplayAllBtnClick();
        pick(form, c.invoice);
        Money offered;
        tenderCash(c.typed, &offered);
        form.PayCashBtnClick();
        EXPECT_EQ(offered, money(c.due));  // cash rounding is the tender's own
        ++payRef;
        // The reference is built from customer, income account, invoice and payment number, such
        // as "SMI01-4000-1240-7" for the first case.
        const QString ref = QStringLiteral("SMI01-4000-%1-%2").arg(QLatin1String(c.invoice)).arg(payRef);
        const double cash = money(c.cash).toDouble();
        EXPECT_EQ(count("TRANJOU"), 1);
        EXPECT_EQ(text("SELECT REF FROM TRANJOU"), ref);
        EXPECT_EQ(number("SELECT AMOUNT FROM TRANJOU"), cash);
        EXPECT_EQ(number("SELECT GSTAMT FROM TRANJOU"), money(c.receiptGst).toDouble());
        EXPECT_EQ(text("SELECT PAYMETHOD FROM TRANJOU"), QStringLiteral("CSH"));
        EXPECT_EQ(text("SELECT NARRATIVE FROM TRANJOU"), QStringLiteral("Payment for Invoice %1").arg(QLatin1String(c.invoice)));
        EXPECT_EQ(text("SELECT PAYEE FROM TRANJOU"), QStringLiteral("C"));
        EXPECT_EQ(text("SELECT CLIJOBNO FROM TRANJOU"), QStringLiteral("SMI01-3"));
        EXPECT_EQ(text("SELECT INVOICENO FROM TRANJOU"), QString::fromLatin1(c.invoice));
        EXPECT_EQ(text("SELECT PAY_DATE FROM TRANJOU"), QStringLiteral("2028-02-29"));
        // The payment leaves the receipt unbanked. Its bank link stays at this value until
        // bankReceipt is called further down.
        EXPECT_EQ(text("SELECT BANKLINK FROM TRANJOU"), QStringLiteral("0-0-0"));
        EXPECT_EQ(number("SELECT DEPOSITED + GSTCALC + ZERORATED FROM TRANJOU"), 0);
        EXPECT_EQ(count("CBACTTR"), 1);
        // The ledger line carries the receipt's reference as its search code, which ties the two
        // rows together.
        EXPECT_EQ(text("SELECT SRCHCODE FROM CBACTTR"), ref);
        EXPECT_EQ(number("SELECT TRANNUM FROM CBACTTR"), payRef);
        EXPECT_EQ(text("SELECT REF FROM CBACTTR"), QString::number(payRef));
        EXPECT_EQ(text("SELECT DESC FROM CBACTTR"), QStringLiteral("Payment for invoice No. %1").arg(QLatin1String(c.invoice)));
        // The ledger line puts the customer code in front of the job number, while the receipt
        // above holds the job number alone.
        EXPECT_EQ(text("SELECT CLIJOBNO FROM CBACTTR"), QStringLiteral("SMI01-SMI01-3"));
        EXPECT_EQ(text("SELECT CLIENTCODE FROM CBACTTR"), QStringLiteral("SMI01"));
        EXPECT_EQ(text("SELECT REASON FROM CBACTTR"), QStringLiteral("PAY"));
        EXPECT_EQ(text("SELECT TRANTYPE FROM CBACTTR"), QStringLiteral("I"));
        EXPECT_EQ(text("SELECT BNKLINKNO FROM CBACTTR"), QStringLiteral("0-0-0"));
        EXPECT_EQ(number("SELECT AMOUNT FROM CBACTTR"), cash);
        EXPECT_EQ(number("SELECT GSTAMT FROM CBACTTR"), money(c.receiptGst).toDouble());
        EXPECT_EQ(number("SELECT HASGST FROM CBACTTR"), c.hasGst);
        EXPECT_EQ(number("SELECT GSTCALC FROM CBACTTR"), c.lineGstCalc);
        // Only the cash counts as paid: 12.30 on an invoice of 12.35. The remaining 0.05 is
        // settled by the note and must not be added here, or the invoice would be credited twice.
        EXPECT_EQ(paid(c.invoice), cash);
        // Another invoice of the same customer must not move.
        EXPECT_EQ(paid("1234"), 0);
        EXPECT_EQ(number("SELECT YTDPAID FROM CLILEDG WHERE CLIENTCOY = 'SMI01-1'"), cash);
        EXPECT_EQ(number("SELECT YTDPAID FROM CLIJOBS WHERE JOBNO = 'SMI01-3'"), cash);
        EXPECT_EQ(number("SELECT PAYREF FROM CLIENTS WHERE CLIENTCOY = 'SMI01-1'"), payRef);
        EXPECT_EQ(form.iPayRef, payRef);

        // The rounding's note, dated with the receipt, on the invoice.
        const QString link = QStringLiteral("%1-SMI01-1").arg(QLatin1String(c.invoice));
        // The fifth case is already a multiple of ten cents, so it must leave no note at all, not
        // even one of 0.00.
        if (*c.note) {
            EXPECT_EQ(count("CBNOTES"), 1);
            EXPECT_EQ(text("SELECT CRDR FROM CBNOTES"), QString::fromLatin1(c.note));
            EXPECT_EQ(text("SELECT DESC FROM CBNOTES"), pos::CashRoundingText);
            EXPECT_EQ(text("SELECT INVCODECOY FROM CBNOTES"), link);
            EXPECT_EQ(text("SELECT CRDR_DATE FROM CBNOTES"), QStringLiteral("2028-02-29"));
            EXPECT_EQ(number("SELECT CRDRAMOUNT FROM CBNOTES"), money(c.noteAmount).toDouble());
            EXPECT_EQ(number("SELECT GSTAMT FROM CBNOTES"), money(c.noteGst).toDouble());
        } else {
            EXPECT_EQ(count("CBNOTES"), 0);
        }
        // The invoice owes nothing, and its receipt and note carry its GST to the cent.
        const auto receivable = invoicing::readReceivable(*connection, 1, "SMI01", c.invoice);
        ASSERT_TRUE(receivable);
        // For the first case 12.35 - 12.30 - 0.05 = 0, and for the fourth 12.36 + 0.04 - 12.40 =
        // 0.
        EXPECT_TRUE(receivable->due().isZero()) << receivable->due().text().toStdString();
        if (c.gst > 0) {
            EXPECT_TRUE(debtors::remainingInvoiceGst(*connection, {1, "SMI01", c.invoice}).isZero());
        }
        // The list is split so that whole invoice numbers are compared and not parts of the joined
        // string.
        EXPECT_FALSE(invoices(form).split(',').contains(QString::fromLatin1(c.invoice)));

        // Banked, the deposit and the account move by the cash taken.
        const auto banked = cashbook::bankReceipt(*connection, 1, ref, "1-B1-1234567-00", "CSH Payment");
        ASSERT_EQ(banked.result, cashbook::ReceiptBanking::Banked);
        EXPECT_EQ(number("SELECT SUM(AMOUNT) FROM CBBNKTR"), cash);
        EXPECT_EQ(number("SELECT CURRBAL FROM CBBNKACT WHERE BANKCODE = 'B1'"), cash);
        EXPECT_TRUE(form.runClose());
    }
}

// A few cents due round to no cash at all: nothing is received, and the rounding alone settles
// the invoice.
TEST_F(EftposPayments, CentsThatRoundToNothingAreSettledByTheRoundingAlone)
{
    addInvoice("SMI01", "1240", 0.04, "Washer", "SMI01-3");
    TEFTPOSPaymentsForm form;
    form.iCoyCode = 1;
    form.runShow();
    form.DisplayAllBtnClick();
    pick(form, "1240");
    // 0.04 rounds to 0.00, so the 0.10 handed over is more than is due and none of it may be
    // recorded as received.
    tenderCash("0.10");
    form.PayCashBtnClick();
    EXPECT_EQ(count("TRANJOU"), 0);
    EXPECT_EQ(count("CBACTTR"), 0);
    EXPECT_EQ(text("SELECT CRDR FROM CBNOTES"), QStringLiteral("CR"));
    EXPECT_EQ(number("SELECT CRDRAMOUNT FROM CBNOTES"), 0.04);
    // 0.04 x 15/115 is just over half a cent and rounds to 0.01. With no receipt to carry it, the
    // note takes the whole of it.
    EXPECT_EQ(number("SELECT GSTAMT FROM CBNOTES"), 0.01);  // all the invoice's GST
    EXPECT_TRUE(invoicing::readReceivable(*connection, 1, "SMI01", "1240")->due().isZero());
    EXPECT_TRUE(debtors::remainingInvoiceGst(*connection, {1, "SMI01", "1240"}).isZero());
    EXPECT_TRUE(form.runClose());
}

TEST_F(EftposPayments, ACardPaymentPostsWhatTheTerminalApproved)
{
    addInvoice("SMI01", "1250", 15.00, "Filters", "SMI01-3");
    dps();
    // The card tender, driven by the steps of each payment against the simulated client.
    std::function<void(TTSPayForm&)> steps;
    // The handler holds a reference to steps, so it is registered once and runs whatever was
    // assigned last. The assignment therefore has to come before each press of the pay key.
    dialogs.onForm<TTSPayForm>([this, &steps](TTSPayForm& t) {
        open(t, t.sPayType, t.dTotal, t.dCurrSlipNo);
        steps(t);
        return t.result();
    });
    const auto tender = [&](std::function<void(TTSPayForm&)> next) { steps = std::move(next); };
    // Selecting all first makes the typed amount replace the proposed one. The request sent must
    // carry two decimals, so "10" is expected as "10.00".
    const auto request = [&](TTSPayForm& t, const char* amount) {
        t.Edit1->selectAll();
        QTest::keyClicks(t.Edit1, QString::fromLatin1(amount));
        t.ToPinpadBtnClick();
        const auto r = dps().nextRequest();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->children.value(2).second, QString::fromLatin1(amount) + (QString(amount).contains('.') ? "" : ".00"));
    };
    const Elements approved{{"ResponseText", "ACCEPTED"}, {"ReCo", "00"}};

    TEFTPOSPaymentsForm form;
    form.iCoyCode = 1;
    form.runShow();

    // Declined, then cancelled: nothing posted.
    pick(form, "1250");
    tender([&](TTSPayForm& t) {
        request(t, "15");
        reply(t, {{"ResponseText", "DECLINED"}, {"ReCo", "51"}});
        t.CancelBtnClick();
    });
    form.PayEftposBtnClick();
    EXPECT_EQ(count("TRANJOU"), 0);

    // A part payment given back on cancel: nothing posted.
    pick(form, "1250");
    tender([&](TTSPayForm& t) {
        request(t, "10");
        reply(t, approved);
        // The answer has to be queued before Cancel, because the refund question is asked during
        // that click. Yes sends the money back, which is a further request to the terminal with a
        // reply of its own.
        dialogs.answer(ui::Answer::Yes);
        t.CancelBtnClick();
        dps().nextRequest();
        reply(t, approved);
    });
    form.PayEftposBtnClick();
    EXPECT_EQ(count("TRANJOU"), 0);
    EXPECT_EQ(paid("1250"), 0);

    // Two parts, 10.00 and 5.00 against 15.00: one receipt of the sum approved.
    pick(form, "1250");
    // No accept key is pressed here: the second approval brings the sum to 15.00, the amount due,
    // and that completes the tender.
    tender([&](TTSPayForm& t) {
        request(t, "10");
        reply(t, approved);
        request(t, "5");
        reply(t, approved);
    });
    form.PayEftposBtnClick();
    EXPECT_EQ(count("TRANJOU"), 1);
    EXPECT_EQ(number("SELECT AMOUNT FROM TRANJOU"), 15.0);
    EXPECT_EQ(text("SELECT PAYMETHOD FROM TRANJOU"), QStringLiteral("EF"));
    // 15.00 x 15/115 = 1.9565, rounded to 1.96 on the whole sum and not on each part.
    EXPECT_EQ(number("SELECT GSTAMT FROM TRANJOU"), 1.96);
    EXPECT_EQ(paid("1250"), 15.0);

    // A part payment kept on cancel is posted, and the rest stays owing.
    pick(form, "1234");
    tender([&](TTSPayForm& t) {
        request(t, "100");
        reply(t, approved);
        // No keeps the 100.00 already approved, so Cancel ends the tender but the form still posts
        // that part. Invoice 1234 then owes 15.00 of its 115.00 and stays in the list.
        dialogs.answer(ui::Answer::No);
        t.CancelBtnClick();
    });
    form.PayEftposBtnClick();
    EXPECT_EQ(paid("1234"), 100.0);
    EXPECT_EQ(number("SELECT SUM(AMOUNT) FROM TRANJOU WHERE INVOICENO = '1234'"), 100.0);
    EXPECT_EQ(invoices(form), QString("1234"));
    // The number started at 6 and only the two posted payments took one, 7 and 8. The declined and
    // the refunded tenders used none.
    EXPECT_EQ(number("SELECT PAYREF FROM CLIENTS WHERE CLIENTCOY = 'SMI01-1'"), 8);
    EXPECT_TRUE(form.runClose());
}

TEST_F(EftposPayments, APaymentIsPostedWholeOrNotAtAllAndTheOperatorIsTold)
{
    TEFTPOSPaymentsForm form;
    form.iCoyCode = 1;
    form.runShow();
    pick(form, "1234");
    tenderCash();
    // Makes the ledger line's insert fail partway through the posting, so anything written besides
    // it has to be undone for the checks below to hold.
    testing_support::failWrites(*connection, "CBACTTR", "INSERT");
    dialogs.clear();
    form.PayCashBtnClick();
    // Writes are allowed again before the checks, so the second attempt further down can succeed.
    testing_support::allowWrites(*connection, "CBACTTR", "INSERT");
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith("The payment of 115.00 for invoice 1234 could not be posted"));
    EXPECT_EQ(count("TRANJOU"), 0);
    EXPECT_EQ(count("CBACTTR"), 0);
    EXPECT_EQ(paid("1234"), 0);
    EXPECT_EQ(number("SELECT YTDPAID FROM CLILEDG WHERE CLIENTCOY = 'SMI01-1'"), 0);
    EXPECT_EQ(number("SELECT YTDPAID FROM CLIJOBS WHERE JOBNO = 'SMI01-3'"), 0);
    // The payment number is part of the same posting and goes back with it, leaving no gap in the
    // sequence.
    EXPECT_EQ(number("SELECT PAYREF FROM CLIENTS WHERE CLIENTCOY = 'SMI01-1'"), 6);
    // Tried again, the payment takes the number the failed one did not use.
    pick(form, "1234");
    form.PayCashBtnClick();
    EXPECT_EQ(text("SELECT REF FROM TRANJOU"), QStringLiteral("SMI01-4000-1234-7"));
    EXPECT_TRUE(form.runClose());
}

TEST_F(EftposPayments, TheJobCardRaisedIsTheInvoicesOwnInItsCompany)
{
    // Another company with a job card of the same number.
    rows(2).company().name("Second Site").add();
    rows(2).customer("SMI01").fullName("John Smith").add();
    // Customer code and job number both repeat in company 2, so an update that matched on either
    // without the company would also raise the second company's totals.
    rows(2).jobCard("SMI01").number("SMI01-3").add();
    TEFTPOSPaymentsForm form;
    form.iCoyCode = 1;
    form.runShow();
    pick(form, "1234");
    tenderCash();
    form.PayCashBtnClick();
    EXPECT_EQ(number("SELECT YTDPAID FROM CLIJOBS WHERE JOBNO = 'SMI01-3' AND COYCODE = 1"), 115.0);
    EXPECT_EQ(number("SELECT YTDPAID FROM CLIJOBS WHERE JOBNO = 'SMI01-3' AND COYCODE = 2"), 0);
    EXPECT_EQ(number("SELECT YTDPAID FROM CLILEDG WHERE CLIENTCOY = 'SMI01-2'"), 0);
    EXPECT_TRUE(form.runClose());
}

TEST_F(EftposPayments, ACustomerNoLongerOnFileIsRefusedBeforeAnyMoneyIsTaken)
{
    TEFTPOSPaymentsForm form;
    form.iCoyCode = 1;
    form.runShow();
    pick(form, "1234");
    // Deleted after the list was read, so the row still looks payable and only a fresh read at the
    // key press can notice.
    connection->exec("DELETE FROM CLIENTS WHERE CLIENTCOY = 'SMI01-1'");
    dialogs.clear();
    form.PayEftposBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", pos::paymentRefusalText(pos::PaymentResult::UnknownCustomer)}));
    // No tender window was shown, so the refusal came before a card could be charged.
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
    EXPECT_EQ(count("TRANJOU"), 0);
    EXPECT_TRUE(form.runClose());
}

TEST_F(EftposPayments, ALongReferenceIsTheSameOnTheReceiptAndItsLine)
{
    rows().customer("ABCDEFGHIJ").fullName("Long Code Ltd").payRef(99).add();
    addAccount("ACCOUNTCODE1234", "Counter sales");
    connection->exec("UPDATE CBCNTRL SET INCDEFAULT = 'ACCOUNTCODE1234' WHERE COYCODE = 1");
    addInvoice("ABCDEFGHIJ", "2147483647", 20.00, "Long one");
    TEFTPOSPaymentsForm form;
    form.iCoyCode = 1;
    form.runShow();
    pick(form, "2147483647");
    tenderCash();
    form.PayCashBtnClick();
    const QString ref = text("SELECT REF FROM TRANJOU");
    EXPECT_EQ(ref, text("SELECT SRCHCODE FROM CBACTTR"));
    // In full the reference would be 10 + 1 + 15 + 1 + 10 + 1 + 3 = 41 characters, one over the 40
    // allowed. The last digit of the invoice number is cut, while the payment number, 99 + 1 =
    // 100, is kept whole because it tells one payment of an invoice from another.
    EXPECT_EQ(ref.size(), 40);
    EXPECT_TRUE(ref.startsWith("ABCDEFGHIJ-ACCOUNTCODE1234-214748364"));
    EXPECT_TRUE(ref.endsWith("-100"));
    EXPECT_TRUE(form.runClose());
}

TEST_F(EftposPayments, WithNothingToPayThePayKeysRefuse)
{
    TEFTPOSPaymentsForm form;
    form.iCoyCode = 1;
    form.runShow();
    // An empty list: no invoice chosen.
    form.DateEdit1->setDate(QDate(2030, 1, 1));
    ASSERT_TRUE(invoices(form).isEmpty());
    dialogs.clear();
    form.PayCashBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", pos::NoInvoiceText}));
    // A company without invoices.
    connection->exec("DELETE FROM CBINVOICE");
    form.DisplayAllBtnClick();
    dialogs.clear();
    form.PayEftposBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", pos::NoInvoiceText}));
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
    EXPECT_TRUE(form.runClose());
}

// Another workstation pays the invoice while this list shows it owing: before the pay key is
// pressed, or while the tender is open. Neither pays it again.
TEST_F(EftposPayments, AnInvoicePaidAtAnotherWorkstationIsNotPaidAgain)
{
    // A second connection to the same data folder stands for the other workstation, so its
    // postings reach this form only through the stored data.
    auto otherCounter = db::Connection::openFolder(folder);
    // Posts through the same function as the form, with the full 115.00 as both the amount and the
    // sum seen owing. It succeeds only while the invoice still owes that much, so the balances are
    // reset before its second use.
    const auto payElsewhere = [&] {
        pos::CounterPayment p;
        p.coyCode = 1;
        p.cliCode = "SMI01";
        p.invoiceNo = "1234";
        p.jobNo = "SMI01-3";
        p.incomeAccount = "4000";
        p.payDate = sys::today();
        p.amount = money("115.00");
        p.cash = true;
        p.dueWhenPressed = money("115.00");
        ASSERT_EQ(pos::postCounterPayment(*otherCounter, p).result, pos::PaymentResult::Posted);
    };
    TEFTPOSPaymentsForm form;
    form.iCoyCode = 1;
    form.runShow();

    // Paid elsewhere before the key: read again when it is pressed, and refused before any money.
    pick(form, "1234");
    payElsewhere();
    dialogs.clear();
    form.PayCashBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Invoice 1234 has nothing to pay."}));
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
    // The one receipt is the other workstation's.
    EXPECT_EQ(count("TRANJOU"), 1);
    EXPECT_EQ(invoices(form), QString());  // the list shows it paid

    // Paid elsewhere while the tender is open: the posting reads it again and refuses.
    connection->exec("DELETE FROM TRANJOU");
    connection->exec("DELETE FROM CBACTTR");
    // Puts the invoice back to owing 115.00 for the second half. The customer's payment number is
    // left as it is, so the next receipt gets a new one.
    connection->exec("UPDATE DEBTORS SET AMTPAID = 0");
    connection->exec("UPDATE CLILEDG SET YTDPAID = 0");
    connection->exec("UPDATE CLIJOBS SET YTDPAID = 0");
    form.DisplayAllBtnClick();
    pick(form, "1234");
    // The order matters: the tender opens showing 115.00, the other payment goes in, and only then
    // is the cash accepted. The check at the key press has already passed, which leaves the
    // posting itself to notice.
    dialogs.onForm<TTSPayForm>([&](TTSPayForm& t) {
        t.runShow();
        payElsewhere();
        t.AcceptBtnClick();
        return t.result();
    });
    dialogs.clear();
    form.PayCashBtnClick();
    // Read from the table, since this must be the other workstation's receipt, the one the message
    // names to the operator.
    const QString ref = text("SELECT REF FROM TRANJOU");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Invoice 1234 now owes 0.00: receipt %1 of 115.00 was recorded "
                                                          "for it since it was shown.  The payment of 115.00 was not "
                                                          "posted: give the customer the cash back.")
                                               .arg(ref)});
    EXPECT_EQ(count("TRANJOU"), 1);
    EXPECT_EQ(count("CBACTTR"), 1);
    EXPECT_EQ(paid("1234"), 115.0);
    EXPECT_EQ(invoices(form), QString());
    EXPECT_TRUE(form.runClose());
}

// What the receipt needs besides the money (its customer, its invoice, the company's income
// account) is checked before the tender opens.
TEST_F(EftposPayments, WhatTheReceiptNeedsIsCheckedBeforeTheTenderOpens)
{
    struct Case {
        const char* what;
        const char* sql;
        pos::PaymentResult refusal;
    } cases[] = {
        {"no default income account", "UPDATE CBCNTRL SET INCDEFAULT = '' WHERE COYCODE = 1",
         pos::PaymentResult::UnknownAccount},
        {"a default that is no ledger account", "UPDATE CBCNTRL SET INCDEFAULT = '4999' WHERE COYCODE = 1",
         pos::PaymentResult::UnknownAccount},
        {"the invoice's header gone", "DELETE FROM CBINVOICE WHERE INVOICENO = '1234'", pos::PaymentResult::UnknownInvoice},
    };
    // The last case deletes the header of 1234. This second invoice keeps the company's invoices
    // from being empty, so the refusal is about that header and not about having no invoice at
    // all.
    addInvoice("SMI01", "1299", 10.00, "Keeps the company's invoices");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection->exec(c.sql);
        TEFTPOSPaymentsForm form;
        form.iCoyCode = 1;
        form.runShow();
        pick(form, "1234");
        dialogs.clear();
        // Both keys go through the same checks, so neither a card nor a cash tender may open.
        for (QPushButton* key : {form.PayEftposBtn, form.PayCashBtn}) {
            key->click();
            EXPECT_EQ(dialogs.log().mid(0, 2), (QStringList{"<beep>", pos::paymentRefusalText(c.refusal)}));
            EXPECT_TRUE(dialogs.formsShown().isEmpty());
            dialogs.clear();
            // The second key needs an invoice chosen again, so that it is refused for this case's
            // reason and not for an empty selection.
            pick(form, "1234");
        }
        EXPECT_EQ(count("TRANJOU"), 0);
        EXPECT_TRUE(form.runClose());
        // Restores the income account for the next case. The deleted invoice header is not put
        // back, so that case has to stay last.
        connection->exec("UPDATE CBCNTRL SET INCDEFAULT = '4000' WHERE COYCODE = 1");
    }
}

// The tender's window closed by its title bar or Alt+F4 goes the way of Cancel: nothing is
// posted for a cash tender nobody accepted, and a card part payment is kept or given back.
TEST_F(EftposPayments, ClosingTheTenderWindowPostsOnlyWhatTheTenderAccepted)
{
    addInvoice("SMI01", "1250", 15.00, "Filters", "SMI01-3");
    bool byCard = false;
    // One handler serves both tenders, and byCard picks the path: a cash window closed untouched,
    // or a card window closed after 10.00 has been approved.
    dialogs.onForm<TTSPayForm>([this, &byCard](TTSPayForm& t) {
        if (!byCard) {
            t.runShow();
            t.close();
            return t.result();
        }
        open(t, t.sPayType, t.dTotal, t.dCurrSlipNo);
        t.Edit1->selectAll();
        QTest::keyClicks(t.Edit1, "10");
        t.ToPinpadBtnClick();
        EXPECT_TRUE(dps().nextRequest());
        reply(t, {{"ResponseText", "ACCEPTED"}, {"ReCo", "00"}});
        // Queued before the close, which asks the same refund question as Cancel. No keeps the
        // 10.00.
        dialogs.answer(ui::Answer::No);
        t.close();
        return t.result();
    });
    TEFTPOSPaymentsForm form;
    form.iCoyCode = 1;
    form.runShow();
    pick(form, "1234");
    form.PayCashBtnClick();
    EXPECT_EQ(count("TRANJOU"), 0);
    EXPECT_EQ(paid("1234"), 0);

    dps();
    byCard = true;
    TEFTPOSPaymentsForm card;
    card.iCoyCode = 1;
    card.runShow();
    pick(card, "1250");
    dialogs.clear();
    card.PayEftposBtnClick();
    EXPECT_TRUE(dialogs.saw(pos::RefundQuestionText));
    EXPECT_EQ(paid("1250"), 10.0);
    // The closed cash tender posted nothing, so the card receipt is the only row and needs no
    // filter. It holds the 10.00 approved, not the 15.00 due.
    EXPECT_EQ(number("SELECT AMOUNT FROM TRANJOU"), 10.0);
    EXPECT_TRUE(card.runClose());
    EXPECT_TRUE(form.runClose());
}

TEST_F(EftposPayments, SelectHandsBackTheInvoiceAndItsCustomer)
{
    TEFTPOSPaymentsForm form;
    form.iCoyCode = 1;
    form.runShow();
    pick(form, "1234");
    form.SelectButtonClick();
    // The form ends as accepted, and the caller reads the choice from its two fields: the invoice
    // number and the customer code of the selected row.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.CodeHolder, QStringLiteral("1234"));
    EXPECT_EQ(form.sCliCode, QStringLiteral("SMI01"));
}

} // namespace
} // namespace pos_tests
