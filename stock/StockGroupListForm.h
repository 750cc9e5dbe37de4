// TStockGroupListForm ("Select/View stock groups of :  "): the stock group pick list. It shows
// the groups of one line at a time (the caller may name the line to start on), moves between the
// company's lines, returns the chosen group code through the modal result OK and sCodeHolder, and
// opens the line maintenance screen to add groups.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "platform/ui/DataForm.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class DataGrid;
}

namespace stock {

inline const QString kGroupLineNotFound = QStringLiteral("Line code not found.");

class TStockGroupListForm : public ui::DataForm {
public:
    explicit TStockGroupListForm(QWidget* parent = nullptr);
    ~TStockGroupListForm() override;

    int iCoyCode = 0;
    QString sLineCode;  // the line to start on; empty: the company's first line
    QString sCodeHolder;

    void FormActivate() override;
    void FormClose() override;
    void LineCodeEditChange();
    void moveLine(int step);  // -2 first, -1 prior, 1 next, 2 last
    void BitBtn2Click();      // Select
    void ExitBtnClick();
    void NewBtnClick();

    QLineEdit* LineCodeEdit = nullptr;
    QLineEdit* LineDescEdit = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* NewBtn = nullptr;

private:
    void readLines();
    void listGroups(const QString& lineCode);

    std::unique_ptr<db::Query> rows_;
    QStringList lineCodes_;
    QStringList lineDescs_;
    int lineIndex_ = -1;
};

} // namespace stock
