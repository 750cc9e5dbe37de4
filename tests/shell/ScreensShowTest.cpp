// What screens show, read on the screen as the program opens it: the customer's address on the
// quote and invoice forms, and the GST of a receipt that settles its invoice.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "debtors/PaymentsForm.h"
#include "debtors/ReceiptPosting.h"
#include "invoicing/BillingForm.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "quotes/QuickQuoteForm.h"
#include "tests/shell/OpenedScreens.h"

namespace shell_tests {

namespace {

// Fills a data folder through the row builders, opens a screen by its caption with byName, and
// compares the text handed back from the open form with what the rows imply. One test reads the
// address memo of two forms over the same customer. The other records a part receipt directly,
// enters the rest through the form by keys, and checks both the boxes shown and the row saved.
class ScreensShow : public OpenedScreens {};

} // namespace

TEST_F(ScreensShow, TheQuoteAndInvoiceFormsShowTheAddressTheDocumentPrints)
{
    struct Case {
        const char* customer;
        // Kept as a function so that the rows are written when the loop calls it, after the case's
        // makeFolder, and not while the list is built.
        std::function<void()> add;
        QString shown;
    };
    const QList<Case> cases{
        {"a street address only",
         [this] {
             rows().customer("SMI01").name("John", "Smith").address("12 Wharf Road", "Balmain", "Sydney")
                 .setWip("POSTZONE", "2012").add();
         },
         "12 Wharf Road\nBalmain\nSydney 2012"},
        {"a postal address beside the street address",
         [this] {
             // The empty second line must leave no blank line in the memo, and nothing of the
             // street address may appear.
             rows().customer("SMI01").name("John", "Smith").address("12 Wharf Road", "Balmain")
                 .postal("PO Box 9", "", "Port Chalmers", "9023").add();
         },
         "PO Box 9\nPort Chalmers 9023"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customer);
        makeFolder();
        c.add();
        // Takes the base that both forms share, so one reader serves the quote and the invoice
        // screen.
        const auto memo = [](invoicing::CustomerDocumentForm& f) {
            showActive(f);
            return f.AddressMemo->toPlainText();
        };
        // The inner parentheses keep the comma between the template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ((byName<quotes::TQuickQuoteForm, QString>(QStringLiteral("Customer quick quote"), memo)), c.shown);
        EXPECT_EQ((byName<invoicing::TBillingForm, QString>(QStringLiteral("Customer invoices"), memo)), c.shown);
    }
}

TEST_F(ScreensShow, TheReceiptsFormShowsTheGstTheSettlingReceiptIsSavedWith)
{
    // Invoice 1060 of 447.59 whose lines' GST came to 58.39; 200.00 of it was received with 26.09.
    // The receipt of the rest carries 58.39 - 26.09 = 32.30, not the 32.29 inside 247.59.
    const sys::FixedClock clock{QDate(2026, 2, 28)};
    rows().company().gst(15).set("GSTTYPE", "P").add();
    insert("CBCOY", {{"COYCODE", 1}, {"LINKCODE", "1-0"}, {"DEPTCODE", "HO"}, {"BUSNAME", "Head office"},
                     {"GSTENABLED", 1}, {"BRANCH", 2}});
    rows().ledgerAccount("4000").description("Sales").gst(true).department("1-0").add();
    rows().customer("SMI01").name("John", "Smith").add();
    // At 15% the GST inside 447.59 is 447.59 x 15 / 115 = 58.38, so the stored 58.39 is a cent
    // more. That cent has to come out in the last receipt.
    rows().invoice("SMI01").number("1060").dated(QDate(2026, 2, 27)).due(QDate(2026, 3, 31)).description("Rigging")
        .total(447.59, 58.39).add();
    debtors::ReceiptEntry first;
    first.coyCode = 1;
    first.payerCode = "SMI01";
    first.invoiceNo = "1060";
    first.account = "4000";
    first.payDate = QDate(2026, 2, 27);
    first.amount = sys::Money::fromDouble(200.00);
    first.tax = sys::Money::fromDouble(26.09);
    ASSERT_EQ(debtors::recordReceiptOnce(*connection, first).result, debtors::ReceiptSave::Saved);

    const QString shown = byName<debtors::TPaymentsForm, QString>(QStringLiteral("Invoice payments"), [](debtors::TPaymentsForm& f) {
        showActive(f);
        QTest::keyClick(&f, Qt::Key_F2);
        const std::pair<QLineEdit*, const char*> boxes[] = {{f.PayerEdit, "SMI01"}, {f.InvoiceEdit, "1060"}, {f.AccountEdit, "4000"}};
        for (const auto& [box, text] : boxes) {
            box->setFocus();
            box->setText(QString::fromLatin1(text));
            // setText clears the modified mark that typing would set, so it is set by hand before
            // Tab leaves the box.
            box->setModified(true);
            QTest::keyClick(box, Qt::Key_Tab);
        }
        // Read before F4, so this is what the form worked out from the invoice; the test types
        // into neither box.
        const QString tax = f.AmountEdit->text() + QLatin1Char(' ') + f.TaxEdit->text();
        QTest::keyClick(&f, Qt::Key_F4);
        return tax;
    });
    EXPECT_EQ(shown, "247.59 32.30");
    // AMOUNT > 240 picks the receipt of 247.59 and leaves out the first one of 200.00.
    EXPECT_EQ(scalar("SELECT GSTAMT FROM TRANJOU WHERE INVOICENO = '1060' AND AMOUNT > 240").toDouble(), 32.30);
}

} // namespace shell_tests
