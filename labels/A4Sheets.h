// Price labels on A4 sheets three across: the queue of labels the stock screen builds (BARCODES,
// one row per label), the sheet built from it with or without bar codes, and the removal of
// exactly the rows a sheet printed once it was printed, so that labels queued meanwhile (at this
// workstation or another) wait for the next sheet and no label prints twice.
#pragma once

#include <functional>

#include <QList>
#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace labels {

// The sheet's words.
inline const QString kQueueCountPrompt = QStringLiteral("Number of labels to print for this item :");
inline const QString kEnterLabelCount = QStringLiteral("Please enter the number of labels to print (multiples of 3).");
inline const QString kKeepUnprintedLabels = QStringLiteral(
    "The labels of this sheet were not printed.  Keep them in the queue for the next sheet?");
inline const QString kSheetPrintedElsewhere = QStringLiteral(
    "Some of these labels have been printed at another workstation meanwhile.  Close the preview and "
    "preview the sheet again.");

// Queues `count` labels of the item with code `code` (its bar code, or its stock code when it has
// none) for company `coyCode`, all in one write. Nothing for a count below 1. Throws db::Error.
void queueLabels(db::Connection& connection, int coyCode, const QString& code, int count);

// A sheet built from the queue: its pages and the queue rows they show.
struct A4Sheet {
    report::Document doc;
    QList<qint64> rows;
};

// The company's queued labels in code order, three to a band, each label showing the item of
// its own queue row (found by bar code, then by stock code; a code that names no item gives an
// empty label). `barCodes` chooses the sheet with bars (TMaterialsLabelForm) or without
// (TMaterialsLabelNoBCForm). Throws db::Error.
A4Sheet buildA4Sheet(db::Connection& connection, int coyCode, bool barCodes);

// Removes the queue rows `rows` in one write, and returns true, when every one of them is still
// queued; otherwise removes none (another workstation printed some of them meanwhile) and
// returns false. Throws db::Error.
bool takePrintedRows(db::Connection& connection, const QList<qint64>& rows);

// Prints a sheet and takes its queue rows `rows` in one write: `print` runs inside the write
// that removes them, so a sheet that fails to print (db::Error, report::Error or whatever `print`
// throws) keeps its labels queued. Returns false and prints nothing when some of the rows are no
// longer queued (another workstation printed them meanwhile).
bool printSheetRows(db::Connection& connection, const QList<qint64>& rows, const std::function<void()>& print);

} // namespace labels
