// TMaterialsForm ("Stock management for :  "): the stock hub of one company. A grid of the
// company's items in the stock colours with three searches, add, edit, view and delete of items
// under the in-use guard, the value of stock on hand, and the buttons that open every other
// stock screen. It gives each satellite form it opens what that form works on (satelliteContext):
// the connection, the company, the current item and the hub's modes.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QString>

#include "platform/ui/DataForm.h"
#include "platform/ui/ScreenRegistry.h"
#include "stock/StockHubContext.h"
#include "stock/StockItemRecords.h"
#include "stock/StockSettings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
class KeysetList;
class Table;
}
namespace ui {
class BoldTitleHeader;
class DataGrid;
}

namespace stock {

inline const QString kUnableToOpenTables = QStringLiteral("Unable to open all tables");
inline const QString kNoItemsToEdit = QStringLiteral("There are no stock items to edit.");
inline const QString kWeighingNoPackage = QStringLiteral("Weighing items cannot be made into packages.");
inline const QString kNotDefinedAsPackage = QStringLiteral("This item has not been defined as a package.");
inline const QString kWeighingNoCombo = QStringLiteral("Weighing items cannot be made into combo prices.");
inline const QString kAlreadyComponent =
    QStringLiteral("This item is already part of an option, or is a package or an existing combo deal.");
inline const QString kDefinedAsPackage = QStringLiteral("This item has been defined as a package.");
inline const QString kNoOptionsForCombo = QStringLiteral("This item may not have options. It is part of a combo pricing.");
inline const QString kItemDiscontinued = QStringLiteral("Item has been discontinued.");
inline const QString kNoLoadOverItems = QStringLiteral(
    "You may not load from a text file.  There are already stock items.  Use 'Update from file' to update.");
inline const QString kLabelsPreviewActive = QStringLiteral("The labels preview is still active.  Close it.");

class TMaterialsForm : public ui::DataForm {
public:
    explicit TMaterialsForm(QWidget* parent = nullptr);
    ~TMaterialsForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    QString sGroup;
    bool bfrmCash = true;  // opened from a control panel or the supplier orders
    // Kept by the hub.
    int iAccess = 1;
    bool bHasBooks = false;
    bool bClothing = false;
    int iPrinterId = -1;
    bool bHasOrders = false;
    QString sSortOrder;  // "ASC", "DESC" or empty

    bool isEditing() const override { return changingKind_; }
    void FormActivate() override;
    void FormClose() override;

    // The hub's connection, the current item and its modes, for the satellite forms.
    bool tablesOpen() const { return tablesOpen_; }
    std::optional<StockItem> currentItem();
    QString currentCode() const;
    const StockModes& modes() const { return modes_; }
    // What a satellite opened on item `matCode` is given: the hub's connection, company and modes.
    StockHubContext satelliteContext(const QString& matCode);

    // Buttons
    void AddBtnClick();
    void EditBtnClick();
    void StockGridDblClick();
    void DeleteBtnClick();
    void VolumeDiscountsBtnClick();
    void ItemStylesBtnClick();
    void PackageItemsBtnClick();
    void ComboDealBtnClick();
    void PackagesBtnClick();
    void ListSelectBtnClick();
    void ImageBtnClick();
    void StockConfigBtnClick();
    void StockLinesBtnClick();
    void RefreshTotalsBtnClick();
    void NewItemsBtnClick();
    void LongDescriptionBtnClick();
    void OptionsButtonsBtnClick();
    void StockTakeBtnClick();
    void LoadFromFileBtnClick();
    void UpdateFromFileBtnClick();
    void UpdatePricesBtnClick();
    void CustomerOrdersBtnClick();
    void SupplierOrdersBtnClick();
    void RequisitionsBtnClick();
    void ProcessOrdersBtnClick();
    void ReplenishStockBtnClick();
    void BatchDetailsBtnClick();
    // The label choosers for the current item.
    void NoBarCodeBtnClick();
    void PriceLabelsCheckClick();
    void A4SheetBtnClick();
    void A4SheetNoBarCodesBtnClick();
    void QuantityLabelsBtnClick();
    void WeightLabelsBtnClick();
    void BarCodesBtnClick();
    void BarCodesNoPricesBtnClick();
    void SuppliersBtnClick();
    void MultiItemDiscountsBtnClick();  // "Multi-item discounts"
    void Button13Click();               // "Items on layby"
    void ExitBtnClick();
    // Searches
    void CodeGoBtnClick();
    void DescSearchEditChange();
    void AltSearchEditChange();
    void ClrBtnClick();
    void StockGridTitleClick(int column);

    // The item-kind rules around the package, combo and option editors: the refusal before one
    // opens (empty: it may open), and the change of SUBGROUP after it closed.
    QString kindEditorRefusal(KindEditor editor);
    void applyKindEditorResult(KindEditor editor, bool hasComponents, bool modified);

    // Re-queries the grid and puts it back on `matCode` (the first row when it is gone).
    void requery(const QString& matCode = QString());
    // Moves the grid to the company's item `matCode`; false when it is not listed.
    bool moveToItem(const QString& matCode);
    // Moves the grid to the company's item whose code, else whose bar code, is `text` (upper
    // case); false when neither is found.
    bool moveToCodeOrBarCode(const QString& text);

    // The grid and its surroundings.
    ui::DataGrid* StockGrid = nullptr;
    ui::BoldTitleHeader* TitleRow = nullptr;
    QLineEdit* CodeSearchEdit = nullptr;
    QPushButton* CodeGoBtn = nullptr;
    QLineEdit* DescSearchEdit = nullptr;
    QLineEdit* AltSearchEdit = nullptr;
    QPushButton* ClrBtn = nullptr;
    QLabel* TotalValueLabel = nullptr;
    QLabel* TotalItemsLabel = nullptr;
    QLabel* TotalRetailLabel = nullptr;
    QLabel* PackageLegend = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
    QGroupBox* SalesOptionsBox = nullptr;
    QCheckBox* PriceLabelsCheck = nullptr;
    // Every button by its caption.
    QPushButton* button(const QString& caption) const;
    QPushButton* Button5 = nullptr;   // "Package items"
    QPushButton* Button13 = nullptr;  // "Items on layby"

private:
    void buildLayout();
    bool openTables();
    void applyModes();
    void showTotals();
    void clearTotals();
    void listItems(const QString& orderBy);
    void rowChanged();
    // Runs `open` around the remembered item and re-queries afterwards.
    void keepingItem(const std::function<void()>& open);
    // The screens of other areas, opened by name: for the company, from the hub; keeping the
    // item and re-querying; for the current item (nothing without one).
    ui::ScreenContext screenContext();
    void openKeepingItem(const QString& screen);
    void openForItem(const QString& screen);
    void openItemForm(int mode);
    bool findAndMove(const QString& condition, const QString& parameter, const QVariant& value);
    template <class Editor>
    void openKindEditor(KindEditor kind, const QString& caption);

    // Moves the grid to the item with identity `recordId` and code `matCode`.
    bool moveToRow(qint64 recordId, const QString& matCode);
    // Shows the item `matCode` the grid is on as it is stored now, with the list around it read
    // again from it; re-queries when it is no longer there.
    void showItemAgain(const QString& matCode);

    // The grid's source: the company's items in the order they were added (a cursor that moves
    // by row identity, so a search far down a large list costs no more than one near the top),
    // or, after a title click, a list in the chosen order read a window at a time.
    std::unique_ptr<db::Table> MaterialsTable;
    std::unique_ptr<db::KeysetList> MaterialsQu;
    QHash<QString, QPushButton*> buttons_;
    StockModes modes_;
    QString orderBy_;
    bool tablesOpen_ = false;
    bool changingKind_ = false;
    int rowsShown_ = 0;  // how often rowChanged() has looked at a row
};

// What every opener does: creates the hub for company `coyCode`, shows it modally and frees it.
// `fromCash` is true from the control panels and the supplier orders.
void openStockHub(QWidget* opener, int coyCode, bool fromCash);

} // namespace stock
