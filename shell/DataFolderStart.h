// How the main program comes to its data folder: the default folder is made on the first start,
// a folder that the user named is never turned into a new business without asking, and a start
// that fails on a folder offers another one instead of an unusable control panel.
#pragma once

#include <QString>

namespace shell {

inline const QString NoBusinessInFolderText =
    QStringLiteral("The data folder %1 holds no Gearwell data.  Start a new business there?");
inline const QString ChooseAnotherFolderText =
    QStringLiteral("Gearwell could not start on the data folder %1.  Choose another data folder?");

// Whether `folder` is the default data folder (no --data option, ZRC_DATA or alias setting
// names another).
bool isDefaultDataFolder(const QString& folder);

// Makes sure `folder` holds a database before the control panel opens it. The default folder is
// created unasked; a named folder that is missing or holds no database (an unmounted share, a
// typing slip) is created only when the user agrees. Returns false when there is no database to
// open: declined, or it could not be created (the reason is shown).
bool prepareDataFolder(const QString& folder);

// After a start that failed on `folder`: asks whether to choose another data folder and lets the
// user choose it; empty when the program is to end.
QString chooseAnotherDataFolder(const QString& folder);

} // namespace shell
