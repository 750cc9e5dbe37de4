// The per-user folders of the program, and the data folder behind the alias.
#include "platform/system/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/ini/IniFile.h"

namespace sys {

namespace {

// The full program and the workstation edition share one set of folders, whatever the
// running executable is called.
const QString kProgramName = QStringLiteral("tallowby");

// Empty means the real per-user folders. The functions below test it on each call, so a change
// takes effect at once.
QString& userRoot()
{
    static QString root;
    return root;
}

// Empty means no override; otherwise an absolute, cleaned path.
QString& dataOverride()
{
    static QString folder;
    return folder;
}

// mkpath creates missing parents too and accepts a folder that exists, so the getters can call
// this each time.
QString made(const QString& folder)
{
    QDir().mkpath(folder);
    return folder;
}

QString standardFolder(QStandardPaths::StandardLocation location)
{
    // The generic locations leave out the application's own name, so the fixed program name is
    // added here.
    return QDir(QStandardPaths::writableLocation(location)).filePath(kProgramName);
}

// A path in the settings file may be relative: it is taken from the settings folder.
QString settingPath(const QString& value)
{
    // An absolute value passes through unchanged; "../data" becomes the folder "data" beside the
    // settings folder.
    return QDir::cleanPath(QDir(settingsFolder()).absoluteFilePath(value));
}

} // namespace

QString settingsFolder()
{
    if (!userRoot().isEmpty())
        return made(QDir(userRoot()).filePath(QStringLiteral("config")));
    return made(standardFolder(QStandardPaths::GenericConfigLocation));
}

QString documentsCacheFolder()
{
    if (!userRoot().isEmpty())
        return made(QDir(userRoot()).filePath(QStringLiteral("cache")));
    return made(standardFolder(QStandardPaths::GenericCacheLocation));
}

QString cashIniPath()
{
    return QDir(settingsFolder()).filePath(QStringLiteral("ZRCCash.ini"));
}

QString zrlFolder()
{
    // The setting wins even under a test root, but the ini file is then the one below that root.
    const QString setting = ini::IniFile(cashIniPath()).readString(QStringLiteral("Folders"), QStringLiteral("ZRL")).trimmed();
    if (!setting.isEmpty())
        return made(settingPath(setting));
    if (!userRoot().isEmpty())
        return made(QDir(userRoot()).filePath(QStringLiteral("ZRL")));
    return made(QDir(standardFolder(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("ZRL")));
}

QString programFilesFolder()
{
    const QDir appDir(QCoreApplication::applicationDirPath());
    // For a program in /usr/bin this is /usr/share/tallowby; its existence is what tells an
    // installed program from a build tree.
    const QString installed = QDir::cleanPath(appDir.filePath(QStringLiteral("../share/") + kProgramName));
    if (QFileInfo(installed).isDir())
        return installed;
    return appDir.absolutePath();
}

QString dataFolder(const QString& alias)
{
    const bool mainAlias = alias.compare(QStringLiteral("ZRC"), Qt::CaseInsensitive) == 0;
    if (mainAlias) {
        // The override and the environment variable stand for the main alias alone; another alias
        // goes straight to its ini entry.
        if (!dataOverride().isEmpty())
            return dataOverride();
        const QString env = qEnvironmentVariable("ZRC_DATA").trimmed();
        // Relative to the working directory, unlike an ini value, which is relative to the
        // settings folder.
        if (!env.isEmpty())
            return QDir::cleanPath(QDir::current().absoluteFilePath(env));
    }
    const QString setting = ini::IniFile(cashIniPath()).readString(QStringLiteral("Aliases"), alias).trimmed();
    if (!setting.isEmpty())
        return settingPath(setting);
    return defaultDataFolder();
}

QString defaultDataFolder()
{
    // Only the path is worked out: unlike the settings and cache folders, it is not created here.
    if (!userRoot().isEmpty())
        return QDir(userRoot()).filePath(QStringLiteral("share/data"));
    return QDir(standardFolder(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("data"));
}

void setDataFolderOverride(const QString& folder)
{
    // Made absolute now, so a later change of working directory does not move the data folder. An
    // empty argument removes the override.
    dataOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(folder));
}

void setUserRootForTests(const QString& root)
{
    userRoot() = root;
}

} // namespace sys
