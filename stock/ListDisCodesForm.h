// TListDisCodesForm ("View stock items"): the stock pick list of a company that keeps stock
// lines. It lists all items or those of the active line, searches by code (or bar code), group,
// description and alternate code, shows non-stock items alone on request, shows an item's
// picture and prints the list.
#pragma once

#include <QStringList>

#include "stock/StockItemList.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {
class RecordNavigator;
}

namespace stock {

inline const QString kLineNotFound = QStringLiteral("Stock line code not found.");
inline const QString kNoLinesEntered = QStringLiteral("Stock lines not entered.");

class TListDisCodesForm : public StockItemListForm {
public:
    explicit TListDisCodesForm(QWidget* parent = nullptr);

    void FormActivate() override;
    void LineCodeEditChange();
    void LinePickBtnClick();
    void AllItemsCheckClick();
    void NonStockCheckClick();
    void SearchCodeEditChange();
    void SearchGroupEditChange();
    void SearchDescEditChange();
    void AltCodeEditChange();
    void DBGrid1TitleClick(int column);
    // The line navigator: first, prior, next, last line of the company.
    void moveLine(int step);

    // The line whose items are listed while "Display all items" is unticked.
    QString activeLine() const { return activeLine_; }

    QGroupBox* ActiveLineBox = nullptr;
    QLineEdit* LineCodeEdit = nullptr;
    QLabel* LineDescLabel = nullptr;
    QToolButton* LinePickBtn = nullptr;
    ui::RecordNavigator* LineNavigator = nullptr;
    QToolButton* FirstLineBtn = nullptr;  // the navigator's buttons
    QToolButton* PriorLineBtn = nullptr;
    QToolButton* NextLineBtn = nullptr;
    QToolButton* LastLineBtn = nullptr;
    QLineEdit* SearchCodeEdit = nullptr;
    QLineEdit* SearchGroupEdit = nullptr;
    QLineEdit* SearchDescEdit = nullptr;
    QLineEdit* AltCodeEdit = nullptr;
    QCheckBox* AllItemsCheck = nullptr;
    QCheckBox* NonStockCheck = nullptr;

private:
    // The filters every list takes: the active line (unless all items are shown), non-stock
    // only, the supplier.
    QList<Condition> filters(bool withLine = true, bool withSupplier = true) const;
    // Step 2 of the list: all items by stock code, or the active line's by group.
    bool listBase();
    // All items (or the active line's) by stock code in the current direction.
    bool listByCode();
    bool codeSearch(const QString& text);

    QStringList lineCodes_;
    QStringList lineDescs_;
    int lineIndex_ = -1;
    QString activeLine_;
};

} // namespace stock
