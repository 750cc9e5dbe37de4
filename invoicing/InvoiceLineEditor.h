// What the two invoice line editors share: the stock or free line of the invoice the invoice
// form shows (its "  Details  " panel), with stock look-up by code or bar code, pricing as the
// user types (price breaks of chain items, the discount limit, tax) and the posting of the line
// with its stock and the invoice's totals through the invoicing unit. Its boxes and their pricing
// are the line entry panel the quote line editor uses too. The ordinary editor
// (TCBInvoiceDetailsForm) is this panel alone; the job-card editor shows it as its general tab
// beside staff time and plant.
#pragma once

#include <optional>

#include <QString>

#include "company/CompanySettings.h"
#include "invoicing/InvoicePosting.h"
#include "invoicing/LineEntryPanel.h"
#include "invoicing/LinePricing.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace ui {
class NumberBox;
}

namespace invoicing {

// Messages of the line editor.
inline const QString kChargeZero = QStringLiteral("Charge amount must not be zero.");
inline const QString kSaveNotSuccessful = QStringLiteral("Save not successful, try again.");
inline const QString kStockNotUpdated = QStringLiteral("Inventory not updated with new stock level for this item.");
inline const QString kDiscontinued = QStringLiteral("This item has been discontinued!");
inline const QString kPackageWithoutComponents = QStringLiteral("The item set as a package but has no components.");
inline const QString kNonStockItem = QStringLiteral("Non-stock item!");
inline const QString kOnBackOrder = QStringLiteral("On back order");
// ... and those of the job-card editor's general line.
inline const QString kJobCardChargeZero = QStringLiteral("Please enter a charge amount.");
inline const QString kJobCardPackageWithoutComponents =
    QStringLiteral("Stock item set as a package but has no components.");

// The amount boxes of the invoice screens: right-aligned, as wide as an amount; a read-only one
// shows a total or a computed amount.
ui::NumberBox* amountBox(QWidget* parent);
QLineEdit* readOnlyAmountBox(QWidget* parent);

inline const QString kAddLine = QStringLiteral("ADD");
inline const QString kEditLine = QStringLiteral("ED");

// What a line editor knows of the invoice it works on, as the invoice form showed it when it
// opened the editor: the editor reads no other screen.
struct InvoiceContext {
    db::Connection* connection = nullptr;
    InvoiceRef ref;
    company::CompanySettings company;
    bool zeroRated = false;         // "Zero rated supplies" ticked
    bool chainPriceBreaks = false;  // chain items' volume discounts in use
    bool jobInvoice = false;
    QString jobNo;                  // a job invoice's job number
    bool styles = false;            // styles in use (clothing mode)
    int access = 0;                 // access level: buy prices are shown at 1 or below
    int lineCount = 0;
    int currentLineNo = 0;
};

class InvoiceLineEditor : public ui::Form {
public:
    ~InvoiceLineEditor() override;

    // Set by the opener (the invoice form); without an invoice the editor does nothing.
    InvoiceContext invoice;
    QString sActType;      // "ADD" or "ED"
    QString sCliCode;
    QString sJobNo;
    bool bBilled = false;  // the invoice has payments: only the description may change

    QGroupBox* DetailsGroup = nullptr;
    QLineEdit* DescEdit = nullptr;
    QLabel* NonStockLabel = nullptr;
    QGroupBox* ContentGroup = nullptr;   // "  Line Content"
    QLineEdit* CodeEdit = nullptr;
    QPushButton* SpeedButton5 = nullptr; // stock pick list
    QLabel* RetailLabel = nullptr;
    QLabel* BuyLabel = nullptr;
    QLabel* TradeLabel = nullptr;
    QLabel* DistLabel = nullptr;
    QLabel* RetailTitle = nullptr;
    QLabel* BuyTitle = nullptr;
    QLabel* TradeTitle = nullptr;
    QLabel* DistTitle = nullptr;
    ui::NumberBox* UnitPriceEdit = nullptr;
    ui::NumberBox* DiscountEdit = nullptr;
    ui::NumberBox* UnitsEdit = nullptr;
    ui::NumberBox* ChargeEdit = nullptr;
    QLabel* ChargeTitle = nullptr;       // says whether the charge holds GST
    ui::NumberBox* TaxEdit = nullptr;
    QLabel* TaxTitle = nullptr;
    QLineEdit* UnitTextEdit = nullptr;   // "Units : "
    QGroupBox* BreaksGroup = nullptr;    // "  Volume discounts  "
    QLabel* Break1Label = nullptr;
    QLabel* Break2Label = nullptr;
    QLabel* Break3Label = nullptr;
    QCheckBox* OverRideCheck = nullptr;  // "Over ride"
    QCheckBox* BackOrderCheck = nullptr; // "Include "on back order"."
    QPushButton* SaveDetBitBtn = nullptr;
    QPushButton* CancelDetBitBtn = nullptr;

    void FormActivate() override;
    virtual void SaveDetBitBtnClick() = 0;
    void CancelDetBitBtnClick();
    void SpeedButton5Click();

    // The code's change reaction (run by its signal; callable from tests).
    void CodeEditChange();

    bool isStockLine() const { return panel_.stockLine; }
    // The item has volume discounts shown beside the unit price.
    bool isChainItem() const { return panel_.chainItem; }
    // The item is the chain supplier's: its prices hold GST.
    bool isChainSupplierItem() const { return panel_.chainSupplier; }
    sys::Money breakPrice() const { return panel_.breakPrice; }

protected:
    // `jobCard`: the general line of the job-card editor, whose pricing, price panel and texts
    // differ a little from the ordinary editor's.
    InvoiceLineEditor(QWidget* parent, const QString& section, bool jobCard);

    // Runs once, on the first activation, after the company's settings are read and the
    // general panel reset.
    virtual void activateLines() = 0;

    bool adding() const { return sActType == kAddLine; }
    // The general panel: cleared for a new line, or showing stored line `lineNo`.
    void startGeneralLine();
    void showGeneralLine(int lineNo);
    void rememberGeneralLine();
    // Posts the general line through the invoicing unit, with the editor's refusals and
    // messages; true when it was written.
    bool saveGeneralLine(const LineEntry& jobFields);

    // The job number and link written on a job invoice's lines, empty otherwise.
    LineEntry jobLineFields() const;

    static bool filled(const QLineEdit* box) { return filledBox(box); }
    // What a number box holds (0 when empty, a lone "-" or not a number).
    static sys::Money money(const QLineEdit* box) { return boxMoney(box); }
    static sys::Quantity quantity(const QLineEdit* box) { return boxQuantity(box); }
    static sys::Percent percent(const QLineEdit* box) { return boxPercent(box); }

    // The general line's boxes and pricing.
    LineEntryPanel panel_;
    int editedLineNo_ = 0;

private:
    void lookUp();
    void showLine(int lineNo);
    void setPanel();
    void plainCharge();

    const bool jobCard_;
    bool activated_ = false;
    bool bIsStock = true;
    bool bHasPackage = false;
    bool bDiscontinued = false;
    bool bStylePicked = false;
    sys::Money dOldNetLineAmt;
    sys::Money dOldGSTLineAmt;
    sys::Quantity dOldItemCnt;
};

} // namespace invoicing
