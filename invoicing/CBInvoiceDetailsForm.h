// TCBInvoiceDetailsForm: adds a line to the invoice the invoice form shows, or edits its current
// line: stock look-up by code or bar code, pricing as the user types (price breaks of chain
// items, the discount limit, tax), and the posting of the line with its stock and the invoice's
// totals through the invoicing unit.
#pragma once

#include <QString>

#include "invoicing/LinePricing.h"
#include "platform/ui/Form.h"
#include "stock/PriceBreaks.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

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

class TCBInvoiceDetailsForm : public ui::Form {
public:
    explicit TCBInvoiceDetailsForm(QWidget* parent = nullptr);
    ~TCBInvoiceDetailsForm() override;

    // Set by the opener (the invoice form).
    QString sActType;      // "ADD" or "ED"
    QString sCliCode;
    QString sJobNo;        // editing with a job number locks the line content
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
    void FormClose() override;
    void SaveDetBitBtnClick();
    void CancelDetBitBtnClick();
    void SpeedButton5Click();

    // Change reactions of the boxes (run by their signals; callable from tests).
    void CodeEditChange();
    void UnitsEditChange();
    void UnitPriceEditChange();
    void DiscountEditChange();
    void ChargeEditChange();

    bool isStockLine() const { return bFrmStock; }
    bool isChainItem() const { return bFerrowick; }
    double breakPrice() const { return dWQRRP; }

private:
    void lookUp();
    void showLine(int lineNo);
    void clearBoxes();
    void setPanel();
    void plainCharge();
    void chainCharge();
    void lineTax();
    bool filled(const QLineEdit* box) const;
    double value(const QLineEdit* box) const;
    void setMoney(QLineEdit* box, double amount);

    LinePricing pricing_;
    bool activated_ = false;
    bool bFerrowickInst = false;
    bool bFerrowick = false;
    bool bFrmStock = false;
    bool bIsStock = true;
    bool bHasPackage = false;
    bool bDiscontinued = false;
    bool bDisplaying = true;
    bool bStylePicked = false;
    double dDiscLimit = 0;
    double dRetail = 0;
    stock::PriceBreaks breaks_;
    double dWQRRP = 0;
    double dOldNetLineAmt = 0;
    double dOldGSTLineAmt = 0;
    double dOldItemCnt = 0;
    int editedLineNo_ = 0;
};

} // namespace invoicing
