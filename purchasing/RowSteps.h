// Stepping through the rows of one table that a condition picks, in the order they were added,
// one row at a time by a seek on the row identity: the first, the last, the one after or before
// a row. Nothing is kept open and nothing is read beyond the row asked for, so a screen that
// shows one supplier or one charge at a time costs the same with ten rows as with a hundred
// thousand, and shows at each step what other workstations wrote meanwhile.
//
// Use:
//     const RowSteps charges = supplierCharges(connection, key);
//     qint64 id = charges.first();           // 0 when there is none
//     id = charges.step(id, RowSteps::Next); // stays on `id` at the end
#pragma once

#include <QString>
#include <QVariantList>

namespace db {
class Connection;
}

namespace purchasing {

class RowSteps {
public:
    // -2 first, -1 prior, 1 next, 2 last: the steps of ui::RecordNavigator.
    enum Step { First = -2, Prior = -1, Next = 1, Last = 2 };

    RowSteps(db::Connection& connection, const QString& table, const QString& condition, const QVariantList& values);

    qint64 first() const;
    qint64 last() const;
    // The row `step` away from `from`; `from` itself when there is none that way (0 when `from`
    // is 0 and the table has no row for the condition).
    qint64 step(qint64 from, int step) const;
    // The first row after `from`, else the last before it: where a screen goes when `from` is
    // deleted.
    qint64 beside(qint64 from) const;

private:
    qint64 seek(const QString& comparison, qint64 from, bool descending) const;

    db::Connection& connection_;
    QString table_;
    QString condition_;
    QVariantList values_;
};

// The suppliers of a company (CBSUPP), and the charges of a supplier by its key (CREDITORS).
RowSteps companySuppliers(db::Connection& connection, int coyCode);
RowSteps supplierCharges(db::Connection& connection, const QString& supplierKey);

} // namespace purchasing
