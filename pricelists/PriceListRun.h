// One run of a price list or stock file into a company's stock: the first load into an empty
// stock file or a later update, for any source. The file is read line by line (never whole) in
// the Windows code page; each line goes through its source's layout and is stored the same way
// for every source. The whole run is one transaction: a run that fails (a bad line under the
// stop policy, an empty line with lines after it, a write that fails, a cancel) leaves the stock
// file as it was, so it can simply be run again. Under the continue policy the lines that fail
// are counted and named and the others are stored.
//
// Use:
//     pricelists::RunRequest request{Source::Placemakers, Mode::Load, path, iCoyCode, options};
//     const RunResult result = pricelists::runPriceList(connection, request, [&](const RunProgress& p) {
//         label->setText(...);
//         return !cancelled;
//     });
// Routines here never show a dialog: the screens show what the result says.
#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/db/Error.h"
#include "pricelists/ItemLine.h"
#include "pricelists/PriceListSources.h"

namespace db {
class Connection;
}

namespace pricelists {

// Messages of the refusals before a file is read.
inline const QString kInventoryExists = QStringLiteral("Cannot load the inventory.  It already exists. Use update.");
inline const QString kMultiplierOrSupplier =
    QStringLiteral("Enter the currency conversion multiplier. Or supplier record not created");
inline const QString kBreaksAlreadyLoaded =
    QStringLiteral("Ferrowick price list has already been loaded.  Use update instead.");
inline const QString kEnterMultiplier = QStringLiteral("Please enter the currency conversion multiplier.");
inline const QString kBreaksNotLoaded = QStringLiteral("Ferrowick price list lookup not created.  Load it first.");
// Why a line's item was not stored.
inline const QString kLineNotCreated = QStringLiteral("Could not create stock line record.");
inline const QString kGroupNotCreated = QStringLiteral("Could not create stock group record.");

struct RunRequest {
    Source source = Source::Placemakers;
    Mode mode = Mode::Load;
    QString path;
    int coyCode = 0;
    RunOptions options;
};

struct RunProgress {
    int pass = 0;
    int passes = 1;
    int handled = 0;       // data lines handled in this pass
    qint64 bytesRead = 0;  // of this pass
    qint64 bytesTotal = 0;
    Counter counter;       // the source's own counter text, if it shows one
};
// Called as the run reads; answering false cancels the run.
using ProgressFunction = std::function<bool(const RunProgress&)>;

struct LineFailure {
    int lineNumber = 0;  // in the file, from 1
    QString text;        // why, as the source words it
};

struct RunResult {
    enum Outcome {
        Completed,              // every line read; the rows are stored
        CompletedWithFailures,  // continue policy: the lines that failed are named, the rest stored
        Failed,                 // nothing stored: the stock file is as it was
        Refused,                // refused before the file was read (`refusal` says why)
        Cancelled,              // cancelled by the user: nothing stored
    };
    Outcome outcome = Failed;
    QString refusal;        // Refused: the message
    QString sourceFailure;  // the source's own failure message, when the run or a line failed
    QString stopReason;     // Failed: where and why the run stopped
    QStringList notes;      // what the list said on its way ("Ferrowick stock load complete.")
    std::optional<db::Error> error;  // Failed on a database error: what it was (busy, server away ...)

    int dataLines = 0;        // data lines handed to the layouts, all passes
    int itemsStored = 0;      // new stock items
    int itemsChanged = 0;     // items an update changed
    int passedOver = 0;       // lines that store nothing by their layout's rule
    int failedLines = 0;
    int linesCreated = 0;
    int groupsCreated = 0;
    int suppliersCreated = 0;
    int subItemsStored = 0;
    int breaksStored = 0;
    int breaksChanged = 0;
    QList<LineFailure> failures;  // the first failed lines (at most kFailuresKept)

    bool succeeded() const { return outcome == Completed || outcome == CompletedWithFailures; }
};

inline constexpr int kFailuresKept = 20;

RunResult runPriceList(db::Connection& connection, const RunRequest& request,
                       const ProgressFunction& progress = {});

// What a run did, in a user's words: the lines read, stored, changed, passed over and failed,
// the lines, groups and suppliers made, and where a failed run stopped.
QString runSummary(const RunResult& result, Mode mode);

} // namespace pricelists
