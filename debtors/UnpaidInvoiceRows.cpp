// The rows of the unpaid-invoice lists.
#include "debtors/UnpaidInvoiceRows.h"

#include "invoicing/Receivables.h"
#include "platform/db/Error.h"
#include "platform/db/RowById.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

// Composes the query behind the unpaid-invoice lists and resolves the customer typed in their
// search box. The first function only assembles text and bound values, while the second reads the
// database at once. The select, the joins and the outstanding condition all share the alias D for
// the receivable, so the key field and the search must use that alias too. Left joins keep a
// receivable listed when its customer or invoice row is absent, with FULLNAME or INVDESC then
// null.
ui::ListRows unpaidInvoiceRows(int coyCode, const QString& keyField, bool descending, const QString& search,
                               const QList<std::pair<QString, QVariant>>& values)
{
    ui::ListRows rows{.select = QStringLiteral("SELECT D.*, C.FULLNAME, I.DESC AS INVDESC, ")
                          + invoicing::owedSql(QStringLiteral("D")) + QStringLiteral(" AS OWED, ")
                          + invoicing::settledSql(QStringLiteral("D")) + QStringLiteral(" AS SETTLED\n"
                                               "FROM DEBTORS D\n"
                                               // The name and narrative of the list's own company:
                                               // CLIENTCOY and INVCLICOY carry it.
                                               "LEFT JOIN CLIENTS C ON C.CLIENTCOY = D.CLIENTCOY\n"
                                               "LEFT JOIN CBINVOICE I ON I.INVCLICOY = D.INVCLILNK"),
                      .condition = QStringLiteral("D.COYCODE =:iCoyCode AND ") + invoicing::outstandingNotZeroSql(QStringLiteral("D")),
                      .values = {{QStringLiteral("iCoyCode"), QString::number(coyCode)}},
                      .keys = {keyField},
                      .identity = db::identity(QStringLiteral("D")),
                      .descending = descending};
    if (!search.isEmpty()) {
        // The search is appended without brackets, so one containing OR must bring its own;
        // otherwise the OR would escape the company and outstanding conditions. Its values are
        // added only together with its text.
        rows.condition += QStringLiteral(" AND ") + search;
        rows.values += values;
    }
    return rows;
}

std::optional<QString> searchedCustomer(db::Connection& connection, int coyCode, customers::CustomerSearch search,
                                        const QString& text)
{
    try {
        return customers::firstCustomerContaining(connection, coyCode, search, text);
    } catch (const db::Error& e) {
        // The failure is reported here, so a caller getting nullopt need not report it again; an
        // empty string means that the read worked but matched nobody.
        ui::refuse(e.message(), ui::MessageKind::Error);
        return std::nullopt;
    }
}

} // namespace debtors
