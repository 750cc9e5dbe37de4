// The status check of the EFTPOS receipt printer: the printer at a place in the printer list is
// asked for its state, which is read as one status word, and each word has its warning.
//
// Status words, from the printing system's state and reasons:
//   0 ready; 1 busy; 2 open (door or cover); 9 offline; 14 out of paper; 18 printing;
//   4096 not available (no such printer); 8 any other problem (a jam, no toner, stopped).
#pragma once

#include <QString>

#include "platform/report/Output.h"

namespace pos {

enum PrinterStatusWord {
    PrinterReady = 0,
    PrinterBusy = 1,
    PrinterOpen = 2,
    PrinterProblem = 8,
    PrinterOffline = 9,
    PrinterPaperOut = 14,
    PrinterPrinting = 18,
    PrinterStartFormDefault = 1024,
    PrinterNotAvailable = 4096,
};

// The status word of a printer's state.
int printerStatusWord(const report::PrinterState& state);
// GetPrinterStatus: the status word of the printer at `index` of the printer list (not
// available when there is none there).
int GetPrinterStatus(int index);
// The warning of a status word; empty for none. The tender screen has none for 1024, which the
// start-of-day screens (`startForm`) warn of with the general text.
QString printerStatusMessage(int status, bool startForm = false);

} // namespace pos
