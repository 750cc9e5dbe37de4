// The registrations report: customer actions whose finish date falls in a date range, for all
// customers or one, and for all, open or closed actions, grouped by customer as the rows come.
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace customers {

class TWarrantyDiagForm;

class TWarrantyReportForm {
public:
    // Set by the dialog.
    int iCoyCode = 0;
    QString sConCode;                 // kind of action, "WAR"; empty: every kind
    QString sStatus = QStringLiteral("ALL");  // "ALL", "OPEN" or "CLOSED"

    // What the layout reads from the dialog that runs it.
    bool bSelectedCustomer = false;
    QString sCodeText;                // the code box as typed
    QDate dFrom;
    QDate dTo;

    // Takes the choices of the dialog's controls.
    void readDialog(const TWarrantyDiagForm& dialog);

    // The report as it prints; throws db::Error when the data cannot be read.
    report::Document buildReport(db::Connection& connection);
};

} // namespace customers
