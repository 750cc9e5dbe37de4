// A customer's discount percentages per stock group.
#pragma once

#include <memory>

#include "platform/ui/DataForm.h"

// Declares the form that keeps a customer's discounts per stock group, together with the messages
// it shows. The opener sets the company and customer codes before showing it. From then on the
// mode flags steer it: they decide whether activation reloads, whether row changes reach the entry
// fields and whether a save adds or changes a row.
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
class Query;
}

namespace ui {
class DataGrid;
class RecordMode;
}

namespace customers {

// Serves both as the grid's description of an unknown group and as the label beside the group
// edit.
inline const QString kNoMatchingGroup = QStringLiteral("No matching group.");
inline const QString kNoDiscountsToEdit = QStringLiteral("No discounts to edit. Click 'New' instead.");
inline const QString kNoDiscountsToDelete = QStringLiteral("No discounts to delete.");
inline const QString kSelectValidGroup = QStringLiteral("Please select a valid stock group to apply the discount to!");
inline const QString kDiscountAboveZero = QStringLiteral("Please enter a value greater than zero in the discount field!");

class TQJDiscountsForm : public ui::DataForm {
public:
    explicit TQJDiscountsForm(QWidget* parent = nullptr);
    // Defined in the source file, because the unique_ptr members need the full types of Query and
    // RecordMode to delete them.
    ~TQJDiscountsForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    QString sCliCode;

    // One of these three is true at a time, kept so by setMode. Browsing must start as true, or
    // the first FormActivate would return without loading.
    bool bBrowsing = true;
    bool bAppending = false;
    bool bEditing = false;
    // Result of the last group lookup; saving needs it to be true.
    bool bValidGrp = false;

    void FormActivate() override;
    void FormClose() override;
    // True while adding as well as while editing.
    bool isEditing() const override { return !bBrowsing; }
    void GroupEditChange();
    void GroupPickBtnClick();
    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void ExitBtnClick();

    ui::DataGrid* Grid = nullptr;
    QGroupBox* EntryGroup = nullptr;
    QLineEdit* GroupEdit = nullptr;
    QPushButton* GroupPickBtn = nullptr;
    QLabel* GroupLabel = nullptr;
    QLineEdit* DiscountEdit = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
    void setMode(bool browsing, bool appending, bool editing);
    void showSelectedRow();
    void reload(qint64 selectId = -1);
    qint64 selectedDiscountId() const;
    // Owned here but also pointed to by Grid, so clear the grid's source before replacing or
    // resetting it.
    std::unique_ptr<db::Query> discounts_;
    std::unique_ptr<ui::RecordMode> mode_;
};

} // namespace customers
