// The file chooser of the customer import.
#include "customers/LoadCustomerFile.h"

#include <QLineEdit>

#include "platform/ui/Dialogs.h"

namespace customers {

// Hands the chosen import file back through sFileLoc and bFileSel, which Confirm sets before it
// accepts; any path that is not blank is taken as typed, less its outer spaces.
TLoadCustomerFile::TLoadCustomerFile(QWidget* parent)
    : ui::FileChooserForm(parent, {.caption = QStringLiteral("Select CSV file to load from"),
                                   .masks = {QStringLiteral("*.csv"), QStringLiteral("*.CSV")},
                                   .browseFilter = QStringLiteral("Comma delimited (*.csv *.CSV)")})
{
    setHelpContext(410);
}

void TLoadCustomerFile::ConfirmBtnClick()
{
    const QString path = PathEdit->text().trimmed();
    if (path.isEmpty()) {
        ui::showWarning(QStringLiteral("No file selected."));
        // A refusal leaves the dialog open and withdraws a choice confirmed earlier.
        bFileSel = false;
        return;
    }
    sFileLoc = path;
    bFileSel = true;
    accept();
}

void TLoadCustomerFile::CancelBtnClick()
{
    bFileSel = false;
    reject();
}

} // namespace customers
