// The quick entry of one supplier credit or debit note.
#include "purchasing/SuppCrDrForm.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "customers/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/Payables.h"

namespace purchasing {

namespace {

const QString kNoAmount = QStringLiteral("There must be a credit/debit amount greater than zero!");
const QString kSaveFailed = QStringLiteral("Unable to save entry!");

} // namespace

NoteBoxes noteBoxes(QWidget* parent)
{
    NoteBoxes b;
    b.kind = new QGroupBox(QStringLiteral(" Credit/Debit "), parent);
    b.credit = new QRadioButton(QStringLiteral("Credit"), b.kind);
    b.debit = new QRadioButton(QStringLiteral("Debit"), b.kind);
    b.credit->setChecked(true);
    auto* kinds = new QButtonGroup(b.kind);
    kinds->addButton(b.credit);
    kinds->addButton(b.debit);
    auto* layout = new QHBoxLayout(b.kind);
    layout->addWidget(b.credit);
    layout->addWidget(b.debit);
    b.date = ui::longDateEdit(parent);
    b.amount = new ui::NumberBox(parent);
    b.tax = new ui::NumberBox(parent);
    b.amount->setAlignment(Qt::AlignRight);
    b.tax->setAlignment(Qt::AlignRight);
    b.description = new QLineEdit(parent);
    ui::fitToColumn(b.description, QStringLiteral("CBNOTES"), QStringLiteral("DESC"));
    return b;
}

TSuppCrDrForm::TSuppCrDrForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("SuppCrDrForm"))
{
    setHelpContext(570);
    const NoteBoxes boxes = noteBoxes(this);
    auto* kind = boxes.kind;
    CreditRadio = boxes.credit;
    DebitRadio = boxes.debit;
    DatePicker = boxes.date;
    AmountEdit = boxes.amount;
    TaxEdit = boxes.tax;
    DescEdit = boxes.description;
    connect(CreditRadio, &QRadioButton::clicked, this, [this] { CreditRadioClick(); });
    connect(DebitRadio, &QRadioButton::clicked, this, [this] { DebitRadioClick(); });
    ChargeEdit = new QLineEdit(this);
    ChargeEdit->setReadOnly(true);
    ChargeEdit->setAlignment(Qt::AlignRight);
    ChargeEdit->setFocusPolicy(Qt::NoFocus);
    connect(AmountEdit, &QLineEdit::textChanged, this, [this] { AmountEditChange(); });

    SaveBtn = new QPushButton(QStringLiteral("Save F2"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel F5"), this);
    CancelBtn->setAutoDefault(false);
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    setFunctionKeyButton(Qt::Key_F2, SaveBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelBtn);

    auto* g = new QGridLayout;
    g->addWidget(kind, 0, 0, 1, 2);
    auto row = [&](int r, const QString& text, QWidget* box) {
        auto* l = new QLabel(text, this);
        l->setBuddy(box);
        g->addWidget(l, r, 0);
        g->addWidget(box, r, 1);
    };
    row(1, QStringLiteral("Date :"), DatePicker);
    row(2, QStringLiteral("Amount :"), AmountEdit);
    row(3, QStringLiteral("Tax :"), TaxEdit);
    row(4, QStringLiteral("Description :"), DescEdit);
    row(5, QStringLiteral("Supplier Charge: "), ChargeEdit);
    g->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addLayout(buttons);
    setTabOrder(CreditRadio, DatePicker);
    setTabOrder(DatePicker, AmountEdit);
    setTabOrder(AmountEdit, TaxEdit);
    setTabOrder(TaxEdit, DescEdit);
    setTabOrder(DescEdit, SaveBtn);
    setTabOrder(SaveBtn, CancelBtn);
    resize(480, 300);
}

void TSuppCrDrForm::FormActivate()
{
    if (bTablesOpen)
        return;
    try {
        const auto company = customers::companySettings(connection(), iCoyCode);
        bGSTEnabled = company.gstEnabled;
        dGSTPercent = company.rate;
        const auto supplier = supplierByKey(connection(), sSuppCoy);
        bSuppReg = supplier && supplier->gstRegistered;
        bTablesOpen = true;
    } catch (const db::Error& e) {
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
    CreditRadio->setChecked(true);
    sTranType = QStringLiteral("CR");
    DatePicker->setDate(sys::today());
    AmountEdit->setText(QStringLiteral("00.00"));
    TaxEdit->setText(QStringLiteral("00.00"));
    DescEdit->clear();
    dCreditAmt = sys::Money();
    ChargeEdit->setText(dSuppCharge.text());
    AmountEdit->setFocus();
}

void TSuppCrDrForm::FormClose()
{
    closeConnection();
    bTablesOpen = false;
}

void TSuppCrDrForm::CreditRadioClick()
{
    sTranType = QStringLiteral("CR");
}

void TSuppCrDrForm::DebitRadioClick()
{
    sTranType = QStringLiteral("DR");
}

void TSuppCrDrForm::AmountEditChange()
{
    const auto amount = AmountEdit->money();
    if (AmountEdit->text().trimmed().isEmpty() || !amount || amount->isZero())
        return;
    dBusAmt = *amount;
    // An unregistered supplier's note carries no tax, as in the notes maintenance screen.
    TaxEdit->setMoney(noteTax(*amount, bGSTEnabled, bSuppReg, dGSTPercent));
}

void TSuppCrDrForm::SaveBtnClick()
{
    if (AmountEdit->text().trimmed().isEmpty())
        return void(ui::refuse(kNoAmount));
    const auto amount = AmountEdit->money();
    if (!amount)
        return void(ui::refuse(ui::NotANumberPartText));
    if (!amount->isPositive())
        return;
    const auto tax = TaxEdit->money();
    if (!tax)
        return void(ui::refuse(ui::NotANumberPartText));
    SupplierNoteEntry e;
    e.chargeKey = sInvSupCoy;
    e.credit = !DebitRadio->isChecked();
    e.amount = *amount;
    e.business = *amount;
    e.tax = *tax;
    e.date = DatePicker->date();
    e.description = DescEdit->text();
    e.linkCode = sLinkCode;
    NotePosted posted;
    try {
        posted = addSupplierNote(connection(), e);
    } catch (const db::Error& err) {
        ui::showWriteFailure(err, kSaveFailed);
        return;
    }
    if (posted.result != NoteSave::Saved)
        return void(ui::refuse(kSaveFailed));
    sTranType = e.credit ? QStringLiteral("CR") : QStringLiteral("DR");
    dCreditAmt = *amount;
    accept();
}

void TSuppCrDrForm::CancelBtnClick()
{
    dCreditAmt = sys::Money();
    reject();
}

void TSuppCrDrForm::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves without a note.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CancelBtnClick();
        event->accept();
        return;
    }
    ui::DataForm::keyPressEvent(event);
}

} // namespace purchasing
