// The printed list "Reminder notices for " + business name.
#include "customers/ClientPhoneForm.h"

#include "customers/CustomerLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"

namespace customers {

// Builds the reminder notices of the company in iCoyCode over a connection opened for this one
// call, and Preview shows them. iCoyCode must be set first.
report::Document TClientPhoneForm::buildReport()
{
    db::Connection connection;
    return reminderNoticesReport(connection, iCoyCode);
}

void TClientPhoneForm::Preview(QWidget* parent)
{
    // Building and previewing share one try, so either kind of error ends in a message.
    try {
        previewList(buildReport(), parent);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

} // namespace customers
