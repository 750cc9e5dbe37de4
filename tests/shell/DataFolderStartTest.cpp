// The data folder at the program's start: the default folder is made unasked, a named one only
// when the user agrees, and a failed start offers another folder.
#include <QDir>

#include "platform/db/Connection.h"
#include "platform/system/Folders.h"
#include "shell/DataFolderStart.h"
#include "ShellFixture.h"

namespace {

using namespace shell;

// Checks how the start decides on a data folder, by calling the start functions directly with
// scripted answers and then looking at the disk and at the recorded dialog texts. One test runs a
// table of folders through the preparation, the other goes through the offer of a different folder
// after a failure.
class DataFolderStartTest : public shell_tests::ShellFixture {
protected:
    static bool holdsDatabase(const QString& dir) { return db::Connection::holdsDatabase(dir); }
};

TEST_F(DataFolderStartTest, OnlyTheDefaultFolderIsMadeUnasked)
{
    const QString named = folders.path("share-not-mounted");
    QDir().mkpath(folders.path("empty"));
    // The rows run in order and share folders: declining must leave `named` without a database, so
    // that the later row that agrees to the same path still gets the question and ends with one.
    const struct {
        const char* name;
        QString folder;
        ui::Answer answer;  // None: no question is expected
        bool ready;
    } cases[] = {
        {"default folder, first start", sys::defaultDataFolder(), ui::Answer::None, true},
        {"named folder missing, declined", named, ui::Answer::No, false},
        {"named empty folder, declined", folders.path("empty"), ui::Answer::No, false},
        {"named folder missing, agreed", named, ui::Answer::Yes, true},
        {"folder with its data", folder, ui::Answer::None, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        if (c.answer != ui::Answer::None)
            dialogs.answer(c.answer);
        EXPECT_EQ(prepareDataFolder(c.folder), c.ready);
        // The disk has to agree with the returned value, so a refusal that still created a
        // database fails here.
        EXPECT_EQ(holdsDatabase(c.folder), c.ready);
        if (c.answer == ui::Answer::None)
            EXPECT_TRUE(dialogs.texts().isEmpty());
        else
            EXPECT_EQ(dialogs.texts(), QStringList{NoBusinessInFolderText.arg(QDir::toNativeSeparators(c.folder))});
    }
    EXPECT_TRUE(isDefaultDataFolder(sys::defaultDataFolder()));
    EXPECT_FALSE(isDefaultDataFolder(named));
}

TEST_F(DataFolderStartTest, AFailedStartOffersAnotherFolderOrEnds)
{
    dialogs.answer(ui::Answer::No);
    // An empty path is how the caller learns that the user declined; only a Yes goes on to the
    // folder picker, so two calls leave two texts.
    EXPECT_TRUE(chooseAnotherDataFolder(folder).isEmpty());
    dialogs.answer(ui::Answer::Yes);
    dialogs.answerFile(folders.path("other"));
    EXPECT_EQ(chooseAnotherDataFolder(folder), folders.path("other"));
    EXPECT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(dialogs.texts().first(), ChooseAnotherFolderText.arg(QDir::toNativeSeparators(folder)));
}

} // namespace
