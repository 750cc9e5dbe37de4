// The printed list "Phone numbers for " + business name.
#include "customers/ClientReminderForm.h"

#include "customers/CustomerLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"

namespace customers {

// Builds the phone number list of the company in iCoyCode over a connection opened for this one
// call, and Preview shows it. iCoyCode must be set first.
report::Document TClientReminderForm::buildReport()
{
    db::Connection connection;
    return phoneListReport(connection, iCoyCode);
}

void TClientReminderForm::Preview(QWidget* parent)
{
    // Database and report errors are both shown here and do not reach the caller.
    try {
        previewList(buildReport(), parent);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

} // namespace customers
