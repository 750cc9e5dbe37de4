// The job sheet: the one-page A4 paper that travels with a job in the workshop (customer and
// job card details, the standard service's work as tick lines, who works on, checks and tests
// the job, notes, and the job card's EAN-13 bar code).
#pragma once

#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace jobs {

struct JobSheetRequest {
    int coyCode = 0;
    QString cliCode;  // empty: a blank sheet
    QString jobNo;    // empty: no job card
    bool includeNotes = false;
};

// The caption of the job sheet's preview window.
inline const QString JobSheetCaption = QStringLiteral("Job sheet");

// Builds the sheet. Throws db::Error or report::Error when it cannot be read or built.
report::Document buildJobSheet(db::Connection& connection, const JobSheetRequest& request);

} // namespace jobs
