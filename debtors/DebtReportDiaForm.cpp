// The client balance report dialog.
#include "debtors/DebtReportDiaForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "company/CustomerCodes.h"
#include "debtors/AgedDebtReportForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Export.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

// Collects a period and an optional single customer and builds the one-customer or the
// all-customers balance report from them. The base dialog's date range and code choice supply the
// controls, and the widget fields here are further pointers to those same controls. CodeEditChange
// looks up the code and keeps the outcome in bValidClient. oneCustomer joins that flag with the
// tick, and both build and previewOptions go by its answer, so the report and its export formats
// agree.
TDebtReportDiaForm::TDebtReportDiaForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("DebtReportDiaForm"), .placement = ui::Placement::Position,
                                .title = QStringLiteral("Generate Client's balance report"),
                                .titlePrefix = QStringLiteral("Client's balances reports for  "), .helpContext = 820,
                                .colour = ui::SeaGreenColour, .previewCaption = DebtorsCaption})
{
    addDateRange({.fromText = QStringLiteral("&Transactions between : "),
                  .toText = QStringLiteral("Transactions up to :"), .toTextWithFrom = QStringLiteral(" and :"),
                  .optionalFrom = true});
    FromDateCheck = Dates->FromCheck;
    FromLabel = Dates->FromLabel;
    FromDatePicker = Dates->FromPicker;
    ToLabel = Dates->ToLabel;
    ToDatePicker = Dates->ToPicker;
    ui::CodeTable customers = company::customerCodes();
    customers.caption = QStringLiteral("Customer code");
    Customer = addCodeChoice(customers, ui::CodeChoice::BoxKind::AsTyped, QStringLiteral("&Select Customer"));
    CustomerCheck = Customer->SelectCheck;
    CodeEdit = Customer->CodeBox;
    NameLabel = Customer->NameLabel;
    Navigator = Customer->Navigator;
    // Hooked up once the pointers above are set, because the handlers read CustomerCheck and
    // Customer.
    Customer->changed = [this] { CodeEditChange(); };
    Customer->ticked = [this] { CustomerCheckClick(); };
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    resize(560, 300);
}

TDebtReportDiaForm::~TDebtReportDiaForm() = default;

void TDebtReportDiaForm::resetChoices()
{
    CustomerCheck->setChecked(false);
    CodeEdit->clear();
    NameLabel->clear();
    // Cleared last, since unticking and emptying the box may run the two callbacks, and
    // CodeEditChange writes this flag.
    bValidClient = false;
}

void TDebtReportDiaForm::CustomerCheckClick()
{
    // Without the tick the flag drops too, while the text in the code box is not touched here.
    if (!CustomerCheck->isChecked()) {
        bValidClient = false;
        return;
    }
    // The customer shown (looked up again: it was forgotten when the tick went off), else the
    // company's first.
    try {
        Customer->setCode(Customer->current());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TDebtReportDiaForm::CodeEditChange()
{
    // Dropped before the lookup, so with no connection or a failed query the previous customer's
    // result does not linger.
    bValidClient = false;
    if (!hasConnection())
        return;
    try {
        // An empty result counts as no valid customer; this is the one place in the form that
        // raises the flag.
        bValidClient = !Customer->showFound(CannotFindClientText).isEmpty();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

bool TDebtReportDiaForm::oneCustomer() const
{
    // The tick alone is not enough: ticked with a code that was not found gives false, and build
    // then makes the report of all customers.
    return CustomerCheck->isChecked() && bValidClient;
}

BalancePeriodChoice TDebtReportDiaForm::period() const
{
    // The from date is passed even when the range has no start; the first value tells whether it
    // counts.
    return {Dates->hasFrom(), FromDatePicker->date(), ToDatePicker->date()};
}

report::Document TDebtReportDiaForm::build()
{
    if (oneCustomer()) {
        TDebtorsBalanceForm rep;
        rep.iCoyCode = QString::number(iCoyCode);
        rep.sCliCode = CodeEdit->text().trimmed();
        rep.period = period();
        return rep.build(connection());
    }
    TClientBalancesForm rep;
    rep.iCoyCode = QString::number(iCoyCode);
    rep.period = period();
    return rep.build(connection());
}

report::PreviewOptions TDebtReportDiaForm::previewOptions() const
{
    report::PreviewOptions options;
    options.exports = int(report::ExportFormat::Text) | int(report::ExportFormat::Csv) | int(report::ExportFormat::Pdf);
    // The same test as in build: the Excel format is added to the other three for the
    // all-customers report only.
    if (!oneCustomer())
        options.exports |= int(report::ExportFormat::Xlsx);
    return options;
}

} // namespace debtors
