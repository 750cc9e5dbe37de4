// Steps through the company's customers.
#include "debtors/CustomerSteps.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/RecordNavigator.h"

namespace debtors {

// Makes a navigator over a company's customers for a form that supplies its connection, company,
// current code and show action in a CustomerStepping. The helpers turn a code into its place in
// code order and a place back into a code. Each step queries the database again, so no position is
// stored between steps.
int customerCount(db::Connection& connection, int coyCode)
{
    return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTS WHERE COYCODE = ?"), {QString::number(coyCode)})
        .toInt();
}

int customerPlace(db::Connection& connection, int coyCode, const QString& cliCode)
{
    if (cliCode.trimmed().isEmpty())
        return -1;
    // Counts the smaller codes: with A1, B2 and C3 on file, B2 has place 1 and A1 place 0. The
    // result serves as the OFFSET in customerAt, so both must use the same order.
    return connection
        .scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTS WHERE COYCODE = ? AND CLICODE < ?"),
                {QString::number(coyCode), cliCode.trimmed()})
        .toInt();
}

QString customerAt(db::Connection& connection, int coyCode, int row)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT CLICODE FROM CLIENTS WHERE COYCODE = :sCoy ORDER BY CLICODE LIMIT 1 OFFSET :iRow"));
    q.bind(QStringLiteral("sCoy"), QString::number(coyCode));
    q.bind(QStringLiteral("iRow"), row);
    q.open();
    // An offset past the last customer returns no row, hence the empty code.
    return q.eof() ? QString() : q.asString(QStringLiteral("CLICODE")).trimmed();
}

ui::RecordNavigator* customerNavigator(QWidget* parent, CustomerStepping s)
{
    // Each callback holds its own copy of s but reads the company through s.coyCode at every step.
    // A company changed later is therefore followed, and the number pointed to has to live as long
    // as the navigator is used.
    return new ui::RecordNavigator(parent, ui::RecordNavigator::Cursor{.count = [s] {
                                                                           // The connection is asked for each time and may be
                                                                           // null; the count is then 0 and the place -1.
                                                                           db::Connection* c = s.connection();
                                                                           return c ? customerCount(*c, *s.coyCode) : 0;
                                                                       },
                                                                       .current = [s] {
                                                                           db::Connection* c = s.connection();
                                                                           return c ? customerPlace(*c, *s.coyCode, s.current())
                                                                                    : -1;
                                                                       },
                                                                       .moveTo = [s](int row) {
                                                                           db::Connection* c = s.connection();
                                                                           const QString code =
                                                                               c ? customerAt(*c, *s.coyCode, row) : QString();
                                                                           // Without a connection or a customer at that row,
                                                                           // show is not called and the form keeps its current
                                                                           // customer.
                                                                           if (!code.isEmpty())
                                                                               s.show(code);
                                                                       }});
}

} // namespace debtors
