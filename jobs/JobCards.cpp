// Job card removal by the card's own key.
#include "jobs/JobCards.h"

#include <QList>
#include <QPair>
#include <QVariantList>

#include "platform/db/Connection.h"
#include "shell/LinkKeys.h"

namespace jobs {

bool jobHasUnbilledEntries(db::Connection& connection, const JobCardKey& card)
{
    const QVariantList key{card.coyCode, card.jobNo.trimmed(), shell::linkKey(card.cliCode, card.coyCode)};
    const struct {
        const char* table;
        const char* jobField;
        const char* billedField;
    } ledgers[] = {{"TSLEDGER", "JOBNO", "BILLED"}, {"MATLEDG", "CLIJOBNO", "MATBILLED"}, {"PLTLEDGER", "JOBNO", "BILLED"}};
    for (const auto& l : ledgers) {
        if (!connection.hasTable(QLatin1String(l.table)))
            continue;
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COYCODE = ? AND %2 = ? AND CLIENTCOY = ? "
                                           "AND COALESCE(%3, 0) = 0")
                                .arg(QLatin1String(l.table), QLatin1String(l.jobField), QLatin1String(l.billedField));
        if (connection.scalar(sql, key).toInt() > 0)
            return true;
    }
    return false;
}

bool deleteJobCard(db::Connection& connection, const JobCardKey& card)
{
    const QString jobNo = card.jobNo.trimmed();
    const QString clientCoy = shell::linkKey(card.cliCode, card.coyCode);
    const QVariantList key{card.coyCode, jobNo, clientCoy};
    db::Transaction transaction(connection);
    if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIJOBS WHERE COYCODE = ? AND JOBNO = ? AND CLIENTCOY = ?"),
                          key).toInt() == 0)
        return false;
    // Invoice lines carry no customer link: they go with the card's invoices.
    if (connection.hasTable(QStringLiteral("INVDETAIL")) && connection.hasTable(QStringLiteral("CBINVOICE")))
        connection.exec(QStringLiteral("DELETE FROM INVDETAIL WHERE COYCODE = ? AND CLIJOBNO = ? AND INVCLICOY IN "
                                       "(SELECT INVCLICOY FROM CBINVOICE WHERE COYCODE = ? AND CLIJOBNO = ? "
                                       "AND CLIENTCOY = ?)"),
                        {card.coyCode, jobNo, card.coyCode, jobNo, clientCoy});
    const QList<QPair<QString, QString>> tables = {
        {QStringLiteral("TSLEDGER"), QStringLiteral("JOBNO")},
        {QStringLiteral("MATLEDG"), QStringLiteral("CLIJOBNO")},
        {QStringLiteral("PLTLEDGER"), QStringLiteral("JOBNO")},
        {QStringLiteral("WRITEOFF"), QStringLiteral("CLIJOBNO")},
        {QStringLiteral("CBINVOICE"), QStringLiteral("CLIJOBNO")},
        {QStringLiteral("CBNOTES"), QStringLiteral("CLIJOBNO")},
        {QStringLiteral("DEBTORS"), QStringLiteral("CLIJOBNO")},
        {QStringLiteral("TRANJOU"), QStringLiteral("CLIJOBNO")},
        {QStringLiteral("CLIJOBS"), QStringLiteral("JOBNO")},
    };
    for (const auto& [table, field] : tables) {
        if (!connection.hasTable(table))
            continue;
        connection.exec(QStringLiteral("DELETE FROM %1 WHERE COYCODE = ? AND %2 = ? AND CLIENTCOY = ?").arg(table, field), key);
    }
    transaction.commit();
    return true;
}

} // namespace jobs
