// Where things live on this machine: the per-user folders that replace "beside the program",
// the data folder that the alias "ZRC" stands for, and the "C:\ZRL" replacement.
#pragma once

#include <QString>

namespace sys {

// Per-user settings folder (e.g. ~/.config/tallowby); created when missing.
QString settingsFolder();
// Per-user folder for temporary documents such as invoice.pdf (e.g. ~/.cache/tallowby).
QString documentsCacheFolder();
// The settings file ZRCCash.ini in the settings folder.
QString cashIniPath();
// The folder that stands for "C:\ZRL" (traffic logs, help file): the setting
// [Folders] ZRL= of ZRCCash.ini, else a per-user default; created when missing.
QString zrlFolder();
// Folder of the files installed with the program (e-mail body texts, help): beside the executable
// in a build tree, else the installed share folder.
QString programFilesFolder();

// The data folder that the alias stands for: the --data option given at start
// (setDataFolderOverride), else the environment variable ZRC_DATA, else [Aliases] ZRC= in
// ZRCCash.ini, else the default per-user data folder (e.g. ~/.local/share/tallowby/data).
QString dataFolder(const QString& alias = QStringLiteral("ZRC"));
QString defaultDataFolder();
void setDataFolderOverride(const QString& folder);

// Tests point every per-user folder below one root (settings, cache, data, ZRL).
void setUserRootForTests(const QString& root);

} // namespace sys
