// Pieces that several stock screens build alike: the line and group lists' foot and the groups
// of a line in a grid, the company's lines read for stepping through them, and the layout of
// the small entry dialogs (a box of entries over "Save" and "Cancel").
#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>

class QPushButton;
class QWidget;

namespace ui {
class DataGrid;
class Form;
}
namespace db {
class Connection;
class Query;
}

namespace stock {

// The company's stock lines in code order, codes and descriptions side by side.
struct CompanyLines {
    QStringList codes;
    QStringList descs;
};
CompanyLines companyLines(db::Connection& connection, int coyCode);

// Shows the groups of line `lineCode` in `grid` (none when the code is empty); `rows` takes the
// grid's query. A read failure is shown and leaves the grid empty.
void showLineGroups(ui::DataGrid* grid, std::unique_ptr<db::Query>& rows, db::Connection& connection, int coyCode,
                    const QString& lineCode);

// The foot of a list that picks a line or a group: the grid's navigator, "New", "Select" and
// "Exit" under the grid, each button calling its handler; a double click on a row selects as
// "Select" does while that button is enabled.
struct ListFoot {
    QPushButton* exit = nullptr;
    QPushButton* select = nullptr;
    QPushButton* add = nullptr;
};
// `top`, when given, stands above the grid.
ListFoot layOutPickList(QWidget* form, QWidget* top, ui::DataGrid* grid, const std::function<void()>& select,
                        const std::function<void()>& add, const std::function<void()>& exit);

// Lays out an entry dialog: `box` over "Save" (accepts) and "Cancel " (rejects), on the stock
// screens' colour.
void layOutEntryDialog(ui::Form* dialog, QWidget* box, QPushButton*& save, QPushButton*& cancel);

} // namespace stock
