// What the load and the update screens share around a run: the progress window with the
// source's counters while it reads, and what the screen says afterwards.
#pragma once

#include <QString>

#include "pricelists/PriceListRun.h"

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace db {
class Connection;
}
namespace ui {
class NumberBox;
}

namespace pricelists {

// The controls both screens have, made by buildRunControls.
struct RunControls {
    QLabel* sourceLabel = nullptr;   // the source list's caption
    QComboBox* source = nullptr;     // the list of sources
    QPushButton* getList = nullptr;  // "Get List"
    QPushButton* run = nullptr;      // "Load" or "Update"
    QPushButton* exit = nullptr;     // "Exit"
    QLabel* file = nullptr;          // the file label
    QGroupBox* chainBox = nullptr;   // the chain's multiplier and its two counters
    ui::NumberBox* multiplier = nullptr;
    QLabel* first = nullptr;
    QLabel* second = nullptr;
    QHBoxLayout* buttons = nullptr;  // "Get List", the run button, "F1 - Help" and "Exit"
};
RunControls buildRunControls(QWidget* screen, const QString& sourceCaption, int listDepth, const QString& runCaption,
                             const QString& runHint, const QString& chainTitle);

// Busy while a run reads: "Get List" and "Exit" disabled and the hourglass shown; ready again.
void showBusy(const RunControls& controls, bool busy);

// "Get List": the file picker; the path chosen (empty when none) shown after `lead` in the file
// label, and the run button enabled only with a file.
QString getListFile(QWidget* screen, const RunControls& controls, const QString& lead);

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
