// What the screens that enter cash lines share, the details of a bank entry and the non-bank
// cash entries (and, for the tax it proposes, the editor of a deposit's line): the line read from
// their boxes, what a refused save says, the pick lists of ledger accounts, suppliers and supplier
// charges with what they hand back, the tax proposed, and the supplier side of a line.
#pragma once

#include <functional>
#include <optional>

#include <QList>

#include <QString>

#include "cashbook/CashLines.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace db {
class Connection;
}
namespace purchasing {
struct Charge;
}
namespace ui {
class CodeBox;
class DataForm;
class Form;
class NumberBox;
}

namespace cashbook {

inline const QString NoAccountText = QStringLiteral("Cannot find account!");
inline const QString NoSupplierText = QStringLiteral("Could not find that supplier.");
inline const QString SaveFailedText = QStringLiteral("Unable to save... try again.");
inline const QString SelectSupplierText = QStringLiteral("Please select a supplier.");
inline const QString InvoiceNotFoundText = QStringLiteral("Invoice not found.");
inline const QString NoSuchInvoiceText = QStringLiteral("Could not find this invoice.");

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

// How a save of a line ended: its result and the id of the line saved.
struct CashLinePosted {
    CashLineSave result = CashLineSave::Saved;
    qint64 id = 0;
};
// Saves the line the boxes hold through `post` (the screen's add or change) and says a refusal or
// a failed write in the screen's words (`locked`: a line a GST return counted); the id of the
// line saved, nullopt when nothing was.
std::optional<qint64> saveEnteredCashLine(const CashLineBoxes& boxes, int coyCode, bool gstEnabled,
                                          const std::function<CashLinePosted(const CashLineEntry&)>& post,
                                          const QString& locked);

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

// The tax proposed for the amount box's figure on `account` (the GST inside it where the company
// records GST and it applies to the account, else 0), set in the tax box. Nothing while the company
// records no GST or the amount box holds no number.
void proposeLineTax(const ui::NumberBox* amount, ui::NumberBox* tax, const LedgerAccount& account, bool gstEnabled,
                    sys::Percent rate);

// The boxes of a cash line's supplier side, wherever the form lays them out.
struct CashLineSupplierBoxes {
    QRadioButton* supplierPayment = nullptr;
    ui::CodeBox* supplier = nullptr;
    QLabel* supplierName = nullptr;
    QLineEdit* invoice = nullptr;
    QLabel* invoiceDesc = nullptr;
    ui::CodeBox* account = nullptr;
    ui::NumberBox* amount = nullptr;
    ui::NumberBox* tax = nullptr;
    QList<QWidget*> rows;  // the supplier and invoice rows, shown only for a supplier payment
};

// The supplier side of a cash line: the supplier typed or picked with its name, the charge typed
// or picked with what is still due on it (the charge line picked fills the account and amount),
// and whether the supplier is registered for GST (a payment to one that is not carries none).
// The form owns the boxes and says whether it is browsing; `filling` is the form's flag that
// keeps its box handlers quiet while boxes are set from here.
class CashLineSupplier {
public:
    CashLineSupplier(ui::DataForm& form, CashLineSupplierBoxes boxes, bool& filling, QString notRegistered);

    void setCompany(int coyCode) { coyCode_ = coyCode; }
    void showRows(bool shown) const;
    // No supplier: the state is forgotten (a registered supplier is assumed); the boxes stay.
    void forget();
    // The type chosen: a miscellaneous line pays no charge, so its supplier boxes are emptied.
    void typeChanged();
    // The supplier box changed: the supplier is looked up and named.
    void supplierChanged(bool browsing);
    // The invoice box changed: the supplier's charge of that number is described.
    void invoiceChanged(bool browsing);
    void pickSupplier(const QString& businessName, bool browsing);
    // The supplier's charge lines waiting for payment, listed under `caption`.
    void pickCharge(const QString& caption, bool browsing);

    bool registered() const { return registered_; }
    const QString& name() const { return name_; }

private:
    ui::DataForm& form_;
    CashLineSupplierBoxes boxes_;
    bool& filling_;
    QString notRegistered_;
    int coyCode_ = 0;
    bool registered_ = true;
    QString code_;  // the supplier's code, key and name as looked up
    QString key_;
    QString name_;
};

} // namespace cashbook
