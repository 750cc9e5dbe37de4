// Temporary folders for tests.
#include "support/TestFolders.h"

#include <QDir>

#include "platform/system/Folders.h"

namespace testing_support {

TempFolders::TempFolders()
{
    dir_.setAutoRemove(true);
    sys::setUserRootForTests(dir_.path());
    sys::setDataFolderOverride(QString());
}

QString TempFolders::makeDataFolder(const db::CreateOptions& options, const QString& name)
{
    const QString folder = dir_.filePath(name);
    db::Connection::createDataFolder(folder, options);
    sys::setDataFolderOverride(folder);
    return folder;
}

} // namespace testing_support
