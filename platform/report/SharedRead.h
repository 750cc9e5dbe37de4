// The rows of many detail rows (a sub-detail section's) from one read of a query, in place of a
// query per detail row: each detail row takes its slice as the read walks forward.
#pragma once

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/report/Report.h"

namespace db {
class Query;
}

namespace report {

// The query's rows come grouped by their key (the texts of `keyFields`, blanks either side
// ignored), the groups in the order of `keys`: the order in which the detail rows ask for them.
// slice(key) is the source of that key's rows, read on from where the last slice stopped; rows
// of a key not in `keys`, or of a key whose slice is never asked for, are passed over. A key not
// in `keys` has no rows. The query opens at the first slice; a slice holds only its own rows.
class SharedRead {
public:
    SharedRead(std::unique_ptr<db::Query> query, const QStringList& keyFields, const QList<QStringList>& keys);
    Source slice(const QStringList& key) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace report
