// The job reports' write-off report dialog.
#include "debtors/WRoffReportsDiaForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "company/CustomerCodes.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

// Collects a date range and an optional customer, then builds the write-off report for that
// customer or for all of them. The constructor keeps the controls made by the shared dialog
// helpers in members, which the handlers and choice() read. The customer check box selects the
// report in build() and its exports in previewOptions(), and decides whether choice() passes a
// code. Activation first makes sure that the write-off tables can be read, and closes the dialog
// if not.
TWRoffReportsDiaForm::TWRoffReportsDiaForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("WRoffReportsDiaForm"),
                                .title = QStringLiteral("Generate Write Off Reports"), .helpContext = 1330,
                                .previewCaption = WriteOffsCaption,
                                .stillActiveText = QStringLiteral("The writes off preview is still active.  Close it.")})
{
    addDateRange({.optionalFrom = true});
    FromDateCheck = Dates->FromCheck;
    FromLabel = Dates->FromLabel;
    FromDatePicker = Dates->FromPicker;
    ToDatePicker = Dates->ToPicker;
    ui::CodeTable customers = company::customerCodes();
    customers.caption = QStringLiteral("Customer code");
    Customer = addCodeChoice(customers, ui::CodeChoice::BoxKind::Capitals, QStringLiteral("Select customer"));
    SelectCustomerCheck = Customer->SelectCheck;
    CustomerEdit = Customer->CodeBox;
    CustNameLabel = Customer->NameLabel;
    CustPickBtn = Customer->ListButton;
    Customer->changed = [this] { CustomerEditChange(); };
    resize(480, 280);
}

void TWRoffReportsDiaForm::FormActivate()
{
    // Starts false, so a read that throws ends in the same message and close as absent tables.
    bool readable = false;
    try {
        readable = hasWriteOffTables(connection());
    } catch (const db::Error&) {
        // Unreadable tables are said below as missing ones.
    }
    if (!readable) {
        ui::showFailure(WriteOffTablesMissingText);
        // Set before close(), because FormCloseQuery would otherwise hold this close to the
        // leftByExit() test.
        bCanClose = true;
        close();
        return;
    }
    report::ReportDialog::FormActivate();
}

void TWRoffReportsDiaForm::resetChoices()
{
    SelectCustomerCheck->setChecked(false);
    // The company's own customers (a data folder may hold several companies).
    try {
        Customer->setCode(Customer->current());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TWRoffReportsDiaForm::CustomerEditChange()
{
    const QString code = CustomerEdit->text().trimmed();
    if (code.isEmpty() || !hasConnection())
        return;
    try {
        const QVariantMap customer = Customer->showFound(QStringLiteral("Not found!"));
        bValidClient = !customer.isEmpty();
        // A CANBILL that is null or absent also converts to 0 and counts as closed. The customer
        // still stays valid: only the label changes, not bValidClient.
        if (bValidClient && customer.value(QStringLiteral("CANBILL")).toInt() == 0)
            CustNameLabel->setText(CustNameLabel->text() + QStringLiteral(" is closed."));
    } catch (const db::Error& e) {
        bValidClient = false;
        ui::showFailure(e.message());
    }
}

void TWRoffReportsDiaForm::CustPickBtnClick()
{
    Customer->chooseFromList();
}

WriteOffReportChoice TWRoffReportsDiaForm::choice() const
{
    WriteOffReportChoice c;
    c.iCoyCode = iCoyCode;
    // A code left in the box is ignored while the check box is clear.
    c.sCliCode = SelectCustomerCheck->isChecked() ? CustomerEdit->text().trimmed() : QString();
    // A null date stands for a range without a start, whatever the picker still shows.
    c.from = Dates->hasFrom() ? FromDatePicker->date() : QDate();
    c.to = ToDatePicker->date();
    return c;
}

report::Document TWRoffReportsDiaForm::build()
{
    if (SelectCustomerCheck->isChecked())
        return TSelWriteOffsReportForm::build(connection(), choice());
    return TAllWriteOffsJCReport::build(connection(), choice());
}

report::PreviewOptions TWRoffReportsDiaForm::previewOptions() const
{
    report::PreviewOptions options;
    // Tests the same check box as build(), so that the exports belong to the report being
    // previewed.
    options.exports = SelectCustomerCheck->isChecked() ? TSelWriteOffsReportForm::exports : TAllWriteOffsJCReport::exports;
    return options;
}

bool TWRoffReportsDiaForm::FormCloseQuery()
{
    // The forced close from FormActivate passes here. Any other close needs leftByExit() first,
    // and only then is the base dialog asked.
    if (bCanClose)
        return true;
    return leftByExit() && report::ReportDialog::FormCloseQuery();
}

} // namespace debtors
