// Stock settings, stock modes and the stock-order counter.
#include "stock/StockSettings.h"

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Display.h"

namespace stock {

namespace {

// Keeps a company's stock settings row, derives the stock modes from it and from the point-of-sale
// settings, and hands out stock-order numbers. A number is taken by making sure the settings row
// exists, seeded from the highest number on existing orders and requisitions, and then advancing
// LASTSTKORD in the same transaction. Customer numbers at suppliers carry a copy of the settings
// key, so their save reads the settings row first. Writes that touch several rows, or read before
// writing, take effect only at the commit that ends them.
const QString kRequisitionPrefix = QStringLiteral("REQ-");

// A whole number written as the counter writes it ("42"); nullopt for anything else.
std::optional<qint64> wholeNumber(const QString& text)
{
    bool ok = false;
    // The whole text must be a number: " 42 " gives 42, while "42A", an empty text and "-3" give
    // nothing.
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

// The highest whole number among the values of `column` (longest text first, so "10" comes
// before "9"), after cutting `prefix` off; values that are not such a number are passed over.
qint64 highestNumberIn(db::Connection& connection, const QString& table, const QString& column,
                       const QVariant& coyCode, const QString& prefix)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table);
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    // Text sorts "9" above "10", so length comes first and the text order only ranks values of
    // equal length. Of "9", "10" and "DRAFT", "DRAFT" is read first and passed over, then "10" is
    // returned and "9" is never reached.
    q.add(QStringLiteral("ORDER BY LENGTH(") + column + QStringLiteral(") DESC, ") + column + QStringLiteral(" DESC"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.open();
    for (; !q.eof(); q.next()) {
        QString text = q.asString(column).trimmed();
        if (!prefix.isEmpty()) {
            // The prefix is matched in either case; a value without it is skipped, even when it is
            // a plain number.
            if (!text.startsWith(prefix, Qt::CaseInsensitive))
                continue;
            text = text.mid(prefix.size());
        }
        // The sort order lets the first value that parses end the search.
        if (const auto n = wholeNumber(text))
            return *n;
    }
    return 0;
}

// Opens the company's settings row as a live query (eof when it has none).
void openSettingsRow(db::Query& q, int coyCode)
{
    q.add(QStringLiteral("SELECT * FROM STKCNTRL"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.open();
}

QString businessName(db::Connection& connection, int coyCode)
{
    return company::companySettings(connection, coyCode).name;
}

} // namespace

StockModes readStockModes(db::Connection& connection, int coyCode)
{
    StockModes modes;
    modes.books = isBookMode(connection, coyCode);
    // The table may be absent from a database; the modes then keep their defaults apart from book
    // mode, and the query below is not run.
    modes.posSettings = connection.hasTable(QStringLiteral("QJGLOBAL"));
    if (!modes.posSettings)
        return modes;
    db::Query q(connection);
    q.add(QStringLiteral("SELECT CLOTHING, HASOPTIONS, REPORTPRN FROM QJGLOBAL"));
    // No company filter: the first row by COYCODE supplies these settings whichever company is
    // asked for.
    q.add(QStringLiteral("ORDER BY COYCODE"));
    q.open();
    if (q.eof())
        return modes;
    // Book mode wins over clothing, so the two are never both set.
    modes.clothing = !modes.books && q.asInt(QStringLiteral("CLOTHING")) == 1;
    modes.options = q.asInt(QStringLiteral("HASOPTIONS")) == 1;
    modes.reportPrinter = q.asString(QStringLiteral("REPORTPRN")).trimmed();
    return modes;
}

bool isBookMode(db::Connection& connection, int coyCode)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT BOOKLIST FROM STKCNTRL"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.open();
    // A company without a settings row is not in book mode.
    return !q.eof() && q.asInt(QStringLiteral("BOOKLIST")) == 1;
}

qint64 highestStockOrderInUse(db::Connection& connection, int coyCode)
{
    // STKORDER keeps its company code as text, the requisitions as a number.
    const qint64 orders = highestNumberIn(connection, QStringLiteral("STKORDER"), QStringLiteral("ORDERNO"),
                                          QString::number(coyCode), QString());
    const qint64 requisitions = highestNumberIn(connection, QStringLiteral("CBREQUISITION"), QStringLiteral("REQNO"),
                                                coyCode, kRequisitionPrefix);
    // Both kinds of document draw on one counter, so the higher wins: orders up to 57 and
    // requisitions up to 60 give 60.
    return std::max(orders, requisitions);
}

qint64 takeStockOrderNumber(db::Connection& connection, int coyCode)
{
    // Opened before the row is looked for, so the check, the insert of a missing row and the count
    // all belong to one write.
    db::Transaction transaction(connection);
    db::Query row(connection);
    openSettingsRow(row, coyCode);
    if (row.eof()) {
        // The company's first number: it goes on from the numbers its documents already carry.
        row.append();
        row.set(QStringLiteral("COYCODE"), coyCode);
        row.set(QStringLiteral("DESC"), defaultSettingsDescription(businessName(connection, coyCode)));
        // Holds the last number used, not the next one: with 60 in use the row starts at 60 and
        // the call to nextNumber below takes 61.
        row.set(QStringLiteral("LASTSTKORD"), double(highestStockOrderInUse(connection, coyCode)));
        row.set(QStringLiteral("LASTSLIPNO"), 0);
        row.set(QStringLiteral("BOOKLIST"), 0);
        row.post();
    }
    row.close();
    const qint64 number = db::nextNumber(
        connection, {QStringLiteral("STKCNTRL"), QStringLiteral("LASTSTKORD"), QStringLiteral("COYCODE = ?"), {coyCode}});
    transaction.commit();
    return number;
}

QString stockOrderNumberText(qint64 number)
{
    return QString::number(number);
}

QString requisitionNumberText(qint64 number)
{
    // Uses the same prefix that highestStockOrderInUse cuts off, so numbers written this way are
    // found again when a new row is seeded.
    return kRequisitionPrefix + QString::number(number);
}

QString defaultSettingsDescription(const QString& busName)
{
    return QStringLiteral("Stock configuration for  ") + busName;
}

SettingsResult saveStockSettings(db::Connection& connection, int coyCode, const StockSettingsEntries& entries)
{
    const QString key = entries.key.trimmed();
    if (key.isEmpty())
        return SettingsResult::KeyRequired;
    // The two counters take whole numbers their fields count on from.
    bool ok = true;
    // An empty last order skips the parse and leaves ok true, so it is stored as 0; the slip
    // number has no such exception and always goes through readNumber.
    double lastOrder = 0;
    if (!entries.lastStockOrder.trimmed().isEmpty())
        lastOrder = sys::readNumber(entries.lastStockOrder, &ok);
    if (!ok)
        return SettingsResult::Failed;
    const double lastSlip = sys::readNumber(entries.lastSlipNo, &ok);
    if (!ok)
        return SettingsResult::Failed;
    try {
        // Both counters are checked before the transaction starts, so a value that does not fit
        // returns with no row touched.
        if (!db::fitsCounter(connection, QStringLiteral("STKCNTRL"), QStringLiteral("LASTSTKORD"), lastOrder)
            || !db::fitsCounter(connection, QStringLiteral("STKCNTRL"), QStringLiteral("LASTSLIPNO"), lastSlip))
            return SettingsResult::Failed;
        db::Transaction transaction(connection);
        db::Query row(connection);
        openSettingsRow(row, coyCode);
        // The same assignments below serve a new row and an existing one; only a new row needs its
        // company code set.
        if (row.eof()) {
            row.append();
            row.set(QStringLiteral("COYCODE"), coyCode);
        } else {
            row.edit();
        }
        row.set(QStringLiteral("STKKEY"), key);
        // The key joined to the company code: key "MAIN" for company 3 gives "MAIN-3".
        // saveCustomerNumber builds the same form, so change both together.
        row.set(QStringLiteral("STKKEYCOY"), key + QLatin1Char('-') + QString::number(coyCode));
        row.set(QStringLiteral("DESC"), entries.desc);
        row.set(QStringLiteral("LASTBARC"), entries.lastBarCode);
        row.set(QStringLiteral("LASTSTKORD"), lastOrder);
        row.set(QStringLiteral("LASTSLIPNO"), lastSlip);
        row.set(QStringLiteral("BOOKLIST"), entries.bookList ? 1 : 0);
        row.post();
        row.close();
        transaction.commit();
    } catch (const db::Error&) {
        // A database error becomes a result here, unlike the other writers in this namespace,
        // which let it reach the caller.
        return SettingsResult::Failed;
    }
    return SettingsResult::Saved;
}

void deleteStockSettings(db::Connection& connection, int coyCode)
{
    db::Transaction transaction(connection);
    // Both tables are cleared under one commit, so customer numbers do not outlive the settings
    // row whose key they copy.
    for (const QString& table : {QStringLiteral("STKCUST"), QStringLiteral("STKCNTRL")}) {
        db::Query rows(connection);
        rows.add(QStringLiteral("SELECT * FROM ") + table);
        rows.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
        rows.bind(QStringLiteral("iCoyCode"), coyCode);
        rows.open();
        // There is no call to next: the loop relies on deleteRow to bring up the following row,
        // and adding one would skip rows.
        while (!rows.eof())
            rows.deleteRow();
    }
    transaction.commit();
}

qint64 saveCustomerNumber(db::Connection& connection, int coyCode, qint64 recordId, const QString& suppCode,
                          const QString& custNum)
{
    db::Transaction transaction(connection);
    // Read inside the transaction, so the key copied into the row belongs to the same write.
    const QString key =
        connection.scalar(QStringLiteral("SELECT STKKEY FROM STKCNTRL WHERE COYCODE = ?"), {coyCode}).toString();
    const QVariantMap values = {
        {QStringLiteral("COYCODE"), coyCode},
        {QStringLiteral("STKKEY"), key},
        {QStringLiteral("STKKEYCOY"), key + QLatin1Char('-') + QString::number(coyCode)},
        {QStringLiteral("CUSTNUM"), custNum},
        {QStringLiteral("SUPPCODE"), suppCode.trimmed()},
    };
    // An insert replaces this with the new row's identity; a rewrite returns the identity it was
    // given.
    qint64 id = recordId;
    if (recordId == 0)
        id = connection.insert(QStringLiteral("STKCUST"), values);
    else if (db::updateRow(connection, QStringLiteral("STKCUST"), recordId, values) == 0)
        return 0;
    transaction.commit();
    return id;
}

void deleteCustomerNumber(db::Connection& connection, int coyCode, qint64 recordId)
{
    // The company condition goes with the row identity, so an identity belonging to another
    // company removes nothing.
    db::removeRow(connection, QStringLiteral("STKCUST"), recordId, QStringLiteral("COYCODE = ?"), {coyCode});
}

QString customerNumberAt(db::Connection& connection, int coyCode, const QString& suppCode)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT CUSTNUM FROM STKCUST"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND SUPPCODE =:sSuppCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    // Trimmed the same way as when saveCustomerNumber stores the code, so blanks around it do not
    // prevent a match.
    q.bind(QStringLiteral("sSuppCode"), suppCode.trimmed());
    q.open();
    return q.eof() ? QString() : q.asString(QStringLiteral("CUSTNUM"));
}

} // namespace stock
