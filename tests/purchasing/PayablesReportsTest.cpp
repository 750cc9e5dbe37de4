// The payables reports as a user runs them: charges chosen by the due date their headings name,
// with their payments and notes whenever they are listed, a debit note raising what is owed,
// unpaid and paid charges, detail and summary alike in their balances, printed to PDF.
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QButtonGroup>

#include "platform/db/Connection.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/system/Display.h"
#include "purchasing/CBSuppRptAllForm1.h"
#include "purchasing/SelectedSupplierReportForm.h"
#include "purchasing/SuppChargesForm.h"
#include "purchasing/SuppRptDiaForm.h"
#include "purchasing/SupplierViewForm.h"
#include "tests/purchasing/PayablesFixture.h"

namespace purchasing_tests {
namespace {

using purchasing::ChargeStatus;
using purchasing::PayablesReportChoice;

// Builds one small ledger of four charges and runs the report forms against it. Each test fills in
// a form or a choice, builds the document, exports it to PDF and searches the extracted text, so
// the figures are checked as they are printed. The tests share the amounts set here, so changing
// one of them shifts the expected balances throughout the class.
class PayablesReportsTest : public PayablesTest {
protected:
    // The base set-up comes first because the helpers below write through its connection. Every
    // charge gets a single line, which the payment helper relies on.
    void SetUp() override
    {
        PayablesTest::SetUp();
        // A77: 100 charged, 40 paid and a credit note of 10; A78: 200 with a debit note of 5;
        // B1: 50 paid in full; N1: 30 overpaid by 5 (all due 20 March 2024).
        a77 = addCharge("ACME", "A77");
        // Account 6400 carries no GST, so the charge equals the typed figure and no tax enters the
        // expected balances.
        addLine(a77, "6400", 100);
        pay("ACME", "A77", 40, "101");
        note(a77, "CR", 10);
        a78 = addCharge("ACME", "A78");
        addLine(a78, "6400", 200);
        note(a78, "DR", 5);
        const QString b1 = addCharge("BOLTS", "B1");
        addLine(b1, "6400", 50);
        pay("BOLTS", "B1", 50, "102");
        const QString n1 = addCharge("NOGST", "N1");
        addLine(n1, "6400", 30);
        // Paying 35 against 30 leaves -5, which later brings the total for all suppliers to 250
        // although ACME alone is owed 255.
        pay("NOGST", "N1", 35, "103");
    }
    // Writes both halves of a payment: the cheque line that the details list, and the header's
    // AMTPAID. Leaving out either would make the listed payments and the stored amount disagree.
    // The line key always ends in 1, so this fits only charges whose payment belongs to their
    // first line.
    void pay(const QString& supp, const QString& invoice, double amount, const QString& cheque)
    {
        insert("CBCHQDET", {{"COYCODE", 1}, {"CHEQUENO", cheque}, {"SUPPCOY", "1-" + supp}, {"SUPPCODE", supp},
                            {"INVOICENO", invoice}, {"INVSUPCOY", invoice + "-" + supp + "-1"},
                            {"INVSUPLINE", invoice + "-" + supp + "-1"}, {"TOT_AMT", amount},
                            {"CHQDATE", QDate(2024, 3, 1)}, {"NARRATIVE", "Cheque " + cheque}});
        connection->exec("UPDATE CREDITORS SET AMTPAID = AMTPAID + ? WHERE SUPPCOY = ? AND INVOICENO = ?",
                         {amount, "1-" + supp, invoice});
    }
    // Stores the note and moves the matching header total. The amount stays positive for both
    // kinds, and CRDR decides which total it joins.
    void note(const QString& key, const QString& crdr, double amount)
    {
        insert("CBNOTES", {{"SUPPCODE", "ACME"}, {"SUPPCOY", "1-ACME"}, {"COYCODE", "1"}, {"INVCODECOY", key},
                           {"CRDR", crdr}, {"CRDRAMOUNT", amount}, {"CRDR_DATE", QDate(2024, 3, 2)},
                           {"DESC", crdr == "CR" ? "Returned part" : "Freight"}});
        // A column name cannot be a bound value, so it is put into the text, where both %1 marks
        // take the same name. The amount and the key are still bound.
        connection->exec(QString("UPDATE CREDITORS SET %1 = %1 + ? WHERE INVSUPCOY = ?")
                             .arg(crdr == "CR" ? "TOTCREDIT" : "TOTDEBIT"),
                         {amount, key});
    }
    // The counter gives each export its own name, payables-1.pdf, payables-2.pdf and so on, so a
    // test that prints several reports never reads an earlier one.
    QString pdf(const report::Document& doc)
    {
        const QString path = folder + QString("/payables-%1.pdf").arg(++pdfs_);
        report::exportPdf(doc, path);
        return testing_support::pdfText(path, true);
    }
    // A default QDate is invalid, so leaving out the last argument also clears hasFrom and the
    // range is open at its start. The default end, 31 March, takes in all charges due on the 20th.
    static PayablesReportChoice choice(ChargeStatus status, bool details, QDate to = {2024, 3, 31}, QDate from = {})
    {
        return {.coyCode = 1, .status = status, .details = details, .hasFrom = from.isValid(), .from = from, .to = to};
    }
    // Patterns join a label to its figure with \s+, which spans whatever gap the extracted text
    // has. The figure must follow directly, so a search for 50.00 is not met by 250.00.
    static bool has(const QString& text, const QString& pattern)
    {
        return text.contains(QRegularExpression(pattern));
    }
    QString a77, a78;
    int pdfs_ = 0;
};

// Follows one supplier through detail, summary and two date ranges. The total to pay must be
// 255.00 wherever both charges are listed.
TEST_F(PayablesReportsTest, TheSelectedSuppliersBalanceTakesPaymentsAndNotesOfEveryListedCharge)
{
    purchasing::TSelectedSupplierReportForm rep;
    rep.sSuppCoy = "1-ACME";
    rep.choice = choice(ChargeStatus::All, true);
    const QString text = pdf(rep.build(*connection));
    EXPECT_TRUE(text.contains("Accounts payable report - selected supplier. All invoices")) << qPrintable(text);
    // The expected date goes through the same formatter as the display, so the check does not
    // depend on one fixed date format.
    EXPECT_TRUE(text.contains("Due date to : " + sys::shortDateText({2024, 3, 31}))) << qPrintable(text);
    for (const char* s : {"Account Details", "Total Charged :", "Payment Details", "Cheque 101", "Total Paid :",
                          "Credits/Debits Details", "Returned part", "Total Credits/Debits :", "Supplier"})
        EXPECT_TRUE(text.contains(s)) << s;
    // 100 less 40 paid less a credit of 10; 200 and a debit of 5 raise it.
    EXPECT_TRUE(has(text, "Balance :\\s+50.00")) << qPrintable(text);
    EXPECT_TRUE(has(text, "Balance :\\s+205.00")) << qPrintable(text);
    // The two balances add up: 50.00 and 205.00 make 255.00.
    EXPECT_TRUE(has(text, "To pay :\\s+255.00"));

    // Summary leaves the lines out, not their amounts.
    rep.choice = choice(ChargeStatus::All, false);
    const QString summary = pdf(rep.build(*connection));
    EXPECT_FALSE(summary.contains("Account Details"));
    EXPECT_TRUE(has(summary, "To pay :\\s+255.00"));

    // Charges fall due on 20 March: a range ending before it lists none, one from it lists them
    // with their payments and notes.
    rep.choice = choice(ChargeStatus::All, true, {2024, 3, 19});
    // An empty selection gives a document without pages. The payments of 1 March and the notes of
    // 2 March lie inside this range, so they do not bring a charge in by themselves.
    EXPECT_EQ(rep.build(*connection).pageCount(), 0);
    // The start date is inclusive. The payment and both notes are dated before 20 March yet still
    // count, since the range selects charges and not what was booked against them.
    rep.choice = choice(ChargeStatus::Unpaid, true, {2024, 3, 31}, {2024, 3, 20});
    const QString from = pdf(rep.build(*connection));
    EXPECT_TRUE(from.contains("Due date between : " + sys::shortDateText({2024, 3, 20}) + " and "
                              + sys::shortDateText({2024, 3, 31})));
    EXPECT_TRUE(from.contains("Unpaid invoices."));
    EXPECT_TRUE(has(from, "To pay :\\s+255.00"));
}

// Runs the report for all suppliers over status and detail, then checks one supplier's subtotal
// and an empty range.
TEST_F(PayablesReportsTest, AllSuppliersByStatusDetailAndSummary)
{
    // The total is a piece of a pattern, so it can allow any spacing between the two printed
    // columns.
    struct Case {
        ChargeStatus status;
        bool details;
        QStringList shown, absent;
        QString total;  // charged, then balance due
    };
    // All charges come to 100 + 200 + 50 + 30 = 380, and the balances to 50 + 205 + 0 - 5 = 250.
    // Leaving out BOLTS lowers the charges to 330 but not the balance, because BOLTS owes nothing.
    const QList<Case> cases = {
        {ChargeStatus::All, true, {"ACME", "BOLTS", "NOGST", "Parts for A77", "Bank fees", "all invoices."}, {}, "380.00\\s+250.00"},
        {ChargeStatus::All, false, {"ACME", "BOLTS", "NOGST"}, {"Bank fees"}, "380.00\\s+250.00"},
        // Overpaid counts as unpaid; only exact matches are paid.
        {ChargeStatus::Unpaid, true, {"ACME", "NOGST", "unpaid invoices."}, {"BOLTS"}, "330.00\\s+250.00"},
        {ChargeStatus::Paid, false, {"BOLTS", "paid invoices."}, {"ACME", "NOGST"}, "50.00\\s+0.00"},
    };
    for (const Case& c : cases) {
        purchasing::TCBSuppRptAllForm1 rep;
        rep.choice = choice(c.status, c.details);
        const QString text = pdf(rep.build(*connection));
        for (const QString& s : c.shown)
            EXPECT_TRUE(text.contains(s)) << qPrintable(s) << "\n" << qPrintable(text);
        for (const QString& s : c.absent)
            EXPECT_FALSE(text.contains(s)) << qPrintable(s);
        EXPECT_TRUE(has(text, "Total supplier invoices this period :\\s+" + c.total)) << qPrintable(text);
    }
    // ACME's balance: 300 charged less 40 paid, 10 credited, and 5 debited back on.
    purchasing::TCBSuppRptAllForm1 rep;
    rep.choice = choice(ChargeStatus::All, true);
    EXPECT_TRUE(has(pdf(rep.build(*connection)), "Total this supplier :\\s+300.00\\s+255.00"));
    rep.choice = choice(ChargeStatus::All, true, {2024, 3, 19});
    EXPECT_EQ(rep.build(*connection).pageCount(), 0);
}

// Checks the starting state, an unknown supplier, a supplier picked from the list, and a preview
// that is already open. Both refusals must come as exactly one message.
TEST_F(PayablesReportsTest, TheDialogRefusesWhatItCannotReportAndPreviewsOnce)
{
    purchasing::TSuppRptDiaForm dia;
    // The company is set before the form is shown, since the title checked below carries the
    // company's name.
    dia.iCoyCode = 1;
    dia.runShow();
    EXPECT_EQ(dia.windowTitle(), "Supplier charges report selection for : Harbour Marine");
    EXPECT_TRUE(dia.Status->button(0)->isChecked());
    EXPECT_TRUE(dia.Content->button(0)->isChecked());
    EXPECT_FALSE(dia.Dates->hasFrom());

    dia.Supplier->SelectCheck->setChecked(true);
    EXPECT_EQ(dia.Supplier->CodeBox->text(), "ACME");
    dia.Supplier->CodeBox->setText("acme");  // codes are exact
    EXPECT_EQ(dia.Supplier->NameLabel->text(), purchasing::CannotFindSupplierText);
    dia.PreviewBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{purchasing::NoChargesForSupplierText});

    // Earlier messages are dropped so that the last comparison sees only what the second click
    // says.
    dialogs.clear();
    QString text;
    // Takes the place of the user in the supplier list: it leaves the chosen code in the form and
    // closes it as accepted.
    dialogs.onForm<purchasing::TSupplierViewForm>([](purchasing::TSupplierViewForm& v) {
        v.sSelCode = "ACME";
        return int(QDialog::Accepted);
    });
    dia.Supplier->chooseFromList();
    EXPECT_TRUE(dia.Supplier->SelectCheck->isChecked());
    EXPECT_EQ(dia.Supplier->CodeBox->text(), "ACME");
    dia.Status->button(1)->setChecked(true);
    // An empty document is enough to occupy the preview, so the click that follows meets one
    // already active.
    report::Preview::show(report::Document{}, purchasing::SupplierChargesCaption, {}, &dia);
    dia.PreviewBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{report::PreviewAlreadyActiveText});
}

// With no supplier selected, the message differs from the one for a supplier without charges. The
// second half checks that the charges screen hands its company on.
TEST_F(PayablesReportsTest, NoChargesAtAllIsSaidAndTheChargesScreenOpensTheReports)
{
    connection->exec("DELETE FROM CREDITORS");
    purchasing::TSuppRptDiaForm dia;
    dia.iCoyCode = 1;
    dia.runShow();
    dia.PreviewBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{purchasing::NoSupplierChargesText});

    // Zero is no company used here, so a handler that never ran would fail the last check.
    int opened = 0;
    dialogs.onForm<purchasing::TSuppRptDiaForm>([&](purchasing::TSuppRptDiaForm& r) {
        opened = r.iCoyCode;
        return 0;
    });
    purchasing::TSuppChargesForm charges;
    charges.iCoyCode = 1;
    charges.runShow();
    charges.PrintBtn->click();
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace purchasing_tests
