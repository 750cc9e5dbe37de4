// The progress and the closing messages of a price-list run on its screen.
#include "pricelists/RunScreen.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressDialog.h"
#include "platform/ui/WriteFailure.h"
#include "pricelists/LoadSupplierListFile.h"

namespace pricelists {

// Builds the controls the load and update screens have in common, wraps a run in a progress window
// and words its result. A screen fills its widgets from buildRunControls, lets getListFile enable
// the run button once a file is picked, and calls runWithProgress, whose RunResult goes on to
// showRunResult. showBusy is called in pairs around a run, because Qt keeps override cursors on a
// stack and each push needs its own pop. Nothing is stored here: the state is in the widgets and
// the RunResult.
RunControls buildRunControls(QWidget* screen, const QString& sourceCaption, int listDepth, const QString& runCaption,
                             const QString& runHint, const QString& chainTitle)
{
    RunControls c;
    c.source = new QComboBox(screen);
    c.source->setMaxVisibleItems(listDepth);
    c.sourceLabel = new QLabel(sourceCaption, screen);
    c.sourceLabel->setBuddy(c.source);
    c.getList = new QPushButton(QStringLiteral("Get List"), screen);
    c.getList->setToolTip(QStringLiteral("Get the price list you want to import from"));
    c.run = new QPushButton(runCaption, screen);
    c.run->setToolTip(runHint);
    c.exit = new QPushButton(QStringLiteral("Exit"), screen);
    // QPushButtons in a dialog are auto-default, so Enter pressed in another field could click one
    // of these.
    for (QPushButton* b : {c.getList, c.run, c.exit})
        b->setAutoDefault(false);
    c.file = new QLabel(screen);
    c.file->setWordWrap(true);
    c.file->setMinimumHeight(36);

    c.chainBox = new QGroupBox(chainTitle, screen);
    // The multiplier and counters are children of the box, so hiding or disabling it covers them
    // all.
    c.multiplier = new ui::NumberBox(c.chainBox);
    c.multiplier->setMaximumWidth(120);
    c.first = new QLabel(c.chainBox);
    c.second = new QLabel(c.chainBox);
    auto* multiplierLabel = new QLabel(QStringLiteral("Currency conversion multiplier :"), c.chainBox);
    multiplierLabel->setBuddy(c.multiplier);
    auto* chain = new QGridLayout(c.chainBox);
    chain->addWidget(multiplierLabel, 0, 0);
    chain->addWidget(c.multiplier, 0, 1);
    chain->addWidget(c.first, 1, 0, 1, 2);
    chain->addWidget(c.second, 2, 0, 1, 2);
    // The empty third column takes the spare width, which keeps the number box beside its label.
    chain->setColumnStretch(2, 1);

    // This layout has no parent yet; the caller must add it to the screen's own layout, which then
    // owns it.
    c.buttons = new QHBoxLayout;
    c.buttons->addWidget(c.getList);
    c.buttons->addWidget(c.run);
    c.buttons->addStretch();
    c.buttons->addWidget(new QLabel(QStringLiteral("F1 - Help"), screen));
    c.buttons->addWidget(c.exit);
    return c;
}

void showBusy(const RunControls& controls, bool busy)
{
    controls.getList->setEnabled(!busy);
    controls.exit->setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

QString getListFile(QWidget* screen, const RunControls& controls, const QString& lead)
{
    const QString path = chooseListFile(screen);
    if (!path.isEmpty())
        controls.file->setText(lead + path);
    // An empty path, when no file was picked, turns the run button off again even if an earlier
    // pick had enabled it.
    controls.run->setEnabled(!path.isEmpty());
    return path;
}

RunResult runWithProgress(QWidget* screen, db::Connection& connection, const RunRequest& request,
                          const RunLabels& labels, const QString& caption)
{
    ui::ProgressDialog window(caption, screen);
    // The callback refers to `window` and `labels` by reference, so it must not be kept beyond
    // this call.
    return runPriceList(connection, request, [&](const RunProgress& p) {
        QLabel* label = nullptr;
        switch (p.counter.where) {
        case Counter::FileLabel:
            label = labels.file;
            break;
        case Counter::FirstCounter:
            label = labels.first;
            break;
        case Counter::SecondCounter:
            label = labels.second;
            break;
        case Counter::None:
            break;
        }
        if (label)
            label->setText(p.counter.text);
        // The bar runs through each pass of the file in turn.
        const qint64 permille = p.bytesTotal > 0 ? p.bytesRead * 1000 / p.bytesTotal : 0;
        // The pass counts from 0: with 250 of 1000 bytes read in the second of two passes, the bar
        // stands at 1 * 1000 + 250 = 1250 of 2000. The answer of carryOn goes back to the run.
        return window.carryOn(int(p.pass * 1000 + permille), p.passes * 1000);
    });
}

void showRunResult(const RunResult& result, Mode mode, const QString& success, const QString& failure)
{
    // A refusal ends here, without notes or summary.
    if (result.outcome == RunResult::Refused) {
        ui::beep();
        ui::showWarning(result.refusal);
        ui::showWarning(failure);
        return;
    }
    if (!result.sourceFailure.isEmpty())
        ui::showWarning(result.sourceFailure);
    for (const QString& note : result.notes)
        ui::showMessage(note);
    // The result is const, so a copy takes the plainer stop reason for these three kinds of error;
    // other errors keep the reason the run gave.
    RunResult said = result;
    if (result.error) {
        if (result.error->isBusy())
            said.stopReason = ui::DataBusyText;
        else if (result.error->kind() == db::ErrorKind::ServerAway)
            said.stopReason = ui::ServerAwayText;
        else if (result.error->kind() == db::ErrorKind::OutcomeUnknown)
            said.stopReason = ui::OutcomeUnknownText;
    }
    const QString summary = runSummary(said, mode);
    // The wording follows succeeded(), while the kind of box below follows the outcome.
    const QString closing = result.succeeded() ? success : failure;
    const QString text = summary.isEmpty() ? closing : closing + QStringLiteral("\n\n") + summary;
    if (result.outcome == RunResult::Completed)
        ui::showMessage(text);
    else
        ui::showWarning(text);
}

} // namespace pricelists
