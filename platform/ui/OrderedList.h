// Lists read from the database in the order of a clicked title: the grid over one query, its
// title row with the title of the current order drawn bold, and the direction that each click
// turns. A form says what each title lists by and builds its own query; the list opens it into
// the grid at the first row, shows a failed read as an error with the grid left empty, and lets
// go of the rows when the form closes.
//
//     class TMyList : public ui::OrderedListForm<ui::PickListForm> {
//         TMyList(QWidget* p) : OrderedListForm(p, "MyList", {{"CLICODE"}, {"", false}}) {}
//         void listByTitle(const QString& field) override {
//             openRows([&](db::Query& q) { q.add("SELECT ..."); q.add(orderBy(field)); });
//         }
//     };
#pragma once

#include <functional>
#include <memory>

#include <QHeaderView>
#include <QList>
#include <QString>

#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"

namespace db {
class Connection;
class Query;
}

namespace ui {

// What a click on one title does: the field the list is read again in the order of (empty: the
// click only turns the direction for the next one), and whether the title is then drawn bold.
struct OrderTitle {
    QString field;
    bool bold = true;
};

// "ASC" or "DESC" as the order's direction: anything but "DESC" reads ascending.
QString orderDirection(const QString& sortOrder);

// The working part of an ordered list, apart from the form it sits in.
class OrderedRows {
public:
    // Puts a bold-title row on `grid`.
    OrderedRows(DataGrid* grid, QList<OrderTitle> titles);
    ~OrderedRows();
    OrderedRows(const OrderedRows&) = delete;
    OrderedRows& operator=(const OrderedRows&) = delete;

    BoldTitleHeader* titleRow() const { return titleRow_; }

    // Builds a query on `connection` with `build`, opens it and shows it at its first row; a
    // database error is shown and leaves no rows (false).
    bool open(db::Connection& connection, const std::function<void(db::Query&)>& build);
    void close();
    bool isOpen() const { return rows_ != nullptr; }

    // A click on `column`: makes its title bold (or none), turns `sortOrder` and returns the field
    // to list by; empty when the list stays as it is.
    QString titleClicked(int column, QString& sortOrder);

private:
    DataGrid* grid_;
    BoldTitleHeader* titleRow_;
    QList<OrderTitle> titles_;
    std::unique_ptr<db::Query> rows_;
};

// An ordered list on a form base (a DataForm or a pick list).
template <class Base>
class OrderedListForm : public Base {
public:
    DataGrid* DBGrid1 = nullptr;
    BoldTitleHeader* TitleRow = nullptr;
    // The direction of the current order ("ASC" or "DESC"); the next title click turns it.
    QString sSortOrder;

    void FormClose() override
    {
        list_.close();
        this->closeConnection();
    }

    void DBGrid1TitleClick(int column)
    {
        const QString field = list_.titleClicked(column, sSortOrder);
        if (!field.isEmpty())
            listByTitle(field);
    }

    // The list as shown: its rows, the current one (0-based, -1 when none), and a move to a row.
    int rowCount() const { return DBGrid1->rowCount(); }
    int currentRow() const { return DBGrid1->currentRow(); }
    void moveTo(int row)
    {
        if (row >= 0 && row < rowCount())
            DBGrid1->setCurrentRow(row);
    }

protected:
    OrderedListForm(QWidget* parent, const QString& section, QList<OrderTitle> titles)
        : Base(parent, section), DBGrid1(new DataGrid(this)), list_(DBGrid1, std::move(titles))
    {
        TitleRow = list_.titleRow();
        QObject::connect(TitleRow, &QHeaderView::sectionClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    }

    // Reads the list again in the order of `field` (a title's field, never typed text).
    virtual void listByTitle(const QString& field) = 0;

    // The order as the list first shows it: `sortOrder`, no title bold.
    void startOrder(const QString& sortOrder)
    {
        sSortOrder = sortOrder;
        TitleRow->setBoldSection(-1);
    }
    QString direction() const { return orderDirection(sSortOrder); }
    QString orderBy(const QString& field) const { return QStringLiteral("ORDER BY ") + field + QLatin1Char(' ') + direction(); }

    bool openRows(const std::function<void(db::Query&)>& build) { return list_.open(this->connection(), build); }
    // Rows are open and at least one is shown.
    bool hasRows() const { return list_.isOpen() && !DBGrid1->isEmpty(); }

private:
    OrderedRows list_;
};

} // namespace ui
