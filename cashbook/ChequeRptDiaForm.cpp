// The cheque report dialog.
#include "cashbook/ChequeRptDiaForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "cashbook/ChequePrintForm.h"
#include "cashbook/ChequeReportForm.h"
#include "cashbook/CoyChequeListForm.h"
#include "cashbook/PaymentPosting.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/SupplierViewForm.h"

namespace cashbook {

// Lets the user choose between the payments of a period and one payment, and turns the choice into
// a report document. resetChoices puts the boxes and the three flags bHasCheques, bSingleCheque
// and bForSupplier into their starting state; the click and change handlers then keep the flags in
// step with what is typed. mayRun and build work from those flags, so a handler that changes a
// choice must also set its flag. The cheque number box is the meeting point: the tick, the
// supplier and the pick list all put a number there, and its change handler looks the payment up.
TChequeRptDiaForm::TChequeRptDiaForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("ChequeRptDiaForm"),
                                .placement = ui::Placement::Position,
                                .titlePrefix = QStringLiteral("Cheque reports for : "),
                                .helpContext = 780,
                                .previewCaption = ChequeReportCaption,
                                .stillActiveText = QStringLiteral("The preview is still active.  Reselect it."),
                                .closeAfterPrint = true})
{
    SpecificCheck = new QCheckBox(QStringLiteral("&Select Specific Cheque"), this);
    addRow(SpecificCheck);
    ChequeNoLabel = new QLabel(QStringLiteral("&Cheque No. :"), this);
    ChequeNoEdit = new QLineEdit(this);
    ChequeNoEdit->setMaxLength(11);
    ChequeNoLabel->setBuddy(ChequeNoEdit);
    ChequeListButton = new QToolButton(this);
    ChequeListButton->setText(QStringLiteral("..."));
    ChequeListButton->setToolTip(QStringLiteral("List/select cash journal codes"));
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(ChequeNoEdit);
    numberRow->addWidget(ChequeListButton);
    numberRow->addStretch();
    auto* numberBox = new QWidget(this);
    numberBox->setLayout(numberRow);
    numberRow->setContentsMargins(0, 0, 0, 0);
    choices()->addWidget(ChequeNoLabel, choices()->rowCount(), 0);
    // Adding the label has just created a new row, so rowCount() - 1 is that same row.
    choices()->addWidget(numberBox, choices()->rowCount() - 1, 1);
    ChequeDescLabel = new QLabel(this);
    addRow(ChequeDescLabel);
    DetailsCheck = new QCheckBox(QStringLiteral("Display Details"), this);
    addRow(DetailsCheck);
    addDateRange({.daysBack = 30, .optionalFrom = true});
    Supplier = addCodeChoice(purchasing::supplierCodes(), ui::CodeChoice::BoxKind::AsTyped,
                             QStringLiteral("Selected supplier"));
    Supplier->changed = [this] { SupplierChange(); };
    // Ticking the box fills in the current supplier; unticking empties the code, which build then
    // leaves out of the report.
    Supplier->ticked = [this] {
        if (Supplier->selected())
            Supplier->setCode(Supplier->current());
        else
            Supplier->CodeBox->clear();
    };
    // The captions keep their room while the cheque number's caption is hidden.
    choices()->setColumnMinimumWidth(0, ChequeNoLabel->sizeHint().width() + 12);
    // `clicked` fires for the user only, so the setChecked calls in resetChoices and
    // SpecificCheckClick do not run this handler. textChanged on the number box, by contrast, also
    // fires when code sets the text, and the handlers below count on that.
    connect(SpecificCheck, &QCheckBox::clicked, this, [this] { SpecificCheckClick(); });
    connect(ChequeNoEdit, &QLineEdit::textChanged, this, [this] { ChequeNoEditChange(); });
    connect(ChequeListButton, &QToolButton::clicked, this, [this] { ChequeListButtonClick(); });
}

void TChequeRptDiaForm::resetChoices()
{
    // Only asks whether a row exists: a valid result means the company has at least one payment.
    // COYCODE is compared as text in this table.
    bHasCheques = connection()
                      .scalar(QStringLiteral("SELECT TRANNUM FROM CBCHHDR WHERE COYCODE = ? LIMIT 1"), {QString::number(iCoyCode)})
                      .isValid();
    bSingleCheque = false;
    bForSupplier = false;
    DetailsCheck->setChecked(true);
    SpecificCheck->setChecked(false);
    SpecificCheck->setEnabled(true);
    Supplier->CodeBox->clear();
    Supplier->SelectCheck->setChecked(false);
    Supplier->setVisible(false);
    showChequeControls(false);
}

// Swaps the two ways of choosing: the cheque number's controls and the date controls are never
// shown together.
void TChequeRptDiaForm::showChequeControls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ChequeNoLabel, ChequeNoEdit, ChequeListButton, ChequeDescLabel})
        w->setVisible(on);
    for (QWidget* w : std::initializer_list<QWidget*>{Dates->FromCheck, Dates->ToLabel, Dates->ToPicker})
        w->setVisible(!on);
    // The first date's label and picker come back only if its tick is set, since the range may
    // have no first date.
    Dates->FromLabel->setVisible(!on && Dates->hasFrom());
    Dates->FromPicker->setVisible(!on && Dates->hasFrom());
}

void TChequeRptDiaForm::SpecificCheckClick()
{
    if (!SpecificCheck->isChecked()) {
        bSingleCheque = false;
        showChequeControls(false);
        return;
    }
    if (!bHasCheques) {
        SpecificCheck->setChecked(false);
        ui::showMessage(QStringLiteral("This bank account has no cheques."));
        return;
    }
    showChequeControls(true);
    // Offers the earliest payment by date, the lowest number first among payments of one day.
    const QVariant first = connection().scalar(
        QStringLiteral("SELECT TRANNUM FROM CBCHHDR WHERE COYCODE = ? ORDER BY CHQDATE, TRANNUM LIMIT 1"),
        {QString::number(iCoyCode)});
    // Setting the text runs ChequeNoEditChange through textChanged. A number left from before
    // changes nothing in the box, so the handler is called directly to refresh the description and
    // bSingleCheque.
    if (ChequeNoEdit->text().trimmed().isEmpty() && first.isValid())
        ChequeNoEdit->setText(QString::number(qint64(first.toDouble())));
    else
        ChequeNoEditChange();
}

void TChequeRptDiaForm::ChequeNoEditChange()
{
    const QString typed = ChequeNoEdit->text().trimmed();
    if (typed.isEmpty())
        return;
    bool whole = false;
    const qint64 number = typed.toLongLong(&whole);
    // Text that is not a whole number, such as "12a", is not looked up and ends as "Cannot find
    // cheque." like an unknown number.
    const std::optional<Payment> p = whole ? readPayment(connection(), {iCoyCode, number}) : std::nullopt;
    if (!p) {
        ChequeDescLabel->setText(QStringLiteral("Cannot find cheque."));
        bSingleCheque = false;
        return;
    }
    // The number box can also be filled by a supplier change while the specific cheque is not
    // ticked; the report then stays a period report.
    bSingleCheque = SpecificCheck->isChecked();
    const QString tail = QStringLiteral(" Amount ") + p->amount.text() + QStringLiteral(" ") + QStringLiteral(" On : ")
                         + p->date.toString(QStringLiteral("dd/MM/yyyy"));
    if (p->refund)
        ChequeDescLabel->setText(QStringLiteral("Refund : ") + p->cliCode + tail);
    else if (!p->supplier.isEmpty())
        ChequeDescLabel->setText(QStringLiteral("Supplier : ") + p->supplier + tail);
    else
        ChequeDescLabel->setText(QStringLiteral("Cheque for : ") + p->amount.text() + QStringLiteral(" ")
                                 + QStringLiteral(" On : ") + p->date.toString(QStringLiteral("dd/MM/yyyy")));
    if (Supplier->selected()) {
        const QString payee = p->refund ? p->cliCode : p->supplier;
        if (Supplier->code() != payee)
            Supplier->setCode(payee);
    }
}

void TChequeRptDiaForm::SupplierChange()
{
    const QString code = Supplier->code();
    if (code.isEmpty()) {
        Supplier->NameLabel->clear();
        return;
    }
    // An empty name means the supplier is unknown, which clears bForSupplier and leaves the cheque
    // number as it was.
    bForSupplier = !Supplier->showFound(QStringLiteral("Cannot find this supplier.")).isEmpty();
    if (!bForSupplier)
        return;
    const QVariant first = connection().scalar(
        QStringLiteral("SELECT TRANNUM FROM CBCHHDR WHERE COYCODE = ? AND SUPPLIER = ? ORDER BY CHQDATE, TRANNUM LIMIT 1"),
        {QString::number(iCoyCode), code});
    bHasCheques = first.isValid();
    const QString number = bHasCheques ? QString::number(qint64(first.toDouble())) : QString();
    // Shows the supplier's earliest payment, or empties the box when the supplier has none.
    if (ChequeNoEdit->text().trimmed() != number)
        ChequeNoEdit->setText(number);
}

void TChequeRptDiaForm::ChequeListButtonClick()
{
    TCoyChequeListForm list(this);
    list.iCoyCode = iCoyCode;
    // The list is narrowed to a supplier only when the code was found; an empty code passes no
    // supplier.
    list.sSuppCode = bForSupplier ? Supplier->code() : QString();
    list.sAcctNo.clear();
    list.SelectButton->setEnabled(true);
    if (ui::showModal(list) == QDialog::Accepted)
        ChequeNoEdit->setText(list.sNoHolder);
}

bool TChequeRptDiaForm::mayRun(Run how)
{
    if (bHasCheques)
        return true;
    return ui::refuse(how == Run::Print ? QStringLiteral("This Company has no cheques.") : QStringLiteral("There are no cheques."));
}

report::Document TChequeRptDiaForm::build()
{
    // One payment without details goes onto the cheque stationery. One payment with details, or a
    // period with or without them, goes to the cheque report below.
    if (bSingleCheque && !DetailsCheck->isChecked()) {
        TChequePrintForm cheque;
        cheque.sCoyCode = QString::number(iCoyCode);
        cheque.sChequeNo = ChequeNoEdit->text().trimmed();
        return cheque.build(connection());
    }
    TChequeReportForm report;
    report.sCoyCode = QString::number(iCoyCode);
    report.sChequeNo = bSingleCheque ? ChequeNoEdit->text().trimmed() : QString();
    // The supplier counts only when it was found and its box is still ticked; an empty code means
    // all suppliers.
    report.sSupplier = bForSupplier && Supplier->selected() ? Supplier->code() : QString();
    // An invalid date tells the report to start from the beginning.
    report.dFrom = Dates->hasFrom() ? Dates->from() : QDate();
    report.dTo = Dates->to();
    report.bDetails = DetailsCheck->isChecked();
    return report.build(connection());
}

} // namespace cashbook
