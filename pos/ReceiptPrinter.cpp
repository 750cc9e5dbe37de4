// The receipt printer's status word and its warnings.
#include "pos/ReceiptPrinter.h"

#include <QStringList>

namespace pos {

namespace {

// Turns a printer's reported state into one status word, and that word into a warning for the
// operator. GetPrinterStatus() finds the printer by its place in the installed list, and
// printerStatusWord() tests its reasons in a fixed order where the first match wins, so a printer
// both offline and out of paper counts as offline. Reasons match a keyword whole or followed by a
// dash: "media-empty" accepts "media-empty-warning" but not "media-emptying".
bool hasReason(const QStringList& reasons, const QStringList& keywords)
{
    for (const QString& reason : reasons)
        for (const QString& keyword : keywords)
            if (reason == keyword || reason.startsWith(keyword + QLatin1Char('-')))
                return true;
    return false;
}

// Reasons that stop a printer: the system's keywords ending in "-error", and those that say
// so without the ending.
bool hasError(const QStringList& reasons)
{
    for (const QString& reason : reasons)
        if (reason.endsWith(QLatin1String("-error")))
            return true;
    // These count whatever their ending, so "toner-empty-warning" is an error while
    // "toner-low-warning" is not.
    return hasReason(reasons, {QStringLiteral("media-jam"), QStringLiteral("toner-empty"),
                               QStringLiteral("marker-supply-empty"), QStringLiteral("input-tray-missing"),
                               QStringLiteral("output-area-full"), QStringLiteral("fuser-over-temp")});
}

} // namespace

int printerStatusWord(const report::PrinterState& state)
{
    using Activity = report::PrinterState::Activity;
    if (!state.known)
        return PrinterNotAvailable;
    const QStringList& r = state.reasons;
    if (hasReason(r, {QStringLiteral("offline"), QStringLiteral("connecting-to-device"), QStringLiteral("shutdown"),
                      QStringLiteral("timed-out")}))
        return PrinterOffline;
    if (hasReason(r, {QStringLiteral("door-open"), QStringLiteral("cover-open"), QStringLiteral("interlock-open")}))
        return PrinterOpen;
    if (hasReason(r, {QStringLiteral("media-empty"), QStringLiteral("media-needed")}))
        return PrinterPaperOut;
    // Must follow the specific tests: "door-open-error" also ends in "-error" and would otherwise
    // be reported only as a general problem.
    if (hasError(r) || state.activity == Activity::Stopped)
        return PrinterProblem;
    if (hasReason(r, {QStringLiteral("spool-area-full"), QStringLiteral("moving-to-paused")}))
        return PrinterBusy;
    // A printer at work is not PrinterReady, so a caller that compares with that value treats it
    // as needing a warning.
    if (state.activity == Activity::Printing)
        return PrinterPrinting;
    return PrinterReady;
}

int GetPrinterStatus(int index)
{
    const QStringList names = report::printerNames();
    // Also catches the -1 that indexOf() gives for a printer not in the list, and an empty list.
    if (index < 0 || index >= names.size())
        return PrinterNotAvailable;
    return printerStatusWord(report::Printers::instance().state(names.at(index)));
}

QString printerStatusMessage(int status, bool startForm)
{
    switch (status) {
    case PrinterReady:
        return {};
    case PrinterBusy:
        return QStringLiteral("Printer is busy. Please wait.");
    case PrinterOpen:
        return QStringLiteral("Printer is open. Please close.");
    case PrinterOffline:
        return QStringLiteral("Printer is offline. Please check connections.");
    case PrinterPaperOut:
        return QStringLiteral("Printer is out of paper. Please replace.");
    case PrinterPrinting:
        return QStringLiteral("Printer is printing. Please wait.");
    // The only status whose text depends on startForm; other callers get an empty string, meaning
    // nothing to show.
    case PrinterStartFormDefault:
        return startForm ? QStringLiteral("There is a problem with the printer.  Please correct.") : QString();
    case PrinterNotAvailable:
        return QStringLiteral("The printer is offline. Please reconnect.");
    // PrinterProblem has no case of its own and gets its text here, as does any unlisted value.
    default:
        return QStringLiteral("There is a problem with the printer.  Please correct.");
    }
}

} // namespace pos
