// What the two screens that enter cash lines share, the details of a bank entry and the non-bank
// cash entries: the line read from their boxes, what a refused save says, and the pick lists of
// ledger accounts, suppliers and supplier charges with what they hand back.
#pragma once

#include <optional>

#include <QString>

#include "cashbook/CashLines.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace db {
class Connection;
}
namespace purchasing {
struct Charge;
}
namespace ui {
class CodeBox;
class Form;
class NumberBox;
}

namespace cashbook {

inline const QString NoAccountText = QStringLiteral("Cannot find account!");
inline const QString NoSupplierText = QStringLiteral("Could not find that supplier.");
inline const QString SaveFailedText = QStringLiteral("Unable to save... try again.");

struct CashLineBoxes {
    ui::CodeBox* account = nullptr;
    QDateEdit* date = nullptr;
    QLineEdit* narrative = nullptr;
    ui::NumberBox* amount = nullptr;
    ui::NumberBox* tax = nullptr;
    QCheckBox* zeroRated = nullptr;  // counts only while shown
    QRadioButton* supplierPayment = nullptr;
    ui::CodeBox* supplier = nullptr;
    QLineEdit* invoice = nullptr;
};
// The line the boxes hold; nullopt, after the refusal, when the amount is not above 0.
std::optional<CashLineEntry> enteredCashLine(const CashLineBoxes& boxes, int coyCode);

// What a save refused with `result` says; `locked`: the screen's words for a line a GST return
// counted.
QString cashLineRefusal(CashLineSave result, const QString& invoiceNo, const QString& locked);

// The company's ledger accounts, to choose from while `choosing` (else only to look at); the
// account chosen.
std::optional<QString> chooseLedgerAccount(ui::Form* parent, int coyCode, bool choosing);
// The company's suppliers with "Select"; the supplier chosen.
std::optional<QString> chooseSupplier(ui::Form* parent, int coyCode, const QString& businessName);

// A charge line chosen for payment, the charge it belongs to and the line's amount.
struct ChosenCharge {
    QString invoiceNo;
    QString account;
    QString invSupLine;
    bool found = false;  // the charge and its line are on file
    sys::Money lineAmount;
    QString chargeText;  // chargeText() of the charge
};
// The charge lines of supplier `suppCode` (key `suppCoy`) waiting for payment, the list captioned
// `caption`; nullopt when none was chosen.
std::optional<ChosenCharge> chooseCharge(ui::Form* parent, db::Connection& connection, int coyCode,
                                         const QString& suppCode, const QString& suppCoy, const QString& caption);
// What an invoice label says of a charge: its description and what is still due on it.
QString chargeText(const purchasing::Charge& charge);

} // namespace cashbook
