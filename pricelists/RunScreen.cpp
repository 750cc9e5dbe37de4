// The progress and the closing messages of a price-list run on its screen.
#include "pricelists/RunScreen.h"

#include <QLabel>

#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressDialog.h"
#include "platform/ui/WriteFailure.h"

namespace pricelists {

RunResult runWithProgress(QWidget* screen, db::Connection& connection, const RunRequest& request,
                          const RunLabels& labels, const QString& caption)
{
    ui::ProgressDialog window(caption, screen);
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
        return window.carryOn(int(p.pass * 1000 + permille), p.passes * 1000);
    });
}

void showRunResult(const RunResult& result, Mode mode, const QString& success, const QString& failure)
{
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
    const QString closing = result.succeeded() ? success : failure;
    const QString text = summary.isEmpty() ? closing : closing + QStringLiteral("\n\n") + summary;
    if (result.outcome == RunResult::Completed)
        ui::showMessage(text);
    else
        ui::showWarning(text);
}

} // namespace pricelists
