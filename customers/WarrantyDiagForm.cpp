// The choices of the registrations report.
#include "customers/WarrantyDiagForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "company/CustomerCodes.h"
#include "customers/CustomerLists.h"
#include "customers/WarrantyReportForm.h"
#include "platform/db/Error.h"
#include "platform/report/Export.h"
#include "platform/ui/Dialogs.h"

namespace customers {

// Collects the choices for the registrations report and turns them into a document. The
// constructor builds the rows through the base dialog's helpers and keeps pointers to the widgets
// they make, so the handlers and the report read the same controls. Resetting or ticking the
// customer box goes through SelectedCheckClick, which shows the customer group and fills in a
// first code; CodeEditChange then names the customer. In build, the choices pass to a
// TWarrantyReportForm, which runs the query and lays out the pages.
TWarrantyDiagForm::TWarrantyDiagForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("WarrantyDiagForm"), .helpContext = 1600,
                                .previewCaption = kListPreviewCaption, .alreadyActiveText = kReportAlreadyRunning,
                                .stillActiveText = kActionsReportRunning,
                                .preview = {.modal = true,
                                            .exports = int(report::ExportFormat::Pdf) | int(report::ExportFormat::Csv)
                                                | int(report::ExportFormat::Text) | int(report::ExportFormat::Xlsx)},
                                .printText = QStringLiteral("Print"), .previewText = QStringLiteral("Preview"),
                                .exitText = QStringLiteral("Exit"), .keepChoices = true})
{
    addDateRange({.fromText = QStringLiteral("Expires between "), .toText = QStringLiteral("and :"), .daysBack = 15,
                  .daysAhead = 15});
    FromDatePicker = Dates->FromPicker;
    ToDatePicker = Dates->ToPicker;
    for (QDateEdit* d : {FromDatePicker, ToDatePicker})
        d->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    SelectedCheck = new QCheckBox(QStringLiteral("For selected customer"), this);
    addRow(SelectedCheck);
    CustomerGroup = new QGroupBox(QStringLiteral("  Active customer    "), this);
    // This is a local copy, so the new caption affects this dialog alone.
    ui::CodeTable customers = company::customerCodes();
    customers.caption = QStringLiteral("Code :");
    Customer = addCodeChoice(customers, ui::CodeChoice::BoxKind::AsTyped, {}, CustomerGroup);
    CodeEdit = Customer->CodeBox;
    PickBtn = Customer->ListButton;
    NameLabel = Customer->NameLabel;
    Navigator = Customer->Navigator;
    Customer->changed = [this] { CodeEditChange(); };
    // The three radio buttons share this group as parent, so Qt keeps them exclusive: checking one
    // clears the other two.
    StatusGroup = new QGroupBox(QStringLiteral("  Status  "), this);
    auto* statusRow = new QHBoxLayout(StatusGroup);
    AllRadio = new QRadioButton(QStringLiteral("All"), StatusGroup);
    OpenRadio = new QRadioButton(QStringLiteral("Open only"), StatusGroup);
    ClosedRadio = new QRadioButton(QStringLiteral("Closed only"), StatusGroup);
    statusRow->addWidget(AllRadio);
    statusRow->addWidget(OpenRadio);
    statusRow->addWidget(ClosedRadio);
    addRow(StatusGroup);
    // The clicked signal comes from the user and not from setChecked, which is why resetChoices
    // has to call SelectedCheckClick itself.
    connect(SelectedCheck, &QCheckBox::clicked, this, [this] { SelectedCheckClick(); });
    resize(560, 360);
}

TWarrantyDiagForm::~TWarrantyDiagForm() = default;

void TWarrantyDiagForm::resetChoices()
{
    SelectedCheck->setChecked(false);
    AllRadio->setChecked(true);
    SelectedCheckClick();
}

void TWarrantyDiagForm::SelectedCheckClick()
{
    const bool on = SelectedCheck->isChecked();
    CustomerGroup->setVisible(on);
    // Without a connection the group is still shown or hidden, but no customer is looked up.
    if (!on || !hasConnection())
        return;
    try {
        const QString first = Customer->first();
        if (!first.isEmpty())
            CodeEdit->setText(first);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TWarrantyDiagForm::CodeEditChange()
{
    if (CodeEdit->text().isEmpty() || !hasConnection())
        return;
    try {
        const QVariantMap customer = Customer->showFound(kClientCodeNotFound);
        // An empty map means that no customer was found, so there is nothing to mark. A missing or
        // null CANBILL reads as 0 and counts as closed; the code stays in the box, so a closed
        // customer can still be reported on.
        if (!customer.isEmpty() && customer.value(QStringLiteral("CANBILL")).toInt() != 1)
            NameLabel->setText(NameLabel->text() + QStringLiteral(" is closed."));
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TWarrantyDiagForm::PickBtnClick()
{
    Customer->chooseFromList();
}

// The words must match those TWarrantyReportForm::buildReport compares with, since a word it
// doesn't know adds no status condition.
QString TWarrantyDiagForm::statusChoice() const
{
    if (OpenRadio->isChecked())
        return QStringLiteral("OPEN");
    if (ClosedRadio->isChecked())
        return QStringLiteral("CLOSED");
    return QStringLiteral("ALL");
}

report::Document TWarrantyDiagForm::build()
{
    TWarrantyReportForm layout;
    layout.iCoyCode = iCoyCode;
    // Limits the report to contact rows whose CONCODE is WAR; an empty value here would drop that
    // condition.
    layout.sConCode = QStringLiteral("WAR");
    layout.sStatus = statusChoice();
    // Copies only the customer and date choices, so the company, action code and status have to be
    // set separately before buildReport.
    layout.readDialog(*this);
    return layout.buildReport(connection());
}

} // namespace customers
