// The creditor ageing run.
#include "finreports/CreditorAgeingRun.h"

#include "debtors/DebtorAgeing.h"
#include "platform/db/Connection.h"
#include "purchasing/CreditorAgeing.h"

namespace finreports {

// Ages the company's suppliers at the end date and stores a row for each aged creditor in the
// shared work table under a new run key. Drawing the key, ageing and writing share one
// transaction, committed last, so that a run is stored whole. The key is returned even when there
// was nothing to write.
QString runCreditorAgeing(db::Connection& connection, int coyCode, const QDate& endDate)
{
    db::Transaction transaction(connection);
    const QString key = debtors::newAgeingKey(connection, coyCode);
    for (const purchasing::AgedCreditor& c : purchasing::ageCreditors(connection, coyCode, endDate))
        connection.insert(QStringLiteral("QORDEBT"),
                          {{"COYCODE", coyCode}, {"KEYCODE", key}, {"CLIENTDESC", c.description},
                           {"CURRENT", QVariant::fromValue(c.current)}, {"MTHONE", QVariant::fromValue(c.mthOne)},
                           {"MTHTWO", QVariant::fromValue(c.mthTwo)}, {"MTHTHREE", QVariant::fromValue(c.mthThree)},
                           {"AMOUNTDUE", QVariant::fromValue(c.amountDue)}});
    transaction.commit();
    return key;
}

} // namespace finreports
