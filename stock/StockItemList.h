// What the two stock item pick lists share: the contract with their callers (`iCoyCode`,
// `sSuppCode`, `SelectButton`, `bSelected`, `CodeHolder`, `sAltCodeHolder`), the grid of the
// company's items in the stock colours, the list's SQL built from the conditions that apply,
// the title sort, the picture of the current item, printing the list and choosing an item.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/ui/PickList.h"

class QPushButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class BoldTitleHeader;
class DataGrid;
}

namespace stock {

class StockItemListForm : public ui::PickListForm {
public:
    ~StockItemListForm() override;

    // Set by the caller (optional): only this supplier's items are listed.
    QString sSuppCode;
    // Read back with CodeHolder: the chosen item's alternate code (SRCHNAME).
    QString sAltCodeHolder;
    // Enabled by callers that can take a code, disabled for browsing only.
    QPushButton* SelectButton = nullptr;
    QPushButton* ExitButton = nullptr;
    QPushButton* ImageButton = nullptr;
    QPushButton* PrintButton = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::BoldTitleHeader* TitleRow = nullptr;

    // Direction of the current order: "DESC" or "ASC".
    QString sSortOrder;

    void SelectButtonClick();
    void ExitButtonClick();
    void ImageButtonClick();
    void PrintButtonClick();
    void FormClose() override;

    // The list as shown.
    int rowCount() const;
    int currentRow() const;
    void moveTo(int row);
    QString codeAt(int row) const;

protected:
    // `discontinuedQuestion` is the list's own wording of the question asked before a
    // discontinued item is chosen.
    StockItemListForm(QWidget* parent, const QString& section, const QString& discontinuedQuestion);

    // One condition of the list's WHERE clause with its value.
    struct Condition {
        QString sql;        // "AND UPPER(MATDESC) LIKE UPPER(:sMatDesc) ESCAPE '\'"
        QString parameter;  // "sMatDesc"
        QVariant value;
    };
    // Lists the company's items under `conditions` ordered by `orderBy` ("MATCODE DESC");
    // returns the number of rows shown is not read (lists stay cheap on large files), but whether
    // any row is shown.
    bool listItems(const QList<Condition>& conditions, const QString& orderBy);
    // The supplier condition when `sSuppCode` is set; the non-stock condition when `nonStockOnly`.
    QList<Condition> supplierAndNonStock(bool nonStockOnly, bool withSupplier = true) const;
    // A "contains" condition on `field`: the text matched anywhere, letter case ignored.
    static Condition contains(const QString& field, const QString& parameter, const QString& text);
    QString orderBy(const QString& field) const { return field + QLatin1Char(' ') + sSortOrder; }
    void flipSortOrder();

    // Opens the connection, clears the result fields and sets the caption.
    bool activateList();
    int coyCode() const { return iCoyCode; }
    // Two beeps and the supplier message when the list is empty while a supplier is set.
    void warnWhenSupplierHasNoItems(bool anyRow);

private:
    void showImageButton();

    QString discontinuedQuestion_;
    std::unique_ptr<db::Query> rows_;
    QString listSql_;
    QList<Condition> listConditions_;
};

// The caller's side of the contract, the same for every caller: the line-filtered list when the
// company has stock lines, the all-items list when it has none; `canSelect` enables its select
// button; `suppCode` limits the list to one supplier.
struct StockPick {
    bool selected = false;
    QString code;     // CodeHolder: the chosen MATCODE
    QString altCode;  // sAltCodeHolder: its SRCHNAME
};
StockPick pickStockItem(QWidget* opener, db::Connection& connection, int coyCode, bool canSelect,
                        const QString& suppCode = {});

} // namespace stock
