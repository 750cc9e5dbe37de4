// The price-list file picker.
#include "pricelists/LoadSupplierListFile.h"

#include <QLineEdit>

#include "platform/ui/Dialogs.h"

namespace pricelists {

// Turns the shared file chooser into one answer for the opener: confirming trims the path and
// records it with a flag, and chooseListFile runs the form modally and reads both.
TLoadSupplierListFile::TLoadSupplierListFile(QWidget* parent)
    : ui::FileChooserForm(parent, {.section = QStringLiteral("LoadSupplierListFile"),
                                   .caption = QStringLiteral("Loading supplier's price list"),
                                   .browseFilter = kListFileFilter})
{
    setHelpContext(410);
    setFixedSize(size());
}

void TLoadSupplierListFile::ConfirmBtnClick()
{
    const QString path = PathEdit->text().trimmed();
    if (path.isEmpty()) {
        ui::showWarning(kNoFileSelected);
        bFileSel = false;
    } else {
        sFileLoc = path;
        bFileSel = true;
    }
    accept();
}

void TLoadSupplierListFile::CancelBtnClick()
{
    reject();
}

QString chooseListFile(QWidget* opener)
{
    TLoadSupplierListFile picker(opener);
    ui::showModal(picker);
    // The flag decides, not the dialog's result, because confirming an empty path also accepts the
    // form.
    return picker.bFileSel ? picker.sFileLoc : QString();
}

} // namespace pricelists
