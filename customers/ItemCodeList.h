// The shared body of the three item code lists (brands, models, types of service items): a
// company's rows of one code table in order of entry, odd rows sky blue, "Select" hands back the
// code of the current row.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/PickList.h"

class QPushButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class DataGrid;
}

namespace customers {

class ItemCodeList : public ui::PickListForm {
public:
    ~ItemCodeList() override;

    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "Select"
    QPushButton* BitBtn2 = nullptr;  // "Exit"

    void FormActivate() override;
    void FormClose() override;
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    ItemCodeList(QWidget* parent, const QString& section, const QString& table, const QString& codeField,
                 const QString& descField, const QString& descTitle);

private:
    QString table_;
    QString codeField_;
    std::unique_ptr<db::Query> codes_;
};

} // namespace customers
