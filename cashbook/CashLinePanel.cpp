// The cash-line panels' shared reading of their boxes, refusals and pick lists.
#include "cashbook/CashLinePanel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

#include "cashbook/AcctsListForm.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/Payables.h"
#include "purchasing/SelectSuppCharges.h"
#include "purchasing/SupplierViewForm.h"

namespace cashbook {

std::optional<CashLineEntry> enteredCashLine(const CashLineBoxes& boxes, int coyCode)
{
    const std::optional<sys::Money> amount = boxes.amount->money();
    if (!amount || !amount->isPositive()) {
        ui::refuse(NoAmountText, ui::MessageKind::Warning);
        return std::nullopt;
    }
    CashLineEntry e;
    e.coyCode = coyCode;
    e.account = boxes.account->text().trimmed();
    e.date = boxes.date->date();
    e.narrative = boxes.narrative->text();
    e.amount = *amount;
    e.tax = boxes.tax->money().value_or(sys::Money());
    e.zeroRated = !boxes.zeroRated->isHidden() && boxes.zeroRated->isChecked();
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
    case CashLineSave::NotCash:
    case CashLineSave::Banked:
    case CashLineSave::Missing:
        break;
    }
    return SaveFailedText;
}

std::optional<QString> chooseLedgerAccount(ui::Form* parent, int coyCode, bool choosing)
{
    TAcctsListForm list(parent);
    list.iCoyCode = coyCode;
    list.sTranType = QStringLiteral("BOTH");
    list.SelectBtn->setEnabled(choosing);
    ui::showModal(list);
    if (list.result() == QDialog::Accepted && list.bSelected && choosing)
        return list.CodeHolder;
    return std::nullopt;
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
    chosen.found = charge && lineAmount.isValid();
    if (chosen.found) {
        chosen.lineAmount = sys::Money::fromDouble(lineAmount.toDouble());
        chosen.chargeText = chargeText(*charge);
    }
    return chosen;
}

QString chargeText(const purchasing::Charge& charge)
{
    return charge.description + QStringLiteral("  Total due : ") + charge.due().text();
}

} // namespace cashbook
