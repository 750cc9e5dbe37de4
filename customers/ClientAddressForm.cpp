// The printed list "Address list for " + business name.
#include "customers/ClientAddressForm.h"

#include "customers/CustomerLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"

namespace customers {

// Builds the address list for the company in iCoyCode over a connection that lives only for that
// call, so Preview() shows a finished document and turns database and report errors into messages.
report::Document TClientAddressForm::buildReport()
{
    db::Connection connection;
    return addressListReport(connection, iCoyCode);
}

void TClientAddressForm::Preview(QWidget* parent)
{
    try {
        previewList(buildReport(), parent);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

} // namespace customers
