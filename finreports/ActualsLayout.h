// What the actuals reports (against budget, one or two months; by month) share: the ledger
// accounts they list and the layout that prints a run's work rows under its header row's title
// and column heads, in three sections (Income, Expenses, Overheads) with their totals and a
// balances line of income less expenses and overheads. The three layouts differ only in their
// columns, heads and how a row lies.
#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>

#include "platform/report/Document.h"
#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace finreports {

// The report categories of the three sections, in print order.
inline const QStringList ReportSections{QStringLiteral("I"), QStringLiteral("E"), QStringLiteral("O")};

struct ReportAccount {
    QString acctCode, fullCode, descr, typeCode, rptCat, budgLink;
    bool whollyPrivate = false;  // DOMESTIC set and ALLOCPER 100
};

// The ledger accounts of the company, or of one department when `linkCode` is not blank, by
// account code, each with the report category it is reported under (company::reportCategory).
// Throws db::Error.
QList<ReportAccount> reportAccounts(db::Connection& connection, int coy, const QString& linkCode);

struct DateSpan {
    QDate start, end;  // both included
};

// From `start` to the last day of its month.
DateSpan monthFrom(const QDate& start);

// What the company's cash-journal lines of each account sum to in each span, by the account's
// full code: `amount` is SQL over the line T ("T.AMOUNT - T.GSTAMT"). One pass over the lines of
// the spans. A whole-company account has the same full code in every company, so only the
// company's own lines count. Throws db::Error.
QHash<QString, QList<sys::Money>> bookedBySpan(db::Connection& connection, int coy, const QString& amount,
                                               const QList<DateSpan>& spans);
// The sums of bookedBySpan for the company's account with full code `fullCode`: its lines in
// either form of the code (company::storedFullCodes); `spans` zeros when it has none.
QList<sys::Money> bookedFor(const QHash<QString, QList<sys::Money>>& booked, int coy, const QString& fullCode,
                            qsizetype spans);

// The BUSNAME of the department with `linkCode`, or of the company when it is blank.
QString reportBusinessName(db::Connection& connection, int coy, const QString& linkCode);

struct ActualsColumn {
    QString field;          // "ACT1"
    QString head;           // "Actuals"
    bool totalled = true;   // summed in the section totals and the balances
    // The balance of a variance or a remainder turns negative expense and overhead totals
    // positive first; the others take them as they are.
    bool absoluteBalance = false;
};

// A head over `columns` columns, from a field of the header row ("COLHDR1", "TODATE").
struct ActualsHeadSpan {
    QString headerField;
    int columns = 1;
};

struct ActualsLayoutSetup {
    QString headerTable;  // "CBRPTHDR"
    QString workTable;    // "XTAB1MTH"
    QString name;         // printed in the page header ("Actuals against budget")
    QString title;        // the document's title
    QList<ActualsColumn> columns;
    QList<ActualsHeadSpan> spans;
    QStringList sectionTotals;  // the texts of the three section footers
    bool fromToAtRight = false;   // FROMTO beside the title, not below it
    bool amountsBelowName = false;  // the description on a line of its own
};

// The report of run `key`: no page when its header row is missing. Throws db::Error.
report::Document actualsLayout(db::Connection& connection, const ActualsLayoutSetup& setup, const QString& key);

} // namespace finreports
