// Temporary folders for tests.
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/db/Error.h"
#include "platform/system/Folders.h"

namespace testing_support {

QString sourcePath(const QString& relative)
{
    return QDir(QStringLiteral(ZRC_SOURCE_DIR)).filePath(relative);
}

TempFolders::TempFolders()
{
    dir_.setAutoRemove(true);
    sys::setUserRootForTests(dir_.path());
    sys::setDataFolderOverride(QString());
}

namespace {

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            copyFolder(entry.filePath(), target);
        else if (!QFile::copy(entry.filePath(), target))
            throw db::Error(QStringLiteral("The test data folder %1 cannot be copied.").arg(target));
    }
}

} // namespace

void freshDataFolder(const QString& folder, const db::CreateOptions& options)
{
    // One template per set of options for the life of the test program, built from the schema
    // once; each test gets a copy. The template's connection is closed, so the copy is one
    // whole database file.
    static QTemporaryDir templates;
    static QHash<QString, QString> made;
    QStringList modules = options.withoutModules;
    modules.sort(Qt::CaseInsensitive);
    const QString key = modules.join(QLatin1Char(',')).toUpper() + (options.withoutUpgradeColumns ? "|old" : "|new");
    QString templateFolder = made.value(key);
    if (templateFolder.isEmpty()) {
        templateFolder = templates.filePath(QStringLiteral("template%1").arg(made.size()));
        db::Connection::createDataFolder(templateFolder, options);
        made.insert(key, templateFolder);
    }
    copyFolder(templateFolder, folder);
}

QString TempFolders::makeDataFolder(const db::CreateOptions& options, const QString& name)
{
    const QString folder = dir_.filePath(name);
    if (QFileInfo::exists(folder))
        throw db::Error(QStringLiteral("The folder %1 already holds a database.").arg(folder));
    freshDataFolder(folder, options);
    sys::setDataFolderOverride(folder);
    return folder;
}

} // namespace testing_support
