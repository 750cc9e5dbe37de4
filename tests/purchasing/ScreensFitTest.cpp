// Every payables screen fits 1024 x 768 with the longest names the tables hold. With
// PAYABLES_SCREENSHOTS set to a folder, each screen's picture is written there for a look.
#include <functional>

#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "platform/ui/DataGrid.h"
#include "purchasing/AddEditSuppForm.h"
#include "purchasing/CrDrNotesListForm.h"
#include "purchasing/InvoiceListForm.h"
#include "purchasing/OrderProcessForm.h"
#include "purchasing/ReplenishStockForm.h"
#include "purchasing/RequisitionForm.h"
#include "purchasing/RequisitionListForm.h"
#include "purchasing/RequisitionsDiaForm.h"
#include "purchasing/SelectSuppCharges.h"
#include "purchasing/SuppCrDrForm.h"
#include "purchasing/SuppRefundForm.h"
#include "purchasing/SupplierRefunds.h"
#include "purchasing/SupplierReplenishForm.h"
#include "purchasing/SupplierChargesForm.h"
#include "purchasing/SupplierViewForm.h"
#include "tests/purchasing/PayablesFixture.h"

namespace purchasing_tests {
namespace {

// Adds nothing to the payables fixture; it only gives these tests a name of their own.
class ScreensFitTest : public PayablesTest {};

// Long values are stored first, then each form is given its keys, shown, measured and closed. A
// new payables screen is covered once it is set up here and added to the list of screens.
TEST_F(ScreensFitTest, EachScreenFitsWithTheLongestNames)
{
    // W is among the widest letters in a proportional font, and a run of one letter has no space
    // at which a label could wrap.
    connection->exec("UPDATE CBSUPP SET BUSNAME = ?, FULLNAME = ?, EMAIL = ? WHERE SUPPCOY = '1-ACME'",
                     {QString(50, 'W'), QString(75, 'N'), QString(40, 'e')});
    connection->exec("UPDATE CBACCDET SET DESCR = ? WHERE ACCTCODE = '6200'", {QString(250, 'D')});
    // The key returned here ties the rest together: the charge's line, the note against it and the
    // note screen all use it.
    const QString key = addCharge("ACME", "INV123456789012");
    // A seven-digit amount with pence makes the money columns wide.
    addLine(key, "6200", 1234567.89);
    purchasing::addSupplierNote(*connection, {.chargeKey = key, .amount = sys::Money::whole(5), .business = sys::Money::whole(5),
                                              .description = QString(240, 'x')});

    // The first refund fills every field and has a large amount. The second leaves out the
    // narrative and the pay method, so the refunds screen also shows a row with gaps.
    purchasing::addRefund(*connection, 1, "1-ACME",
                          {.invoiceNo = "INV123456789012", .account = "6200", .amount = sys::Money::whole(1234567),
                           .date = QDate(2024, 2, 29), .narrative = QString(100, 'r'), .payMethod = "EF"});

    purchasing::addRefund(*connection, 1, "1-ACME", {.invoiceNo = "INV123456789012", .account = "4000",
                                                     .amount = sys::Money::whole(12), .date = QDate(2024, 3, 1)});

    // The forms live to the end of the test, because the list below holds only pointers to them.
    // Each gets its company, and its supplier or charge where it needs one, before it is shown.
    purchasing::TAddEditSuppForm maintenance;
    maintenance.iCoyCode = 1;
    purchasing::TSupplierViewForm suppliers;
    suppliers.iCoyNo = 1;
    purchasing::TSupplierChargesForm charges;
    charges.iCoyCode = 1;
    charges.sSuppCoy = "1-ACME";
    purchasing::TSelectSuppCharges lines;
    lines.iCoyNo = 1;
    lines.sSuppCoy = "1-ACME";
    purchasing::TInvoiceListForm invoices;
    invoices.sSuppCoy = "1-ACME";
    purchasing::TSuppCrDrForm note;
    note.iCoyCode = 1;
    note.sSuppCoy = "1-ACME";
    note.sInvSupCoy = key;
    purchasing::TCrDrNotesListForm notes;
    notes.iCoyCode = 1;
    purchasing::TRequisitionForm requisitions;
    requisitions.iCoyCode = 1;
    purchasing::TRequisitionListForm requisitionList;
    requisitionList.iCoyCode = 1;
    purchasing::TRequisitionsDiaForm requisitionReport;
    requisitionReport.iCoyCode = 1;
    purchasing::TOrderProcessForm process;
    process.iCoyCode = 1;
    purchasing::TReplenishStockForm replenish;
    replenish.iCoyCode = 1;
    purchasing::TSupplierReplenishForm rules;
    rules.iCoyNo = 1;
    rules.sSuppCode = "ACME";
    // The name is handed over by the caller here, so the 50 letters stored above have to be given
    // again.
    rules.sSuppName = QString(50, 'W');
    purchasing::TSuppRefundForm refunds;
    refunds.iCoyCode = 1;
    // All the screens are reached through their common base, so one loop can treat them alike. The
    // picture's name also serves to name the screen in a failure.
    const std::pair<ui::Form*, const char*> screens[] = {
        {&maintenance, "supplier-maintenance.png"}, {&suppliers, "supplier-list.png"},
        {&charges, "supplier-charges-list.png"},    {&lines, "supplier-charge-lines.png"},
        {&invoices, "supplier-invoices.png"},       {&note, "supplier-note.png"},
        {&notes, "supplier-notes-list.png"},        {&requisitions, "requisitions.png"},
        {&requisitionList, "requisition-list.png"}, {&requisitionReport, "requisitions-report.png"},
        {&replenish, "replenish.png"},              {&rules, "replenish-rules.png"},
        {&process, "process-orders.png"},           {&refunds, "supplier-refunds.png"}};
    const QString folder = qEnvironmentVariable("PAYABLES_SCREENSHOTS");
    for (const auto& [form, picture] : screens) {
        SCOPED_TRACE(picture);
        // Shown before it is measured, so that the minimum size takes in the data the form has
        // loaded.
        form->runShow();
        // Brings a larger form down to the limit, and leaves a smaller one at its own size. The
        // height allowed is 740, which is 28 less than the full 768.
        form->resize(std::min(form->width(), 1024), std::min(form->height(), 740));
        // The minimum size is what counts: a layout asks for at least this much room, so a form
        // whose minimum is wider than 1024 could not be made to fit by resizing.
        EXPECT_LE(form->minimumSizeHint().width(), 1024);
        EXPECT_LE(form->minimumSizeHint().height(), 740);
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            form->grab().save(QDir(folder).filePath(picture));
        }
        // Each form is closed before the next is shown, so only one is open at a time.
        form->runClose();
    }
}

} // namespace
} // namespace purchasing_tests
