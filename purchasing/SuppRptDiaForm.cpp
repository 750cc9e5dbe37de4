// The payables report choices.
#include "purchasing/SuppRptDiaForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Export.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/CBSuppRptAllForm1.h"
#include "purchasing/Payables.h"
#include "purchasing/SelectedSupplierReportForm.h"
#include "purchasing/SupplierViewForm.h"

namespace purchasing {

namespace {

// Collects the choices for a report on supplier charges and builds the one that fits, for a single
// supplier or for all of them. The constructor lays the choices out on the shared report dialog,
// mayRun refuses when there are no charges to report, and build hands the choices to the report.
// Each radio button's id is its place in the list given here, counted from 0, and resetChoices and
// choice() depend on those numbers.
QButtonGroup* radioGroup(QGroupBox* box, const QStringList& items)
{
    auto* group = new QButtonGroup(box);
    auto* row = new QHBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), box);
        group->addButton(b, i);
        row->addWidget(b);
    }
    return group;
}

} // namespace

TSuppRptDiaForm::TSuppRptDiaForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("SuppRptDiaForm"), .placement = ui::Placement::Position,
                                .titlePrefix = QStringLiteral("Supplier charges report selection for : "),
                                .helpContext = 800, .colour = ui::ThistleColour,
                                .previewCaption = SupplierChargesCaption, .stillActiveText = {},
                                .printText = QStringLiteral("Print"), .previewText = QStringLiteral("Pre&View"),
                                .exitText = QStringLiteral("E&xit"), .closeAfterPrint = true, .keepChoices = true,
                                .helpLine = QStringLiteral("F1 - Help")})
{
    setHelpFile(QStringLiteral("REZoda60.riz"));
    StatusGroup = new QGroupBox(QStringLiteral("  Charges Status  "));
    // The order of these captions is part of the logic: choice() casts the button's id straight to
    // ChargeStatus, so Paid, the third, becomes ChargeStatus(2). A caption added or moved needs
    // the same change in that type.
    Status = radioGroup(StatusGroup, {QStringLiteral("All "), QStringLiteral("Unpaid"), QStringLiteral("Paid")});
    ContentGroup = new QGroupBox(QStringLiteral("  Report Content  "));
    Content = radioGroup(ContentGroup, {QStringLiteral("Detail"), QStringLiteral("Summary")});
    auto* groups = new QHBoxLayout;
    groups->addWidget(StatusGroup);
    groups->addWidget(ContentGroup);
    addRow(groups);
    addDateRange({.fromText = QStringLiteral("&Date payments entered from "), .toText = QStringLiteral("To"),
                  .optionalFrom = true});
    ui::CodeTable suppliers = supplierCodes();
    suppliers.caption = QStringLiteral("Supplier Code :");
    Supplier = addCodeChoice(suppliers, ui::CodeChoice::BoxKind::AsTyped, QStringLiteral("&Report for selected supplier :"));
    // Runs as the code changes, which can be before there is a connection to look it up with, so
    // that case and an empty box are passed over.
    Supplier->changed = [this] {
        if (!hasConnection() || Supplier->CodeBox->text().isEmpty())
            return;
        try {
            Supplier->showFound(CannotFindSupplierText);
        } catch (const db::Error& e) {
            ui::showFailure(e.message());
        }
    };
    // Ticking the box fills in the current supplier's code; unticking leaves the code as it
    // stands.
    Supplier->ticked = [this] {
        if (!Supplier->SelectCheck->isChecked())
            return;
        try {
            Supplier->setCode(Supplier->current());
        } catch (const db::Error& e) {
            ui::showFailure(e.message());
        }
    };
    resize(600, 330);
}

TSuppRptDiaForm::~TSuppRptDiaForm() = default;

// Goes back to All, Detail and no selected supplier. The dates and any text in the supplier's code
// box are not touched here.
void TSuppRptDiaForm::resetChoices()
{
    Status->button(0)->setChecked(true);
    Content->button(0)->setChecked(true);
    Supplier->SelectCheck->setChecked(false);
}

// Gathers the choices that both reports share; the supplier is not among them, and build passes
// its key separately. A group with no button checked gives the id -1, which turns into status 0
// and a detailed report.
PayablesReportChoice TSuppRptDiaForm::choice() const
{
    PayablesReportChoice c;
    c.coyCode = iCoyCode;
    c.status = ChargeStatus(std::max(0, Status->checkedId()));
    c.details = Content->checkedId() != 1;
    c.hasFrom = Dates->hasFrom();
    c.from = Dates->from();
    c.to = Dates->to();
    return c;
}

// Tests just that charges exist, without regard to status or dates. A company whose charges are
// all paid still passes with Unpaid chosen, and the report then has none to list.
bool TSuppRptDiaForm::mayRun(Run)
{
    if (!connection().scalar(QStringLiteral("SELECT 1 FROM CREDITORS WHERE COYCODE = ? LIMIT 1"),
                             {QString::number(iCoyCode)})
             .isValid())
        return ui::refuse(NoSupplierChargesText);
    // A code that names no supplier and a supplier without charges get the same refusal.
    if (Supplier->selected()) {
        const auto supplier = findSupplier(connection(), iCoyCode, Supplier->code());
        if (!supplier
            || !connection().scalar(QStringLiteral("SELECT 1 FROM CREDITORS WHERE SUPPCOY = ? LIMIT 1"), {supplier->key})
                    .isValid())
            return ui::refuse(NoChargesForSupplierText);
    }
    return true;
}

report::Document TSuppRptDiaForm::build()
{
    if (Supplier->selected()) {
        TSelectedSupplierReportForm rep;
        rep.choice = choice();
        // The key is made from the company and the code without a look-up; it is mayRun that tests
        // whether the supplier exists.
        rep.sSuppCoy = supplierKey(iCoyCode, Supplier->code());
        return rep.build(connection());
    }
    TCBSuppRptAllForm1 rep;
    rep.choice = choice();
    return rep.build(connection());
}

void openPayablesReports(int coyCode, QWidget* parent)
{
    TSuppRptDiaForm form(parent);
    // Set before the form is shown, as mayRun, choice() and build all work from this company.
    form.iCoyCode = coyCode;
    ui::showModal(form);
}

} // namespace purchasing
