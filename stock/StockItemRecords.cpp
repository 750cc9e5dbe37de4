// Writing stock items: save, delete, item kind, style total, picture and extras prompt.
#include "stock/StockItemRecords.h"

#include <functional>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "stock/StockQuantities.h"

namespace stock {

namespace {

// Whether `sql` (with :iCoyCode and :sCode) finds a row.
bool anyRow(db::Connection& connection, const QString& sql, const QVariant& coyCode, const QString& code)
{
    db::Query q(connection);
    q.setSql(sql);
    // One statement in itemInPackageOrOptions has no :iCoyCode, so the company is bound only where
    // the SQL names it. Every statement must name :sCode, which is bound without a test.
    if (q.parameterNames().contains(QStringLiteral("iCoyCode"), Qt::CaseInsensitive))
        q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sCode"), code);
    q.open();
    return !q.eof();
}

// Opens the company's item `matCode` as a live query (eof when it is gone).
void openItem(db::Query& q, int coyCode, const QString& matCode)
{
    // All columns are selected because callers edit, append to or delete through this same query.
    q.add(QStringLiteral("SELECT * FROM MATERIALS"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND MATCODE =:sMatCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sMatCode"), matCode.trimmed());
    q.open();
}

// Edits the company's item in one transaction; throws db::Error when it is gone.
void editItem(db::Connection& connection, int coyCode, const QString& matCode,
              const std::function<void(db::Row&)>& change)
{
    // The change callback runs between edit and post, so it should do no more than set fields on
    // the row it is given. An exception on the way skips the commit.
    db::Transaction transaction(connection);
    db::Query item(connection);
    openItem(item, coyCode, matCode);
    if (item.eof())
        throw db::Error(QStringLiteral("The stock item %1 is no longer in the stock file.").arg(matCode));
    item.edit();
    change(item);
    item.post();
    item.close();
    transaction.commit();
}

// A number box: empty reads as 0; nullopt when the text is not a number.
std::optional<double> boxNumber(const QString& text)
{
    // For example, a blank box gives 0, while "abc" gives nullopt, which saveStockItem turns into
    // BadNumber.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = sys::readNumber(trimmed, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

QString codeInUseText(const QString& matCode)
{
    return QStringLiteral("Cannot Delete!  Code ") + matCode + QStringLiteral(" is in use.");
}

bool itemHasOrderLines(db::Connection& connection, int coyCode, const QString& matCode)
{
    // ORDDETAIL keeps its company code as a number of ten digits.
    return anyRow(connection,
                  QStringLiteral("SELECT STOCKNO FROM ORDDETAIL WHERE COYCODE =:iCoyCode AND STOCKNO =:sCode"),
                  coyCode, matCode);
}

bool itemCodeInUse(db::Connection& connection, int coyCode, const QString& matCode)
{
    // The table may be absent, and the && keeps the query from running then. The company code is
    // passed as text here, but as a number to the two checks below.
    if (connection.hasTable(QStringLiteral("MATLEDG"))
        && anyRow(connection, QStringLiteral("SELECT MATCODE FROM MATLEDG WHERE COYCODE =:iCoyCode AND MATCODE =:sCode"),
                  QString::number(coyCode), matCode))
        return true;
    if (anyRow(connection, QStringLiteral("SELECT STOCKNO FROM INVDETAIL WHERE COYCODE =:iCoyCode AND STOCKNO =:sCode"),
               coyCode, matCode))
        return true;
    return connection.hasTable(QStringLiteral("SALESDET"))
        && anyRow(connection, QStringLiteral("SELECT MATCODE FROM SALESDET WHERE COYCODE =:iCoyCode AND MATCODE =:sCode"),
                  coyCode, matCode);
}

bool itemInPackageOrOptions(db::Connection& connection, int coyCode, const QString& matCode)
{
    // This search covers every company, since the statement has no company condition and anyRow
    // then ignores coyCode. It also finds the row that saveExtrasPrompt writes, because that row
    // carries the item's own code in STKCODE; an item with an extras prompt therefore counts as in
    // use here.
    if (anyRow(connection, QStringLiteral("SELECT STKCODE FROM STKITEMS WHERE STKCODE =:sCode"), coyCode, matCode))
        return true;
    // A component of another item: deleting it would leave that package without its part.
    return anyRow(connection,
                  QStringLiteral("SELECT STKCODE FROM STKITEMS WHERE COYCODE =:iCoyCode AND ITEMCODE =:sCode "
                                 "AND STKCODE <> ITEMCODE"),
                  coyCode, matCode);
}

DeleteCheck checkBeforeConfirmation(db::Connection& connection, const StockItem& item)
{
    // The kind comes from the item passed in and costs no query, so it is tested first. The first
    // reason found is the one reported.
    if (item.subGroup == kPackage)
        return DeleteCheck::IsPackage;
    if (itemHasOrderLines(connection, item.coyCode, item.matCode))
        return DeleteCheck::HasOrders;
    return DeleteCheck::Allowed;
}

DeleteCheck checkAfterConfirmation(db::Connection& connection, const StockItem& item)
{
    // hasItems is taken from the item as the caller read it, while the two checks after it query
    // the tables again.
    if (item.hasItems)
        return DeleteCheck::HasStyles;
    if (itemCodeInUse(connection, item.coyCode, item.matCode))
        return DeleteCheck::InUse;
    if (itemInPackageOrOptions(connection, item.coyCode, item.matCode))
        return DeleteCheck::InPackage;
    return DeleteCheck::Allowed;
}

void deleteStockItem(db::Connection& connection, int coyCode, const QString& matCode)
{
    // One transaction covers the button link and the item, with a single commit after both
    // deletions.
    db::Transaction transaction(connection);
    if (connection.hasTable(QStringLiteral("HOSPBTNLNK"))) {
        // The counter's button links are not divided by company; the first link of the code goes.
        db::Query link(connection);
        link.add(QStringLiteral("SELECT * FROM HOSPBTNLNK"));
        link.add(QStringLiteral("WHERE MATCODE =:sMatCode"));
        link.bind(QStringLiteral("sMatCode"), matCode.trimmed());
        link.open();
        if (!link.eof())
            link.deleteRow();
    }
    db::Query item(connection);
    openItem(item, coyCode, matCode);
    // The loop has no step of its own: it counts on deleteRow to bring the query to the next row
    // or to its end.
    while (!item.eof())
        item.deleteRow();
    transaction.commit();
}

bool applyItemKind(db::Connection& connection, int coyCode, const QString& matCode, KindEditor editor,
                   bool hasComponents, bool modified)
{
    // There are three outcomes. Without components the kind is cleared, whether or not anything
    // was modified. With components and a modification it becomes kCombo or kPackage, depending on
    // the editor. With components but no modification nothing is written and the result is false.
    QString kind;
    if (!hasComponents)
        kind.clear();
    else if (modified)
        kind = editor == KindEditor::Combo ? kCombo : kPackage;
    else
        return false;
    editItem(connection, coyCode, matCode, [&](db::Row& row) { row.set(QStringLiteral("SUBGROUP"), kind); });
    return true;
}

void storeStyleTotal(db::Connection& connection, int coyCode, const QString& matCode, double total)
{
    // A zero total writes nothing at all: HASITEMS and the quantity on hand stay as they were.
    if (total == 0)
        return;
    // This transaction spans the one editItem opens for the flag as well as the quantity written
    // after it. When the item is gone, editItem throws before the quantity is touched.
    db::Transaction transaction(connection);
    editItem(connection, coyCode, matCode, [&](db::Row& row) { row.set(QStringLiteral("HASITEMS"), 1); });
    setOnHand(connection, stockItemId(connection, coyCode, matCode), sys::Quantity::fromDouble(total));
    transaction.commit();
}

void storeItemImage(db::Connection& connection, int coyCode, const QString& matCode, const QString& path)
{
    // The path is stored as given. A blank one makes the pick lists hide their image button for
    // this item.
    editItem(connection, coyCode, matCode, [&](db::Row& row) { row.set(QStringLiteral("IMAGELOC"), path); });
}

void storeItemBarCode(db::Connection& connection, int coyCode, const QString& matCode, const QString& barCode)
{
    // The text is stored as passed; neither trimming nor the duplicate check happens here.
    editItem(connection, coyCode, matCode, [&](db::Row& row) { row.set(QStringLiteral("BARCODE"), barCode); });
}

PackageMembership packageOf(db::Connection& connection, int coyCode, const QString& matCode, sys::Money retail)
{
    PackageMembership membership;
    db::Query q(connection);
    q.add(QStringLiteral("SELECT STKCODE, ITEMSTKD FROM STKITEMS"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND ITEMCODE =:sMatCode"));
    // A row whose two codes are equal is the item's own extras prompt from saveExtrasPrompt, not a
    // membership in a package.
    q.add(QStringLiteral("AND STKCODE <> ITEMCODE"));
    // Packages and sets of options only: a combo keeps its own price whatever its items cost.
    q.add(QStringLiteral("AND ITEMCOY =:sPackage"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sMatCode"), matCode.trimmed());
    q.bind(QStringLiteral("sPackage"), kPackage);
    q.open();
    // Only the first row found is used. With no row, found stays at its default and the link must
    // not be used.
    if (q.eof())
        return membership;
    membership.found = true;
    membership.link.packageCode = q.asString(QStringLiteral("STKCODE"));
    membership.link.units = q.asDouble(QStringLiteral("ITEMSTKD"));
    // The price before the change, supplied by the caller. saveStockItem needs it to work out how
    // far the package price moves, so it must be taken before the new price is stored.
    membership.link.oldRetail = retail;
    return membership;
}

QString notANumberText(const QString& caption)
{
    return QStringLiteral("\"") + caption.trimmed() + QStringLiteral("\" does not hold a number.");
}

bool isDuplicateBarCode(db::Connection& connection, int coyCode, const QString& barCode, const QString& ownCode)
{
    // Items without a bar code are not duplicates of one another.
    if (barCode.trimmed().isEmpty())
        return false;
    db::Query q(connection);
    q.add(QStringLiteral("SELECT MATCODE FROM MATERIALS"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND BARCODE =:sBarCode"));
    // Leaves out the item being edited, which would otherwise clash with its own stored bar code.
    q.add(QStringLiteral("AND MATCODE <>:sOwnCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sBarCode"), barCode.trimmed());
    q.bind(QStringLiteral("sOwnCode"), ownCode.trimmed());
    q.open();
    return !q.eof();
}

ItemSaveResult saveStockItem(db::Connection& connection, int coyCode, bool adding, const StockItemEntries& e,
                             const QDate& today, const PackageLink* package)
{
    ItemSaveResult result;
    const QString code = ui::normaliseCode(e.matCode);
    // The length rule applies to new items only, so an existing item with a shorter code can still
    // be saved. When adding, an empty code ends here as CodeTooShort and does not reach
    // CodeRequired.
    if (adding && code.size() < 4) {
        result.status = ItemSaveStatus::CodeTooShort;
        return result;
    }
    if (code.isEmpty()) {
        result.status = ItemSaveStatus::CodeRequired;
        return result;
    }

    // Every number box is read before anything is written.
    struct NumberBox {
        // Points into the caller's entries, so the table must not outlive them.
        const QString* text;
        const char* caption;
        const char* field;  // nullptr: not stored directly
        double value = 0;
    };
    // The order of this table is part of the logic: retail (1), on order (3), on hand (10) and new
    // stock (11) are picked out by position further down. A box inserted in between shifts those
    // numbers. Several columns hold something other than their names suggest, such as RETURNED for
    // the distributor price and ITEMLIFE for the dollar decrease.
    NumberBox numbers[] = {
        {&e.trade, "Trade : ", "MATCOST"},
        {&e.retail, "Retail :", "MATPRICE"},
        {&e.buy, "Buy Price :", "MATBUY"},
        {&e.onOrder, "On Order :", nullptr},
        {&e.distributor, "Distributor price :", "RETURNED"},
        {&e.percentOff, "Percent decrease:", "MATNUM"},
        {&e.dollarsOff, "Dollar decrease :", "ITEMLIFE"},
        {&e.discountLimit, "Discount limit (0 is none):", "DISCLIMIT"},
        {&e.minimumLevel, "Minimum stock level :", "ITEMWARN"},
        {&e.orderLevel, "Maximum order level :", "TOTAL_ORD"},
        {&e.onHand, "In stock :", nullptr},
        {&e.newStock, "New stock :", nullptr},
    };
    // Selling prices are kept in whole cents and stored as amounts.
    const auto isPrice = [](const char* field) {
        // Boxes without a column pass nullptr, which is replaced before the string is built.
        // MATBUY is not in the list, so the buy price is stored as a plain number without rounding
        // to cents.
        const QLatin1String name(field ? field : "");
        return name == QLatin1String("MATCOST") || name == QLatin1String("MATPRICE") || name == QLatin1String("RETURNED");
    };
    for (NumberBox& box : numbers) {
        std::optional<double> value = boxNumber(*box.text);
        if (value && isPrice(box.field))
            value = sys::Money::fromDouble(*value).toDouble();
        // The first bad box ends the save before the transaction opens, so nothing is written.
        // With "abc" as trade price the caller gets BadNumber and the caption "Trade : " to point
        // at the box.
        if (!value) {
            result.status = ItemSaveStatus::BadNumber;
            result.badBox = QLatin1String(box.caption);
            return result;
        }
        box.value = *value;
    }
    // These three are quantities and go through the stock quantity functions after the row is
    // posted. On hand counts only when adding; an edit uses new stock instead, as a movement: with
    // 8 in the row and 5 typed, the item ends at 13.
    const double onOrder = numbers[3].value;
    const double onHand = numbers[10].value;
    const double newStock = numbers[11].value;

    try {
        db::Transaction transaction(connection);
        db::Query item(connection);
        // The same query serves both cases: adding expects it to be empty, editing expects it to
        // hold the row.
        openItem(item, coyCode, code);
        if (adding) {
            // The duplicate check runs inside the write, so two workstations adding one code at
            // once cannot both succeed.
            if (code == kVoucherCode || code == kExpenseCode || !item.eof()) {
                // The voucher and expense codes are refused even when no item has them. The return
                // comes before the first write and skips the commit.
                result.status = ItemSaveStatus::CodeRefused;
                return result;
            }
            item.append();
            item.set(QStringLiteral("COYCODE"), coyCode);
            item.set(QStringLiteral("MATCODE"), code);
            // Built by the same itemLinkKey that keys the extras prompt in STKITEMS. An edit
            // leaves the company, the code and this key alone, so rows keyed on them still match.
            item.set(QStringLiteral("MATCODECOY"), itemLinkKey(code, coyCode));
            item.set(QStringLiteral("MATACTIVE"), 1);
            item.set(QStringLiteral("LAST_SOLD"), today);
        } else {
            // The throw is caught at the end of this method, so the caller sees WriteFailed and
            // not this text.
            if (item.eof())
                throw db::Error(QStringLiteral("The stock item is no longer in the stock file."));
            item.edit();
            item.set(QStringLiteral("MATACTIVE"), e.discontinued ? 0 : 1);
        }
        item.set(QStringLiteral("BUSCODE"), e.busCode);
        item.set(QStringLiteral("BARCODE"), e.barCode.trimmed());
        item.set(QStringLiteral("MATDESC"), e.desc);
        item.set(QStringLiteral("STKLINE"), e.stkLine.trimmed());
        item.set(QStringLiteral("STKGROUP"), e.stkGroup.trimmed());
        item.set(QStringLiteral("SUPPCODE"), e.suppCode.trimmed());
        item.set(QStringLiteral("UNITS"), e.units);
        item.set(QStringLiteral("SRCHNAME"), e.srchName);
        // Boxes with a column are written here, the three selling prices as Money and the rest as
        // plain numbers.
        for (const NumberBox& box : numbers)
            if (box.field)
                item.set(QLatin1String(box.field), isPrice(box.field) ? QVariant::fromValue(sys::Money::fromDouble(box.value))
                                                                      : QVariant(box.value));
        // Joins both codes as typed: "ABCD" with supplier "S1" gives "ABCD-S1".
        item.set(QStringLiteral("STOCKCODE"), e.matCode + QLatin1Char('-') + e.suppCode);
        // When the flag is off, SUBGROUP is left alone, so a kind stored earlier by applyItemKind,
        // such as kCombo, survives the save.
        if (e.package)
            item.set(QStringLiteral("SUBGROUP"), kPackage);
        item.set(QStringLiteral("NONSTOCK"), e.nonStock ? 1 : 0);
        // Every save rewrites HASITEMS from the extras prompt flag, while storeStyleTotal sets the
        // same column to 1. Whichever runs last decides the value, so a style total belongs after
        // the save.
        item.set(QStringLiteral("HASITEMS"), e.extrasPrompt ? 1 : 0);
        item.set(QStringLiteral("NOLOYALTY"), e.noLoyalty ? 1 : 0);
        item.set(QStringLiteral("AUTOLOAD"), e.replenish ? 1 : 0);
        // From here the column names mislead: WARNPER holds the "on special" flag, NO_SOLD the
        // warning on discount, TOTALSOLD the optional prices flag, and LAST_ORD further down the
        // end date of the special.
        item.set(QStringLiteral("WARNPER"), e.onSpecial ? 1 : 0);
        item.set(QStringLiteral("NO_SOLD"), e.warnOnDiscount ? 1 : 0);
        item.set(QStringLiteral("TOTALSOLD"), e.optionalPrices ? 1 : 0);
        item.set(QStringLiteral("LINKCODE"), posResponseCode(e.posResponse));
        item.set(QStringLiteral("ITEMDATE"), e.specialStarts);
        item.set(QStringLiteral("LAST_ORD"), e.specialEnds);
        item.set(QStringLiteral("REPLACE"), e.expiresBy);
        item.set(QStringLiteral("LINENO"), 4);
        // Without book fields the three columns keep what they hold and are not blanked.
        if (e.bookFields) {
            item.set(QStringLiteral("AUTHOR"), e.author);
            item.set(QStringLiteral("EDITION"), e.edition);
            item.set(QStringLiteral("PUBLISHER"), e.publisher);
        }
        item.post();
        // Read after the post and before the close, while the query still stands on the stored
        // row; the quantity calls below find the item by this id.
        const qint64 id = item.recordId();
        item.close();
        // The quantities through their owner: a new item's opening stock; new stock added to
        // what the row holds now, so a sale posted meanwhile on another workstation is not
        // undone; on order as typed.
        if (adding)
            setOnHand(connection, id, sys::Quantity::fromDouble(onHand));
        else if (newStock != 0)
            moveOnHand(connection, id, sys::Quantity::fromDouble(newStock));
        // Unlike new stock this replaces the stored figure, so an empty box sets on order to 0.
        setOnOrder(connection, id, sys::Quantity::fromDouble(onOrder));

        if (!adding && package) {
            // The package's price moves by the component's units at the new price less at the old.
            const sys::Quantity units = sys::Quantity::fromDouble(package->units);
            // For example, with 3 units in the package and a retail price going from 10.00 to
            // 12.00, the shift is 36.00 - 30.00 = 6.00, and a package at 50.00 becomes 56.00. A
            // lower price gives a negative shift.
            const sys::Money shift = sys::Money::fromDouble(numbers[1].value).times(units)
                                     - package->oldRetail.times(units);
            db::Query parent(connection);
            openItem(parent, coyCode, package->packageCode);
            // A package that is gone or a price that has not moved is passed over quietly, and the
            // item itself is still saved. Only this one package is repriced, not others that may
            // contain it.
            if (!parent.eof() && !shift.isZero()) {
                const sys::Money price = parent.asMoney(QStringLiteral("MATPRICE"));
                parent.edit();
                parent.set(QStringLiteral("MATPRICE"), QVariant::fromValue(price + shift));
                parent.post();
            }
            parent.close();
        }
        // The item, its quantities and the package price are committed together.
        transaction.commit();
    } catch (const db::Error&) {
        // Only db::Error becomes a status; any other exception passes on to the caller.
        result.status = ItemSaveStatus::WriteFailed;
    }
    return result;
}

ExtrasPrompt readExtrasPrompt(db::Connection& connection, int coyCode, const QString& matCode)
{
    ExtrasPrompt prompt;
    db::Query q(connection);
    q.add(QStringLiteral("SELECT ITEMDESC FROM STKITEMS"));
    q.add(QStringLiteral("WHERE MATCODECOY =:sMatCodeCoy"));
    q.add(QStringLiteral("AND ITEMCODE =:sMatCode"));
    q.bind(QStringLiteral("sMatCodeCoy"), itemLinkKey(matCode, coyCode));
    q.bind(QStringLiteral("sMatCode"), matCode.trimmed());
    q.open();
    // found separates an item without a prompt row from one whose stored text is empty.
    if (q.eof())
        return prompt;
    prompt.found = true;
    prompt.text = q.asString(QStringLiteral("ITEMDESC"));
    return prompt;
}

void saveExtrasPrompt(db::Connection& connection, int coyCode, const QString& matCode, const QString& barCode,
                      const QString& text)
{
    const QString code = matCode.trimmed();
    db::Transaction transaction(connection);
    db::Query row(connection);
    row.add(QStringLiteral("SELECT * FROM STKITEMS"));
    row.add(QStringLiteral("WHERE MATCODECOY =:sMatCodeCoy"));
    row.add(QStringLiteral("AND ITEMCODE =:sMatCode"));
    row.bind(QStringLiteral("sMatCodeCoy"), itemLinkKey(code, coyCode));
    row.bind(QStringLiteral("sMatCode"), code);
    row.open();
    // An empty text means the prompt is to be removed, and having no row to remove is no error.
    // The text is not trimmed, so one made of spaces is stored as a prompt.
    if (text.isEmpty()) {
        if (!row.eof())
            row.deleteRow();
        transaction.commit();
        return;
    }
    // Appending only when no row was found keeps repeated saves on one prompt row per item.
    if (row.eof()) {
        row.append();
    } else {
        row.edit();
    }
    row.set(QStringLiteral("COYCODE"), coyCode);
    // Both codes are set to the item itself. This marks the row as a prompt, and the queries with
    // STKCODE <> ITEMCODE rely on it to tell prompts from package components.
    row.set(QStringLiteral("STKCODE"), code);
    row.set(QStringLiteral("ITEMCODE"), code);
    row.set(QStringLiteral("MATCODECOY"), itemLinkKey(code, coyCode));
    row.set(QStringLiteral("ITEMDESC"), text);
    row.set(QStringLiteral("ITEMPRICE"), 0);
    row.set(QStringLiteral("BARCODE"), barCode.trimmed());
    row.set(QStringLiteral("SOLD"), 0);
    row.post();
    row.close();
    transaction.commit();
}

} // namespace stock
