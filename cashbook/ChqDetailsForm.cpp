// The payment line dialog.
#include "cashbook/ChqDetailsForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashbook/CashBook.h"
#include "cashbook/ClientInvoiceSrchForm.h"
#include "cashbook/FormLook.h"
#include "cashbook/PaymentPosting.h"
#include "company/AcctsListForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/ChargeBalance.h"
#include "purchasing/SelectSuppCharges.h"

namespace cashbook {

// Adds or edits one line of a payment. FormActivate loads the line or the starting values once;
// from then on the account decides what the rest may do: PurposeEditChange checks it, sets
// bValidEntry and the tax flags, and setTaxBoxes opens or closes the tax controls that
// DetAmtEditChange fills. The invoice button fills account, invoice, amount and narrative from a
// charge, or the invoice alone for a refund. Nothing is written until SaveDetBtnClick hands the
// whole entry to postPaymentLine, and bSaved tells the opener how the dialog ended.
TChqDetailsForm::TChqDetailsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ChqDetailsForm"))
{
    setAccountingHelp(this, 390);
    // With the customised hints only the title bar is asked for, so the window has no close button
    // and is left through Save or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* group = new QGroupBox(QStringLiteral(" Details "), this);
    PurposeEdit = new ui::CodeBox(group);
    ui::fitToColumn(PurposeEdit, QStringLiteral("CBACCDET"), QStringLiteral("ACCTCODE"));
    PurposeListBtn = new QToolButton(group);
    PurposeListBtn->setText(QStringLiteral("..."));
    PurposeListBtn->setToolTip(QStringLiteral("View/select from account list"));
    PurposeDescLabel = new QLabel(group);
    DeptName = new QLabel(group);
    DetAmtEdit = new ui::NumberBox(group);
    DetAmtEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DetGSTEdit = new ui::NumberBox(group);
    DetGSTEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CheckBox1 = new QCheckBox(QStringLiteral("Add tax"), group);
    NarrativeEdit = new QLineEdit(group);
    ui::fitToColumn(NarrativeEdit, QStringLiteral("CBCHQDET"), QStringLiteral("NARRATIVE"));
    NarrativeEdit->setMinimumWidth(420);
    InvoiceNoEdit = new QLineEdit(group);
    ui::fitToColumn(InvoiceNoEdit, QStringLiteral("CBCHQDET"), QStringLiteral("INVOICENO"));
    InvoiceBtn = new QToolButton(group);
    InvoiceBtn->setText(QStringLiteral("..."));
    InvoiceBtn->setToolTip(QStringLiteral("Select charges for payment"));
    InvoiceLabel = new QLabel(group);

    auto* grid = new QGridLayout(group);
    auto caption = [group](const QString& text, QWidget* buddy) { return captionFor(text, buddy, group); };
    auto row = [](std::initializer_list<QWidget*> widgets) { return widgetRow(widgets); };
    grid->addWidget(caption(QStringLiteral("Account :"), PurposeEdit), 0, 0);
    grid->addLayout(row({PurposeEdit, PurposeListBtn, PurposeDescLabel}), 0, 1);
    grid->addWidget(DeptName, 1, 1);
    grid->addWidget(caption(QStringLiteral("Amount : "), DetAmtEdit), 2, 0);
    grid->addLayout(row({DetAmtEdit, CheckBox1}), 2, 1);
    grid->addWidget(caption(QStringLiteral("Tax :"), DetGSTEdit), 3, 0);
    grid->addLayout(row({DetGSTEdit}), 3, 1);
    grid->addWidget(caption(QStringLiteral("Narrative :"), NarrativeEdit), 4, 0);
    grid->addWidget(NarrativeEdit, 4, 1);
    grid->addWidget(caption(QStringLiteral("Invoice Ref :"), InvoiceNoEdit), 5, 0);
    grid->addLayout(row({InvoiceNoEdit, InvoiceBtn, InvoiceLabel}), 5, 1);

    SaveDetBtn = formButton(this, QStringLiteral("Save F2"), &TChqDetailsForm::SaveDetBtnClick);
    CancelDetBtn = formButton(this, QStringLiteral("Cancel F5"), &TChqDetailsForm::CancelDetBtnClick);
    setFunctionKeyButton(Qt::Key_F2, SaveDetBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelDetBtn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveDetBtn);
    buttons->addWidget(CancelDetBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // textChanged also fires when code sets the text, so loading a line or picking a charge runs
    // the same checks as typing.
    connect(PurposeEdit, &QLineEdit::textChanged, this, [this] { PurposeEditChange(); });
    connect(DetAmtEdit, &QLineEdit::textChanged, this, [this] { DetAmtEditChange(); });
    // Changing the tick works the tax out again from the amount already entered.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { DetAmtEditChange(); });
    connect(PurposeListBtn, &QToolButton::clicked, this, [this] { PurposeListBtnClick(); });
    connect(InvoiceBtn, &QToolButton::clicked, this, [this] { InvoiceBtnClick(); });
    setTabOrder(PurposeEdit, DetAmtEdit);
    setTabOrder(DetAmtEdit, CheckBox1);
    setTabOrder(CheckBox1, DetGSTEdit);
    setTabOrder(DetGSTEdit, NarrativeEdit);
    setTabOrder(NarrativeEdit, InvoiceNoEdit);
    setTabOrder(InvoiceNoEdit, SaveDetBtn);
}

void TChqDetailsForm::FormActivate()
{
    if (activated_)
        return;  // back from a pick list: what the user typed stays
    activated_ = true;
    bSaved = false;
    sInvSupLine.clear();
    InvoiceLabel->clear();
    const bool edit = tEditState == QLatin1String("EDIT");
    setWindowTitle((edit ? QStringLiteral("Editing details of cheque/payment No.:  ")
                         : QStringLiteral("Adding details to cheque/payment No.:  "))
                   + QString::number(iTranNum));
    DetAmtEdit->setEnabled(!bReconciled);
    // While the stored values are filled in, the change handlers must not act as if the user
    // typed: the amount would otherwise replace the line's stored tax with a calculated one.
    loading_ = true;
    if (edit) {
        const std::optional<Payment> p = readPayment(connection(), {iCoyCode, iTranNum});
        // A payment that cannot be read gives an empty list, and the boxes then stay as they were.
        for (const PaymentLine& line : p ? paymentLines(connection(), *p) : QList<PaymentLine>())
            if (line.id == iLineId) {
                InvoiceNoEdit->setText(line.invoiceNo);
                PurposeEdit->setText(line.account);
                NarrativeEdit->setText(line.narrative);
                DetAmtEdit->setMoney(line.total);
                DetGSTEdit->setMoney(line.gst);
                // Kept so that saving an edited line without picking again still names the charge
                // line it pays.
                sInvSupLine = line.chargeLine;
            }
    } else {
        PurposeEdit->setText(sStartAccount);
        DetAmtEdit->setText(QStringLiteral("00.00"));
        DetGSTEdit->setText(QStringLiteral("00.00"));
    }
    loading_ = false;
    // Run again now that loading_ is off: on a new line with a starting account this copies the
    // account's description into the narrative, which was held back during loading. An edited line
    // keeps its own narrative.
    PurposeEditChange();
    PurposeEdit->setFocus();
}

void TChqDetailsForm::PurposeEditChange()
{
    const QString code = PurposeEdit->text().trimmed();
    if (code.isEmpty())
        return;
    const LedgerAccount a = ledgerAccount(connection(), iCoyCode, code);
    // Cleared before the checks, so that each early return below leaves the entry invalid.
    bValidEntry = false;
    if (!a.found) {
        PurposeDescLabel->setText(UnknownAccountText);
        DeptName->clear();
        SaveDetBtn->setEnabled(false);
        return;
    }
    // With bBankAlloc set, the line may only use accounts of the bank account's own branch.
    if (bBankAlloc && a.branch != iBankBranch) {
        PurposeDescLabel->setText(OtherDepartmentText);
        SaveDetBtn->setEnabled(false);
        return;
    }
    bValidEntry = true;
    SaveDetBtn->setEnabled(true);
    bGSTApplies = a.gstApplies;
    dBusPercent = a.businessPercent();
    // An account with allocPer 100 or more is shown as wholly domestic; one with 40 reads "40
    // percent is domestic."
    if (a.domestic && a.allocPer >= 100)
        PurposeDescLabel->setText(a.description + QStringLiteral(" ") + QStringLiteral("is a domestic account."));
    else if (a.domestic)
        PurposeDescLabel->setText(a.description + QStringLiteral(" ") + QString::number(a.allocPer)
                                  + QStringLiteral(" percent is domestic."));
    else
        PurposeDescLabel->setText(a.description);
    // Only a new line takes the account's description, and it does so each time the account
    // changes, replacing what was typed before.
    if (tEditState == QLatin1String("ADD") && !loading_)
        NarrativeEdit->setText(a.description);
    if (a.companyLevel())
        DeptName->setText(QStringLiteral("Company level account"));
    else if (a.deptCode.isEmpty())
        DeptName->setText(QStringLiteral("Department Code does not exist!"));
    else
        DeptName->setText(QStringLiteral("Account belongs to : ") + a.deptCode + QStringLiteral(" ") + a.deptName);
    lineGst_ = bGSTEnabled && a.deptGst;
    setTaxBoxes();
}

// Tax can be entered only when bHasGST, the GST switch, the account's department and the account
// itself all allow it. A reconciled line has both its amount and its tax locked, though the tick
// box may still show.
void TChqDetailsForm::setTaxBoxes()
{
    const bool tax = bHasGST && lineGst_ && bGSTApplies;
    DetGSTEdit->setEnabled(tax && !bReconciled);
    CheckBox1->setVisible(tax);
    DetAmtEdit->setEnabled(!bReconciled);
}

// Proposes the tax for the amount. It holds back while a line is loaded, while only a minus sign
// has been typed, and while the tax box is closed, so a locked tax is never overwritten.
void TChqDetailsForm::DetAmtEditChange()
{
    if (loading_ || DetAmtEdit->text().trimmed() == QLatin1String("-") || !DetGSTEdit->isEnabled())
        return;
    const std::optional<sys::Money> amount = DetAmtEdit->money();
    // An amount that cannot be read yet leaves the last tax standing until it can.
    if (!amount)
        return;
    sys::Money tax;
    // With "Add tax" ticked the amount is taken as without tax: 100.00 at 15 percent proposes
    // 15.00. Unticked, the tax is the part already inside the amount: 13.04 of the same 100.00.
    if (lineGst_ && bGSTApplies && bHasGST)
        tax = CheckBox1->isChecked() ? amount->percent(dGSTPercent) : gstInside(*amount, dGSTPercent);
    if (tax.isZero())
        DetGSTEdit->setText(QStringLiteral("00.00"));
    else
        DetGSTEdit->setMoney(tax);
}

void TChqDetailsForm::PurposeListBtnClick()
{
    company::pickLedgerAccount(this, iCoyCode, PurposeEdit, {.tranType = QStringLiteral("EXP")});
}

void TChqDetailsForm::InvoiceBtnClick()
{
    const QString coy = QString::number(iCoyCode);
    // A refund chooses among the customer's invoices and sets only the invoice number; it names no
    // supplier charge.
    if (bRefund) {
        TClientInvoiceSrchForm invoices(this);
        invoices.sClientCoy = sPayee.trimmed() + QLatin1Char('-') + coy;
        invoices.setWindowTitle(QStringLiteral("Select invoice of  ") + sPayeeLabel + QStringLiteral(" ")
                                + QStringLiteral("for refund."));
        ui::showModal(invoices);
        if (!invoices.bSelected)
            return;
        InvoiceNoEdit->setText(invoices.sInvoiceNo);
        InvoiceLabel->clear();
        // Both lookups below use the key invoice-customer-company, for example A77-C100-1.
        const QString key = invoices.sInvoiceNo + QLatin1Char('-') + sPayee.trimmed() + QLatin1Char('-') + coy;
        const bool billed =
            connection().scalar(QStringLiteral("SELECT INVCLILNK FROM DEBTORS WHERE INVCLILNK = ?"), {key}).isValid();
        // An invoice without a DEBTORS row cannot be refunded yet, so Save is switched off.
        if (!billed) {
            InvoiceLabel->setText(QStringLiteral("Has not been billed."));
            SaveDetBtn->setEnabled(false);
            return;
        }
        const sys::Money total = db::moneyValue(
            connection().scalar(QStringLiteral("SELECT INVAMOUNT FROM CBINVOICE WHERE INVCLICOY = ?"), {key}));
        InvoiceLabel->setText(QStringLiteral("Total amount of invoice is  ") + total.text());
        // Switches Save back on after an unbilled pick, but only if the account is valid too.
        SaveDetBtn->setEnabled(bValidEntry);
        return;
    }
    purchasing::TSelectSuppCharges charges(this);
    charges.iCoyNo = iCoyCode;
    // The list wants the company first, as in 1-ACME, while the CREDITORS key below ends with it,
    // as in A77-ACME-1.
    charges.sSuppCoy = coy + QLatin1Char('-') + sSuppCode;
    charges.setWindowTitle(QStringLiteral("Select charges by : ") + sPayeeLabel + QStringLiteral(" for payment."));
    // Leaving without a pick also drops an earlier one, so the save names no charge line.
    if (ui::showModal(charges) != QDialog::Accepted || charges.sInvSupLine.isEmpty()) {
        sInvSupLine.clear();
        return;
    }
    // The account goes in first because its handler sets the tax flags and, on a new line,
    // overwrites the narrative. The amount set further down then gets its tax by the right flags,
    // and the charge line's narrative comes last and stays.
    PurposeEdit->setText(charges.sAcctNo);
    InvoiceNoEdit->setText(charges.sInvoiceNo);
    sInvSupLine = charges.sInvSupLine;
    db::Query charge(connection());
    charge.setSql(QStringLiteral("SELECT * FROM CREDITORS WHERE INVSUPCOY = :key"));
    charge.bind(QStringLiteral("key"), charges.sInvoiceNo + QLatin1Char('-') + sSuppCode + QLatin1Char('-') + coy);
    charge.open();
    // Without the charge on file the picked line is forgotten, so the save cannot refer to it.
    if (charge.eof()) {
        InvoiceLabel->setText(QStringLiteral("No matching invoice."));
        sInvSupLine.clear();
        return;
    }
    // The balance is for the label only; the amount proposed below is that of the single charge
    // line, not what is due on the whole charge.
    const sys::Money due = purchasing::chargeBalanceOf([&charge](const QString& name) { return charge.value(name); }).due();
    InvoiceLabel->setText(charge.asString(QStringLiteral("DESC")).trimmed() + QStringLiteral("  Total due : ") + due.plainText());
    // A reconciled line keeps its amount and narrative; only the account and the invoice have been
    // taken from the charge.
    if (bReconciled)
        return;
    db::Query line(connection());
    line.setSql(QStringLiteral("SELECT CHAR_AMT, NARRATIVE FROM CBCRDET WHERE INVSUPLINE = :line"));
    line.bind(QStringLiteral("line"), sInvSupLine);
    line.open();
    if (!line.eof()) {
        DetAmtEdit->setMoney(line.asMoney(QStringLiteral("CHAR_AMT")));
        NarrativeEdit->setText(line.asString(QStringLiteral("NARRATIVE")).trimmed());
    }
}

void TChqDetailsForm::SaveDetBtnClick()
{
    // Checked here as well as through the button's state, so an invalid account ends the save
    // without a message.
    if (!bValidEntry)
        return;
    // An empty or unreadable amount becomes zero and is refused below.
    const sys::Money amount = DetAmtEdit->money().value_or(sys::Money());
    // A payment of the same amount to the same payee from the same account on the same day.
    db::Query same(connection());
    same.add(QStringLiteral("Select T.ACCTCODE,T.SUPPLIER,T.CHQDATE, T.TRANNUM from CBCHHDR T"));
    same.add(QStringLiteral("where T.COYCODE=:sCoyCode"));
    same.add(QStringLiteral("and T.AMOUNT=:dAmount"));
    same.add(QStringLiteral("AND T.ACCTCODE =:sBankAcct"));
    same.add(QStringLiteral("AND T.SUPPLIER =:sSuppCode"));
    same.add(QStringLiteral("AND T.TRANNUM <>:sTrannum"));
    same.bind(QStringLiteral("sCoyCode"), QString::number(iCoyCode));
    // Compares whole payments, so the line is added to dOldTotal: with 200.00 there and a line of
    // 50.00, it looks for another payment of 250.00. The payment being worked on is left out by
    // its number.
    same.bind(QStringLiteral("dAmount"), QVariant::fromValue(amount.abs() + dOldTotal));
    same.bind(QStringLiteral("sBankAcct"), sBankAcct);
    same.bind(QStringLiteral("sSuppCode"), sPayee.trimmed());
    same.bind(QStringLiteral("sTrannum"), double(iTranNum));
    same.open();
    for (; !same.eof(); same.next()) {
        // The day is compared here rather than in the query. The first payment of the same day
        // asks the question, and a yes ends the search, so the user is asked once at most.
        if (same.asDate(QStringLiteral("CHQDATE")) != dPayDate)
            continue;
        // Named by its own number: a transfer or cash payment has no cheque number.
        if (!ui::askYesNo(QStringLiteral("New entry matches entry No. ") + QString::number(qint64(same.asDouble(QStringLiteral("TRANNUM"))))
                          + QStringLiteral(" for ") + sPayee.trimmed() + QStringLiteral(". Save anyway?")))
            return;
        break;
    }
    same.close();
    if (amount.isZero()) {
        ui::refuse(LineAmountText);
        return;
    }
    if (amount.isNegative()) {
        ui::refuse(QStringLiteral("Amount must be greater than zero!"));
        ui::refuse(LineAmountText);
        return;
    }
    // A lineId of 0 stands for a new line. "Add tax" counts only while its box is visible, because
    // a tick can remain on a box that an account without tax has hidden.
    PaymentLineEntry entry{.lineId = tEditState == QLatin1String("EDIT") ? iLineId : 0,
                           .account = PurposeEdit->text().trimmed(),
                           .narrative = NarrativeEdit->text(),
                           .amount = amount,
                           .tax = DetGSTEdit->money().value_or(sys::Money()),
                           .addTax = CheckBox1->isVisible() && CheckBox1->isChecked(),
                           .invoiceNo = InvoiceNoEdit->text().trimmed(),
                           .chargeLine = bRefund ? QString() : sInvSupLine};
    PostingOptions options{.openingBalance = bOpeningBalance};
    PaymentPosted posted = postPaymentLine(connection(), {iCoyCode, iTranNum}, entry, options);
    // The posting may come back with a question instead of a result. A yes sends the same entry
    // again with overdraftAccepted set; a no leaves the dialog open with everything as typed.
    if (posted.result == PaymentPosting::Question) {
        ui::beep();
        if (!ui::askYesNo(posted.question)) {
            ui::showMessage(QStringLiteral("Unable to save bank transaction."));
            return;
        }
        options.overdraftAccepted = true;
        posted = postPaymentLine(connection(), {iCoyCode, iTranNum}, entry, options);
    }
    // Also covers the second attempt, which can be refused for another reason. The posting's own
    // text is preferred; without one, the text for the result code is shown.
    if (posted.result != PaymentPosting::Posted) {
        ui::refuse(posted.refusal.isEmpty() ? paymentRefusalText(posted.result) : posted.refusal);
        return;
    }
    bSaved = true;
    accept();
}

void TChqDetailsForm::CancelDetBtnClick()
{
    bSaved = false;
    reject();
}

} // namespace cashbook
