// The run of a report through work tables.
#include "finreports/ReportRun.h"

#include <QRandomGenerator>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"

namespace finreports {

namespace {

QString randomKey()
{
    static const QString digits = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString key;
    for (int i = 0; i < ReportRun::KeyWidth; ++i)
        key += digits.at(int(QRandomGenerator::global()->bounded(quint32(digits.size()))));
    return key;
}

} // namespace

ReportRun::ReportRun(db::Connection& connection, WorkTables tables, std::function<QString()> draw)
    : connection_(connection), tables_(std::move(tables)), draw_(std::move(draw))
{
}

ReportRun::~ReportRun()
{
    if (!held_)
        return;
    try {
        finish();
    } catch (const db::Error&) {
        // The rows stay behind under a key no other run takes, and a later run removes them.
    }
}

bool ReportRun::keyInUse(const QString& key)
{
    for (const QString& table : QStringList(tables_.header) + tables_.rows)
        if (connection_.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KEYCODE = ?").arg(table), {key}).toInt() > 0)
            return true;
    return false;
}

QString ReportRun::start(const QVariantMap& header)
{
    db::Transaction transaction(connection_);
    // Held open until the run finishes: the sign to other workstations that this run is alive.
    held_ = std::make_unique<db::Table>(connection_, tables_.header);
    held_->open();
    QString key;
    do
        key = (draw_ ? draw_() : randomKey()).left(KeyWidth);
    while (key.isEmpty() || keyInUse(key));
    QVariantMap row = header;
    row.insert(QStringLiteral("KEYCODE"), key);
    connection_.insert(tables_.header, row);
    transaction.commit();
    key_ = key;
    return key_;
}

void ReportRun::finish()
{
    if (!held_)
        return;
    {
        db::Transaction transaction(connection_);
        if (!key_.isEmpty()) {
            for (const QString& table : tables_.rows)
                connection_.remove(table, QStringLiteral("KEYCODE = ?"), {key_});
            connection_.remove(tables_.header, QStringLiteral("KEYCODE = ?"), {key_});
        }
        transaction.commit();
    }
    held_.reset();
    removeStoppedRuns();
}

void ReportRun::removeStoppedRuns()
{
    bool left = false;
    for (const QString& table : QStringList(tables_.header) + tables_.rows)
        left = left || connection_.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt() > 0;
    if (!left)
        return;
    // A run takes its hold inside its write transaction, so while this transaction lasts no run
    // can start; one that is alive already holds the header table and the exclusive open fails.
    db::Transaction transaction(connection_);
    db::Table header(connection_, tables_.header);
    try {
        header.openExclusive();
    } catch (const db::Error& e) {
        if (e.isBusy())
            return;
        throw;
    }
    for (const QString& table : tables_.rows)
        connection_.remove(table, {});
    connection_.remove(tables_.header, {});
    // Let go before the commit: a run that starts next waits for this transaction, and must
    // find the table free when it does.
    header.close();
    transaction.commit();
}

} // namespace finreports
