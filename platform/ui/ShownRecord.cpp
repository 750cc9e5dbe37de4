// A record form's shown row and its save that checks it against the row as stored.
#include "platform/ui/ShownRecord.h"

#include <algorithm>
#include <cmath>

#include <QDate>
#include <QDateTime>

#include "platform/db/Connection.h"
#include "platform/system/Display.h"
#include "platform/ui/Dialogs.h"

namespace ui {

namespace {

// A value as the message shows it: text in quotes, dates as every screen writes them, amounts
// with their column's decimals.
QString valueText(const QVariant& value, int decimals)
{
    // Negative decimals mean the column gives none; a value that does not convert to a number
    // falls through to the formatting by type.
    if (decimals >= 0) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return sys::numberText(number, decimals);
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isNull() ? QStringLiteral("no date") : sys::shortDateText(value.toDate());
    case QMetaType::QDateTime:
        return sys::shortDateText(value.toDateTime().date()) + QLatin1Char(' ')
             + value.toDateTime().time().toString(QStringLiteral("HH:mm"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("ticked") : QStringLiteral("not ticked");
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Below 1e15 the cast to qint64 cannot overflow, so 12.0 shows as "12".
        if (number == std::trunc(number) && std::fabs(number) < 1e15)
            return QString::number(qint64(number));
        QString text = QString::number(number, 'f', 4);
        // 2.5 is first written "2.5000" and ends as "2.5"; the decimal point is swapped only after
        // the zeros are gone.
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        return text.replace(QLatin1Char('.'), sys::decimalPoint());
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toString();
    default: {
        const QString text = value.toString().trimmed();
        return text.isEmpty() ? QStringLiteral("nothing") : QLatin1Char('"') + text + QLatin1Char('"');
    }
    }
}

} // namespace

ShownRecord::ShownRecord(const QString& recordName, const QString& table, const QList<db::ShownField>& fields)
    : recordName_(recordName), table_(table), fields_(fields)
{
}

void ShownRecord::show(const db::Row& row, qint64 id)
{
    // An id of 0 stands for no stored row, the same state clear() leaves.
    shown_ = id == 0 ? db::ShownRow() : db::ShownRow(row, table_, id, fields_);
}

void ShownRecord::show(db::Connection& connection, qint64 id)
{
    shown_ = db::ShownRow::read(connection, table_, id, fields_);
}

bool ShownRecord::save(db::Connection& connection, const std::function<void()>& save)
{
    return saveAll(connection, {this}, save);
}

bool ShownRecord::saveAll(db::Connection& connection, const QList<ShownRecord*>& records,
                          const std::function<void()>& save)
{
    // With no stored row shown there is nothing to compare, so `save` runs without a transaction
    // from here. An empty list also takes this path, which is why records.first() below always has
    // an element.
    if (std::all_of(records.begin(), records.end(), [](const ShownRecord* r) { return r->shown_.isEmpty(); })) {
        save();
        return true;
    }
    // Opened before the comparison, so that the check and the writes of `save` belong to one
    // transaction.
    db::Transaction transaction(connection);
    db::RowChanges changes;
    QList<db::RowChanges> each;
    for (const ShownRecord* record : records) {
        // Each record's changes are kept at its own index for takeChanges below, while `changes`
        // merges them all for a single message.
        each.append(record->shown_.changesSince(connection));
        changes.gone = changes.gone || each.last().gone;
        changes.fields.append(each.last().fields);
    }
    if (changes.any()) {
        // Rolled back before the warning, so the transaction is not held open while the user reads
        // it.
        transaction.rollback();
        beep();
        showWarning(changedText(records.first()->recordName_, changes));
        // Only the baseline moves on: if the stored phone went from A to B, the next save compares
        // against B and goes through unless it has changed again.
        for (int i = 0; i < records.size(); ++i)
            records[i]->shown_.takeChanges(each[i]);
        return false;
    }
    save();
    // What this screen wrote is what it shows now, whether or not it shows the rows again.
    QList<db::ShownRow> written;
    // Read inside the transaction, after `save`, so another desk's later write cannot slip into
    // the new baseline unseen. The rows wait in `written` until the commit succeeds; if it throws,
    // shown_ still holds the rows from before the save.
    for (const ShownRecord* record : records)
        written.append(db::ShownRow::read(connection, record->table_, record->shown_.id(), record->fields_));
    transaction.commit();
    for (int i = 0; i < records.size(); ++i)
        records[i]->shown_ = written[i];
    return true;
}

QString ShownRecord::changedText(const QString& recordName, const db::RowChanges& changes)
{
    // A deleted row outranks changed fields: with several records, one missing row is enough for
    // this message.
    if (changes.gone)
        return QStringLiteral("Another workstation deleted this %1 after this screen showed it.  Nothing was saved.")
            .arg(recordName);
    QString text = QStringLiteral("Another workstation changed this %1 after this screen showed it:").arg(recordName);
    for (const db::FieldChange& change : changes.fields)
        text += QStringLiteral("\n    %1: now %2 (shown here: %3)")
                    .arg(change.label, valueText(change.stored, change.decimals), valueText(change.shown, change.decimals));
    text += QStringLiteral("\nNothing was saved; your changes are still on the screen.  Save again to replace "
                           "the other workstation's, or Cancel to see them.");
    return text;
}

} // namespace ui
