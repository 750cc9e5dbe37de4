// TLoadSupplierListFile ("Loading supplier's price list"): picks the file a price-list load or
// update reads: the mounted volumes, the folders of the current folder and its files, a path
// box, and the standard open-file dialog behind "&Browse". The opener reads bFileSel and
// sFileLoc.
#pragma once

#include <QString>

#include "platform/ui/FileChooser.h"

namespace pricelists {

inline const QString kNoFileSelected = QStringLiteral("No file selected.");
// The open-file dialog's filters: text and comma-delimited files, in either case of extension.
inline const QString kListFileFilter = QStringLiteral("Text files (*.txt *.TXT);;Comma delimited (*.csv *.CSV)");

class TLoadSupplierListFile : public ui::FileChooserForm {
public:
    explicit TLoadSupplierListFile(QWidget* parent = nullptr);

    // Confirming an empty path warns and answers "none"; either way the form closes with OK.
    void ConfirmBtnClick() override;
    // Closes and leaves bFileSel as it was.
    void CancelBtnClick() override;
};

// Opens the picker beside `opener`; the path confirmed, empty when none.
QString chooseListFile(QWidget* opener);

} // namespace pricelists
