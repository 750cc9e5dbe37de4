// Stock items and detail rows found for a label, and the price texts labels print.
#include "labels/LabelItems.h"

#include "platform/db/Query.h"
#include "platform/system/Display.h"
#include "stock/StockItems.h"
#include "stock/StockPricing.h"

namespace labels {

namespace {

// `field` goes into the SQL text itself, since a column name cannot be a bound parameter, so it
// must be a name fixed in the code, as both uses in stockItemRows are. The company and the code
// are bound. The parameter is called sBarCode even when MATCODE is compared.
std::unique_ptr<db::Query> materialsWhere(db::Connection& connection, const QString& field, int coyCode, const QString& code)
{
    auto query = std::make_unique<db::Query>(connection);
    query->add(QStringLiteral("SELECT * FROM MATERIALS"));
    query->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    query->add(QStringLiteral("AND %1 =:sBarCode").arg(field));
    query->bind(QStringLiteral("iCoyCode"), coyCode);
    query->bind(QStringLiteral("sBarCode"), code);
    query->open();
    return query;
}

// A query that finds no row, so that a label built over it prints nothing.
std::unique_ptr<db::Query> noRows(db::Connection& connection, const QString& table)
{
    auto query = std::make_unique<db::Query>(connection);
    query->add(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
    query->open();
    return query;
}

} // namespace

// Looks the code up in one or two steps, and the first step that finds a row decides. With
// BarCodeThenStockCode, a code that is the BARCODE of one item and the MATCODE of another gives
// the first item only; the two results are never merged. With StockCode the bar code column is not
// looked at.
std::unique_ptr<db::Query> stockItemRows(db::Connection& connection, int coyCode, const QString& code, ItemCode kind)
{
    if (code.isEmpty())
        return noRows(connection, QStringLiteral("MATERIALS"));
    if (kind == ItemCode::BarCodeThenStockCode) {
        auto byBarCode = materialsWhere(connection, QStringLiteral("BARCODE"), coyCode, code);
        // At the end straight after opening means that no row matched. Otherwise the same query is
        // handed on without having been moved, so the caller starts at its first row.
        if (!byBarCode->eof())
            return byBarCode;
    }
    return materialsWhere(connection, QStringLiteral("MATCODE"), coyCode, code);
}

// Several detail rows can share one bar code, and each becomes a label, so the ORDER BY decides
// the order in which the labels come out.
std::unique_ptr<db::Query> detailRows(db::Connection& connection, int coyCode, const QString& barCode)
{
    if (barCode.isEmpty())
        return noRows(connection, QStringLiteral("STKITEMS"));
    auto query = std::make_unique<db::Query>(connection);
    query->add(QStringLiteral("SELECT * FROM STKITEMS"));
    query->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    query->add(QStringLiteral("AND BARCODE =:sBarCode"));
    query->add(QStringLiteral("ORDER BY ITEMCODE"));
    query->bind(QStringLiteral("iCoyCode"), coyCode);
    query->bind(QStringLiteral("sBarCode"), barCode);
    query->open();
    return query;
}

std::unique_ptr<db::Query> jobCardRows(db::Connection& connection, int coyCode, const QString& jobNo)
{
    if (jobNo.isEmpty())
        return noRows(connection, QStringLiteral("CLIJOBS"));
    auto query = std::make_unique<db::Query>(connection);
    query->add(QStringLiteral("SELECT * FROM CLIJOBS"));
    query->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    query->add(QStringLiteral("AND JOBNO =:sJobNo"));
    // Job cards keep their company as text.
    query->bind(QStringLiteral("iCoyCode"), QString::number(coyCode));
    query->bind(QStringLiteral("sJobNo"), jobNo);
    query->open();
    return query;
}

// `stored` need not be the ordinary price: RowTexts passes the special price through here as well,
// with the same row, so both get the same tax treatment.
sys::Money ticketPrice(const stock::StockPricing& pricing, const db::Row& row, sys::Money stored)
{
    // A detail row carries no supplier: its prices are read as the company's stock prices.
    const QString supplier = QStringLiteral("SUPPCODE");
    // The field's presence is tested first because && stops there: SUPPCODE is never read from a
    // row that lacks it, and such a row falls to the stock basis.
    const stock::PriceBasis basis = row.hasField(supplier) && stock::isChainSupplier(row.asString(supplier))
                                        ? stock::PriceBasis::Chain
                                        : stock::PriceBasis::Stock;
    return pricing.withTax(stored, basis);
}

// Whether the item is on special and at what price are both asked of the stock module, through a
// StockItem made from the row. The price comes back as stored, so a caller that prints it must
// still put it through ticketPrice.
std::optional<sys::Money> specialOn(const db::Row& item, const QDate& day)
{
    const stock::StockItem stockItem = stock::stockItemFromRow(item);
    if (!stock::isOnSpecial(stockItem, day))
        return std::nullopt;
    return stock::specialPrice(stockItem);
}

// Only formats: both amounts must already have been through ticketPrice. The presence of `special`
// is tested, not its amount, so a special of zero still prints as "Was ... now ...".
QString specialPriceText(sys::Money price, std::optional<sys::Money> special)
{
    if (!special)
        return sys::currencyText(price);
    return QStringLiteral("Was  ") + sys::currencyText(price) + QStringLiteral(" now ") + sys::currencyText(*special);
}

} // namespace labels
