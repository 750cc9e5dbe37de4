// Tests of the per-user folders and of where the data folder alias points.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"
#include "UserRoot.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvGuard {
public:
    // A null value removes the variable, while an empty but non-null one sets it to empty. The old
    // state is read in the initialisers, before the body changes it.
    EnvGuard(const char* name, const QString& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    ~EnvGuard()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name_;
    // Needed beside old_, because qgetenv gives an empty array both for an unset variable and for
    // one set to nothing.
    bool had_;
    QByteArray old_;
};

void writeSetting(const QString& section, const QString& key, const QString& value)
{
    // The path is asked for on each call, so the user root must be in place before a setting is
    // written.
    ini::IniFile ini(sys::cashIniPath());
    ini.writeString(section, key, value);
    ini.save();
}

TEST(Folders, TestRootHoldsEveryPerUserFolder)
{
    system_tests::UserRoot folders;
    // Canonical paths resolve symbolic links, so both sides of the comparison below have the same
    // form. The added slash keeps a sibling such as "root2" from passing as inside "root".
    const QString root = QDir(folders.root()).canonicalPath();
    for (const QString& folder : {sys::settingsFolder(), sys::documentsCacheFolder(), sys::zrlFolder()}) {
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
        EXPECT_TRUE(QFileInfo(folder).canonicalFilePath().startsWith(root + '/')) << folder.toStdString();
    }
    EXPECT_TRUE(sys::defaultDataFolder().startsWith(folders.root() + '/'));
    EXPECT_EQ(QFileInfo(sys::cashIniPath()).fileName(), "ZRCCash.ini");
    EXPECT_EQ(QFileInfo(sys::cashIniPath()).absolutePath(), QFileInfo(sys::settingsFolder()).absoluteFilePath());
    EXPECT_NE(sys::settingsFolder(), sys::documentsCacheFolder());
}

// Without a test root the folders carry the program's fixed name, whatever the executable is called.
TEST(Folders, StandardFoldersUseFixedProgramName)
{
    QTemporaryDir home;
    // The guards are declared after home and so are destroyed first: the variables are restored
    // before the temporary folder is removed.
    const EnvGuard config("XDG_CONFIG_HOME", home.filePath("cfg"));
    const EnvGuard cache("XDG_CACHE_HOME", home.filePath("cache"));
    const EnvGuard data("XDG_DATA_HOME", home.filePath("share"));
    sys::setUserRootForTests(QString());
    sys::setDataFolderOverride(QString());
    // A null string unsets the variable, which would otherwise win over the default folder
    // expected below.
    const EnvGuard alias("ZRC_DATA", QString());
    EXPECT_EQ(sys::settingsFolder(), home.filePath("cfg/tallowby"));
    EXPECT_EQ(sys::documentsCacheFolder(), home.filePath("cache/tallowby"));
    EXPECT_EQ(sys::defaultDataFolder(), home.filePath("share/tallowby/data"));
    EXPECT_EQ(sys::dataFolder(), sys::defaultDataFolder());
    // The temporary folder began empty, so it was the call to settingsFolder() that created this
    // one.
    EXPECT_TRUE(QFileInfo(home.filePath("cfg/tallowby")).isDir());
}

TEST(Folders, DataFolderFollowsOverrideThenEnvironmentThenSettingThenDefault)
{
    struct Case { const char* name; bool override; bool env; bool setting; const char* expected; };
    // Each row drops the strongest source still present, so the next in rank must win. A null
    // expected name stands for the default folder.
    const Case cases[] = {
        {"all given", true, true, true, "fromOverride"},
        {"no override", false, true, true, "fromEnv"},
        {"setting only", false, false, true, "fromIni"},
        {"nothing", false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        // Made anew in each pass, since the last row expects no alias setting although the three
        // before it write one.
        system_tests::UserRoot folders;
        const EnvGuard env("ZRC_DATA", c.env ? folders.path("fromEnv") : QString());
        if (c.setting)
            writeSetting("Aliases", "zrc", folders.path("fromIni"));
        sys::setDataFolderOverride(c.override ? folders.path("fromOverride") : QString());
        // The default depends on the user root, so it is asked for inside the pass rather than
        // stored in the table.
        const QString expected = c.expected ? folders.path(c.expected) : sys::defaultDataFolder();
        EXPECT_EQ(sys::dataFolder(), expected) << c.name;
        EXPECT_EQ(sys::dataFolder("zrc"), expected) << c.name;
    }
    // No guard restores the override, so it is cleared by hand for the tests that follow.
    sys::setDataFolderOverride(QString());
}

TEST(Folders, RelativeSettingsAreTakenFromSettingsFolder)
{
    system_tests::UserRoot folders;
    const EnvGuard env("ZRC_DATA", QString());
    // The key is in capitals here and in small letters in the test above; both must be found.
    writeSetting("Aliases", "ZRC", "shopdata");
    writeSetting("Folders", "ZRL", "../zrl-elsewhere");
    EXPECT_EQ(sys::dataFolder(), QDir(sys::settingsFolder()).filePath("shopdata"));
    // The expected path has its ".." resolved: with settings in /r/cfg it would be
    // /r/zrl-elsewhere.
    EXPECT_EQ(sys::zrlFolder(), QDir::cleanPath(sys::settingsFolder() + "/../zrl-elsewhere"));
    EXPECT_TRUE(QFileInfo(sys::zrlFolder()).isDir());
}

TEST(Folders, ZrlFolderSettingIsCreatedWhenMissing)
{
    system_tests::UserRoot folders;
    const QString zrl = folders.path("site/ZRL");
    writeSetting("FOLDERS", "zrl", zrl);
    // Must come before the call to zrlFolder(), which creates the folder as it returns the path.
    EXPECT_FALSE(QFileInfo::exists(zrl));
    EXPECT_EQ(sys::zrlFolder(), zrl);
    EXPECT_TRUE(QFileInfo(zrl).isDir());
}

} // namespace
