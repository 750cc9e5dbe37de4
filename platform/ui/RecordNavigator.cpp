// The record navigator "|< < > >|".
#include "platform/ui/RecordNavigator.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QToolButton>

#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"

namespace ui {

// Over a grid the buttons step as its keys do: the grid reads only as far as the row it moves
// to, and the first and last rows by a seek where its source allows, never counting the list.
RecordNavigator::RecordNavigator(QWidget* parent, DataGrid* grid, const QString& hint)
    : RecordNavigator(parent, Step([grid](int step) { stepGrid(grid, step); }), hint)
{
}

void RecordNavigator::stepGrid(DataGrid* grid, int step)
{
    switch (step) {
    case FirstStep:
        grid->selectFirst();
        break;
    case PriorStep:
        grid->selectPrior();
        break;
    case NextStep:
        grid->selectNext();  // stays put past the last row
        break;
    case LastStep:
        grid->selectLast();
        break;
    default:
        break;
    }
}

RecordNavigator::RecordNavigator(QWidget* parent, Cursor cursor, const QString& hint)
    : QWidget(parent)
    , cursor_(std::move(cursor))
{
    build(hint);
}

RecordNavigator::RecordNavigator(QWidget* parent, Step step, const QString& hint)
    : QWidget(parent)
    , step_(std::move(step))
{
    build(hint);
}

void RecordNavigator::build(const QString& hint)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const auto add = [this, row, &hint](const char* caption, const char* name, void (RecordNavigator::*step)()) {
        auto* b = new QToolButton(this);
        b->setText(QLatin1String(caption));
        b->setObjectName(QLatin1String(name) + QStringLiteral("Btn"));
        b->setToolTip(hint.isEmpty() ? QLatin1String(name) : hint);
        b->setMinimumWidth(28);
        connect(b, &QToolButton::clicked, this, [this, step] { (this->*step)(); });
        row->addWidget(b);
        return b;
    };
    FirstButton = add("|<", "First", &RecordNavigator::first);
    PriorButton = add("<", "Prior", &RecordNavigator::prior);
    NextButton = add(">", "Next", &RecordNavigator::next);
    LastButton = add(">|", "Last", &RecordNavigator::last);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RecordNavigator::setHints(const QStringList& hints)
{
    QToolButton* const buttons[] = {FirstButton, PriorButton, NextButton, LastButton};
    for (int i = 0; i < 4 && i < hints.size(); ++i)
        buttons[i]->setToolTip(hints.at(i));
}

void RecordNavigator::first() { step_ ? stepBy(FirstStep) : moveTo(0); }
void RecordNavigator::prior() { step_ ? stepBy(PriorStep) : moveTo(std::max(0, cursor_.current() - 1)); }
void RecordNavigator::next() { step_ ? stepBy(NextStep) : moveTo(std::min(cursor_.count() - 1, cursor_.current() + 1)); }
void RecordNavigator::last() { step_ ? stepBy(LastStep) : moveTo(cursor_.count() - 1); }

bool RecordNavigator::stepTable(db::Table& table, int step)
{
    if (!table.active() || table.isEmpty())
        return false;
    switch (step) {
    case FirstStep: table.first(); break;
    case PriorStep: table.prior(); break;
    case NextStep: table.next(); break;
    case LastStep: table.last(); break;
    default: break;
    }
    // A cursor that was on no row (its row deleted meanwhile) comes back to the nearest end.
    if (!table.hasRow())
        step < 0 ? table.first() : table.last();
    return table.hasRow();
}

void RecordNavigator::stepBy(int step)
{
    step_(step);
    if (moved_)
        moved_();
}

void RecordNavigator::moveTo(int row)
{
    if (cursor_.count() <= 0 || row < 0)
        return;
    cursor_.moveTo(row);
    if (moved_)
        moved_();
}

} // namespace ui
