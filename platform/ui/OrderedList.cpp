// Lists read from the database in the order of a clicked title.
#include "platform/ui/OrderedList.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/KeysetList.h"
#include "platform/ui/Dialogs.h"

namespace ui {

QString orderDirection(const QString& sortOrder)
{
    // The answer is one of two fixed words, so no other text from `sortOrder` passes through.
    return sortOrder == QLatin1String("DESC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
}

OrderedRows::OrderedRows(DataGrid* grid, QList<OrderTitle> titles)
    : grid_(grid), titleRow_(new BoldTitleHeader(grid)), titles_(std::move(titles))
{
    grid_->setHorizontalHeader(titleRow_);
}

// rows_ is destroyed after this body, so the grid has let go of the rows by then.
OrderedRows::~OrderedRows()
{
    // The grid outlives this part of its form: it must not show rows that are gone.
    if (rows_)
        grid_->clearSource();
}

bool OrderedRows::open(db::Connection& connection, const ListRows& rows)
{
    try {
        // The grid lets go of the old list before the assignment below destroys it.
        grid_->clearSource();
        rows_ = std::make_unique<db::KeysetList>(connection, rows.select, rows.condition, rows.keys, rows.identity,
                                                 rows.descending);
        rows_->keepEntryOrderOfTies();
        // The values are bound before setSource, when the grid may begin to read.
        for (const auto& [name, value] : rows.values)
            rows_->bind(name, value);
        grid_->setSource(rows_.get());
        if (!grid_->isEmpty())
            grid_->setCurrentRow(0);
        return true;
    } catch (const db::Error& e) {
        // A failure at any step above ends here, so a half-opened list is dropped and isOpen() is
        // false.
        close();
        showFailure(e.message());
        return false;
    }
}

void OrderedRows::close()
{
    grid_->clearSource();
    rows_.reset();
}

QString OrderedRows::titleClicked(int column, QString& sortOrder)
{
    if (column < 0 || column >= titles_.size())
        return {};
    const OrderTitle& title = titles_.at(column);
    // -1 draws no title bold.
    titleRow_->setBoldSection(title.bold ? column : -1);
    // The direction turns even when the title's field is empty. Anything but "DESC" becomes
    // "DESC", so a list started on "ASC" goes descending at the first click.
    sortOrder = sortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    return title.field;
}

} // namespace ui
