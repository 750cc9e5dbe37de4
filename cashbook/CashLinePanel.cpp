// The cash-line panels' shared reading of their boxes, refusals, pick lists, proposed tax and
// supplier side.
#include "cashbook/CashLinePanel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataForm.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/Payables.h"
#include "purchasing/SelectSuppCharges.h"
#include "purchasing/SupplierViewForm.h"

namespace cashbook {

// Carries a cash line from the screen's boxes to its save and fills the boxes from picked or typed
// suppliers and charges. saveEnteredCashLine reads the boxes through enteredCashLine, hands the
// entry to the screen's own post function and turns a refusal into words through cashLineRefusal.
// CashLineSupplier holds the supplier last looked up: the invoice lookup and the charge list both
// work from that, so the supplier has to be resolved first. Its filling_ flag belongs to the form
// and must be raised around box changes whose handlers should stay quiet.
std::optional<CashLineEntry> enteredCashLine(const CashLineBoxes& boxes, int coyCode)
{
    const std::optional<sys::Money> amount = boxes.amount->money();
    if (!amount || !amount->isPositive()) {
        ui::refuse(NoAmountText);
        return std::nullopt;
    }
    CashLineEntry e;
    e.coyCode = coyCode;
    e.account = boxes.account->text().trimmed();
    e.date = boxes.date->date();
    e.narrative = boxes.narrative->text();
    e.amount = *amount;
    // A tax box without a number counts as a default Money and is not refused, unlike the amount.
    e.tax = boxes.tax->money().value_or(sys::Money());
    // isHidden() is true only for a box hidden itself; isVisible() would also be false while its
    // window is not on screen, and a tick would be lost.
    e.zeroRated = !boxes.zeroRated->isHidden() && boxes.zeroRated->isChecked();
    // Supplier and invoice text left behind on a miscellaneous line is not read, so it cannot turn
    // the line into a payment.
    if (boxes.supplierPayment->isChecked()) {
        e.suppCode = boxes.supplier->text().trimmed();
        e.invoiceNo = boxes.invoice->text().trimmed();
    }
    return e;
}

QString cashLineRefusal(CashLineSave result, const QString& invoiceNo, const QString& locked)
{
    switch (result) {
    case CashLineSave::Saved:
        return {};
    case CashLineSave::UnknownAccount:
        return NoAccountText;
    case CashLineSave::NoAmount:
        return NoAmountText;
    case CashLineSave::UnknownSupplier:
        return NoSupplierText;
    case CashLineSave::UnknownCharge:
        return QStringLiteral("Could not find ") + invoiceNo;
    case CashLineSave::Locked:
        return locked;
    // These say nothing a user could correct in the boxes, so they share the general text below.
    case CashLineSave::NotCash:
    case CashLineSave::Banked:
    case CashLineSave::Missing:
        break;
    }
    return SaveFailedText;
}

// Nothing is posted when the amount is refused. Only a db::Error from post is reported here; any
// other exception passes on to the caller.
std::optional<qint64> saveEnteredCashLine(const CashLineBoxes& boxes, int coyCode, bool gstEnabled,
                                          const std::function<CashLinePosted(const CashLineEntry&)>& post,
                                          const QString& locked)
{
    std::optional<CashLineEntry> e = enteredCashLine(boxes, coyCode);
    if (!e)
        return std::nullopt;
    // enteredCashLine leaves this flag alone, so it has to be set before post sees the entry.
    e->gstEnabled = gstEnabled;
    CashLinePosted saved;
    try {
        saved = post(*e);
    } catch (const db::Error& error) {
        ui::showWriteFailure(error, SaveFailedText);
        return std::nullopt;
    }
    if (saved.result != CashLineSave::Saved) {
        ui::refuse(cashLineRefusal(saved.result, e->invoiceNo, locked));
        return std::nullopt;
    }
    return saved.id;
}

std::optional<QString> chooseSupplier(ui::Form* parent, int coyCode, const QString& businessName)
{
    purchasing::TSupplierViewForm list(parent);
    list.iCoyNo = coyCode;
    list.BitBtn3->setVisible(true);
    list.setWindowTitle(QStringLiteral("View/select Suppliers for : ") + businessName);
    if (ui::showModal(list) != QDialog::Accepted)
        return std::nullopt;
    return list.sSelCode;
}

// Does not catch db::Error, so the caller has to. An accepted list with no invoice number counts
// as no choice.
std::optional<ChosenCharge> chooseCharge(ui::Form* parent, db::Connection& connection, int coyCode,
                                         const QString& suppCode, const QString& suppCoy, const QString& caption)
{
    purchasing::TSelectSuppCharges charges(parent);
    charges.iCoyNo = coyCode;
    charges.sSuppCoy = suppCoy;
    charges.setWindowTitle(caption);
    if (ui::showModal(charges) != QDialog::Accepted || charges.sInvoiceNo.isEmpty())
        return std::nullopt;
    ChosenCharge chosen{.invoiceNo = charges.sInvoiceNo, .account = charges.sAcctNo, .invSupLine = charges.sInvSupLine};
    const auto charge = purchasing::readCharge(connection, chargeKeyOf(chosen.invoiceNo, suppCode, coyCode));
    const QVariant lineAmount = connection.scalar(QStringLiteral("SELECT CHAR_AMT FROM CBCRDET WHERE INVSUPLINE = ?"),
                                                  {chosen.invSupLine});
    // Both the charge and the chosen line must be on file. Otherwise lineAmount and chargeText
    // keep their defaults, so callers test found before using them.
    chosen.found = charge && lineAmount.isValid();
    if (chosen.found) {
        chosen.lineAmount = db::moneyValue(lineAmount, QStringLiteral("CHAR_AMT"));
        chosen.chargeText = chargeText(*charge);
    }
    return chosen;
}

QString chargeText(const purchasing::Charge& charge)
{
    return charge.description + QStringLiteral("  Total due : ") + charge.due().text();
}

// Both early returns leave the figure already in the tax box. An account that takes no GST does
// not return early: the proposal is still set, replacing a figure left from another account.
void proposeLineTax(const ui::NumberBox* amount, ui::NumberBox* tax, const LedgerAccount& account, bool gstEnabled,
                    sys::Percent rate)
{
    if (!gstEnabled)
        return;
    const std::optional<sys::Money> figure = amount->money();
    if (!figure)
        return;
    const bool applies = lineTakesGst(gstEnabled, account);
    tax->setMoney(cashTaxProposal(*figure, applies, rate));
}

// Keeps references to the form and its flag, so both must outlive this object.
CashLineSupplier::CashLineSupplier(ui::DataForm& form, CashLineSupplierBoxes boxes, bool& filling, QString notRegistered)
    : form_(form)
    , boxes_(std::move(boxes))
    , filling_(filling)
    , notRegistered_(std::move(notRegistered))
{
}

void CashLineSupplier::showRows(bool shown) const
{
    for (QWidget* w : boxes_.rows)
        w->setVisible(shown);
}

void CashLineSupplier::forget()
{
    // Without this, the last supplier's lack of registration would carry over to a line that has
    // no supplier.
    registered_ = true;
    code_.clear();
    key_.clear();
    name_.clear();
}

void CashLineSupplier::typeChanged()
{
    const bool supplier = boxes_.supplierPayment->isChecked();
    showRows(supplier);
    if (supplier)
        return;
    // The flag keeps the form's handlers from reacting to the emptied boxes. The labels are
    // cleared by hand below, because supplierChanged and invoiceChanged return early on empty text
    // and would leave them standing.
    filling_ = true;
    boxes_.supplier->clear();
    boxes_.invoice->clear();
    filling_ = false;
    boxes_.supplierName->clear();
    boxes_.invoiceDesc->clear();
    forget();
}

void CashLineSupplier::supplierChanged(bool browsing)
{
    const QString code = boxes_.supplier->text().trimmed();
    if (filling_ || code.isEmpty())
        return;
    try {
        const std::optional<purchasing::Supplier> supplier = purchasing::findSupplier(form_.connection(), coyCode_, code);
        if (!supplier) {
            boxes_.supplierName->setText(NoSupplierText);
            // With the code and key gone, invoiceChanged does nothing and pickCharge refuses, so
            // no charge of the previous supplier can be shown under an unknown code.
            code_.clear();
            key_.clear();
            name_.clear();
            return;
        }
        code_ = supplier->code;
        key_ = supplier->key;
        name_ = supplier->name;
        registered_ = supplier->gstRegistered;
        boxes_.supplierName->setText(registered_ ? name_ : name_ + QLatin1Char(' ') + notRegistered_);
        // While browsing, the tax shown belongs to a stored line and must not be overwritten by a
        // lookup.
        if (!registered_ && !browsing)
            boxes_.tax->setText(QStringLiteral("0.00"));
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// The charge of the supplier shown, by its own key: another supplier's invoice of the same number
// is never taken for it.
void CashLineSupplier::invoiceChanged(bool browsing)
{
    const QString invoice = boxes_.invoice->text().trimmed();
    // A charge's key needs the supplier's code, so an invoice typed before a known supplier is not
    // looked up.
    if (filling_ || invoice.isEmpty() || code_.isEmpty())
        return;
    try {
        const auto charge = purchasing::readCharge(form_.connection(), chargeKeyOf(invoice, code_, coyCode_));
        boxes_.invoiceDesc->setText(charge ? chargeText(*charge) : browsing ? NoSuchInvoiceText : InvoiceNotFoundText);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// While browsing, the list still opens but the choice is dropped. filling_ stays down here, since
// the lookup depends on the box's handler running.
void CashLineSupplier::pickSupplier(const QString& businessName, bool browsing)
{
    const auto code = chooseSupplier(&form_, coyCode_, businessName);
    if (code && !browsing) {
        boxes_.supplier->clear();  // so that the lookup runs for the same code too
        boxes_.supplier->setText(*code);
    }
}

void CashLineSupplier::pickCharge(const QString& caption, bool browsing)
{
    // Text in the box is not enough: key_ is filled only by a successful lookup, and the list of
    // charges is selected by it.
    if (boxes_.supplier->text().trimmed().isEmpty() || key_.isEmpty()) {
        ui::refuse(SelectSupplierText);
        return;
    }
    std::optional<ChosenCharge> chosen;
    try {
        chosen = chooseCharge(&form_, form_.connection(), coyCode_, code_, key_, caption);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        return;
    }
    if (!chosen || browsing)
        return;
    // The description is set from the chosen charge below, so the invoice handler is kept from
    // reading it again. The account and amount are set with the flag down, leaving their handlers
    // free to respond.
    filling_ = true;
    boxes_.invoice->setText(chosen->invoiceNo);
    filling_ = false;
    boxes_.account->setText(chosen->account);
    // The account has been filled by now, but the amount box keeps its figure because no line
    // amount was read.
    if (!chosen->found) {
        boxes_.invoiceDesc->setText(InvoiceNotFoundText);
        ui::refuse(QStringLiteral("Could not find ") + chosen->invoiceNo);
        return;
    }
    boxes_.invoiceDesc->setText(chosen->chargeText);
    boxes_.amount->setMoney(chosen->lineAmount);
}

} // namespace cashbook
