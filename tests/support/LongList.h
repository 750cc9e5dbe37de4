// Checks shared by the tests of long lists read a window at a time.
#pragma once

#include <QCoreApplication>
#include <QList>

#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"

namespace testing_support {

// The grid's current row is in view, with the rows either side of it (as far as `reach`) the
// rows on file about the row at `place` of `all`.
inline void expectRowInViewAmong(ui::DataGrid* grid, const QList<qint64>& all, qsizetype place, int reach = 12)
{
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()).center()));
    const int row = grid->currentRow();
    for (int k = -reach; k <= reach; ++k)
        EXPECT_EQ(grid->recordId(row + k), all.value(place + k)) << k;
}

// Every row of the list by its record id, read on to both ends from wherever the list stands.
inline QList<qint64> recordIdsShown(ui::DataGrid* grid)
{
    QList<qint64> shown;
    for (int r = 0; r < grid->rowCount(); ++r)
        shown.append(grid->recordId(r));
    return shown;
}

// The record ids of the rows `sql` reads, in its order: the list as it stands on file.
inline QList<qint64> recordIdsOnFile(db::Connection& connection, const QString& sql)
{
    db::Query q(connection);
    q.setSql(sql);
    q.open();
    QList<qint64> ids;
    for (; !q.eof(); q.next())
        ids.append(q.recordId());
    return ids;
}

} // namespace testing_support
