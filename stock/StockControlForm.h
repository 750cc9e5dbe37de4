// TStockControlForm ("Stock line maintenance for :  "): the stock lines of a company and the
// groups of each line. Lines are added, renamed and deleted (not while they have groups); groups
// are added, changed and deleted (not while an item names them), with their sales-tax flag and
// an optional sale between two dates.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "platform/ui/DataForm.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class DataGrid;
class RecordMode;
}

namespace stock {

class TStockControlForm : public ui::DataForm {
public:
    explicit TStockControlForm(QWidget* parent = nullptr);
    ~TStockControlForm() override;

    int iCoyCode = 0;

    enum class Mode { Browsing, AddingLine, EditingLine, AddingGroup, EditingGroup };
    Mode mode() const { return mode_; }
    bool isEditing() const override { return mode_ != Mode::Browsing; }

    void FormActivate() override;
    void FormClose() override;
    // Lines
    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void moveLine(int step);  // -2 first, -1 prior, 1 next, 2 last
    // Groups
    void NewGroupBtnClick();
    void EditGroupBtnClick();
    void SaveGroupBtnClick();
    void CancelGroupBtnClick();
    void DeleteGroupBtnClick();
    void SaleOnCheckClick();
    void ExitBtnClick();

    // The current line's code ("" when the company has none) and the current group's.
    QString currentLine() const;
    QString currentGroup() const;
    int groupCount() const;
    void moveToGroup(int row);

    QGroupBox* LineBox = nullptr;
    QLineEdit* LineCodeEdit = nullptr;
    QLineEdit* LineDescEdit = nullptr;
    QToolButton* FirstLineBtn = nullptr;
    QToolButton* PriorLineBtn = nullptr;
    QToolButton* NextLineBtn = nullptr;
    QToolButton* LastLineBtn = nullptr;
    ui::DataGrid* GroupGrid = nullptr;
    QWidget* GroupNavigator = nullptr;
    QGroupBox* GroupPanel = nullptr;
    QLineEdit* GroupCodeEdit = nullptr;
    QLineEdit* GroupDescEdit = nullptr;
    QCheckBox* TaxCheck = nullptr;
    QCheckBox* SaleOnCheck = nullptr;
    QLabel* PercentLabel = nullptr;
    QLineEdit* PercentEdit = nullptr;
    QLabel* SaleStartLabel = nullptr;
    QDateEdit* SaleStartEdit = nullptr;
    QLabel* SaleEndLabel = nullptr;
    QDateEdit* SaleEndEdit = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* NewGroupBtn = nullptr;
    QPushButton* EditGroupBtn = nullptr;
    QPushButton* DeleteGroupBtn = nullptr;
    QPushButton* SaveGroupBtn = nullptr;
    QPushButton* CancelGroupBtn = nullptr;

private:
    void setMode(Mode mode);
    void readLines(const QString& keepCode);
    void showLine();
    void showGroup();
    void resetGroupEditor();
    void showSaleControls(bool on);
    void showPanels();

    std::unique_ptr<db::Query> groups_;
    std::unique_ptr<ui::RecordMode> lineMode_;
    std::unique_ptr<ui::RecordMode> groupMode_;
    QStringList lineCodes_;
    QStringList lineDescs_;
    int lineIndex_ = -1;
    Mode mode_ = Mode::Browsing;
    bool writingGroup_ = false;
};

} // namespace stock
