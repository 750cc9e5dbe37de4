// The ledger detail reports dialog of job billing.
#include "invoicing/InvoiceDetailsForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "invoicing/LedgerDetailReports.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"

namespace invoicing {

namespace {

const QString kPreviewActive = QStringLiteral("The preview is already active.  Reselect it.");
const QString kDetailsStillActive = QStringLiteral("The details preview is still active.  Close it.");

} // namespace

TInvoiceDetailsForm::TInvoiceDetailsForm(QWidget* parent) : ui::Form(parent, {}, ui::Placement::None)
{
    auto* root = new QVBoxLayout(this);
    RadioGroup1 = new QGroupBox(QStringLiteral("Details to include  "), this);
    auto* choices = new QVBoxLayout(RadioGroup1);
    group_ = new QButtonGroup(this);
    int id = 0;
    for (const char* text : {"All (Labour, materials, plant)", "Labour only", "Materials only", "Plant only"}) {
        auto* r = new QRadioButton(QString::fromLatin1(text), RadioGroup1);
        choices->addWidget(r);
        group_->addButton(r, id++);
    }
    root->addWidget(RadioGroup1);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Print"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Preview"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Exit"), this);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    setChoice(0);
    resize(460, 240);
}

int TInvoiceDetailsForm::choice() const
{
    return group_->checkedId();
}

void TInvoiceDetailsForm::setChoice(int index)
{
    if (QAbstractButton* b = group_->button(index))
        b->setChecked(true);
}

void TInvoiceDetailsForm::FormActivate()
{
    setChoice(0);
}

void TInvoiceDetailsForm::run(bool preview)
{
    if (report::Preview::refuseIfOpen(DetailsPreviewCaption, kPreviewActive))
        return;
    const LedgerDetails which[] = {LedgerDetails::All, LedgerDetails::Labour, LedgerDetails::Materials,
                                   LedgerDetails::Plant};
    try {
        db::Connection connection(QStringLiteral("ZRC"));
        const report::Document doc =
            buildLedgerDetails(connection, which[qBound(0, choice(), 3)], {iCoyCode, sJobNo, sDesc, dtEndDate});
        if (doc.pageCount() > 0) {
            if (preview) {
                report::PreviewOptions options;
                options.modal = true;
                report::Preview::show(doc, DetailsPreviewCaption, options, this);
            } else {
                report::print(doc);
            }
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
    // A modal preview activates the dialog again when it closes; a print does not.
    FormActivate();
}

void TInvoiceDetailsForm::BitBtn1Click()
{
    run(false);
}

void TInvoiceDetailsForm::BitBtn2Click()
{
    run(true);
}

void TInvoiceDetailsForm::BitBtn3Click()
{
    if (report::Preview::refuseIfOpen(DetailsPreviewCaption, kDetailsStillActive))
        return;
    accept();
}

} // namespace invoicing
