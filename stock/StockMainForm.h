// TStockMainForm: adds, edits or shows one stock item of the stock hub (its current item, as the
// hub gives it): codes, description, supplier, quantities, prices, bar code with its
// check digit, line and group, the book or clothing fields, special price, point-of-sale
// response, restocking levels and the picture. With it, TExtrasForm, the editor of the item's
// extras prompt.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "platform/ui/Form.h"
#include "platform/ui/ShownRecord.h"
#include "stock/StockHubContext.h"
#include "stock/StockItemRecords.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace db {
class Connection;
}
namespace ui {
class NumberBox;
}

namespace stock {

// "PubList.txt" in the data folder: the publishers of book mode, one a line.
inline const QString kPublisherFile = QStringLiteral("PubList.txt");
// The publishers of the file, in order; blank lines are passed over (entries after them stay).
QStringList readPublishers(const QString& dataFolder);
void writePublishers(const QString& dataFolder, const QStringList& publishers);

class TExtrasForm : public ui::Form {
public:
    explicit TExtrasForm(QWidget* parent = nullptr);
    QLineEdit* TextEdit = nullptr;  // "Text to display :"
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

class TStockMainForm : public ui::Form {
public:
    explicit TStockMainForm(QWidget* parent = nullptr);
    ~TStockMainForm() override;

    // Set by the opener: the connection, company, item (editing and viewing) and the hub's modes.
    StockHubContext context;
    bool bAppending = false;
    bool bEditing = false;
    bool bBrowsing = false;
    int iAccess = 0;
    bool bUpDated = false;
    // The code of the item saved (the hub moves to it).
    QString savedCode() const { return savedCode_; }

    void FormActivate() override;
    void FormClose() override;

    void CodeEditExit();
    void BarCodeEditChange();
    void CheckDigitBtnClick();
    void CopyCodeBtnClick();
    void SuppEditChange();
    void SuppPickBtnClick();
    void LineEditChange();
    void LinePickBtnClick();
    void GroupEditChange();
    void GroupPickBtnClick();
    void PublisherEditChange();
    void PublisherPickBtnClick();
    void AltPickBtnClick();
    void OnSpecialCheckClick();
    void ExtrasCheckClick();
    void SaveBtnClick();
    void CloseBtnClick();
    void CancelBtnClick();
    void ClearFieldsBtnClick();
    void LoadPictureBtnClick();
    void ClearPictureBtnClick();

    QTabWidget* Pages = nullptr;
    // "Stock item details"
    QLineEdit* CodeEdit = nullptr;
    QLineEdit* BusCodeEdit = nullptr;
    QLabel* DescLabel = nullptr;
    QLineEdit* DescEdit = nullptr;
    QLineEdit* SuppEdit = nullptr;
    QLabel* SuppNameLabel = nullptr;
    QToolButton* SuppPickBtn = nullptr;
    ui::NumberBox* OnHandEdit = nullptr;
    QLabel* NewStockLabel = nullptr;
    ui::NumberBox* NewStockEdit = nullptr;
    ui::NumberBox* OnOrderEdit = nullptr;
    ui::NumberBox* TradeEdit = nullptr;
    ui::NumberBox* RetailEdit = nullptr;
    ui::NumberBox* BuyEdit = nullptr;
    ui::NumberBox* DistEdit = nullptr;
    QLineEdit* UnitsEdit = nullptr;
    QLineEdit* BarCodeEdit = nullptr;
    QPushButton* CheckDigitBtn = nullptr;
    QToolButton* CopyCodeBtn = nullptr;
    QLabel* LineLabel = nullptr;
    QLineEdit* LineEdit = nullptr;
    QLabel* LineDescLabel = nullptr;
    QToolButton* LinePickBtn = nullptr;
    QLineEdit* GroupEdit = nullptr;
    QLabel* GroupDescLabel = nullptr;
    QToolButton* GroupPickBtn = nullptr;
    QLabel* AuthorLabel = nullptr;
    QLineEdit* AuthorEdit = nullptr;
    QLabel* PublisherLabel = nullptr;
    QComboBox* PublisherBox = nullptr;
    QToolButton* PublisherPickBtn = nullptr;
    QLabel* EditionLabel = nullptr;
    QLineEdit* EditionEdit = nullptr;
    QLineEdit* AltCodeEdit = nullptr;
    QToolButton* AltPickBtn = nullptr;
    QCheckBox* DiscontinuedCheck = nullptr;
    QCheckBox* PackageCheck = nullptr;
    QCheckBox* NonStockCheck = nullptr;
    QCheckBox* NoPackagePriceCheck = nullptr;
    QLabel* CreatedLabel = nullptr;  // "Created on: " and LAST_SOLD
    // "Item sales details"
    QCheckBox* ExtrasCheck = nullptr;
    QCheckBox* OnSpecialCheck = nullptr;
    QLabel* PercentLabel = nullptr;
    ui::NumberBox* PercentEdit = nullptr;
    QLabel* DollarLabel = nullptr;
    ui::NumberBox* DollarEdit = nullptr;
    QLabel* SpecialStartLabel = nullptr;
    QDateEdit* SpecialStartEdit = nullptr;
    QLabel* SpecialEndLabel = nullptr;
    QDateEdit* SpecialEndEdit = nullptr;
    QDateEdit* ExpiresEdit = nullptr;
    QCheckBox* WarnDiscountCheck = nullptr;
    QLabel* DiscLimitLabel = nullptr;
    ui::NumberBox* DiscLimitEdit = nullptr;
    QButtonGroup* PosResponse = nullptr;
    QCheckBox* OptionalPricesCheck = nullptr;
    QCheckBox* NoLoyaltyCheck = nullptr;
    // "Item restocking"
    ui::NumberBox* MinLevelEdit = nullptr;
    ui::NumberBox* MaxLevelEdit = nullptr;
    QCheckBox* ReplenishCheck = nullptr;
    // "Item picture"
    QLabel* Picture = nullptr;
    QPushButton* LoadPictureBtn = nullptr;
    QPushButton* ClearPictureBtn = nullptr;
    // Buttons
    QPushButton* CloseBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* ClearFieldsBtn = nullptr;

    // The "  POS response" choice shown.
    QString posResponse() const;
    void setPosResponse(const QString& choice);

private:
    QWidget* buildDetailsPage();
    QWidget* buildSalesPage();
    QWidget* buildRestockingPage();
    QWidget* buildPicturePage();
    db::Connection& connection() const;
    void setDefaults();
    void loadItem(const StockItem& item);
    void showSpecialBoxes(bool on);
    void applyBookLabels();
    void showPicture(const QString& path, bool reportFailure);
    void setEntryEnabled(bool enabled);
    StockItemEntries entries() const;
    void openExtrasEditor();

    bool opened_ = false;
    bool loading_ = false;
    std::optional<PackageLink> package_;
    QString itemCode_;     // the item shown (viewing and editing)
    QString itemBarCode_;  // its bar code as stored
    QString itemDesc_;
    QString lastLineFound_;
    int publisherRows_ = 0;
    bool publisherChanged_ = false;
    bool publisherNew_ = false;
    QString savedCode_;
    // The stored item shown for editing, compared with the item as stored when the edit is saved.
    ui::ShownRecord shown_{QStringLiteral("stock item"), QStringLiteral("MATERIALS"), {}};
};

} // namespace stock
