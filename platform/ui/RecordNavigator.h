// The record navigator "|< < > >|": four buttons that move to the first, prior, next and last
// record of a grid (or of anything that can say where it is and move).
//
// Use, over a grid:
//     Navigator = new ui::RecordNavigator(this, DBGrid1);          // a widget for the layout
//     Navigator->setMoved([this] { showCurrentRecord(); });        // optional
// over a cursor of one's own:
//     Navigator = new ui::RecordNavigator(this, {.count = [..] { return n; },
//                                                .current = [..] { return i; },
//                                                .moveTo = [..](int row) { ... }});
// The record-mode helper disables the navigator while a record is added or edited.
#pragma once

#include <functional>

#include <QString>
#include <QWidget>

class QToolButton;

namespace ui {

class DataGrid;

class RecordNavigator : public QWidget {
public:
    // Where the records are: how many, which is current (-1 for none) and how to move.
    struct Cursor {
        std::function<int()> count;
        std::function<int()> current;
        std::function<void(int row)> moveTo;
    };

    RecordNavigator(QWidget* parent, DataGrid* grid, const QString& hint = {});
    RecordNavigator(QWidget* parent, Cursor cursor, const QString& hint = {});

    QToolButton* FirstButton = nullptr;
    QToolButton* PriorButton = nullptr;
    QToolButton* NextButton = nullptr;
    QToolButton* LastButton = nullptr;

    // Runs after each move the buttons make.
    void setMoved(std::function<void()> moved) { moved_ = std::move(moved); }
    // Moves as the buttons do: nothing when there are no records; prior and next stop at the ends.
    void first();
    void prior();
    void next();
    void last();

private:
    void build(const QString& hint);
    void moveTo(int row);

    Cursor cursor_;
    std::function<void()> moved_;
};

} // namespace ui
