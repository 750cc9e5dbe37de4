// TStockLineForm ("View/Select Stock Lines for: "): the stock line pick list of a company. It
// returns the chosen line code through the modal result OK and sCodeHolder, sorts by code or
// description and opens the line maintenance screen to add lines.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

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

inline const QString kCannotOpenLineMaintenance =
    QStringLiteral("Could not open stock line maintenance.  There's a problem!");

class TStockLineForm : public ui::DataForm {
public:
    explicit TStockLineForm(QWidget* parent = nullptr);
    ~TStockLineForm() override;

    int iCoyCode = 0;
    QString sCodeHolder;
    QString sSortOrder;  // "DESC" or "ASC"; shared by both titles

    void FormActivate() override;
    void FormClose() override;
    void DBGrid1TitleClick(int column);
    void BitBtn2Click();  // Select
    void ExitBtnClick();
    void NewBtnClick();

    ui::DataGrid* DBGrid1 = nullptr;
    ui::BoldTitleHeader* TitleRow = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* BitBtn2 = nullptr;  // Select: enabled by the caller when it can take a code
    QPushButton* NewBtn = nullptr;

private:
    void listLines(const QString& orderBy);

    std::unique_ptr<db::Query> rows_;
};

} // namespace stock
