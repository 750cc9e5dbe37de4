// The supplier control centre driven as a user drives it: the totals inside and before the date
// range (refunds raising what is owed), the start date kept between sessions, the screens its
// buttons open (payment entry and the courier label among them), the searches, and the supplier
// list print. With PAYABLES_SCREENSHOTS set to a
// folder, the centre's picture is written there for a look.
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "cashbook/BankRecords.h"
#include "cashbook/ChqDetailsForm.h"
#include "cashbook/ChqEntryForm.h"
#include "labels/CourierSupplierLabelForm.h"
#include "platform/db/Connection.h"
#include "platform/report/Output.h"
#include "platform/report/Document.h"
#include "platform/report/Preview.h"
#include "platform/ui/DataGrid.h"
#include "purchasing/AddEditSuppForm.h"
#include "purchasing/CBSupplierForm.h"
#include "purchasing/StockOrderForm.h"
#include "purchasing/SuppChargeCrDrForm.h"
#include "purchasing/SuppChargesForm.h"
#include "purchasing/SuppRptDiaForm.h"
#include "purchasing/SupplierChargesForm.h"
#include "purchasing/SuppRefundForm.h"
#include "purchasing/SupplierReportForm.h"
#include "purchasing/SupplierTotals.h"
#include "purchasing/SupplierViewForm.h"
#include "support/ScreenFit.h"
#include "tests/purchasing/PayablesFixture.h"

namespace purchasing_tests {
namespace {

using purchasing::TCBSupplierForm;

// The row helpers write charges, notes, payments and refunds straight into the tables, and the
// tests call them before opening the supplier centre, which reads the rows as it loads. The tests
// then press the centre's buttons or call its handlers and read the labels, grids and messages
// back. Screens opened from the centre are met by handlers registered on dialogs beforehand; these
// record what each screen was handed or work it as a user would. Suppliers are keyed by company
// and code, as in 1-ACME, which keeps company 2's ACME apart from company 1's.
class SupplierCentreTest : public PayablesTest {
protected:
    // The company has to be set before runShow, because showing the form is what loads the
    // supplier list and selects its first row. The caller owns the form, and a test that ends
    // without runClose simply destroys it.
    std::unique_ptr<TCBSupplierForm> openCentre()
    {
        auto f = std::make_unique<TCBSupplierForm>();
        f->iCoyCode = 1;
        f->runShow();
        return f;
    }
    // A charge entered today of one line on the parts account (company 2 has one only once a test
    // adds it).
    void charge(const QString& supplier, const QString& invoice, const QDate& due, double amount, int coy = 1)
    {
        // The line is the charge's only one, so amount is the whole charge. The due date, not the
        // entry date, decides which column of totals it falls in, so a charge entered today can
        // still count as previous.
        rows(coy).supplierCharge(supplier, invoice).description("Parts").due(due).line("6100", amount).add();
    }
    void note(const QString& crdr, const QDate& day, double amount)
    {
        // The amount is given as a positive figure for both kinds, and CRDR carries the direction.
        // A CR of 50 and a DR of 20 show on the centre as -30.00, since credits lower what is owed
        // and debits raise it.
        insert("CBNOTES", {{"SUPPCODE", "ACME"}, {"SUPPCOY", "1-ACME"}, {"COYCODE", "1"}, {"CRDR", crdr},
                           {"CRDRAMOUNT", amount}, {"CRDR_DATE", day}});
    }
    void payment(const QDate& day, double amount, int no)
    {
        // The number becomes TRANNUM, so two payments in one test are given different ones. The
        // payments pane joins the bank and account codes into BNZ-0011.
        insert("CBCHHDR", {{"COYCODE", "1"}, {"TRANNUM", no}, {"CHQDATE", day}, {"BANKCODE", "BNZ"}, {"ACCTCODE", "0011"},
                           {"SUPPLIER", "ACME"}, {"SUPPCOY", "1-ACME"}, {"AMOUNT", amount}});
    }
    void refund(const QDate& day, double amount)
    {
        // SUPPCOY is what ties the row to ACME's totals. The amount is positive although it works
        // against the payments.
        insert("TRANJOU", {{"COYCODE", "1"}, {"SUPPCOY", "1-ACME"}, {"PAYEE", "S"}, {"INVOICENO", "A1"},
                           {"PAY_DATE", day}, {"AMOUNT", amount}});
    }
    // The figures on show, top to bottom: current column, then previous.
    static QStringList shown(const TCBSupplierForm& f)
    {
        QStringList out;
        // The texts are compared as formatted, so zero reads 00.00 and thousands carry a comma.
        // The expected list in the totals test depends on this order: refunds, notes, payments,
        // invoices and balance for each column.
        for (QLabel* l : {f.CurrRefundsLbl, f.CurrNotesLbl, f.CurrPaymentsLbl, f.CurrInvoicesLbl, f.CurrToPayLbl,
                          f.PrevRefundsLbl, f.PrevNotesLbl, f.PrevPaymentsLbl, f.PrevInvoicesLbl, f.PrevUnpaidLbl})
            out << l->text();
        return out;
    }
    static void select(TCBSupplierForm& f, const QString& code)
    {
        // A fatal assertion needs a void function, and on failure it leaves only this helper, not
        // the calling test. findRow leaves the grid on the row it found and SelectSupplier then
        // loads that row, so the two calls must stay in this order.
        ASSERT_GE(f.SupplierGrid->findRow("SUPPCODE", code), 0);
        f.SelectSupplier();
    }
    static QStringList texts(const report::Document& doc)
    {
        // Texts come out page by page in the order the report holds them, which the supplier list
        // test relies on when it compares the positions of two names.
        QStringList out;
        for (const auto& page : doc.pages)
            for (const auto& item : page.items)
                if (item.kind == report::ItemKind::Text)
                    out << item.text;
        return out;
    }
};

TEST_F(SupplierCentreTest, TotalsSplitTheSuppliersDealingsAtTheStartOfTheRange)
{
    const QDate today = sys::today();  // 29 February 2024
    // The range opens as 1 March 2023 to 29 February 2024. 400 days back is 25 January 2023, so
    // this charge is previous, while the one due yesterday is current.
    charge("ACME", "OLD", today.addDays(-400), 100);
    charge("ACME", "YEST", today.addDays(-1), 1234.56);
    charge("ACME", "NEXT", today.addMonths(1), 999);  // due after the range: in neither column
    charge("BOLTS", "B1", today, 77);
    note("CR", today.addDays(-3), 50);
    note("DR", today.addDays(-2), 20);
    payment(today.addDays(-5), 40, 1);
    // 500 days back lies before the start as well, so the previous column owes 100.00 - 60.00 =
    // 40.00.
    payment(today.addDays(-500), 60, 2);
    refund(today.addDays(-4), 15);
    // A customer's receipt carrying no supplier key is no refund of the supplier.
    insert("TRANJOU", {{"COYCODE", "1"}, {"CLIENTCOY", "1-LEE"}, {"PAY_DATE", today}, {"AMOUNT", 500}});

    auto f = openCentre();
    EXPECT_EQ(f->windowTitle(), "Supplier control center for :  Harbour Marine");
    // 365 days before 29 February 2024 is 1 March 2023, not 28 February, because the span takes in
    // the leap day.
    EXPECT_EQ(f->BegDatePicker->date(), today.addDays(-365));
    EXPECT_EQ(f->EndDatePicker->date(), today);
    select(*f, "ACME");
    EXPECT_EQ(f->SelectedEdit->text(), "Acme Marine Supplies");
    EXPECT_EQ(f->sSuppCoy, "1-ACME");
    // Current: 1234.56 - 40 - 30 + 15 (a refund hands back money paid, so more is owed).
    EXPECT_EQ(shown(*f), (QStringList{"15.00", "-30.00", "40.00", "1,234.56", "1,179.56",
                                      "00.00", "00.00", "60.00", "100.00", "40.00"}));
    EXPECT_FALSE(f->InvoiceGrid->isEmpty());
    // The panes are not cut to the date range: the invoice grid also holds the charge due next
    // month, and the payment grid the payment of 500 days ago.
    EXPECT_EQ(f->InvoiceGrid->rowCount(), 3);
    EXPECT_EQ(f->PaymentGrid->rowCount(), 2);
    EXPECT_EQ(f->PaymentGrid->value(0, "BANKACCOUNT").toString(), "BNZ-0011");

    // A start after the end changes nothing until the range is valid again.
    f->BegDatePicker->setDate(today.addDays(1));
    // The start is now 1 March against an end of 29 February, so the labels keep their last valid
    // figures instead of falling to zero.
    EXPECT_EQ(f->CurrInvoicesLbl->text(), "1,234.56");
    // An end of 29 March makes the range valid and brings the recount. The charge due on that very
    // day counts, so the end day is inside the range, and both older charges become previous:
    // 100.00 + 1,234.56 = 1,334.56.
    f->EndDatePicker->setDate(today.addMonths(1));
    EXPECT_EQ(f->CurrInvoicesLbl->text(), "999.00");
    EXPECT_EQ(f->PrevInvoicesLbl->text(), "1,334.56");

    // The range stays in force for the next supplier: the BOLTS charge due 29 February now lies
    // before the 1 March start, so its 77.00 moves to previous.
    select(*f, "BOLTS");
    EXPECT_EQ(f->CurrInvoicesLbl->text(), "00.00");
    EXPECT_EQ(f->PrevInvoicesLbl->text(), "77.00");
    EXPECT_EQ(f->PaymentGrid->rowCount(), 0);
    ASSERT_TRUE(f->runClose());
}

TEST_F(SupplierCentreTest, TheStartDateIsKeptAndTheEndStartsAtToday)
{
    // The first centre is closed and destroyed before the second is built, so the start date can
    // only come from something that outlived the form. The end date is changed too, to show that
    // it is not carried over.
    auto f = openCentre();
    f->BegDatePicker->setDate(QDate(2023, 12, 31));
    f->EndDatePicker->setDate(QDate(2024, 1, 31));
    ASSERT_TRUE(f->runClose());
    f.reset();
    auto again = openCentre();
    EXPECT_EQ(again->BegDatePicker->date(), QDate(2023, 12, 31));
    EXPECT_EQ(again->EndDatePicker->date(), sys::today());
}

TEST_F(SupplierCentreTest, TheListOpensByNameDescendingAndSearchesAndSortsByTitle)
{
    auto f = openCentre();
    // Company 2's ACME never shows.
    ASSERT_EQ(f->SupplierGrid->rowCount(), 3);
    EXPECT_EQ(f->SupplierGrid->value(0, "SUPPCODE").toString(), "NOGST");  // Hobby Welding
    EXPECT_EQ(f->SelectedEdit->text(), "Hobby Welding");
    // The search matches inside the code and ignores case: "ol" finds BOLTS, and the one row left
    // becomes the selected supplier without a click.
    f->CodeSearchEdit->setText("ol");
    f->CodeSearchEditChange();
    EXPECT_EQ(f->SupplierGrid->rowCount(), 1);
    EXPECT_EQ(f->sSuppCoy, "1-BOLTS");
    // No name contains "zz", so the list empties. The selected name and the totals have to clear
    // with it, or they would go on describing a supplier that is no longer listed.
    f->NameSearchEdit->setText("zz");
    f->NameSearchEditChange();
    EXPECT_TRUE(f->SupplierGrid->isEmpty());
    EXPECT_EQ(f->SelectedEdit->text(), "");
    EXPECT_EQ(f->CurrToPayLbl->text(), "00.00");
    // ACME matches neither search, so its return shows that the title click also lifts them. The
    // columns share one direction, which each click flips: ASC here, DESC at column 3 and ASC
    // again at column 1. Without the flip at column 3 the last click would put Hobby Welding
    // first.
    f->SupplierGridTitleClick(0);  // DESC becomes ASC
    EXPECT_EQ(f->SupplierGrid->value(0, "SUPPCODE").toString(), "ACME");
    f->SupplierGridTitleClick(3);  // only flips the direction
    f->SupplierGridTitleClick(1);
    EXPECT_EQ(f->SupplierGrid->value(0, "SUPPCODE").toString(), "ACME");  // Acme Marine Supplies, ascending
}

// Each handler stands in for a screen and notes the fields the centre filled in, so the one list
// checks both the order of the screens and what each was given.
TEST_F(SupplierCentreTest, ButtonsOpenTheirScreensOnTheSelectedSupplier)
{
    charge("ACME", "A1", sys::today(), 100);
    rows(2).ledgerAccount("6100").description("Parts").expense().gst().add();
    charge("ACME", "X9", sys::today(), 10, 2);  // the other company's supplier of the same code
    QStringList seen;
    dialogs.onForm<purchasing::TAddEditSuppForm>([&](purchasing::TAddEditSuppForm& m) {
        seen << "maintain " + m.sSuppCoy;
        // This flag tells the centre that a supplier was saved and the list must be reloaded. The
        // returned 0 cannot tell it, as the other handlers return the same.
        m.bUpDated = true;
        return 0;
    });
    dialogs.onForm<purchasing::TSuppChargesForm>([&](purchasing::TSuppChargesForm& c) {
        seen << "charges " + c.sSuppCode + " " + c.sInvoiceNo;
        return 0;
    });
    dialogs.onForm<purchasing::TSuppChargeCrDrForm>([&](purchasing::TSuppChargeCrDrForm& n) {
        seen << QString("notes %1 %2 %3").arg(n.sSuppCoy).arg(n.bSuppReg).arg(n.windowTitle());
        return 0;
    });
    dialogs.onForm<purchasing::TSupplierChargesForm>([&](purchasing::TSupplierChargesForm& c) {
        // isVisibleTo answers whether the button would show once the form does; isVisible would be
        // false for any button on a form not yet shown.
        seen << QString("invoices %1 %2").arg(c.sSuppCoy).arg(c.BitBtn1->isVisibleTo(&c));
        return 0;
    });
    dialogs.onForm<purchasing::TSupplierViewForm>([&](purchasing::TSupplierViewForm& v) {
        seen << QString("suppliers %1 %2").arg(v.iCoyNo).arg(v.windowTitle());
        return 0;
    });
    dialogs.onForm<purchasing::TSuppRptDiaForm>([&](purchasing::TSuppRptDiaForm& r) {
        seen << QString("reports %1").arg(r.iCoyCode);
        return 0;
    });
    dialogs.onForm<purchasing::TSuppRefundForm>([&](purchasing::TSuppRefundForm& r) {
        seen << QString("refunds %1").arg(r.iCoyCode);
        return 0;
    });
    dialogs.onForm<purchasing::TStockOrderForm>([&](purchasing::TStockOrderForm& o) {
        seen << "orders " + o.sSuppCode;
        return 0;
    });
    auto f = openCentre();
    select(*f, "ACME");
    f->CrDrBtn->click();
    f->ListInvoicesBtn->click();
    f->InvoicesBtn->click();
    // The double-click opens the charge of the current row, so the row is set first. It has to be
    // A1, since X9 belongs to the other company's ACME.
    f->InvoiceGrid->setCurrentRow(0);
    f->InvoiceGridDblClick();
    f->ListSuppliersBtn->click();
    f->OrdersBtn->click();
    f->InvReportsBtn->click();
    f->MaintainBtn->click();
    f->RefundsBtn->click();
    // The gaps are expected: the Invoices button opens the charges screen with no invoice chosen,
    // where the double-click hands over A1, and the orders screen gets no supplier code although
    // ACME is selected. The 1 after 1-ACME in the notes entry is bSuppReg, and the 0 in the
    // invoices entry means BitBtn1 is hidden.
    EXPECT_EQ(seen, (QStringList{"notes 1-ACME 1 Maintain credits and debits from : Acme Marine Supplies",
                                 "invoices 1-ACME 0", "charges ACME ", "charges ACME A1",
                                 "suppliers 1 View Suppliers for : Harbour Marine", "orders ", "reports 1", "maintain 1-ACME",
                                 "refunds 1"}));
    // After a save the list is reloaded by name in the current direction, its first row selected.
    EXPECT_EQ(f->SelectedEdit->text(), "Hobby Welding");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();

    // A supplier without invoices cannot take a note.
    select(*f, "BOLTS");
    seen.clear();
    f->CrDrBtn->click();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{purchasing::NoInvoicesForNoteText});
    EXPECT_EQ(dialogs.beeps(), 1);
    // A double-click on an empty pane opens nothing.
    dialogs.clear();
    f->InvoiceGridDblClick();
    f->PaymentGridDblClick();
    EXPECT_TRUE(seen.isEmpty());
    // The log was cleared just before the two double-clicks, so this covers them alone. It also
    // catches a screen that has no recording handler here, such as payment entry.
    EXPECT_TRUE(dialogs.formsShown().isEmpty()) << dialogs.formsShown().join('|').toStdString();
}

// "Courier labels" prints the selected supplier's courier label, found by its code in this
// company only.
TEST_F(SupplierCentreTest, CourierLabelsPrintTheSelectedSuppliersLabel)
{
    // No company is named, so both ACMEs get this address and contact. The supplier's name on the
    // label is therefore what proves that the right one was printed.
    connection->exec("UPDATE CBSUPP SET PHY_ADDR1 = '18 Wharf Road', FULLNAME = 'Ann Lee' WHERE SUPPCODE = 'ACME'");
    report::TestPrinters printers({"Brother QL-700"}, 0);
    QString seen;
    dialogs.onForm<labels::TCourierSupplierLabelForm>([&](labels::TCourierSupplierLabelForm& chooser) {
        // The handler takes the place of the modal run, so it shows the form itself before reading
        // the title and pressing the print button.
        chooser.runShow();
        seen = QString("%1 %2 %3").arg(chooser.iCoyCode).arg(chooser.sSuppCode, chooser.windowTitle());
        chooser.Button2Click();
        return int(QDialog::Accepted);
    });
    auto f = openCentre();
    select(*f, "ACME");
    ASSERT_TRUE(f->CourierBtn->isEnabled());
    f->CourierBtn->click();
    EXPECT_EQ(seen, "1 ACME Select courier labels for: Acme Marine Supplies");
    ASSERT_EQ(printers.printed.size(), 1);
    // value() gives an empty string for a missing position, so a label with too few texts fails
    // the comparison instead of stopping the program. The leading spaces are part of the label's
    // layout.
    const QStringList printed = printers.printed.first().doc.texts();
    EXPECT_EQ(printed.value(0), "        Acme Marine Supplies");
    EXPECT_EQ(printed.value(1), "       18 Wharf Road");
    EXPECT_EQ(printed.value(4), "  Attn Ann Lee");
}

// "Pay suppliers" opens payment entry on the company; a payment saved there, with its line
// entered after the header, shows in the payments pane and the totals once it closes. A
// double-click on that payment opens payment entry on it.
TEST_F(SupplierCentreTest, PaySuppliersAndThePaymentsDoubleClickOpenPaymentEntry)
{
    // The bank comes first because the account refers to it by its code. The two codes together
    // are what the payments pane shows later.
    ASSERT_EQ(cashbook::addBank(*connection, {.code = "020100", .name = "Harbour Bank", .branch = "Quay St"}),
              cashbook::BankSave::Saved);
    ASSERT_EQ(cashbook::addBankAccount(*connection, 1, {.bankCode = "020100", .acctNo = "1234567-00",
                                                        .description = "Cheque account"})
                  .result,
              cashbook::AccountSave::Saved);
    connection->exec("UPDATE CBBNKACT SET OPENBAL = 1000, CURRBAL = 1000");
    // This handler runs inside AddLineBtnClick of the payment entry handler below, so it must be
    // registered before the Pay button is pressed.
    dialogs.onForm<cashbook::TChqDetailsForm>([](cashbook::TChqDetailsForm& line) {
        line.PurposeEdit->setText("6100");
        line.DetAmtEdit->setText("115");
        line.SaveDetBtnClick();
        return line.result();
    });
    QString opened;
    qint64 paid = 0;
    dialogs.onForm<cashbook::TChqEntryForm>([&](cashbook::TChqEntryForm& entry) {
        opened = QString("%1 [%2] %3").arg(entry.sActCoy, entry.sRefNo).arg(entry.bExportTotal);
        entry.runShow();
        // One handler serves both openings. An empty sRefNo means the Pay button, and a payment is
        // entered: header first, then its number is read, then the line is added to it. A filled
        // one means the double-click, and the handler only reads back what the screen shows.
        if (entry.sRefNo.isEmpty()) {
            entry.AddBtnClick();
            entry.SupplierEdit->setText("ACME");
            entry.SaveBtnClick();
            paid = entry.shownNumber();
            entry.AddLineBtnClick();
        } else {
            opened += QString(" shows %1 %2-%3").arg(entry.shownNumber()).arg(entry.BankCodeEdit->text(),
                                                                               entry.AcctNoEdit->text());
        }
        return int(QDialog::Accepted);
    });
    auto f = openCentre();
    select(*f, "ACME");
    ASSERT_TRUE(f->PayBtn->isEnabled());
    f->PayBtn->click();
    EXPECT_EQ(opened, "1 [] 0");
    ASSERT_NE(paid, 0);
    ASSERT_EQ(f->PaymentGrid->rowCount(), 1);
    // Nothing here selects ACME again, so the pane and the total must have been refreshed by the
    // centre when payment entry closed. The 115.00 comes from the line, as no amount was typed in
    // the header.
    EXPECT_EQ(f->PaymentGrid->value(0, "TRANNUM").toLongLong(), paid);
    EXPECT_EQ(f->PaymentGrid->value(0, "BANKACCOUNT").toString(), "020100-1234567-00");
    EXPECT_EQ(f->CurrPaymentsLbl->text(), "115.00");

    f->PaymentGrid->setCurrentRow(0);
    f->PaymentGridDblClick();
    // arg replaces both %1 markers, so the same number is expected in the reference handed over
    // and on the screen that opens.
    EXPECT_EQ(opened, QString("1 [%1] 0 shows %1 020100-1234567-00").arg(paid));
    EXPECT_EQ(dialogs.formsShown().count("TChqEntryForm"), 2);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

// Opened from the centre, the charges screen lies whole on a 1024 x 768 screen, title bar and
// foot included, with the room a desktop's panel takes, its line boxes too; the supplier list's
// preview, should the desktop not maximise it, still lies whole on its screen and fills it.
TEST_F(SupplierCentreTest, TheChargesScreenAndTheListPreviewOpenWholeOnTheScreen)
{
    charge("ACME", "A1", sys::today(), 100);
    int shown = 0;
    dialogs.onForm<purchasing::TSuppChargesForm>([&](purchasing::TSuppChargesForm& c) {
        // The checks measure real geometry, so the form is shown and its events are processed
        // first, and again once the new line's boxes have appeared.
        c.show();
        QApplication::processEvents();
        ++shown;
        testing_support::expectOpensWholeOnASmallScreen(c, "supplier charges");
        c.NewLineBtn->click();
        QApplication::processEvents();
        testing_support::expectOpensWholeOnASmallScreen(c, "supplier charges, a line entered");
        // A form lower than its own minimum would fit the screen only by squeezing its boxes.
        EXPECT_LE(c.minimumSizeHint().height(), c.height());
        testing_support::expectNothingOverlaps(c, "supplier charges, a line entered");
        c.LineCancelBtn->click();
        c.runClose();
        return 0;
    });
    auto f = openCentre();
    f->show();
    QApplication::setActiveWindow(f.get());
    select(*f, "ACME");
    f->InvoicesBtn->click();
    // The expectations above sit in a handler and would be skipped silently if the button never
    // opened the screen; this count rules that out.
    EXPECT_EQ(shown, 1);

    f->ReportBtn->click();
    QApplication::processEvents();
    report::PreviewWindow* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == purchasing::SupplierReportCaption)
            preview = dynamic_cast<report::PreviewWindow*>(w);
    ASSERT_NE(preview, nullptr);
    const QRect room = preview->screen()->availableGeometry();
    // normalGeometry is the size used when the window is not maximised, and it leaves out the
    // frame, so a typical one is added. The result must match the available room exactly: larger
    // would run off the screen, smaller would not fill it.
    const QRect framed = preview->normalGeometry().marginsAdded(testing_support::kTypicalFrame);
    EXPECT_TRUE(room.contains(framed)) << framed.x() << "," << framed.y() << " " << framed.width() << " x " << framed.height();
    EXPECT_EQ(framed.width(), room.width());
    EXPECT_EQ(framed.height(), room.height());
    preview->close();
    // processEvents alone does not carry out deleteLater requests, so they are flushed here. A
    // preview that deletes itself on closing is then gone before the next test looks for the same
    // caption.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SupplierCentreTest, TheSupplierListPrintsOncePerPreview)
{
    connection->exec("UPDATE CBSUPP SET POST_ADDR1 = 'PO Box 12', PHONENO = '09 555 1234', FULLNAME = 'Ann Lee' "
                     "WHERE SUPPCOY = '1-ACME'");
    purchasing::TSupplierReportForm list;
    list.iCoyCode = 1;
    const QStringList printed = texts(list.build(*connection));
    for (const char* text : {"Suppliers to : Harbour Marine", "CBSupR1", "Acme Marine Supplies", "PO Box 12",
                                "09 555 1234", "Ann Lee", "Registered for G.S.T.", "Not registered for G.S.T."})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(printed.contains("Acme of the other company"));
    // indexOf gives -1 for a missing text, so this line alone would pass if Acme were not printed;
    // the loop above has already required it. The print runs upwards by name, while the centre's
    // grid opens downwards.
    EXPECT_LT(printed.indexOf("Acme Marine Supplies"), printed.indexOf("Bolts Limited"));

    // A company without suppliers still prints its page.
    purchasing::TSupplierReportForm empty;
    empty.iCoyCode = 3;
    EXPECT_EQ(empty.build(*connection).pageCount(), 1);

    auto f = openCentre();
    // The first click opens the preview. While it is open a second click and Exit are both
    // refused, each with its own message, and the four beeps are the total for the two refusals.
    f->ReportBtn->click();
    ASSERT_TRUE(report::Preview::isOpen(purchasing::SupplierReportCaption));
    f->ReportBtn->click();
    f->ExitBtn->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{purchasing::SupplierReportRunningText,
                                            purchasing::SupplierReportStillRunningText}));
    EXPECT_EQ(dialogs.beeps(), 4);
    EXPECT_TRUE(f->bTablesOpen);  // still open

    const QString shots = qEnvironmentVariable("PAYABLES_SCREENSHOTS");
    if (!shots.isEmpty()) {
        // QPixmap::save does not create folders, so the path is made first.
        QDir().mkpath(shots);
        f->resize(1024, 768);
        f->grab().save(QDir(shots).filePath("supplier-centre.png"));
    }
}

} // namespace
} // namespace purchasing_tests
