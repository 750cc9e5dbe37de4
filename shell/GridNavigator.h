// The record navigator of the set-up lists: first, prior, next and last buttons over a grid.
#pragma once

#include <functional>

#include <QString>

class QHBoxLayout;
class QWidget;

namespace ui {
class DataGrid;
}

namespace shell {

// Buttons that move `grid`'s selection; `moved` runs after each move.
QHBoxLayout* gridNavigator(QWidget* parent, ui::DataGrid* grid, const QString& hint = {},
                           std::function<void()> moved = {});

// Stops the grid from sorting its rows by a clicked title, for lists whose order is read
// from the database; `clicked` receives the column instead.
void takeOverTitleClicks(ui::DataGrid* grid, std::function<void(int column)> clicked);

} // namespace shell
