// The record navigator of the set-up lists.
#include "shell/GridNavigator.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolButton>

#include "platform/ui/DataGrid.h"

namespace shell {

// Builds a row of four buttons that move a grid's selection, and hands a grid's title clicks to
// the caller instead of its own handler. The returned layout has no parent yet, so the caller must
// add it to one.
QHBoxLayout* gridNavigator(QWidget* parent, ui::DataGrid* grid, const QString& hint, std::function<void()> moved)
{
    auto* row = new QHBoxLayout;
    struct Step {
        const char* caption;
        const char* name;
        std::function<int()> target;
    };
    // With 5 rows, Prior on row 0 gives max(0, -1) = 0 and Next on row 4 gives min(4, 5) = 4.
    const QList<Step> steps = {
        {"|<", "First", [] { return 0; }},
        {"<", "Prior", [grid] { return std::max(0, grid->currentRow() - 1); }},
        {">", "Next", [grid] { return std::min(grid->rowCount() - 1, grid->currentRow() + 1); }},
        {">|", "Last", [grid] { return grid->rowCount() - 1; }},
    };
    for (const Step& step : steps) {
        auto* b = new QToolButton(parent);
        b->setText(QLatin1String(step.caption));
        b->setObjectName(QLatin1String(step.name) + QStringLiteral("Btn"));
        b->setToolTip(hint);
        b->setAutoRaise(false);
        // The target is copied because `steps` ends with this function. An empty grid is left
        // alone, since Last would ask for row -1.
        QObject::connect(b, &QToolButton::clicked, parent, [grid, target = step.target, moved] {
            if (grid->isEmpty())
                return;
            grid->setCurrentRow(target());
            if (moved)
                moved();
        });
        row->addWidget(b);
    }
    row->addStretch();
    return row;
}

void takeOverTitleClicks(ui::DataGrid* grid, std::function<void(int column)> clicked)
{
    QHeaderView* header = grid->horizontalHeader();
    // Must come before the connect below, which also has the grid as receiver and would be dropped
    // too.
    QObject::disconnect(header, &QHeaderView::sectionClicked, grid, nullptr);
    header->setSortIndicatorShown(false);
    header->setCursor(Qt::PointingHandCursor);
    QObject::connect(header, &QHeaderView::sectionClicked, grid, std::move(clicked));
}

} // namespace shell
