// The family of code pick lists over the job-costing code tables (staff, work types, plant,
// overheads, activities): the grid pick list over the company's codes. The opener sets iCoyCode
// (none, or one without a control row: the first company), may disable the select button,
// shows the list modally and reads bSelected and CodeHolder.
#pragma once

#include <QList>
#include <QString>

#include "platform/ui/PickList.h"

namespace jobs {

class CodePickList : public ui::GridPickListForm {
public:
    ~CodePickList() override;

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

    std::unique_ptr<db::Query> openRows(db::Connection& connection) override;
};

} // namespace jobs
