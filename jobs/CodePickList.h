// The family of code pick lists over the job-costing code tables (staff, work types, plant,
// overheads, activities): a grid of the company's codes with a navigator, "Select" and "Exit".
// The opener sets iCoyCode (none, or one without a control row: the first company), may disable
// the select button, shows the list modally and reads bSelected and CodeHolder.
#pragma once

#include <memory>

#include <QList>
#include <QString>

#include "platform/ui/DataGrid.h"
#include "platform/ui/PickList.h"

class QPushButton;
class QToolButton;

namespace db {
class Connection;
class Query;
}

namespace jobs {

class CodePickList : public ui::PickListForm {
public:
    ~CodePickList() override;

    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* SelectButton = nullptr;
    QPushButton* ExitButton = nullptr;
    QToolButton* FirstButton = nullptr;
    QToolButton* PriorButton = nullptr;
    QToolButton* NextButton = nullptr;
    QToolButton* LastButton = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void SelectButtonClick();
    void ExitBtnClick();

    // The list as shown: the current row (0-based, -1 when empty) and its code.
    int rowCount() const { return DBGrid1->rowCount(); }
    int currentRow() const { return DBGrid1->currentRow(); }
    void moveTo(int row);
    QString codeAt(int row) const;

protected:
    struct Setup {
        QString section;      // placement section of ZRCCash.ini
        QString selectText;   // "&Select" or "Select"
        QString exitText;     // "E&xit" or "Exit"
        QList<ui::GridColumn> columns;
        QString codeField;
        bool striped = false;        // odd records sky blue
        bool hubBackground = false;  // painted RGB(255, 228, 181)
    };
    CodePickList(QWidget* parent, const Setup& setup);

    // The caption for the company's business name.
    virtual QString captionFor(const QString& busName) const = 0;
    // The table listed; rows of the company in order of entry unless orderBy says otherwise.
    virtual QString tableName() const = 0;
    virtual QString orderBy() const { return QString(); }

private:
    Setup setup_;
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Query> rows_;
};

} // namespace jobs
