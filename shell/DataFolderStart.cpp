// The data folder at the start of the main program.
#include "shell/DataFolderStart.h"

#include <QDir>
#include <QFileInfo>

#include "platform/db/Connection.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"

namespace shell {

// Settles whether a start may use a folder: an existing database is accepted, the default folder
// is created unasked, and another folder needs the user's consent. If the start still fails,
// chooseAnotherDataFolder offers a different one. Folders are compared as cleaned absolute paths,
// so "/srv/data/" equals "/srv/x/../data", but symbolic links are not resolved.
bool isDefaultDataFolder(const QString& folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath()) == QDir::cleanPath(QDir(sys::defaultDataFolder()).absolutePath());
}

bool prepareDataFolder(const QString& folder)
{
    if (QFileInfo::exists(db::Connection::databaseFile(folder)))
        return true;
    // The default folder is tested first, so a first start creates it without a question.
    if (!isDefaultDataFolder(folder) && !ui::askYesNo(NoBusinessInFolderText.arg(QDir::toNativeSeparators(folder))))
        return false;
    try {
        db::Connection::createDataFolder(folder);
        return true;
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
        return false;
    }
}

QString chooseAnotherDataFolder(const QString& folder)
{
    if (!ui::askYesNo(ChooseAnotherFolderText.arg(QDir::toNativeSeparators(folder))))
        return {};
    return ui::Dialogs::instance().folderName(QStringLiteral("Choose the data folder"), folder);
}

} // namespace shell
