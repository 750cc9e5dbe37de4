// The ledger detail reports dialog of job billing.
#include "invoicing/InvoiceDetailsForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "invoicing/LedgerDetailReports.h"

namespace invoicing {

// Offers four radio buttons whose ids run from 0 in display order, and turns the checked one into
// the ledger report the base dialog prints or previews. The constructor checks the first; build()
// reads the id through choice() when the report is wanted, together with the job fields the opener
// has set, so those must be filled before a run.
TInvoiceDetailsForm::TInvoiceDetailsForm(QWidget* parent)
    : report::ReportDialog(parent, {.previewCaption = DetailsPreviewCaption,
                                .stillActiveText = QStringLiteral("The details preview is still active.  Close it."),
                                .preview = {.modal = true}, .printText = QStringLiteral("Print"),
                                .previewText = QStringLiteral("Preview"), .exitText = QStringLiteral("Exit")})
{
    RadioGroup1 = new QGroupBox(QStringLiteral("Details to include  "), this);
    auto* choices = new QVBoxLayout(RadioGroup1);
    group_ = new QButtonGroup(this);
    int id = 0;
    for (const char* text : {"All (Labour, materials, plant)", "Labour only", "Materials only", "Plant only"}) {
        auto* r = new QRadioButton(QString::fromLatin1(text), RadioGroup1);
        choices->addWidget(r);
        group_->addButton(r, id++);
    }
    addRow(RadioGroup1);
    BitBtn1 = PrintBtn;
    BitBtn2 = PreviewBtn;
    BitBtn3 = ExitBtn;
    setChoice(0);
    resize(460, 240);
}

int TInvoiceDetailsForm::choice() const
{
    return group_->checkedId();
}

void TInvoiceDetailsForm::setChoice(int index)
{
    // An index without a button gives null here, and the present choice stays.
    if (QAbstractButton* b = group_->button(index))
        b->setChecked(true);
}

report::Document TInvoiceDetailsForm::build()
{
    const LedgerDetails which[] = {LedgerDetails::All, LedgerDetails::Labour, LedgerDetails::Materials,
                                   LedgerDetails::Plant};
    // checkedId() is -1 when nothing is checked; the bound turns that into 0, all ledgers. The
    // array must keep the order of the button texts.
    return buildLedgerDetails(connection(), which[qBound(0, choice(), 3)], {iCoyCode, sJobNo, sDesc, dtEndDate});
}

} // namespace invoicing
