// Stock lines (STKLINE) and their groups (STCKGRP): the writes of the line and group maintenance
// screen with its rules (a line code once per company, a group code once per line, no line
// deleted while it has groups, no group deleted while an item of the company names it). Each
// write is one transaction with its duplicate check inside it.
#pragma once

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

namespace stock {

// Messages of the line and group maintenance screen.
inline const QString kLineCodeRequired = QStringLiteral("Cannot save.  Need a stock line code.");
inline const QString kDuplicateLine = QStringLiteral("This line code duplicates an existing one.  Not allowed.");
inline const QString kLineNotSaved = QStringLiteral("Did not save line.  Try again.");
inline const QString kLineHasGroups = QStringLiteral("Cannot delete.  This line has groups.  Delete the groups first.");
inline const QString kCreateLineFirst = QStringLiteral("You must create a stock line first");
inline const QString kDuplicateGroup = QStringLiteral("The group code is a duplicate - enter another.");
inline const QString kGroupNotSaved = QStringLiteral("Record not saved.  Try again.");
inline const QString kNoGroupToDelete = QStringLiteral("Nothing to delete.");
inline const QString kGroupInUse = QStringLiteral("This group is linked to a materials item.");

// STKCOY of a line: the line code, "-", the company code ("TOOLS-1").
QString lineKey(const QString& lineCode, int coyCode);

enum class LineResult { Saved, CodeRequired, Duplicate, Failed };

// Adds a line (`adding`: the code must be new to the company, compared without surrounding
// blanks; letter case counts) or changes the description of line `code`.
LineResult saveStockLine(db::Connection& connection, int coyCode, bool adding, const QString& code,
                         const QString& desc);

// Whether line `code` of the company has groups.
bool lineHasGroups(db::Connection& connection, int coyCode, const QString& code);

// Removes line `code` when it has no group; returns false (nothing removed) when it has.
// Items that name the line keep their line code.
bool deleteStockLine(db::Connection& connection, int coyCode, const QString& code);

struct GroupEntries {
    QString code;           // "Code :"
    QString desc;           // "Description :"
    bool taxed = true;      // "Sales tax enabled": STKSUBGRP "YES", else "NO"
    bool saleOn = false;    // " Sale on"
    QString percent;        // "Percent :" as typed; must be a number
    QDate saleStart;        // "Sale between :"
    QDate saleEnd;          // "and :"
};

enum class GroupResult { Saved, Duplicate, Failed };

// Adds a group to line `lineCode` (`adding`: the code must be new to that line) or rewrites
// group `entries.code` of the line. The percent and the dates are stored whether or not the
// sale is on; a percent that is not a number fails with nothing written.
GroupResult saveStockGroup(db::Connection& connection, int coyCode, const QString& lineCode, bool adding,
                           const GroupEntries& entries);

// Whether an item of the company names group `groupCode` (in any line).
bool groupInUse(db::Connection& connection, int coyCode, const QString& groupCode);

// Removes group `groupCode` of line `lineCode` unless an item of the company names it; returns
// false (nothing removed) when one does.
bool deleteStockGroup(db::Connection& connection, int coyCode, const QString& lineCode, const QString& groupCode);

} // namespace stock
