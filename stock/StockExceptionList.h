// The common frame of the stock exception lists (items without a buy price, at a low level, on
// special): a grid of the company's items with a navigator, a description search, "Select" and
// "Exit", titled with the business name. None of them writes data.
#pragma once

#include <memory>
#include <utility>

#include <QList>
#include <QString>
#include <QVariant>

#include "platform/ui/DataGrid.h"
#include "platform/ui/DataForm.h"

class QLineEdit;
class QPushButton;

namespace db {
class Connection;
class Query;
}

namespace ui {
class RecordNavigator;
}

namespace stock {

class StockExceptionList : public ui::DataForm {
public:
    int iCoyCode = 0;  // set by the opener

    void FormClose() override;

    ui::DataGrid* DBGrid1 = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QLineEdit* SearchEdit = nullptr;
    QPushButton* SelectBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    // The codes the grid lists, top to bottom (reads every row).
    QStringList listedCodes() const;

protected:
    using Parameters = QList<std::pair<QString, QVariant>>;
    StockExceptionList(QWidget* parent, const QString& section, const QString& searchCaption,
                       const QList<ui::GridColumn>& columns);
    ~StockExceptionList() override;

    // Connects (once) and titles the window with `prefix` and the business name.
    bool connectAndTitle(const QString& prefix);
    // Lists the rows of `sql` with its parameters; false (after the message) when it fails.
    bool list(const QString& sql, const Parameters& parameters);
    QString searchPattern() const;  // the trimmed search text, found anywhere (db::containsPattern)
    QString currentCode() const;

    virtual void SearchEditChange() = 0;
    virtual void SelectBtnClick() = 0;
    virtual void ExitBtnClick() = 0;

private:
    std::unique_ptr<db::Query> rows_;
};

} // namespace stock
