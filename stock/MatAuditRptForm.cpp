// The stock-by-supplier dialogs.
#include "stock/MatAuditRptForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Export.h"
#include "platform/report/Output.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScreenRegistry.h"

namespace stock {

namespace {

// The company's suppliers, chosen from the supplier list.
ui::CodeTable supplierCodes()
{
    // The function at the end opens the supplier list for the given company and returns the code
    // chosen there. It reads chosenCode straight after openScreen, so it relies on that call
    // returning only once the choice is made.
    return {QStringLiteral("CBSUPP"), QStringLiteral("SUPPCODE"), QStringLiteral("BUSNAME"), QStringLiteral("COYNO"),
            QStringLiteral("Supplier code :"), [](QWidget* owner, int coyCode) {
                ui::ScreenContext suppliers(owner, coyCode);
                suppliers.flag = true;
                ui::openScreen(QStringLiteral("Supplier list"), suppliers);
                return suppliers.chosenCode;
            }};
}

} // namespace

// Holds what the stock-by-supplier dialogs share. A derived dialog passes in its texts, while
// layout() decides the form of the report, the export formats and the printer.
SupplierReportDialog::SupplierReportDialog(QWidget* parent, const Texts& texts)
    : report::ReportDialog(parent, {.section = texts.section, .titlePrefix = texts.titlePrefix, .helpContext = 1270,
                                .colour = ui::WheatColour, .previewCaption = texts.caption,
                                .alreadyActiveText = texts.alreadyRunning, .stillActiveText = texts.stillRunning,
                                .printText = QStringLiteral("Print"), .previewText = QStringLiteral("Preview"),
                                .exitText = QStringLiteral("Exit"), .keepChoices = true})
{
    Supplier = addCodeChoice(supplierCodes(), ui::CodeChoice::BoxKind::Capitals);
    // These four are shortcuts to the supplier choice's own controls, not further widgets. They
    // are set before the changed handler is attached, because SuppCodeEditChange uses
    // SuppNameLabel.
    SuppCodeEdit = Supplier->CodeBox;
    LookupBtn = Supplier->ListButton;
    SuppNameLabel = Supplier->NameLabel;
    Navigator = Supplier->Navigator;
    Supplier->changed = [this] { SuppCodeEditChange(); };

    SelectionGroup = new QGroupBox(QStringLiteral("  Report Selection  "), this);
    // Radio buttons with the same parent exclude one another, so the three need no button group as
    // long as they all stay in SelectionGroup.
    AllRadio = new QRadioButton(QStringLiteral("All"), SelectionGroup);
    InStockRadio = new QRadioButton(QStringLiteral("In stock"), SelectionGroup);
    FromNumberRadio = new QRadioButton(QStringLiteral("From selected number"), SelectionGroup);
    FromLabel = new QLabel(QStringLiteral("From :"), SelectionGroup);
    FromEdit = new ui::NumberBox(SelectionGroup);
    FromEdit->setMaximumWidth(80);
    FromLabel->setBuddy(FromEdit);
    auto* selection = new QGridLayout(SelectionGroup);
    selection->addWidget(AllRadio, 0, 0);
    selection->addWidget(InStockRadio, 1, 0);
    selection->addWidget(FromNumberRadio, 2, 0);
    selection->addWidget(FromLabel, 2, 1);
    selection->addWidget(FromEdit, 2, 2);
    selection->setColumnStretch(3, 1);
    for (QRadioButton* choice : {AllRadio, InStockRadio, FromNumberRadio})
        connect(choice, &QRadioButton::clicked, this, [this] { SelectionClick(); });
    addRow(SelectionGroup);
    resize(520, 300);
}

SupplierReportDialog::~SupplierReportDialog() = default;

void SupplierReportDialog::resetChoices()
{
    AllRadio->setChecked(true);
    // Called by hand because setChecked does not send clicked; without it the "From" box could
    // stay visible after a reset to "All".
    SelectionClick();
    try {
        // Starts on the first supplier. Looking it up may fail in the database, in which case the
        // error is shown and the reset still ends normally.
        Supplier->setCode(Supplier->first());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void SupplierReportDialog::SuppCodeEditChange()
{
    // With no code or no connection there is nothing to look up, so an earlier supplier's name is
    // removed rather than left beside an empty code.
    if (Supplier->code().isEmpty() || !hasConnection()) {
        SuppNameLabel->clear();
        return;
    }
    try {
        Supplier->showFound(QStringLiteral("Supplier not found."));
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void SupplierReportDialog::LookupBtnClick()
{
    Supplier->chooseFromList();
}

void SupplierReportDialog::SelectionClick()
{
    const bool fromNumber = FromNumberRadio->isChecked();
    FromLabel->setVisible(fromNumber);
    FromEdit->setVisible(fromNumber);
    // Each click on this choice puts the number back to 1, replacing one typed earlier. Left
    // unchanged, it asks for the same minimum as "In stock".
    if (fromNumber)
        FromEdit->setText(QStringLiteral("1"));
}

std::optional<double> SupplierReportDialog::minimumOnHand() const
{
    // Turns the choice into the least quantity to report: "In stock" gives 1, "From selected
    // number" with 5 typed gives 5. "All" gives no value, meaning no minimum, which is not the
    // same as a minimum of 0.
    if (InStockRadio->isChecked())
        return 1.0;
    if (FromNumberRadio->isChecked())
        return FromEdit->number();
    return std::nullopt;
}

bool SupplierReportDialog::mayRun(Run)
{
    // Checked first because the query below needs the connection. The kind of run is not looked
    // at, so each kind passes the same test.
    if (!hasConnection())
        return false;
    try {
        if (supplierHasStock(connection(), iCoyCode, Supplier->code()))
            return true;
    } catch (const db::Error& e) {
        ui::showError(e.message());
        // A failed query ends here with its own message, so it is not also reported as a supplier
        // without stock.
        return false;
    }
    if (beepsOnNoStock()) {
        ui::beep();
        ui::beep();
    }
    ui::showMessage(kNoSupplierStock);
    return false;
}

report::Document SupplierReportDialog::build()
{
    // The supplier and minimum are read from the controls at this moment, so the report follows
    // what the dialog shows when it is built. There is no connection test here; mayRun makes it.
    return supplierStockReport(connection(), iCoyCode, Supplier->code(), layout(), minimumOnHand());
}

report::PreviewOptions SupplierReportDialog::previewOptions() const
{
    report::PreviewOptions options;
    // Formats are flags joined into one number. Only the Books layout sets them; other layouts
    // keep the default of PreviewOptions.
    if (layout() == SupplierLayout::Books)
        options.exports = int(report::ExportFormat::Text) | int(report::ExportFormat::Csv) | int(report::ExportFormat::Pdf);
    options.printer = report::PrinterChoice::byIndex(iPrintIdx);
    return options;
}

report::PrinterChoice SupplierReportDialog::printer() const
{
    // "By supplier" prints where it previews; the details print goes to the default printer.
    return layout() == SupplierLayout::Details ? report::PrinterChoice::systemDefault() : report::PrinterChoice::byIndex(iPrintIdx);
}

// Adds only its own texts; the controls, checks and report building come from the base dialog.
TMatAuditRptForm::TMatAuditRptForm(QWidget* parent)
    : SupplierReportDialog(parent, {.section = QStringLiteral("MatAuditRptForm"),
                                    .titlePrefix = QStringLiteral("Stock report by supplier for :  "),
                                    .caption = kStockAuditCaption,
                                    .alreadyRunning = kReportAlreadyRunning,
                                    .stillRunning = kStockAuditStillRunning})
{
}

} // namespace stock
