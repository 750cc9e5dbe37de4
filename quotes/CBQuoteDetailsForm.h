// TCBQuoteDetailsForm: adds a line to the quote the quote form shows, or changes its current
// line. The code is looked up among the company's stock items (stock code, then bar code); the
// line is priced as the user types by the entry panel it shares with the invoice line editors
// (invoicing/LineEntryPanel.h: charge, tax, chain price breaks, the item's discount limit), and
// stored through the quote records, which keep the quote's total.
#pragma once

#include <optional>

#include <QString>

#include "company/CompanySettings.h"
#include "invoicing/LineEntryPanel.h"
#include "platform/ui/Form.h"
#include "quotes/LineMessages.h"
#include "quotes/QuickQuotes.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class NumberBox;
}

namespace db {
class Connection;
}

namespace quotes {

inline const QString kAddLine = QStringLiteral("ADD");
inline const QString kEditLine = QStringLiteral("ED");

// Messages of the quote line editor.
inline const QString kEnterLineAmount = QStringLiteral("You must enter a line amount.");
inline const QString kLineNotSaved = QStringLiteral("Save not successful, try again.");
inline const QString kUnitPriceNeeded = QStringLiteral("If you enter'No of Units' you must enter a unit price.");
inline const QString kNonStockItem = QStringLiteral("Non-stock item!");

// What the line editor knows of the quote it works on, given by the quote form that opens it:
// the editor reads no other screen.
struct QuoteContext {
    db::Connection* connection = nullptr;
    QuoteRef ref;
    company::CompanySettings company;
    bool chainPriceBreaks = false;  // chain items' volume discounts in use
    int lineCount = 0;
    int currentLineNo = 0;
};

class TCBQuoteDetailsForm : public ui::Form {
public:
    explicit TCBQuoteDetailsForm(QWidget* parent = nullptr);

    // Set by the opener (the quote form): the quote as it showed it; without a quote the editor
    // does nothing.
    QuoteContext quote;
    QString sCliCode;
    int iLevel = 1;     // access level: buy prices are shown at 1 or below
    QString sActType;   // "ADD" or "ED"

    QGroupBox* DetailsGroup = nullptr;  // " Adding " or " Editing "
    QLineEdit* DescEdit = nullptr;
    QLineEdit* CodeEdit = nullptr;      // "Stock code :"
    QPushButton* CodePickBtn = nullptr;
    ui::NumberBox* UnitPriceEdit = nullptr;
    ui::NumberBox* DiscountEdit = nullptr;
    QLineEdit* UnitTextEdit = nullptr;  // "Units : "
    ui::NumberBox* UnitsEdit = nullptr; // "No of units  :"
    ui::NumberBox* ChargeEdit = nullptr;
    ui::NumberBox* TaxEdit = nullptr;
    QLabel* ChargeTitle = nullptr;  // says whether the charge holds GST
    QLabel* TaxTitle = nullptr;
    QLabel* RetailTitle = nullptr;
    QLabel* RetailLabel = nullptr;
    QLabel* BuyTitle = nullptr;
    QLabel* BuyLabel = nullptr;
    QLabel* TradeTitle = nullptr;
    QLabel* TradeLabel = nullptr;
    QGroupBox* BreaksGroup = nullptr;   // "  Volume discounts  "
    QLabel* Break1Label = nullptr;
    QLabel* Break2Label = nullptr;
    QLabel* Break3Label = nullptr;
    QCheckBox* OverRideCheck = nullptr; // "Over ride"
    QLabel* StatusLabel = nullptr;
    QPushButton* SaveBtn = nullptr;     // "Save F2"
    QPushButton* CancelBtn = nullptr;   // "Cancel F5"

    void FormActivate() override;
    void SaveBtnClick();
    void CancelBtnClick();
    void CodePickBtnClick();

    // The code's change reaction (run by its signal; callable from tests).
    void CodeEditChange();

    bool isStockLine() const { return panel_.stockLine; }
    // The item has volume discounts shown beside the unit price.
    bool isChainItem() const { return panel_.chainItem; }

private:
    void lookUp();
    void showLine();
    void clearBoxes();
    void setPanel();
    void plainCharge();

    // The line's boxes and pricing.
    invoicing::LineEntryPanel panel_;
    bool activated_ = false;
    int editedLineNo_ = 0;
};

} // namespace quotes
