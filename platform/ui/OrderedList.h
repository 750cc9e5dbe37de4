// Lists read from the database in the order of a clicked title: the grid over one list read a
// window at a time (db::KeysetList), its title row with the title of the current order drawn
// bold, and the direction that each click turns. A form says what each title lists by and what
// its list selects; the list opens it into the grid at the first row, shows a failed read as an
// error with the grid left empty, and lets go of the rows when the form closes. Opening, the
// last row and a row found by its key cost the same on a list of any length, given an index
// that leads with the condition's equalities and the order's fields.
//
//     class TMyList : public ui::OrderedListForm<ui::PickListForm> {
//         TMyList(QWidget* p) : OrderedListForm(p, "MyList", {{"CLICODE"}, {"", false}}) {}
//         void listByTitle(const QString& field) override {
//             openRows({.select = "SELECT * FROM CLIENTS", .condition = "COYCODE = :coy",
//                       .values = {{"coy", 1}}, .keys = {field}, .identity = db::identity("CLIENTS")});
//         }
//     };
#pragma once

#include <memory>
#include <utility>

#include <QHeaderView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"

namespace db {
class Connection;
class KeysetList;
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

// What an ordered list reads (see db::KeysetList): "SELECT ... FROM ..." without WHERE or ORDER
// BY; the condition with its `:name` values; the fields it is ordered by (the title's field,
// then any that order rows equal in it), all one way; the identity of its rows as the select
// names it (db::identity("I")): rows equal in every field keep the order they were entered in,
// whichever way the list goes.
struct ListRows {
    QString select;
    QString condition;
    QList<std::pair<QString, QVariant>> values;
    QStringList keys;
    QString identity;
    bool descending = false;
};

// The working part of an ordered list, apart from the form it sits in.
class OrderedRows {
public:
    // Puts a bold-title row on `grid`.
    OrderedRows(DataGrid* grid, QList<OrderTitle> titles);
    ~OrderedRows();
    OrderedRows(const OrderedRows&) = delete;
    OrderedRows& operator=(const OrderedRows&) = delete;

    BoldTitleHeader* titleRow() const { return titleRow_; }

    // Shows `rows` of `connection` at their first row; a database error is shown and leaves no
    // rows (false).
    bool open(db::Connection& connection, const ListRows& rows);
    void close();
    bool isOpen() const { return rows_ != nullptr; }

    // A click on `column`: makes its title bold (or none), turns `sortOrder` and returns the field
    // to list by; empty when the list stays as it is.
    QString titleClicked(int column, QString& sortOrder);

private:
    DataGrid* grid_;
    BoldTitleHeader* titleRow_;
    QList<OrderTitle> titles_;
    std::unique_ptr<db::KeysetList> rows_;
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

    // The list as shown: its rows (all of them read: for short lists and tests), the current
    // one (0-based, -1 when none), and a move to a row.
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
    bool descending() const { return direction() == QLatin1String("DESC"); }

    bool openRows(const ListRows& rows) { return list_.open(this->connection(), rows); }
    // Rows are open and at least one is shown.
    bool hasRows() const { return list_.isOpen() && !DBGrid1->isEmpty(); }

private:
    OrderedRows list_;
};

} // namespace ui
