// Extra texts of invoice lines: the editor, the keys that cannot collide, and the files written
// with the older keys that are still read.
#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>

#include "invoicing/InvTextForm.h"
#include "layouts/InvoiceLineText.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "support/TestFolders.h"

namespace {

class LineText : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = temp.makeDataFolder();
        file = layouts::lineTextFile(folder, 1);
    }
    void write(const QString& key, const QString& value)
    {
        ini::IniFile ini(file);
        ini.writeString("512", key, value);
        ini.save();
    }
    QStringList edit(int line, const QString& text)
    {
        invoicing::TInvTextForm form;
        form.sCoyCode = "1";
        form.iLineNo = line;
        form.sInvoice = "512";
        form.runShow();
        const QStringList shown = form.Memo1->toPlainText().split('\n');
        if (!text.isNull()) {
            form.Memo1->setPlainText(text);
            form.SaveBtnClick();
        }
        return shown;
    }

    testing_support::TempFolders temp;
    ui::ScriptedDialogs dialogs;
    QString folder;
    QString file;
};

TEST_F(LineText, FileOfTheCompanyInTheDataFolder)
{
    EXPECT_EQ(layouts::lineTextFile(folder, 12), QDir(folder).filePath("InvTxt12.ini"));
}

TEST_F(LineText, TextLine100OfLine1AndLine101KeepApart)
{
    QStringList hundredAndOne;
    for (int i = 0; i <= 100; ++i)
        hundredAndOne << "Step " + QString::number(i);
    edit(1, hundredAndOne.join('\n'));
    edit(101, "Line 101's own text");
    EXPECT_EQ(layouts::readLineText(file, "512", 1), hundredAndOne);
    EXPECT_EQ(layouts::readLineText(file, "512", 101), QStringList({"Line 101's own text"}));
    EXPECT_EQ(layouts::readLineText(file, "512", 10), QStringList({""}));
}

TEST_F(LineText, OlderFilesAreStillRead)
{
    struct Case {
        const char* name;
        QList<QStringList> keys;
        int line;
        QStringList text;
    };
    const Case cases[] = {
        {"numbered form", {{"3Lines", "2"}, {"300", "First"}, {"301", "Second"}}, 3, {"First", "Second"}},
        {"eleven lines", {{"3Lines", "11"}, {"300", "a"}, {"3010", "k"}}, 3, {"a", "", "", "", "", "", "", "", "", "", "k"}},
        {"count above the items", {{"3Lines", "2"}, {"300", "Only one"}}, 3, {"Only one", ""}},
        {"single-line form from a quote", {{"3", "From the quote"}}, 3, {"From the quote"}},
        {"count 0 reads the single key", {{"3Lines", "0"}, {"3", "Single"}, {"300", "Ignored"}}, 3, {"Single"}},
        {"negative count: no line", {{"3Lines", "-1"}, {"3", "Single"}}, 3, {}},
        {"count that is no number", {{"3Lines", "two"}, {"3", "Single"}}, 3, {"Single"}},
        {"nothing stored", {}, 3, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        for (const QStringList& k : c.keys)
            write(k.at(0), k.at(1));
        EXPECT_EQ(layouts::readLineText(file, "512", c.line), c.text);
    }
}

TEST_F(LineText, EditorOpensOldTextsAndSavesTheNewKeys)
{
    write("3", "From the quote");
    EXPECT_EQ(edit(3, "First\nSecond\nThird\nFourth\nFifth"), QStringList({"From the quote"}));
    EXPECT_EQ(edit(3, "Short\nText"), QStringList({"First", "Second", "Third", "Fourth", "Fifth"}));
    {
        const ini::IniFile ini(file);
        EXPECT_EQ(ini.readString("512", "3Lines"), "2");
        EXPECT_EQ(ini.readString("512", "3.0"), "Short");
        EXPECT_FALSE(ini.valueExists("512", "3.4")) << "a shorter text replaces every key of the longer one";
        EXPECT_FALSE(ini.valueExists("512", "3")) << "and the quote's single-line text";
    }
    EXPECT_EQ(layouts::readLineText(file, "512", 3), QStringList({"Short", "Text"}));
    // A text cleared prints nothing, whatever the line had before.
    edit(3, "");
    EXPECT_EQ(layouts::readLineText(file, "512", 3), QStringList({""}));
    // An older file's numbered keys go too, and deleting the line removes every key it has.
    write("4Lines", "2");
    write("400", "Old first");
    write("401", "Old second");
    write("4", "Old single");
    edit(4, "New");
    EXPECT_EQ(layouts::readLineText(file, "512", 4), QStringList({"New"}));
    EXPECT_FALSE(ini::IniFile(file).valueExists("512", "401"));
    layouts::removeLineText(file, "512", 4);
    layouts::removeLineText(file, "512", 3);
    for (const char* key : {"3Lines", "3.0", "3.1", "4Lines", "4.0", "400", "4"})
        EXPECT_FALSE(ini::IniFile(file).valueExists("512", key)) << key;
    // Cancel writes nothing.
    invoicing::TInvTextForm form;
    form.sCoyCode = "1";
    form.iLineNo = 4;
    form.sInvoice = "512";
    form.runShow();
    form.Memo1->setPlainText("Not kept");
    form.CancelBtnClick();
    EXPECT_FALSE(ini::IniFile(file).valueExists("512", "4Lines"));
}

} // namespace
