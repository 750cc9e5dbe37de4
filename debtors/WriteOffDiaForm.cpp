// The financial reports' write-off report dialog.
#include "debtors/WriteOffDiaForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "company/CustomerCodes.h"
#include "company/LinkKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

// Collects a date range and, if ticked, one customer code, and hands them as a
// WriteOffReportChoice to TAllWriteOffsReport. The shared code box calls back here on a change, a
// tick or a lookup, and those handlers keep two flags current: bClientRpt, whether one customer is
// wanted, and bHasWriteOffs, whether the last count found rows. mayRun() reads the second flag and
// choice() the first, so neither queries the database itself. Activation first checks that the
// tables exist and closes the dialog if they do not.
TWriteOffDiaForm::TWriteOffDiaForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("WriteOffDiaForm"), .placement = ui::Placement::Position,
                                .title = QStringLiteral("Client write offs for  "),
                                .titlePrefix = QStringLiteral("Client write offs for  "), .helpContext = 900,
                                .previewCaption = WriteOffsCaption, .printText = QStringLiteral("Print"),
                                .previewText = QStringLiteral("Preview"), .exitText = QStringLiteral("Exit"),
                                .helpLine = QStringLiteral("F1 - help")})
{
    addDateRange({.fromText = QStringLiteral("Between :"), .toText = QStringLiteral("and :"), .daysBack = 364});
    BetweenDatePicker = Dates->FromPicker;
    AndDatePicker = Dates->ToPicker;
    Customer = addCodeChoice(company::customerCodes(), ui::CodeChoice::BoxKind::Capitals,
                             QStringLiteral("Selected customer"));
    SelectedCustomerCheck = Customer->SelectCheck;
    CustomerEdit = Customer->CodeBox;
    CustNameLabel = Customer->NameLabel;
    CustPickBtn = Customer->ListButton;
    Customer->changed = [this] { CustomerEditChange(); };
    Customer->ticked = [this] { SelectedCustomerClick(); };
    Customer->show = [this](const QString& code) { showCustomer(code); };
    resize(480, 250);
}

// Lets db::Error pass to the caller; both callers catch it.
bool TWriteOffDiaForm::companyHasWriteOffs()
{
    return connection()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM WRITEOFF WHERE COYCODE = ?"), {QString::number(iCoyCode)})
               .toInt()
           > 0;
}

void TWriteOffDiaForm::FormActivate()
{
    // The table check comes before the count, which reads WRITEOFF. On failure the base activation
    // is not reached.
    try {
        if (!hasWriteOffTables(connection()))
            throw db::Error(WriteOffTablesMissingText);
        bHasWriteOffs = companyHasWriteOffs();
    } catch (const db::Error&) {
        ui::showFailure(WriteOffTablesMissingText);
        close();
        return;
    }
    report::ReportDialog::FormActivate();
}

void TWriteOffDiaForm::resetChoices()
{
    // bClientRpt is cleared by hand as well, since unticking a box that is already clear signals
    // nothing.
    SelectedCustomerCheck->setChecked(false);
    bClientRpt = false;
}

void TWriteOffDiaForm::SelectedCustomerClick()
{
    // Ticking counts for the customer in the box; unticking goes back to the whole company's
    // count, so the flag does not stay at the customer's result.
    const bool one = SelectedCustomerCheck->isChecked();
    bClientRpt = one;
    try {
        if (one)
            showCustomer(Customer->current());
        else if (hasConnection())
            bHasWriteOffs = companyHasWriteOffs();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TWriteOffDiaForm::CustomerEditChange()
{
    const QString code = CustomerEdit->text().trimmed();
    if (!code.isEmpty())
        showCustomer(code);
}

void TWriteOffDiaForm::CustPickBtnClick()
{
    Customer->chooseFromList();
}

// Shows the company's customer and whether it has write-offs to report.
void TWriteOffDiaForm::showCustomer(const QString& code)
{
    if (!hasConnection() || code.trimmed().isEmpty())
        return;
    try {
        const QVariantMap customer = Customer->find(code);
        if (customer.isEmpty()) {
            CustNameLabel->setText(QStringLiteral("Client code not found."));
            bHasWriteOffs = false;
            return;
        }
        // Written only when different, so a change callback set off by setText finds equal text
        // and does not write again.
        if (CustomerEdit->text().trimmed() != code.trimmed())
            CustomerEdit->setText(code.trimmed());
        CustNameLabel->setText(customer.value(QStringLiteral("FULLNAME")).toString().trimmed());
        const QString key = company::linkKey(code.trimmed(), iCoyCode);
        bHasWriteOffs = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM WRITEOFF WHERE CLIENTCOY = ?"), {key}).toInt() > 0;
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

WriteOffReportChoice TWriteOffDiaForm::choice() const
{
    WriteOffReportChoice c;
    c.iCoyCode = iCoyCode;
    // Without the tick the code is left empty, even when one still stands in the box.
    c.sCliCode = bClientRpt ? CustomerEdit->text().trimmed() : QString();
    c.from = BetweenDatePicker->date();
    c.to = AndDatePicker->date();
    return c;
}

// The counts behind bHasWriteOffs have no date condition, so a run can pass here though no
// write-off falls between the chosen dates.
bool TWriteOffDiaForm::mayRun(Run)
{
    if (bHasWriteOffs)
        return true;
    ui::showMessage(QStringLiteral("No write offs entered."));
    return false;
}

report::Document TWriteOffDiaForm::build()
{
    return TAllWriteOffsReport::build(connection(), choice());
}

report::PreviewOptions TWriteOffDiaForm::previewOptions() const
{
    report::PreviewOptions options;
    options.exports = TAllWriteOffsReport::exports;
    return options;
}

} // namespace debtors
