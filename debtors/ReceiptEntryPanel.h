// The entry panel of a customer receipt or supplier refund, shared by the two screens that record
// one (debtors/PaymentsForm.h and debtors/CBClientPaytoDepositForm.h): its boxes, what an empty
// entry and a stored receipt show in them, the credit redemption captions, the receipt they make
// for the postings of debtors/ReceiptPosting.h, and the pick lists its "..." buttons open.
// Each screen lays the boxes out, orders Tab through them and runs its own lookups.
//
// Use:
//     entry_ = new ReceiptEntryPanel(look, this);
//     static_cast<ReceiptEntryBoxes&>(*this) = *entry_;   // the screen's names for the boxes
#pragma once

#include <functional>
#include <optional>

#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "debtors/ReceiptPosting.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace ui {
class CodeBox;
class NumberBox;
}

namespace debtors {

inline const QString kNotFoundText = QStringLiteral("Not found!");
inline const QString kEnterPayerText = QStringLiteral("Enter a client/supplier code.");
inline const QString kSelectPayerText = QStringLiteral("Please select a valid client or supplier code.");
inline const QString kNoInvoiceText = QStringLiteral("Cannot find this invoice!");
inline const QString kNotThisSuppliersText = QStringLiteral("Charge does not belong to this supplier.");
inline const QString kNoChargeText = QStringLiteral("Cannot find this charge!");
inline const QString kNoAccountText = QStringLiteral("Can not find this account!");
inline const QString kNeedClientText = QStringLiteral("Must enter an existing client code!");
inline const QString kNeedAmountText = QStringLiteral("Must enter a payment amount!");
inline const QString kZeroAmountText = QStringLiteral("Payment amount cannot be 0!");
inline const QString kReceiptLockedText = QStringLiteral("This payment has been deposited or counted in a G.S.T. return: "
                                                         "its amount, tax and date cannot be changed.");
inline const QString kReceiptSaveFailedText = QStringLiteral("The payment could not be saved.  Please try again.");

// The boxes both screens name alike; a screen that derives from it keeps these names.
struct ReceiptEntryBoxes {
    QGroupBox* EntryPanel = nullptr;
    QGroupBox* TypeGroup = nullptr;
    QRadioButton* SupplierRadio = nullptr;
    QCheckBox* ZeroRatedCheck = nullptr;
    QLabel* PayerCaption = nullptr;
    ui::CodeBox* PayerEdit = nullptr;
    QLabel* PayerNameLabel = nullptr;
    QLabel* InvoiceCaption = nullptr;
    QLineEdit* InvoiceEdit = nullptr;
    QToolButton* InvoiceListBtn = nullptr;
    QLabel* InvoiceDescLabel = nullptr;
    ui::CodeBox* AccountEdit = nullptr;
    QToolButton* AccountListBtn = nullptr;
    QDateEdit* DateEdit = nullptr;
    QLabel* AmountCaption = nullptr;
    ui::NumberBox* AmountEdit = nullptr;
    QLabel* TaxCaption = nullptr;
    ui::NumberBox* TaxEdit = nullptr;
    QComboBox* PayMethodCombo = nullptr;
    QGroupBox* JobGroup = nullptr;
    QLabel* JobNoLabel = nullptr;
    QLabel* JobDescLabel = nullptr;
    QLabel* GstLabel = nullptr;
};

// The words by which the screens' panels differ.
struct ReceiptPanelLook {
    QString title;         // the panel's caption
    QString customerText;  // the customer payment's radio
    QString supplierText;  // the supplier refund's radio
    QString amountText;    // the amount's caption outside a credit redemption
    QString dueText;       // the amount due's caption until a receipt is shown
    QString jobTitle;      // the caption of the job the payment is for
    QStringList payMethods;
};

class ReceiptEntryPanel : public QGroupBox, public ReceiptEntryBoxes {
public:
    ReceiptEntryPanel(const ReceiptPanelLook& look, QWidget* parent);

    // The boxes each screen names its own way.
    QRadioButton* CustomerRadio = nullptr;
    QButtonGroup* Kinds = nullptr;  // the two radios; clicked when the user picks one
    QToolButton* PayerListBtn = nullptr;
    QLabel* DueCaption = nullptr;
    QLineEdit* DueEdit = nullptr;  // read only: what the invoice or charge still owes
    QLabel* AccountLabel = nullptr;
    QLineEdit* NarrativeEdit = nullptr;

    bool customerKind() const;
    // The empty entry: a customer payment of today, no payer, amounts of "00.00".
    void clear();
    // The boxes of the stored receipt `field` reads (a TRANJOU row); gives its pay method's place.
    int show(const std::function<QVariant(const char*)>& field);
    // The captions of a credit redemption (on) or of a payment; hides what a redemption has not.
    void setCreditRedemption(bool on);
    // The receipt as typed, for the postings; the screen sets the tax, the job and what it showed
    // as due.
    ReceiptEntry entry(int coyCode) const;
    // Why the amount typed cannot be saved (none, or nought); none when it can.
    std::optional<QString> amountRefusal() const;

private:
    QString amountText_;
};

// The screen's answer to a save refused by the postings; none for a save and for the outcomes
// each screen answers its own way (a receipt gone, what is owed changed meanwhile).
std::optional<QString> receiptSaveRefusal(ReceiptSave result, bool customer);

// The pick lists of the panel's "..." buttons, opened from `opener`. Each gives the code chosen,
// or none when the user chose nothing or the screen only shows (`selecting` false).
// A customer from the client list, or a supplier from the supplier list titled with `companyName`.
std::optional<QString> pickPayer(QWidget* opener, int coyCode, bool customer, bool selecting, const QString& companyName);
// One of the payer's invoices, or one of the supplier's charges; without a payer the user is
// asked for one first.
std::optional<QString> pickInvoice(QWidget* opener, int coyCode, bool customer, const QString& payer,
                                   const QString& payerName, bool selecting);

} // namespace debtors
