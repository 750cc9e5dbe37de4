// The receipt entry panel: its boxes, the entry they show and make, and its pick lists.
#include "debtors/ReceiptEntryPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CustomerCodes.h"
#include "invoicing/ClientInvoiceListForm.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/Payables.h"
#include "purchasing/SupplierChargesForm.h"
#include "purchasing/SupplierViewForm.h"

namespace debtors {

namespace {

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// A box's text set only when it changes, as setting it would leave it (not modified): a line
// edit lays its text out again on every set, and the panel around it with it.
void setBoxText(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
    else
        box->setModified(false);
}

// The button does nothing by itself: no click is connected here, so the pick lists further down
// run only when a screen wires it to them.
QToolButton* listButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral("..."));
    return button;
}

} // namespace

// The boxes are made as children of the panel, so Qt deletes them with it, but they get no layout
// here. The amount caption is also kept in amountText_, because setCreditRedemption() overwrites
// the label and must be able to put it back.
ReceiptEntryPanel::ReceiptEntryPanel(const ReceiptPanelLook& look, QWidget* parent)
    : QGroupBox(look.title, parent)
    , amountText_(look.amountText)
{
    // Created in the order Tab follows on the receipts form; a screen with another order sets its own.
    EntryPanel = this;
    TypeGroup = new QGroupBox(QStringLiteral("  Type  "), this);
    CustomerRadio = new QRadioButton(look.customerText, TypeGroup);
    SupplierRadio = new QRadioButton(look.supplierText, TypeGroup);
    CustomerRadio->setChecked(true);
    auto* typeLayout = new QVBoxLayout(TypeGroup);
    typeLayout->addWidget(CustomerRadio);
    typeLayout->addWidget(SupplierRadio);
    // The group gives a screen one object to listen to for both radios. Its click signals come
    // from the user alone: the setChecked() calls in clear() and show() do not raise them, so a
    // screen must refresh what depends on the kind itself.
    Kinds = new QButtonGroup(TypeGroup);
    Kinds->addButton(CustomerRadio);
    Kinds->addButton(SupplierRadio);
    ZeroRatedCheck = new QCheckBox(QStringLiteral("Zero rated supplies"), this);

    PayerCaption = new QLabel(QStringLiteral("Paid by :"), this);
    PayerEdit = new ui::CodeBox(this);
    ui::fitToColumn(PayerEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    PayerListBtn = listButton(this);
    PayerNameLabel = new QLabel(this);
    InvoiceCaption = new QLabel(QStringLiteral("Invoice : "), this);
    InvoiceEdit = new QLineEdit(this);
    InvoiceListBtn = listButton(this);
    InvoiceDescLabel = new QLabel(this);
    DueCaption = new QLabel(look.dueText, this);
    DueEdit = new QLineEdit(QStringLiteral("0.00"), this);
    // entry() does not read this box; the screen passes the figure on as dueWhenShown, against
    // which the posting checks whether what is owed has changed.
    DueEdit->setReadOnly(true);
    DueEdit->setAlignment(kRight);
    AccountEdit = new ui::CodeBox(this);
    AccountListBtn = listButton(this);
    AccountLabel = new QLabel(this);
    DateEdit = new QDateEdit(this);
    DateEdit->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    DateEdit->setCalendarPopup(true);
    AmountCaption = new QLabel(look.amountText, this);
    AmountEdit = new ui::NumberBox(this);
    AmountEdit->setAlignment(kRight);
    TaxCaption = new QLabel(QStringLiteral("Tax :"), this);
    TaxEdit = new ui::NumberBox(this);
    TaxEdit->setAlignment(kRight);
    PayMethodCombo = new QComboBox(this);
    // The order of these words matters: entry() hands over the position, and receiptFields() turns
    // it into a code through payMethods(). Position 2 is stored as CSH, so the list must follow
    // the order of payMethods().
    PayMethodCombo->addItems(look.payMethods);
    NarrativeEdit = new QLineEdit(this);
    // The limit holds for setText() too, so show() displays at most the first 101 characters of a
    // stored narrative.
    NarrativeEdit->setMaxLength(101);
    JobGroup = new QGroupBox(look.jobTitle, this);
    JobNoLabel = new QLabel(JobGroup);
    JobDescLabel = new QLabel(JobGroup);
    auto* jobLayout = new QVBoxLayout(JobGroup);
    jobLayout->addWidget(JobNoLabel);
    jobLayout->addWidget(JobDescLabel);
    GstLabel = new QLabel(this);
}

bool ReceiptEntryPanel::customerKind() const
{
    return CustomerRadio->isChecked();
}

void ReceiptEntryPanel::clear()
{
    CustomerRadio->setChecked(true);
    // The list's type is spelled out because the boxes are of different classes, from which no
    // common pointer type would be deduced.
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{PayerEdit, InvoiceEdit, AccountEdit, NarrativeEdit})
        setBoxText(box, QString());
    DateEdit->setDate(sys::today());
    // An amount left at this text is not empty, so amountRefusal() answers it with the zero amount
    // message and not with the one for a missing amount.
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{AmountEdit, TaxEdit, DueEdit})
        setBoxText(box, QStringLiteral("00.00"));
    PayMethodCombo->setCurrentIndex(0);
    for (QLabel* l : {PayerNameLabel, InvoiceDescLabel, AccountLabel, GstLabel, JobNoLabel, JobDescLabel}) {
        if (!l->text().isEmpty())
            l->clear();
    }
    ZeroRatedCheck->setChecked(false);
    // Nothing in the panel shows the group again; a screen does so when the payment is for a job.
    JobGroup->setVisible(false);
}

// Fills the typed boxes alone: the names, the amount due and the job are left for the screen's
// lookups. The name hides QWidget::show() for calls made through this class; setVisible(true)
// still works.
int ReceiptEntryPanel::show(const std::function<QVariant(const char*)>& field)
{
    (field("PAYEE").toString().trimmed() == QLatin1String("C") ? CustomerRadio : SupplierRadio)->setChecked(true);
    PayerEdit->setText(field("CLICODE").toString().trimmed());
    InvoiceEdit->setText(field("INVOICENO").toString().trimmed());
    AccountEdit->setText(field("ACCTCODE").toString().trimmed());
    // Not trimmed, unlike the codes, and entry() does not trim it either, so its spaces survive an
    // edit.
    NarrativeEdit->setText(field("NARRATIVE").toString());
    DateEdit->setDate(field("PAY_DATE").toDate());
    AmountEdit->setMoney(db::moneyValue(field("AMOUNT"), QStringLiteral("AMOUNT")));
    // An unknown code gives position 0, Credit Card. CRDD gives 8; if the combo has no such item
    // it ends with none selected, so the caller should go by the returned position and not by the
    // combo.
    const int method = payMethodPosition(field("PAYMETHOD").toString());
    PayMethodCombo->setCurrentIndex(method);
    TaxEdit->setMoney(db::moneyValue(field("GSTAMT"), QStringLiteral("GSTAMT")));
    ZeroRatedCheck->setChecked(field("ZERORATED").toInt() == 1);
    return method;
}

void ReceiptEntryPanel::setCreditRedemption(bool on)
{
    InvoiceCaption->setText(on ? QStringLiteral("Credit note:") : QStringLiteral("Invoice :"));
    PayerCaption->setText(on ? QStringLiteral("Customer:") : QStringLiteral("Paid by :"));
    AmountCaption->setText(on ? QStringLiteral("Redemption value :") : amountText_);
    // Switching off writes this fixed caption and not the look's dueText, which is not kept.
    DueCaption->setText(on ? QStringLiteral("Balance to redeem:") : QStringLiteral("Amount due :"));
    // Hiding changes no values: customerKind() and entry() still read the hidden radios and tick
    // box.
    for (QWidget* w : std::initializer_list<QWidget*>{AccountListBtn, TypeGroup, ZeroRatedCheck})
        w->setVisible(!on);
}

ReceiptEntry ReceiptEntryPanel::entry(int coyCode) const
{
    ReceiptEntry e;
    e.coyCode = coyCode;
    e.payer = customerKind() ? Payer::Customer : Payer::Supplier;
    e.payerCode = PayerEdit->text().trimmed();
    e.invoiceNo = InvoiceEdit->text().trimmed();
    e.account = AccountEdit->text().trimmed();
    e.narrative = NarrativeEdit->text();
    e.payDate = DateEdit->date();
    // Text that does not read as money becomes zero, which the posting's check refuses as
    // NoAmount.
    e.amount = AmountEdit->money().value_or(sys::Money());
    e.zeroRated = ZeroRatedCheck->isChecked();
    // With nothing selected this is -1, and receiptFields() then leaves PAYMETHOD out of the row.
    e.payMethod = PayMethodCombo->currentIndex();
    // This rule makes workOut() take the line's tax from the cash book's account rules, not from
    // the payment dialog's simpler branch.
    e.rule = TaxRule::ReceiptsForm;
    return e;
}

std::optional<QString> ReceiptEntryPanel::amountRefusal() const
{
    if (AmountEdit->text().trimmed().isEmpty())
        return kNeedAmountText;
    const std::optional<sys::Money> amount = AmountEdit->money();
    // Unreadable text and zero share one answer; a negative amount passes.
    if (!amount || amount->isZero())
        return kZeroAmountText;
    return std::nullopt;
}

std::optional<QString> receiptSaveRefusal(ReceiptSave result, bool customer)
{
    switch (result) {
    case ReceiptSave::UnknownPayer:
        return kNeedClientText;
    case ReceiptSave::UnknownInvoice:
        return customer ? kNoInvoiceText : kNoChargeText;
    case ReceiptSave::UnknownAccount:
        return kNoAccountText;
    case ReceiptSave::NoAmount:
        return kZeroAmountText;
    case ReceiptSave::Locked:
        return kReceiptLockedText;
    // None does not mean saved: the caller must test for Missing and OwedChanged itself.
    case ReceiptSave::Saved:
    case ReceiptSave::Missing:
    case ReceiptSave::OwedChanged:
        break;
    }
    return std::nullopt;
}

std::optional<QString> pickPayer(QWidget* opener, int coyCode, bool customer, bool selecting, const QString& companyName)
{
    if (customer) {
        const QString code = company::pickCustomerCode(opener, coyCode, selecting);
        // An empty code means nothing was chosen, and becomes none so that callers need a single
        // test.
        if (code.isEmpty())
            return std::nullopt;
        return code;
    }
    purchasing::TSupplierViewForm list(opener);
    list.iCoyNo = coyCode;
    list.setWindowTitle((selecting ? QStringLiteral("View/Select Suppliers for : ") : QStringLiteral("View Suppliers for : "))
                        + companyName);
    list.BitBtn3->setVisible(selecting);
    // Accepting a list opened just for viewing still gives none, so the entry is not changed.
    if (ui::showModal(list) == QDialog::Accepted && selecting)
        return list.sSelCode;
    return std::nullopt;
}

std::optional<QString> pickInvoice(QWidget* opener, int coyCode, bool customer, const QString& payer,
                                   const QString& payerName, bool selecting)
{
    if (payer.isEmpty()) {
        ui::refuse(kSelectPayerText);
        return std::nullopt;
    }
    if (!customer) {
        purchasing::TSupplierChargesForm charges(opener);
        charges.iCoyCode = coyCode;
        charges.sSuppCoy = purchasing::supplierKey(coyCode, payer);
        charges.BitBtn1->setVisible(selecting);
        // The charge's key tells whether a charge was chosen; the number returned is a separate
        // field. Accepting without a choice counts as cancelling.
        if (ui::showModal(charges) == QDialog::Accepted && !charges.sInvSupCoy.isEmpty() && selecting)
            return charges.sSuppInv;
        return std::nullopt;
    }
    invoicing::TClientInvoiceListForm list(opener);
    list.iCoyCode = coyCode;
    list.sCliCode = payer;
    list.setWindowTitle(QStringLiteral("Invoice list for :  ") + payer + QLatin1Char(' ') + payerName);
    list.SelectButton->setEnabled(selecting);
    // The list is chosen from by its Select, which accepts it.
    if (ui::showModal(list) == QDialog::Accepted && list.bSelected && selecting)
        return list.CodeHolder;
    return std::nullopt;
}

} // namespace debtors
