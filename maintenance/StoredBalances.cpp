// Every family of stored balances checked against its rows (StoredBalances.h).
#include "maintenance/StoredBalances.h"

#include <map>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/TableUpkeep.h"
#include "platform/system/Money.h"

namespace maintenance {

// Compares stored balances with figures worked out afresh from the rows beneath them and returns
// the differences; it corrects nothing. The kept totals are checked per table, field and key, by
// total and by row count, against what ZRC_TOTALS holds. storedBalanceDrifts then runs this check
// after the four other families and joins their findings into one list.
std::vector<BalanceDrift> keptTotalDrifts(db::Connection& connection)
{
    std::vector<BalanceDrift> drifts;
    for (const db::TableUpkeep& upkeep : db::tableUpkeeps()) {
        if (upkeep.keptTotals.isEmpty() || !connection.hasTable(upkeep.table))
            continue;
        for (const db::KeptTotal& total : upkeep.keptTotals) {
            // key -> (total, rows): what the rows give, and what is kept.
            std::map<QString, std::pair<sys::Money, qint64>> derived;
            std::map<QString, std::pair<sys::Money, qint64>> kept;
            db::Query rows(connection);
            // The key is cast to text so that it can be matched with KEYVAL, which is read as text
            // below.
            rows.setSql(QStringLiteral("SELECT CAST(%1 AS TEXT), COUNT(*), SUM(%2) FROM %3 GROUP BY CAST(%1 AS TEXT)")
                            .arg(total.key, total.field, upkeep.table));
            rows.open();
            for (; !rows.eof(); rows.next())
                derived[rows.value(0).toString()] = {db::moneyValue(rows.value(2)), rows.value(1).toLongLong()};
            // Without the totals table there is nothing to compare key by key, so the field gets
            // one entry with an empty key.
            if (!connection.hasTable(QStringLiteral("ZRC_TOTALS"))) {
                drifts.push_back({QStringLiteral("kept total of %1.%2").arg(upkeep.table, total.field), QString(),
                                  QStringLiteral("none kept"), QString()});
                continue;
            }
            db::Query totals(connection);
            totals.setSql(QStringLiteral("SELECT KEYVAL, CENTS, ROWCNT FROM ZRC_TOTALS WHERE TBL = :sTable AND FLD = :sField"));
            totals.bind(QStringLiteral("sTable"), upkeep.table);
            totals.bind(QStringLiteral("sField"), total.field);
            totals.open();
            for (; !totals.eof(); totals.next())
                kept[totals.value(0).toString()] = {sys::Money::fromCents(totals.value(1).toLongLong()),
                                                    totals.value(2).toLongLong()};
            // The keys of both sides are joined, so a total kept for a key that has no rows left
            // is found as well as rows that have no total.
            std::map<QString, bool> keys;
            for (const auto& [key, value] : derived)
                keys[key] = true;
            for (const auto& [key, value] : kept)
                keys[key] = true;
            const auto text = [](const std::pair<sys::Money, qint64>& figure) {
                return figure.first.text() + QStringLiteral(" in %1 rows").arg(figure.second);
            };
            for (const auto& [key, unused] : keys) {
                // A key missing on one side gets a default entry with 0 rows. Three rows without a
                // kept total therefore show as "in 0 rows" against "in 3 rows".
                const auto stored = kept[key];
                const auto fresh = derived[key];
                // The row count is compared too: a missing row of 0.00 leaves the sums equal but
                // still shows.
                if (stored != fresh)
                    drifts.push_back({QStringLiteral("kept total of %1.%2").arg(upkeep.table, total.field), key, text(stored),
                                      text(fresh)});
            }
        }
    }
    return drifts;
}

std::vector<BalanceDrift> storedBalanceDrifts(db::Connection& connection)
{
    std::vector<BalanceDrift> drifts;
    for (auto family : {bankBalanceDrifts, receivableDrifts, supplierChargeDrifts, stockOrderDrifts, keptTotalDrifts}) {
        auto found = family(connection);
        drifts.insert(drifts.end(), found.begin(), found.end());
    }
    return drifts;
}

}  // namespace maintenance
