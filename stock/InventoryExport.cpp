// The inventory file.
#include "stock/InventoryExport.h"

#include <QLocale>
#include <QSaveFile>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ini/CodePage.h"

namespace stock {

namespace {

// Selects a company's active stock items and writes them as a heading and one line per item. An
// InventoryColumns value picks both the heading and the field list; these are separate tables and
// must agree in number and order. exportInventory runs the query, turns each row into a line and
// writes it through a QSaveFile, reporting to the progress function after each item.
// inventoryCount builds its conditions with the same helper, so a caller's total follows the same
// selection as the export.
enum class Kind { Text, Description, Number };

// A MATERIALS field and the way inventoryLine writes it: Text is quoted only when it has to be,
// Description in every case, Number never.
struct Column {
    const char* field;
    Kind kind;
};

const QList<Column>& columnsOf(InventoryColumns columns)
{
    // These must stand before the lists, which copy them when they are first initialised. The
    // lists are static because the function returns a reference to them.
    static const Column code{"MATCODE", Kind::Text}, barcode{"BARCODE", Kind::Text},
        desc{"MATDESC", Kind::Description}, line{"STKLINE", Kind::Text}, group{"STKGROUP", Kind::Text},
        supplier{"SUPPCODE", Kind::Text}, units{"UNITS", Kind::Text}, rrp{"MATPRICE", Kind::Number},
        trade{"MATCOST", Kind::Number}, buy{"MATBUY", Kind::Number}, distributor{"RETURNED", Kind::Number},
        onHand{"NOITEMS", Kind::Number}, sold{"ITEMSOLD", Kind::Number};
    // A change of order or length here needs the same change in inventoryHeader, or values end up
    // under the wrong heading.
    static const QList<Column> linesGroupsDistributor{code, barcode, desc, line, group, supplier, units,
                                                      rrp, trade, buy, distributor, onHand, sold};
    static const QList<Column> linesGroups{code, barcode, desc, line, group, supplier, units, rrp, trade, buy, onHand, sold};
    static const QList<Column> distributorOnly{code, barcode, desc, supplier, units, rrp, trade, buy, distributor, onHand, sold};
    static const QList<Column> plain{code, barcode, desc, supplier, units, rrp, trade, buy, onHand, sold};
    static const QList<Column> website{code, desc, units, rrp, onHand};
    switch (columns) {
    case InventoryColumns::LinesGroupsDistributor:
        return linesGroupsDistributor;
    case InventoryColumns::LinesGroups:
        return linesGroups;
    case InventoryColumns::Distributor:
        return distributorOnly;
    case InventoryColumns::Plain:
        return plain;
    case InventoryColumns::Website:
        break;
    }
    return website;
}

QString quoted(const QString& text)
{
    QString inner = text;
    // Inner quotes are doubled before the outer pair is added, so 5" pipe becomes "5"" pipe".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

bool needsQuotes(const QString& text)
{
    for (QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    }
    return false;
}

QString storedText(const db::Row& item, const char* field)
{
    QString text = item.asString(QLatin1String(field));
    // Only blanks at the end go; leading blanks and other white space are part of the value and
    // stay.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// Completes a SELECT that has no WHERE clause of its own; a caller may still add an ORDER BY
// afterwards, as exportInventory does.
void prepare(db::Query& q, int coyCode, const std::optional<QString>& stockLine, const QString& select)
{
    q.add(select);
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    // In SQL a null MATACTIVE does not satisfy this comparison either, so such an item is left out
    // along with those holding 0.
    q.add(QStringLiteral("AND MATACTIVE <>:iStatus"));
    if (stockLine)
        q.add(QStringLiteral("AND STKLINE =:sStkLine"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("iStatus"), 0);
    // The parameter exists in the statement only when a line was given, so the binding follows the
    // same condition as the clause above.
    if (stockLine)
        q.bind(QStringLiteral("sStkLine"), stockLine->trimmed());
}

} // namespace

InventoryColumns inventoryColumns(bool website, bool linesAndGroups, bool distributorPrice)
{
    if (website)
        return InventoryColumns::Website;
    if (linesAndGroups)
        return distributorPrice ? InventoryColumns::LinesGroupsDistributor : InventoryColumns::LinesGroups;
    return distributorPrice ? InventoryColumns::Distributor : InventoryColumns::Plain;
}

QString inventoryHeader(InventoryColumns columns)
{
    switch (columns) {
    case InventoryColumns::LinesGroupsDistributor:
        return QStringLiteral("Stock code,Barcode,Description, Line, Group, Supplier Code, UOM, RRP,Trade Price, "
                              "Buy Price, Distributor Price, In Stock, On Order");
    case InventoryColumns::LinesGroups:
        return QStringLiteral("Stock code,Barcode,Description, Line, Group, Supplier Code, UOM, RRP,Trade Price, "
                              "Buy Price, In Stock, On Order");
    case InventoryColumns::Distributor:
        return QStringLiteral("Stock code,Barcode,Description, Supplier Code, UOM, RRP,Trade Price, Buy Price, "
                              "Distributor Price, In Stock, On Order");
    case InventoryColumns::Plain:
        return QStringLiteral("Stock code,Barcode,Description, Supplier Code, UOM, RRP,Trade Price, Buy Price, "
                              "In Stock, On Order");
    case InventoryColumns::Website:
        break;
    }
    return QStringLiteral("Stock code,Description, UOM, RRP,In Stock");
}

QStringList inventoryFields(InventoryColumns columns)
{
    QStringList fields;
    for (const Column& c : columnsOf(columns))
        fields << QLatin1String(c.field);
    return fields;
}

QString inventoryNumber(double value)
{
    // Negative zero also compares equal to 0, so it is written as "0" and not "-0".
    if (value == 0)
        return QStringLiteral("0");
    // The C locale keeps the decimal point whatever the user's settings; a decimal comma would
    // split the unquoted number into two fields. 12.50 is written as 12.5.
    return QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
}

QString inventoryLine(const db::Row& item, InventoryColumns columns)
{
    QStringList out;
    // With the website columns, code AB1, description Tap 1/2", unit EA, price 4.50 and none in
    // stock give AB1,"Tap 1/2""",EA,4.5,0.
    for (const Column& c : columnsOf(columns)) {
        switch (c.kind) {
        case Kind::Description:
            out << quoted(storedText(item, c.field));
            break;
        case Kind::Number:
            out << inventoryNumber(item.asDouble(QLatin1String(c.field)));
            break;
        case Kind::Text: {
            const QString text = storedText(item, c.field);
            out << (needsQuotes(text) ? quoted(text) : text);
            break;
        }
        }
    }
    return out.join(QLatin1Char(','));
}

int inventoryCount(db::Connection& connection, int coyCode, const std::optional<QString>& stockLine)
{
    db::Query q(connection);
    prepare(q, coyCode, stockLine, QStringLiteral("SELECT COUNT(*) FROM MATERIALS"));
    q.open();
    return int(q.value(0).toLongLong());
}

InventoryResult exportInventory(db::Connection& connection, int coyCode, const std::optional<QString>& stockLine,
                                InventoryColumns columns, const QString& path,
                                const std::function<bool(int written)>& progress)
{
    InventoryResult result;
    db::Query items(connection);
    prepare(items, coyCode, stockLine, QStringLiteral("SELECT * FROM MATERIALS"));
    items.add(QStringLiteral("ORDER BY ") + db::identity());  // table order
    items.open();
    // Leaving before the file is opened means that an empty selection does not touch an existing
    // file; the outcome is still the default NoItems.
    if (items.eof())
        return result;

    // Written beside the file and put in its place at the end, so that a cancelled export
    // leaves the file that was there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.outcome = InventoryResult::Failed;
        result.message = file.errorString();
        return result;
    }
    const auto write = [&file](const QString& line) {
        const QByteArray bytes = ini::encodeWindowsText(line + QStringLiteral("\r\n"));
        // The comparison is with the encoded bytes, not the characters of the line, so a partial
        // write counts as a failure.
        return file.write(bytes) == bytes.size();
    };
    bool ok = write(inventoryHeader(columns));
    for (; ok && !items.eof(); items.next()) {
        if (!write(inventoryLine(items, columns))) {
            ok = false;
            break;
        }
        ++result.written;
        // The item is already counted here, so after a cancel result.written tells how far the
        // export came although its lines are discarded.
        if (progress && !progress(result.written)) {
            file.cancelWriting();
            result.outcome = InventoryResult::Cancelled;
            return result;
        }
    }
    if (!ok) {
        // What was written stays, as the export has always left it.
        file.commit();
        result.outcome = InventoryResult::Failed;
        result.message = kInventoryFailed;
        return result;
    }
    // The new file takes the place of the old one only at this point, so the export can still fail
    // after every line was written.
    if (!file.commit()) {
        result.outcome = InventoryResult::Failed;
        result.message = file.errorString();
        return result;
    }
    result.outcome = InventoryResult::Written;
    return result;
}

} // namespace stock
