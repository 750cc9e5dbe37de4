// Stock line and group writes.
#include "stock/StockLines.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Display.h"

namespace stock {

namespace {

// Reads and writes stock lines in STKLINE and their groups in STCKGRP. openLine and openGroups
// find the rows a write works on, and a save then either appends to an empty result or edits the
// row found. Both tables carry STKCOY, the text lineKey builds from line code and company, and
// groups are found through it. The saves turn a db::Error into a Failed result, while the checks
// and deletes let it through to the caller. Commit is the last database step of each write, so an
// early return leaves before it.
void openLine(db::Query& q, int coyCode, const QString& code)
{
    q.add(QStringLiteral("SELECT * FROM STKLINE"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    // Both sides are trimmed, so a stored code with padding still matches the typed one.
    q.add(QStringLiteral("AND TRIM(CNTRLCODE) =:sCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sCode"), code.trimmed());
    q.open();
}

void openGroups(db::Query& q, int coyCode, const QString& lineCode, const QString& groupCode)
{
    q.add(QStringLiteral("SELECT * FROM STCKGRP"));
    q.add(QStringLiteral("WHERE STKCOY =:sLineKey"));
    q.add(QStringLiteral("AND STKGRP =:sGroup"));
    q.bind(QStringLiteral("sLineKey"), lineKey(lineCode, coyCode));
    q.bind(QStringLiteral("sGroup"), groupCode.trimmed());
    q.open();
}

} // namespace

QString lineKey(const QString& lineCode, int coyCode)
{
    return lineCode.trimmed() + QLatin1Char('-') + QString::number(coyCode);
}

LineResult saveStockLine(db::Connection& connection, int coyCode, bool adding, const QString& code,
                         const QString& desc)
{
    const QString lineCode = code.trimmed();
    if (lineCode.isEmpty())
        return LineResult::CodeRequired;
    try {
        db::Transaction transaction(connection);
        db::Query line(connection);
        openLine(line, coyCode, lineCode);
        if (adding) {
            if (!line.eof())
                return LineResult::Duplicate;
            line.append();
            line.set(QStringLiteral("COYCODE"), coyCode);
            line.set(QStringLiteral("STKCOY"), lineKey(lineCode, coyCode));
            line.set(QStringLiteral("CNTRLCODE"), lineCode);
        } else {
            // The row may have gone since the screen listed it. A change then fails instead of
            // adding the line again.
            if (line.eof())
                return LineResult::Failed;
            line.edit();
        }
        // A change writes the description alone. The line code stays as it is because it is part
        // of STKCOY, by which the groups find their line.
        line.set(QStringLiteral("STKDESC"), desc);
        line.post();
        line.close();
        transaction.commit();
    } catch (const db::Error&) {
        return LineResult::Failed;
    }
    return LineResult::Saved;
}

bool lineHasGroups(db::Connection& connection, int coyCode, const QString& code)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT STKGRP FROM STCKGRP"));
    q.add(QStringLiteral("WHERE STKCOY =:sLineKey"));
    q.bind(QStringLiteral("sLineKey"), lineKey(code, coyCode));
    q.open();
    return !q.eof();
}

bool deleteStockLine(db::Connection& connection, int coyCode, const QString& code)
{
    db::Transaction transaction(connection);
    // Checked before the delete and in the same transaction: a line removed with groups still
    // under it would leave their STKCOY pointing at no line.
    if (lineHasGroups(connection, coyCode, code))
        return false;
    db::Query line(connection);
    openLine(line, coyCode, code);
    // Removes each row that matches, which can be several when codes differ only in padding. The
    // loop ends only because deleteRow moves the cursor on.
    while (!line.eof())
        line.deleteRow();
    transaction.commit();
    return true;
}

GroupResult saveStockGroup(db::Connection& connection, int coyCode, const QString& lineCode, bool adding,
                           const GroupEntries& entries)
{
    // An empty box is no number here, as it is nowhere on this screen.
    const QString typed = entries.percent.trimmed();
    // Parsed before the transaction opens, so a bad percent costs no database work. A box holding
    // only blanks is trimmed to empty and fails too.
    const std::optional<sys::Percent> percent = typed.isEmpty() ? std::nullopt : sys::parsePercent(typed);
    if (!percent)
        return GroupResult::Failed;
    try {
        db::Transaction transaction(connection);
        db::Query group(connection);
        openGroups(group, coyCode, lineCode, entries.code);
        if (adding) {
            if (!group.eof())
                return GroupResult::Duplicate;
            group.append();
            group.set(QStringLiteral("COYCODE"), coyCode);
            group.set(QStringLiteral("CNTRLCODE"), lineCode.trimmed());
            group.set(QStringLiteral("STKCOY"), lineKey(lineCode, coyCode));
        } else {
            if (group.eof())
                return GroupResult::Failed;
            group.edit();
        }
        // In a change this is the code the row was found by, so a group cannot be renamed here.
        group.set(QStringLiteral("STKGRP"), entries.code.trimmed());
        group.set(QStringLiteral("GRPDESC"), entries.desc);
        group.set(QStringLiteral("GRPSALE"), entries.saleOn ? 1 : 0);
        group.set(QStringLiteral("GRPPERCENT"), QVariant::fromValue(*percent));
        group.set(QStringLiteral("SALESTART"), entries.saleStart);
        group.set(QStringLiteral("SALEEND"), entries.saleEnd);
        group.set(QStringLiteral("STKSUBGRP"), entries.taxed ? QStringLiteral("YES") : QStringLiteral("NO"));
        group.post();
        group.close();
        transaction.commit();
    } catch (const db::Error&) {
        return GroupResult::Failed;
    }
    return GroupResult::Saved;
}

bool groupInUse(db::Connection& connection, int coyCode, const QString& groupCode)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT MATCODE FROM MATERIALS"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    // The line is not part of the test. If lines A and B both have a group "10", an item using
    // "10" under A also blocks deleting it from B.
    q.add(QStringLiteral("AND STKGROUP =:sGroup"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sGroup"), groupCode.trimmed());
    q.open();
    return !q.eof();
}

bool deleteStockGroup(db::Connection& connection, int coyCode, const QString& lineCode, const QString& groupCode)
{
    db::Transaction transaction(connection);
    if (groupInUse(connection, coyCode, groupCode))
        return false;
    db::Query group(connection);
    openGroups(group, coyCode, lineCode, groupCode);
    while (!group.eof())
        group.deleteRow();
    transaction.commit();
    return true;
}

} // namespace stock
