// What the load and the update screens share around a run: the progress window with the
// source's counters while it reads, and what the screen says afterwards.
#pragma once

#include <QString>

#include "pricelists/PriceListRun.h"

class QLabel;
class QWidget;

namespace db {
class Connection;
}

namespace pricelists {

// Where a run's counters are shown (any may be missing).
struct RunLabels {
    QLabel* file = nullptr;
    QLabel* first = nullptr;
    QLabel* second = nullptr;
};

// Runs `request` with a progress window (its "Cancel" undoes the run) titled `caption`, showing
// the source's own counters in `labels`.
RunResult runWithProgress(QWidget* screen, db::Connection& connection, const RunRequest& request,
                          const RunLabels& labels, const QString& caption);

// Says what the run did: a refusal with a beep before the screen's `failure` text; otherwise
// the source's own failure message, the list's notes, and the screen's `success` or `failure`
// text with what the run did under it.
void showRunResult(const RunResult& result, Mode mode, const QString& success, const QString& failure);

} // namespace pricelists
