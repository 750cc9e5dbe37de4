// Package and combo components.
#include "stock/PackageComponents.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Money.h"

namespace stock {

namespace {

// The company's item whose link key is code + "-" + company, else whose bar code is `code`.
std::optional<QString> componentItemCode(db::Connection& connection, int coyCode, const QString& code)
{
    QVariant found = connection.scalar(QStringLiteral("SELECT MATCODE FROM MATERIALS WHERE MATCODECOY = ?"),
                                       {itemLinkKey(code, coyCode)});
    // The bar code is tried only when the link key finds nothing, so where one item's code equals
    // another item's bar code, the item code wins.
    if (!found.isValid() || found.isNull())
        found = connection.scalar(QStringLiteral("SELECT MATCODE FROM MATERIALS WHERE COYCODE = ? AND BARCODE = ?"),
                                  {coyCode, code.trimmed()});
    // A row whose MATCODE is null counts as not found, like no row at all, so callers get either a
    // code or nullopt.
    if (!found.isValid() || found.isNull())
        return std::nullopt;
    return found.toString().trimmed();
}

void setComboMark(db::Connection& connection, int coyCode, const QString& componentCode, const QString& mark)
{
    // The code of a component row may be a bar code, while the UPDATE matches on MATCODE, so it is
    // resolved first. A code that names no item leaves MATERIALS unchanged and raises no error.
    if (const std::optional<QString> item = componentItemCode(connection, coyCode, componentCode))
        connection.exec(QStringLiteral("UPDATE MATERIALS SET SUBGROUP = ? WHERE COYCODE = ? AND MATCODE = ?"),
                        {mark, coyCode, *item});
}

// Whether a combo of the company still has the company's item `matCode` among its components,
// named by its code or by its bar code.
bool inAnyCombo(db::Connection& connection, int coyCode, const QString& matCode)
{
    const std::optional<StockItem> item = findStockItem(connection, coyCode, matCode);
    const QString barCode = item ? item->barCode.trimmed() : QString();
    // The IN list takes exactly two values. An item without a bar code, or one that is not found,
    // gives its code twice; binding an empty bar code would also match rows whose ITEMCODE is
    // empty.
    const QVariantList names{matCode, barCode.isEmpty() ? matCode : barCode};
    // kCombo is bound twice because combo rows carry it in both ITEMCOY and EDITION, as
    // componentItemCoy and componentEdition return it.
    return connection
               .scalar(QStringLiteral("SELECT COUNT(*) FROM STKITEMS WHERE COYCODE = ? AND ITEMCOY = ? AND EDITION = ? "
                                      "AND ITEMCODE IN (?, ?)"),
                       QVariantList{coyCode, kCombo, kCombo} + names)
               .toInt()
           > 0;
}

// The package's prices move by whole cents, so they stay the sums of their component lines.
void movePackagePrices(db::Connection& connection, int coyCode, const QString& parentCode, sys::Money retail,
                       sys::Money trade)
{
    // The addition is done inside the UPDATE, on the price stored at that moment, so a price
    // changed elsewhere is moved and not overwritten. Negative amounts lower the price, which is
    // how a deleted line is taken off.
    connection.exec(QStringLiteral("UPDATE MATERIALS SET MATPRICE = MATPRICE + ?, MATCOST = MATCOST + ? "
                                   "WHERE COYCODE = ? AND MATCODE = ?"),
                    {QVariant::fromValue(retail), QVariant::fromValue(trade), coyCode, parentCode});
}

} // namespace

QString componentItemCoy(ComponentKind kind)
{
    return kind == ComponentKind::Package ? kPackage : kCombo;
}

QString componentEdition(ComponentKind kind)
{
    return kind == ComponentKind::Package ? QStringLiteral("PACK") : kCombo;
}

void openComponents(db::Query& components, int coyCode, const QString& parentCode, ComponentKind kind)
{
    // The caller's query can be opened again for another parent, so its earlier text has to go
    // before add() appends the new lines.
    components.close();
    components.clear();
    components.add(QStringLiteral("SELECT * FROM STKITEMS"));
    components.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    components.add(QStringLiteral("AND STKCODE =:sMatCode"));
    components.add(QStringLiteral("AND ITEMCOY =:sPackage"));
    components.add(QStringLiteral("AND EDITION =:sPack"));
    components.add(QStringLiteral("ORDER BY ") + db::identity());  // in the order they were added
    components.bind(QStringLiteral("iCoyCode"), coyCode);
    components.bind(QStringLiteral("sMatCode"), parentCode);
    components.bind(QStringLiteral("sPackage"), componentItemCoy(kind));
    components.bind(QStringLiteral("sPack"), componentEdition(kind));
    components.open();
}

ComponentLookup lookUpComponent(db::Connection& connection, int coyCode, const QString& parentCode,
                                const QString& code, ComponentKind kind)
{
    ComponentLookup lookup;
    const QString typed = code.trimmed();
    const std::optional<QString> matCode = componentItemCode(connection, coyCode, typed);
    // Both early returns leave the result at its initial NotFound.
    if (!matCode)
        return lookup;
    lookup.item = findStockItem(connection, coyCode, *matCode);
    if (!lookup.item)
        return lookup;
    // The parent is tested by the typed text and by the resolved code, so typing its bar code is
    // refused too: with parent BOX1 and bar code 5012, typing 5012 resolves to BOX1. This test
    // comes before the package test, so a parent that is itself a package reports IsParent.
    if (typed == parentCode.trimmed() || lookup.item->matCode == parentCode.trimmed())
        lookup.result = ComponentLookup::IsParent;
    else if (kind == ComponentKind::Combo && lookup.item->subGroup == kPackage)
        lookup.result = ComponentLookup::IsPackage;
    else
        lookup.result = ComponentLookup::Accepted;
    return lookup;
}

void saveComponent(db::Connection& connection, db::Query& components, int coyCode, const QString& parentCode,
                   ComponentKind kind, const ComponentEntry& entry, bool adding, int lineNo,
                   const ComponentEntry& shown)
{
    // The component row and its follow-up on MATERIALS share this transaction, and commit is
    // reached only when both have succeeded; otherwise the package's prices could drift from the
    // sums of its lines.
    db::Transaction transaction(connection);
    try {
        double units = entry.units;
        sys::Money retail = entry.retail;
        sys::Money trade = entry.trade;
        if (adding) {
            components.append();
            components.setValue(QStringLiteral("SOLD"), lineNo);
        } else {
            components.edit();
            // Only the user's own change is applied to the stored value. If the editor showed 2
            // units, the row meanwhile holds 3 and the user typed 5, the row gets 5 + 3 - 2 = 6.
            // The two prices are merged in the same way.
            units += components.asDouble(QStringLiteral("ITEMSTKD")) - shown.units;
            retail += components.asMoney(QStringLiteral("ITEMPRICE")) - shown.retail;
            trade += components.asMoney(QStringLiteral("ITEMBUY")) - shown.trade;
        }
        components.setValue(QStringLiteral("COYCODE"), coyCode);
        components.setValue(QStringLiteral("ITEMCOY"), componentItemCoy(kind));
        components.setValue(QStringLiteral("STKCODE"), parentCode);
        // The typed code is kept, which may be a bar code; for this reason the mark helpers
        // resolve ITEMCODE again before they touch MATERIALS.
        components.setValue(QStringLiteral("ITEMCODE"), entry.code.trimmed());
        components.setValue(QStringLiteral("ITEMDESC"), entry.desc);
        components.setValue(QStringLiteral("EDITION"), componentEdition(kind));
        components.setValue(QStringLiteral("ITEMSTKD"), units);
        components.setValue(QStringLiteral("ITEMPRICE"), QVariant::fromValue(retail));
        components.setValue(QStringLiteral("ITEMBUY"), QVariant::fromValue(trade));
        components.post();
        // The package moves by exactly what its line moved. With a retail price shown as 4.00,
        // stored as 4.50 and typed as 5.00, the line becomes 5.50 and the package gains 1.00.
        // ITEMPRICE and ITEMBUY are amounts for the whole line, so units do not multiply them
        // here.
        if (kind == ComponentKind::Package) {
            if (adding)
                movePackagePrices(connection, coyCode, parentCode, entry.retail, entry.trade);
            else
                movePackagePrices(connection, coyCode, parentCode, entry.retail - shown.retail, entry.trade - shown.trade);
        } else {
            setComboMark(connection, coyCode, entry.code, kCombo);
        }
        transaction.commit();
    } catch (const db::Error&) {
        // The query belongs to the caller and outlives this call, so a pending append or edit is
        // cancelled before the error is passed on. In Browse or Inactive state there is nothing to
        // cancel.
        if (components.state() != db::State::Browse && components.state() != db::State::Inactive)
            components.cancel();
        throw;
    }
}

bool deleteComponent(db::Connection& connection, db::Query& components, int coyCode, const QString& parentCode,
                     ComponentKind kind)
{
    db::Transaction transaction(connection);
    // The code and, for a package, the two prices are read while the row is still current; after
    // deleteRow the query no longer stands on it.
    const QString componentCode = components.asString(QStringLiteral("ITEMCODE"));
    if (kind == ComponentKind::Package)
        movePackagePrices(connection, coyCode, parentCode, -components.asMoney(QStringLiteral("ITEMPRICE")),
                          -components.asMoney(QStringLiteral("ITEMBUY")));
    components.deleteRow();
    // The mark goes only with the item's last combo: another deal may still sell it.
    if (kind == ComponentKind::Combo) {
        // The row is already deleted here, so inAnyCombo counts only other rows, including another
        // line of the same combo. An item named by its bar code is resolved first, so that rows
        // using either name are found.
        const std::optional<QString> item = componentItemCode(connection, coyCode, componentCode);
        if (item && !inAnyCombo(connection, coyCode, *item))
            setComboMark(connection, coyCode, componentCode, QString());
    }
    // Only rows of this kind are counted, by the same four columns that openComponents filters on,
    // so the result agrees with what the editor would list.
    const bool remain = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM STKITEMS WHERE COYCODE = ? AND STKCODE = ? "
                                                         "AND ITEMCOY = ? AND EDITION = ?"),
                                          {coyCode, parentCode, componentItemCoy(kind), componentEdition(kind)})
                            .toInt()
                        > 0;
    if (!remain)
        connection.exec(QStringLiteral("UPDATE MATERIALS SET SUBGROUP = '' WHERE COYCODE = ? AND MATCODE = ?"),
                        {coyCode, parentCode});
    transaction.commit();
    return remain;
}

} // namespace stock
