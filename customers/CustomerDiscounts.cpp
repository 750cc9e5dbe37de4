// A customer's discount percentages per stock group.
#include "customers/CustomerDiscounts.h"

#include "company/LinkKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/RowById.h"

namespace customers {

// Stores discount percentages in CBCUSTDISC, one stock group per row: id 0 inserts a row and
// returns its new id, while another id changes that row and is handed back, so the caller can keep
// the result for later saves and for the deletion.
qint64 saveGroupDiscount(db::Connection& connection, int coyCode, const QString& cliCode, qint64 discountId,
                         const QString& group, double discount)
{
    if (discountId != 0) {
        // Company, customer and link key stay as first stored; `coyCode` and `cliCode` have no
        // effect here.
        db::updateRow(connection, QStringLiteral("CBCUSTDISC"), discountId,
                      {{QStringLiteral("STKGRP"), group}, {QStringLiteral("DISCOUNT"), discount}});
        return discountId;
    }
    return connection.insert(QStringLiteral("CBCUSTDISC"), {{QStringLiteral("COYCODE"), coyCode},
                                                            {QStringLiteral("CLICODE"), cliCode},
                                                            {QStringLiteral("CLIENTCOY"), company::linkKey(cliCode, coyCode)},
                                                            {QStringLiteral("STKGRP"), group},
                                                            {QStringLiteral("DISCOUNT"), discount}});
}

void deleteGroupDiscount(db::Connection& connection, qint64 discountId)
{
    db::removeRow(connection, QStringLiteral("CBCUSTDISC"), discountId);
}

} // namespace customers
