// Amounts to the cent on the debtor screens: settlements that meet the invoice exactly, a
// supplier charge with every cent, half cents typed, a workstation with a decimal comma, and no
// "-0.00" where sums of cents meet.
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

#include "debtors/ClientCrDrForm.h"
#include "debtors/CustomerNotes.h"
#include "debtors/ClientWriteOffsForm.h"
#include "debtors/DebtorsMainForm.h"
#include "debtors/InvoicesMainForm.h"
#include "debtors/PaymentsForm.h"
#include "debtors/WriteOffLedgerForm.h"
#include "debtors/WriteOffPosting.h"
#include "invoicing/Receivables.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "support/LocaleScope.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

using testing_support::LocaleScope;

class AmountsToTheCent : public DebtorsTest {
protected:
    sys::FixedClock clock{QDate(2026, 3, 15)};
};

TEST_F(AmountsToTheCent, AnInvoiceWrittenOffInPartsThatMeetItIsWrittenOffNotPaid)
{
    addInvoice("SMI01", "1044", 20.30, "Anodes");
    for (const double part : {10.10, 10.20})
        ASSERT_EQ(debtors::addWriteOff(*connection, {1, "SMI01", "1044", m(part), QDate(2026, 3, 1), "Bad debt", {}}).result,
                  debtors::WriteOffSave::Saved);
    const auto receivable = invoicing::readReceivable(*connection, 1, "SMI01", "1044");
    ASSERT_TRUE(receivable);
    EXPECT_TRUE(receivable->writtenOffInFull());
    EXPECT_EQ(invoicing::paymentState(receivable).text, "Paid");
    // Nothing is left to write off.
    EXPECT_EQ(debtors::writeOffLimit(*connection, 1, "SMI01", "1044"), m(0));
    EXPECT_EQ(debtors::addWriteOff(*connection, {1, "SMI01", "1044", m(0.01), QDate(2026, 3, 1), "More", {}}).result,
              debtors::WriteOffSave::OverLimit);

    debtors::TInvoicesMainForm view;
    view.iCoyCode = 1;
    view.runShow();
    const struct {
        int status;
        bool listed;
    } cases[] = {{debtors::TInvoicesMainForm::Unpaid, false},
                 {debtors::TInvoicesMainForm::Paid, false},
                 {debtors::TInvoicesMainForm::WrittenOff, true}};
    for (const auto& c : cases) {
        view.StatusRadio[c.status]->setChecked(true);
        view.StatusClick(c.status);
        EXPECT_EQ(column(view.DBGrid1, "INVOICENO").contains("1044"), c.listed) << c.status;
    }

    debtors::TDebtorsMainForm outstanding;
    outstanding.iCoyCode = 1;
    outstanding.runShow();
    EXPECT_EQ(column(outstanding.DBGrid1, "INVOICENO"), QStringList({"1042", "1043"}));
}

TEST_F(AmountsToTheCent, ASupplierChargeIsShownProposedAndPaidToTheCent)
{
    rows().supplierCharge("SMI01", "C78").description("Outboard motor").entered(QDate(2026, 2, 27))
        .due(QDate(2026, 3, 31)).line("6100", 12345.67).add();
    debtors::TPaymentsForm f;
    f.iCoyCode = 1;
    f.runShow();
    const struct {
        const char* charge;
        const char* shown;
    } cases[] = {{"C78", "12345.67"}, {"C77", "80"}};
    for (const auto& c : cases) {
        f.AddBtnClick();
        f.SupplierRadio->setChecked(true);
        f.PayerEdit->setText("SMI01");
        f.PayerEditExit();
        f.InvoiceEdit->setText(c.charge);
        f.InvoiceEditExit();
        f.AccountEdit->setText("4300");
        f.AccountEditExit();
        EXPECT_EQ(f.AmountDueEdit->text(), c.shown) << c.charge;
        EXPECT_EQ(f.AmountEdit->text(), c.shown) << c.charge;
        f.SaveBtnClick();
        ASSERT_TRUE(f.browsing()) << qPrintable(dialogs.texts().join('\n'));
    }
    EXPECT_EQ(m(number("SELECT AMOUNT FROM TRANJOU WHERE INVOICENO = 'C78'")), m(12345.67));
    EXPECT_EQ(m(number("SELECT AMOUNT FROM CBACTTR WHERE SRCHCODE LIKE 'SMI01-4300-C78-%'")), m(12345.67));
    EXPECT_EQ(m(number("SELECT AMOUNT FROM TRANJOU WHERE INVOICENO = 'C77'")), m(80.00));
    f.runClose();
}

TEST_F(AmountsToTheCent, TypedAmountsAreReadToTheCentInAPointOrACommaLocale)
{
    struct Case {
        QLocale::Language language;
        const char* typed;
        double stored;
        const char* due;   // the amount due of 1043 as the dialog shows it
        const char* tax;   // the tax it proposes for the typed amount
    };
    const Case cases[] = {
        {QLocale::English, "10.005", 10.01, "100.00", "1.31"},  // half a cent rounds away from zero
        {QLocale::English, "2.675", 2.68, "100.00", "0.35"},
        {QLocale::English, "-0.005", -0.01, "100.00", "0.00"},
        {QLocale::German, "4,95", 4.95, "100,00", "0,65"},
        {QLocale::German, "1,005", 1.01, "100,00", "0,13"},
        {QLocale::German, "6.70", 6.70, "100,00", "0,87"},      // the point is read in a comma locale too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        connection->exec("DELETE FROM TRANJOU");
        connection->exec("DELETE FROM CBACTTR");
        connection->exec("UPDATE DEBTORS SET AMTPAID = 0");
        LocaleScope locale{QLocale(c.language)};
        auto f = openPaymentDialog("1043");
        f->AccountEdit->setText("4000");
        EXPECT_EQ(f->AmountDueEdit->text(), c.due);
        f->AmountEdit->setText(c.typed);
        EXPECT_EQ(f->TaxEdit->text(), c.tax);
        f->SaveBtnClick();
        ASSERT_TRUE(f->bUpdated) << qPrintable(dialogs.texts().join('\n'));
        EXPECT_EQ(m(amtPaid("1043")), m(c.stored));
        EXPECT_EQ(m(number("SELECT AMOUNT FROM TRANJOU")), m(c.stored));
        EXPECT_EQ(m(number("SELECT AMOUNT FROM CBACTTR")), m(c.stored));
    }
}

TEST_F(AmountsToTheCent, TheWriteOffAndNoteScreensReadADecimalComma)
{
    LocaleScope locale{QLocale(QLocale::German)};
    debtors::TWriteOffLedgerForm w;
    w.iCoyCode = 1;
    w.sClientCode = "SMI01";
    w.runShow();
    w.AddBtnClick();
    w.CustomerEdit->setText("SMI01");
    w.InvoiceEdit->setText("1043");
    EXPECT_EQ(w.AmountEdit->text(), "100,00");
    EXPECT_EQ(w.InvDescLabel->text(), "Counter sale. Total billed : 100,00");
    w.AmountEdit->setText("12,50");
    w.SaveBtnClick();
    ASSERT_TRUE(w.browsing()) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_EQ(m(number("SELECT WROFF FROM DEBTORS WHERE INVCLILNK = '1043-SMI01-1'")), m(12.50));
    EXPECT_EQ(m(number("SELECT GSTAMT FROM WRITEOFF")), m(1.63));
    w.runClose();

    debtors::TClientCrDrForm n;
    n.iCoyCode = 1;
    n.sCliCode = "SMI01";
    n.sInvoiceNo = "1042";
    n.sInvCliCoy = "1042-SMI01-1";
    n.bGSTEnabled = true;
    n.dGSTPercent = sys::Percent::whole(15);
    n.runShow();
    n.NewBtnClick();
    n.AmountEdit->setText("11,50");
    EXPECT_EQ(n.TaxEdit->text(), "1,50");
    n.SaveBtnClick();
    EXPECT_EQ(m(number("SELECT TOTCREDIT FROM DEBTORS WHERE INVCLILNK = '1042-SMI01-1'")), m(11.50));
    EXPECT_EQ(m(number("SELECT GSTAMT FROM CBNOTES")), m(1.50));
}

TEST_F(AmountsToTheCent, SumsOfCentsThatMeetShowNoMinusZero)
{
    // A customer paid 0.10 and 0.20 on an invoice of 0.30: as doubles the sums miss by a trace.
    addCustomer("AAA01", "Ann Able");
    addInvoice("AAA01", "1050", 0.30, "Washer");
    for (const double part : {0.10, 0.20}) {
        auto e = receipt("1050", part);
        e.payerCode = "AAA01";
        e.jobNo.clear();
        post(e);
    }
    debtors::TClientWriteOffsForm f;
    f.iCoyCode = 1;
    f.runShow();
    f.runActivate();
    ASSERT_EQ(f.shownCustomer(), "AAA01");
    EXPECT_FALSE(f.BalanceLabel->text().contains('-')) << qPrintable(f.BalanceLabel->text());
    EXPECT_TRUE(f.BalanceLabel->text().contains("0.00")) << qPrintable(f.BalanceLabel->text());
    EXPECT_EQ(invoicing::paymentState(*connection, 1, "AAA01", "1050").text, "Paid");
}

TEST_F(AmountsToTheCent, TheSettlementThatMeetsTheInvoiceTakesTheGstItHasLeft)
{
    // Invoice 1060 of 447.59 whose lines' GST came to 58.39 (the GST inside 447.59 is 58.38).
    // 200.00 is received first; the rest is settled by a receipt, a credit note or a write-off:
    // whichever settles it carries 58.39 - 26.09, so the parts add up to the invoice's GST.
    enum Kind { Receipt, CreditNote, WriteOff };
    for (const Kind kind : {Receipt, CreditNote, WriteOff}) {
        connection->exec("DELETE FROM TRANJOU");
        connection->exec("DELETE FROM CBACTTR");
        connection->exec("DELETE FROM CBNOTES");
        connection->exec("DELETE FROM WRITEOFF");
        connection->exec("DELETE FROM CBINVOICE WHERE INVOICENO = '1060'");
        connection->exec("DELETE FROM DEBTORS WHERE INVCLILNK = '1060-SMI01-1'");
        rows().invoice("SMI01").number("1060").dated(QDate(2026, 2, 27)).due(QDate(2026, 3, 31)).description("Rigging")
            .total(447.59, 58.39).add();
        auto first = receipt("1060", 200.00);
        first.jobNo.clear();
        post(first);
        const sys::Money rest = m(247.59);
        const sys::Money typed = m(32.29);  // the GST inside 247.59, as the screens propose it
        if (kind == Receipt) {
            auto last = receipt("1060", 247.59);
            last.jobNo.clear();
            post(last);
        } else if (kind == CreditNote) {
            ASSERT_EQ(debtors::addNote(*connection, {1, "SMI01", "1060", true, rest, typed, QDate(2026, 3, 1), "Allowance"})
                          .result,
                      debtors::NoteSave::Saved);
        } else {
            ASSERT_EQ(debtors::addWriteOff(*connection, {1, "SMI01", "1060", rest, QDate(2026, 3, 1), "Bad debt", {}}).result,
                      debtors::WriteOffSave::Saved);
        }
        const double gst = number("SELECT SUM(GSTAMT) FROM TRANJOU WHERE INVOICENO = '1060'")
                           + number("SELECT SUM(GSTAMT) FROM CBNOTES WHERE INVCODECOY = '1060-SMI01-1'")
                           + number("SELECT SUM(GSTAMT) FROM WRITEOFF WHERE INVOICENO = '1060'");
        EXPECT_EQ(m(gst), m(58.39)) << kind;
        // The receipt's cash-journal line carries what the receipt carries.
        EXPECT_EQ(m(number("SELECT SUM(GSTAMT) FROM CBACTTR WHERE CLIENTCODE = 'SMI01'")),
                  m(number("SELECT SUM(GSTAMT) FROM TRANJOU WHERE INVOICENO = '1060'")))
            << kind;
    }
    // A part that does not settle the invoice keeps the GST inside it.
    auto part = receipt("1043", 50.00);
    part.jobNo.clear();
    post(part);
    EXPECT_EQ(m(number("SELECT GSTAMT FROM TRANJOU WHERE INVOICENO = '1043'")), m(6.52));
}

TEST_F(AmountsToTheCent, ASettlementNeverCarriesGstTheInvoiceDoesNotCarry)
{
    // Invoices without GST (zero-rated) or with less GST than the rate would put inside their
    // total (a GST-free part): what settles them takes back no more GST than the invoice carries.
    enum Kind { WriteOff, CreditNote, Receipt };
    const struct {
        const char* invoice;
        bool zeroRated;
        double total, gst;
        Kind kind;
        double amount, typedTax;  // typedTax < 0: what the screen proposes
        double stored;
    } cases[] = {
        {"2001", true, 100.00, 0.00, WriteOff, 100.00, -1, 0.00},    // 13.04 proposed
        {"2002", true, 100.00, 0.00, WriteOff, 40.00, -1, 0.00},     // 5.22
        {"2003", false, 215.00, 15.00, WriteOff, 215.00, -1, 15.00},  // 28.04
        {"2004", false, 215.00, 15.00, WriteOff, 100.00, -1, 13.04},  // a part: within the 15.00
        {"2005", true, 100.00, 0.00, CreditNote, 40.00, 5.22, 0.00},
        {"2006", false, 215.00, 15.00, CreditNote, 215.00, 28.04, 15.00},
        {"2007", true, 100.00, 0.00, Receipt, 100.00, -1, 0.00},
        {"2008", false, 215.00, 15.00, Receipt, 215.00, -1, 15.00},
    };
    for (const auto& c : cases) {
        auto invoice = rows().invoice("SMI01").number(c.invoice).dated(QDate(2026, 2, 27)).due(QDate(2026, 3, 31))
                           .description("Parts").total(c.total, c.gst);
        if (c.zeroRated)
            invoice.zeroRated();
        invoice.add();
        const sys::Money amount = m(c.amount);
        const sys::Money proposed = c.typedTax >= 0 ? m(c.typedTax) : sys::Money::fromDouble(c.amount * 3 / 23);
        QString stored;
        if (c.kind == WriteOff) {
            ASSERT_EQ(debtors::addWriteOff(*connection, {1, "SMI01", c.invoice, amount, QDate(2026, 3, 1), "Bad debt", {}}).result,
                      debtors::WriteOffSave::Saved);
            stored = "SELECT GSTAMT FROM WRITEOFF WHERE INVOICENO = ?";
        } else if (c.kind == CreditNote) {
            ASSERT_EQ(debtors::addNote(*connection, {1, "SMI01", c.invoice, true, amount, proposed, QDate(2026, 3, 1), "Allowance"})
                          .result,
                      debtors::NoteSave::Saved);
            stored = "SELECT GSTAMT FROM CBNOTES WHERE INVCODLINE = ?";
        } else {
            post(receipt(c.invoice, c.amount));
            stored = "SELECT GSTAMT FROM TRANJOU WHERE INVOICENO = ?";
            // The receipt's line carries what the receipt carries.
            EXPECT_EQ(m(number("SELECT L.GSTAMT FROM CBACTTR L JOIN TRANJOU T ON T.REF = L.SRCHCODE WHERE T.INVOICENO = ?",
                               {c.invoice})),
                      m(c.stored))
                << c.invoice;
        }
        EXPECT_EQ(m(number(stored, {c.invoice})), m(c.stored)) << c.invoice;
    }
    // Once a part has taken some of an invoice's GST, the part that settles it takes the rest:
    // 13.04 and 1.96 of the 15.00.
    EXPECT_EQ(debtors::addWriteOff(*connection, {1, "SMI01", "2004", m(115.00), QDate(2026, 3, 2), "Bad debt", {}}).result,
              debtors::WriteOffSave::Saved);
    EXPECT_EQ(m(number("SELECT SUM(GSTAMT) FROM WRITEOFF WHERE INVOICENO = '2004'")), m(15.00));
}

TEST_F(AmountsToTheCent, AWriteOffCarriesTheGstInsideWhatItWritesOff)
{
    // What a customer owes includes its GST whether the company's prices do or not: writing off
    // 115.00 claims back 15.00, never 15 % on top of it.
    for (const bool exclusive : {false, true}) {
        connection->exec("DELETE FROM WRITEOFF");
        connection->exec("UPDATE DEBTORS SET WROFF = 0");
        connection->exec("UPDATE CBCNTRL SET GSTEXCL = ? WHERE COYCODE = 1", {exclusive ? 1 : 0});
        ASSERT_EQ(debtors::addWriteOff(*connection, {1, "SMI01", "1042", m(115.00), QDate(2026, 3, 1), "Bad debt", {}}).result,
                  debtors::WriteOffSave::Saved);
        EXPECT_EQ(m(number("SELECT GSTAMT FROM WRITEOFF")), m(15.00)) << exclusive;
    }
}

} // namespace
} // namespace debtors_tests
