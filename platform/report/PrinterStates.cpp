// Printer states from CUPS: the one place that asks the printing system for more than the
// printer list (QPrinterInfo tells idle, active or error, not why a printer stopped).
#include "platform/report/PrinterStates.h"

#include <cups/cups.h>

namespace report {

PrinterState systemPrinterState(const QString& name)
{
    PrinterState state;
    const QByteArray wanted = name.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, wanted.constData(), nullptr);
    if (!dest)
        return state;
    state.known = true;
    // printer-state: 3 idle, 4 processing, 5 stopped (RFC 8011).
    const char* printerState = cupsGetOption("printer-state", dest->num_options, dest->options);
    const int code = printerState ? QByteArray(printerState).toInt() : 3;
    state.activity = code == 4   ? PrinterState::Activity::Printing
                     : code == 5 ? PrinterState::Activity::Stopped
                                 : PrinterState::Activity::Idle;
    if (const char* reasons = cupsGetOption("printer-state-reasons", dest->num_options, dest->options)) {
        for (const QString& reason : QString::fromUtf8(reasons).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString r = reason.trimmed();
            if (!r.isEmpty() && r != QLatin1String("none"))
                state.reasons.append(r);
        }
    }
    cupsFreeDests(1, dest);
    return state;
}

} // namespace report
