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
// over a list the form steps through itself (first -2, prior -1, next 1, last 2):
//     Navigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int s) { moveCustomer(s); }));
// The record-mode helper disables the navigator while a record is added or edited.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <QWidget>

class QToolButton;

namespace db {
class Table;
}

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

    // The form's own step through its list: -2 first, -1 prior, 1 next, 2 last.
    using Step = std::function<void(int step)>;
    enum Steps { FirstStep = -2, PriorStep = -1, NextStep = 1, LastStep = 2 };

    RecordNavigator(QWidget* parent, DataGrid* grid, const QString& hint = {});
    RecordNavigator(QWidget* parent, Cursor cursor, const QString& hint = {});
    RecordNavigator(QWidget* parent, Step step, const QString& hint = {});

    QToolButton* FirstButton = nullptr;
    QToolButton* PriorButton = nullptr;
    QToolButton* NextButton = nullptr;
    QToolButton* LastButton = nullptr;

    // One hint per button, first to last ("First quote", "Prior quote", ...), where one hint
    // for all four would not say which way each moves.
    void setHints(const QStringList& hints);
    // Runs after each move the buttons make.
    void setMoved(std::function<void()> moved) { moved_ = std::move(moved); }
    // Moves as the buttons do: nothing when there are no records; prior and next stop at the ends.
    void first();
    void prior();
    void next();
    void last();

    // A step of the buttons (FirstStep … LastStep) on a table cursor: prior stays on the first
    // row and next on the last, so the navigator never moves past either end. Returns whether
    // the cursor stands on a row afterwards (false on an empty table).
    static bool stepTable(db::Table& table, int step);
    // A step of the buttons on a grid, as its keys step: the first and last rows by a seek where
    // its source allows, never counting the list.
    static void stepGrid(DataGrid* grid, int step);

private:
    void build(const QString& hint);
    void moveTo(int row);
    void stepBy(int step);

    Cursor cursor_;
    Step step_;
    std::function<void()> moved_;
};

} // namespace ui
