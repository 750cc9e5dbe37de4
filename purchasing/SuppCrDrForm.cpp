// The quick entry of one supplier credit or debit note.
#include "purchasing/SuppCrDrForm.h"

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

#include "company/CompanySettings.h"
#include "company/NoteEntryPanel.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/Payables.h"

namespace purchasing {

namespace {

// Takes one credit or debit note against a single supplier charge and hands it to addSupplierNote.
// The opener fills the public keys first; FormActivate then reads the GST settings and the
// supplier's registration, which AmountEditChange needs to propose the tax. SaveBtnClick checks
// the typed note, writes it and closes with Accepted, leaving sTranType and dCreditAmt for the
// opener to read. Cancel and Escape zero dCreditAmt and close with Rejected.
const QString kNoAmount = QStringLiteral("There must be a credit/debit amount greater than zero!");
const QString kSaveFailed = QStringLiteral("Unable to save entry!");

} // namespace

TSuppCrDrForm::TSuppCrDrForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("SuppCrDrForm"))
{
    setHelpContext(570);
    entry_ = std::make_unique<company::NoteEntryPanel>(*this, this, company::NoteGstWords{});
    // Copies the panel's box pointers into this form's own base, so CreditRadio, DatePicker,
    // AmountEdit and the rest can be used by name here. It must come before the first use below:
    // until then they do not point at the panel's widgets.
    static_cast<company::NoteEntryBoxes&>(*this) = *entry_;
    GstLabel->hide();  // one new note: nothing a GST return counted yet
    connect(CreditRadio, &QRadioButton::clicked, this, [this] { CreditRadioClick(); });
    connect(DebitRadio, &QRadioButton::clicked, this, [this] { DebitRadioClick(); });
    ChargeEdit = new QLineEdit(this);
    ChargeEdit->setReadOnly(true);
    ChargeEdit->setAlignment(Qt::AlignRight);
    ChargeEdit->setFocusPolicy(Qt::NoFocus);
    entry_->onAmountTyped([this] { AmountEditChange(); });

    SaveBtn = new QPushButton(QStringLiteral("Save F2"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel F5"), this);
    // Keeps Cancel from becoming the dialog's default button, so Enter in a box cannot drop the
    // note.
    CancelBtn->setAutoDefault(false);
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    setFunctionKeyButton(Qt::Key_F2, SaveBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelBtn);

    auto* g = new QGridLayout;
    g->addWidget(entry_->Kind, 0, 0, 1, 2);
    entry_->place(*g, {{company::NoteBox::Date, 1, 0},
                       {company::NoteBox::Amount, 2, 0},
                       {company::NoteBox::Tax, 3, 0},
                       {company::NoteBox::Description, 4, 0}});
    auto* chargeCaption = new QLabel(QStringLiteral("Supplier Charge: "), this);
    chargeCaption->setBuddy(ChargeEdit);
    g->addWidget(chargeCaption, 5, 0);
    g->addWidget(ChargeEdit, 5, 1);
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

TSuppCrDrForm::~TSuppCrDrForm() = default;

void TSuppCrDrForm::FormActivate()
{
    // Activation can come again while the form is open, for example after a message box; running
    // on would clear what has been typed. bTablesOpen is set only after both reads succeed, so a
    // failed read is tried again at the next activation.
    if (bTablesOpen)
        return;
    try {
        const auto company = company::companySettings(connection(), iCoyCode);
        bGSTEnabled = company.gstEnabled;
        dGSTPercent = company.rate;
        const auto supplier = supplierByKey(connection(), sSuppCoy);
        // A supplier that is not found counts as unregistered.
        bSuppReg = supplier && supplier->gstRegistered;
        bTablesOpen = true;
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    entry_->clear();
    sTranType = QStringLiteral("CR");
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

// Each usable amount replaces the tax box, so a tax changed by hand lasts only until the amount is
// typed again.
void TSuppCrDrForm::AmountEditChange()
{
    const auto amount = entry_->typedAmount();
    // While "0.50" is typed, the leading "0" is zero and changes nothing; the tax is first worked
    // out at "0.5".
    if (!amount || amount->isZero())
        return;
    dBusAmt = *amount;
    // An unregistered supplier's note carries no tax, as in the notes maintenance screen.
    TaxEdit->setMoney(noteTax(*amount, bGSTEnabled, bSuppReg, dGSTPercent));
}

void TSuppCrDrForm::SaveBtnClick()
{
    const company::TypedNote typed = entry_->typed();
    switch (typed.fault) {
    case company::NoteFault::None:
        break;
    case company::NoteFault::NoAmount:
        return void(ui::refuse(kNoAmount));
    case company::NoteFault::AmountNotNumber:
    case company::NoteFault::TaxNotNumber:
        return void(ui::refuse(ui::NotANumberPartText));
    case company::NoteFault::ZeroAmount:
    case company::NoteFault::NegativeAmount:
        return;
    }
    SupplierNoteEntry e;
    e.chargeKey = sInvSupCoy;
    e.credit = typed.credit;
    e.amount = typed.amount;
    // The whole amount counts as business: 80.00 typed gives an amount and a business part of
    // 80.00.
    e.business = typed.amount;
    e.tax = typed.tax;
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
    // The routine can turn the note down without throwing; the form then stays open with the boxes
    // as typed.
    if (posted.result != NoteSave::Saved)
        return void(ui::refuse(kSaveFailed));
    // Set from the note actually saved, not from the last radio click, so what the opener reads
    // matches what was written.
    sTranType = e.credit ? QStringLiteral("CR") : QStringLiteral("DR");
    dCreditAmt = typed.amount;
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
