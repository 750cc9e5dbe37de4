// Extra texts of invoice lines: the editor, the file's key form that every workstation reads,
// the keys that two lines share in it, indented text, a damaged count, workstations saving at
// once and a save killed while it made its lock.
#include <thread>

#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>

#include "invoicing/InvTextForm.h"
#include "layouts/InvoiceLineText.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "support/TestFolders.h"
#include "support/Workers.h"

namespace {

// A line's text as the other workstations' programs read it: the count, then the keys
// L + "0" + i; without a count, the single key.
QStringList otherStationsRead(const QString& file, int line)
{
    const ini::IniFile ini(file);
    const QString l = QString::number(line);
    const int count = ini.readInteger("512", l + "Lines");
    if (count == 0)
        return {ini.readString("512", l)};
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << ini.readString("512", l + "0" + QString::number(i));
    return lines;
}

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
    QStringList read(int line) const { return layouts::readLineText(file, "512", line); }
    // Opens line `line`'s editor, saves `text` in it unless null; what it showed.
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

// Line 1's text lines are kept under "100", "101": the keys of lines 100 and 101's single-line
// texts. Saving one line keeps the others' texts, and every workstation reads each line's own.
TEST_F(LineText, SavingALineKeepsTheTextsOfTheLinesWhoseKeysItShares)
{
    layouts::writeSingleLineTexts(file, "512", {{1, "From the quote"}, {10, "Ten"}, {100, "Hundred"}, {101, "Hundred and one"}});
    EXPECT_EQ(edit(1, "First\nSecond"), QStringList({"From the quote"}));
    EXPECT_EQ(edit(100, "Hundred edited"), QStringList({"Hundred"}));
    const QList<QPair<int, QStringList>> expected = {
        {1, {"First", "Second"}}, {10, {"Ten"}}, {100, {"Hundred edited"}}, {101, {"Hundred and one"}}, {102, {""}}};
    for (const auto& [line, text] : expected) {
        EXPECT_EQ(read(line), text) << line;
        EXPECT_EQ(otherStationsRead(file, line), text) << line << " on another workstation";
    }
    // The file's own key form: count, then L + "0" + i.
    const ini::IniFile ini(file);
    for (const char* key : {"1Lines", "100", "101", "100Lines", "10000", "101Lines", "10100"})
        EXPECT_TRUE(ini.valueExists("512", key)) << key;
}

// A file of an older program: line 1's numbered text holds "100" and "101". Lines 100 and 101
// have no text of their own; saving or deleting theirs leaves line 1's alone.
TEST_F(LineText, ALineNeverReadsOrRemovesAnotherLinesKeys)
{
    write("1Lines", "2");
    write("100", "First");
    write("101", "Second");
    EXPECT_EQ(read(100), QStringList({""}));
    EXPECT_EQ(read(101), QStringList({""}));
    EXPECT_EQ(edit(100, "Hundred"), QStringList({""}));
    layouts::removeLineText(file, "512", 101);
    layouts::writeSingleLineTexts(file, "512", {{101, "From the quote"}});
    EXPECT_EQ(read(1), QStringList({"First", "Second"}));
    EXPECT_EQ(read(100), QStringList({"Hundred"}));
    EXPECT_EQ(read(101), QStringList({"From the quote"}));
    for (int line : {1, 100, 101})
        EXPECT_EQ(otherStationsRead(file, line), read(line)) << line;

    // Line 1 deleted: its keys go, the others' stay.
    layouts::removeLineText(file, "512", 1);
    EXPECT_EQ(read(1), QStringList({""}));
    EXPECT_EQ(read(100), QStringList({"Hundred"}));
    EXPECT_EQ(read(101), QStringList({"From the quote"}));
    EXPECT_FALSE(ini::IniFile(file).valueExists("512", "100"));
}

// Text line 100 of line 1 and the first text line of line 101 are both "10100": whichever line
// comes second cannot be saved, and says so; nothing is written.
TEST_F(LineText, ATextThatWouldTakeAnotherLinesNumberedKeyIsRefused)
{
    QStringList hundredAndOne;
    for (int i = 0; i <= 100; ++i)
        hundredAndOne << "Step " + QString::number(i);
    edit(1, hundredAndOne.join('\n'));
    ASSERT_TRUE(dialogs.messages().isEmpty());
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    invoicing::TInvTextForm form;
    form.sCoyCode = "1";
    form.iLineNo = 101;
    form.sInvoice = "512";
    form.runShow();
    form.show();
    form.Memo1->setPlainText("Line 101's own text");
    form.SaveBtnClick();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().at(0).text.contains("line 101")) << dialogs.messages().at(0).text.toStdString();
    EXPECT_TRUE(form.isVisible()) << "the form stays open with the text typed";
    EXPECT_EQ(read(1), hundredAndOne);
    EXPECT_EQ(read(101), QStringList({""}));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    // A hundred lines fit beside it; the other way round is refused too.
    edit(1, hundredAndOne.mid(0, 100).join('\n'));
    edit(101, "Line 101's own text");
    EXPECT_THROW(layouts::writeLineText(file, "512", 1, hundredAndOne), std::runtime_error);
    EXPECT_EQ(read(1), hundredAndOne.mid(0, 100));
    EXPECT_EQ(read(101), QStringList({"Line 101's own text"}));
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
        {"an earlier version's keys", {{"3Lines", "2"}, {"3.0", "First"}, {"3.1", "Second"}, {"300", "Stale"}}, 3, {"First", "Second"}},
        {"a single key beyond another line's count", {{"1Lines", "1"}, {"100", "Line 1's"}, {"101", "Line 101's"}}, 101, {"Line 101's"}},
        {"an earlier version's line holds no old keys", {{"1Lines", "1"}, {"1.0", "Line 1's"}, {"100", "Line 100's"}}, 100, {"Line 100's"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        for (const QStringList& k : c.keys)
            write(k.at(0), k.at(1));
        EXPECT_EQ(read(c.line), c.text);
    }
}

// A damaged file whose count gives a line more text lines than the file holds: the line reads the
// lines the file has (other lines as they are), the editor says once that the count is wrong,
// and saving the line writes its count right.
TEST_F(LineText, ACountMoreThanTheFileHoldsReadsTheLinesItHolds)
{
    for (const char* count : {"5000", "70000"}) {
        SCOPED_TRACE(count);
        QFile::remove(file);
        write("1Lines", count);
        write("100", "First");
        write("101", "Second");
        write("3Lines", "1");
        write("300", "Line 3");
        QString fault;
        EXPECT_EQ(layouts::readLineText(file, "512", 1, &fault), QStringList({"First", "Second"}));
        EXPECT_EQ(fault, QStringLiteral("InvTxt1.ini gives the text of line 1 of invoice 512 as %1 lines, more than the file "
                                        "holds: the 2 line(s) it holds are shown.").arg(count));
        EXPECT_EQ(read(3), QStringList({"Line 3"}));
        layouts::readLineText(file, "512", 3, &fault);
        EXPECT_TRUE(fault.isEmpty());

        dialogs.clear();
        EXPECT_EQ(edit(1, "First\nSecond\nThird"), QStringList({"First", "Second"}));
        EXPECT_EQ(dialogs.texts(), QStringList{layouts::lineCountFault("InvTxt1.ini", "512", 1, QString(count).toInt(), 2)});
        EXPECT_EQ(read(1), QStringList({"First", "Second", "Third"}));
        EXPECT_EQ(read(3), QStringList({"Line 3"}));
        EXPECT_EQ(otherStationsRead(file, 1), QStringList({"First", "Second", "Third"}));
    }
}

TEST_F(LineText, EditorOpensOlderTextsAndSavesTheFilesKeys)
{
    write("3", "From the quote");
    EXPECT_EQ(edit(3, "First\nSecond\nThird\nFourth\nFifth"), QStringList({"From the quote"}));
    EXPECT_EQ(edit(3, "Short\nText"), QStringList({"First", "Second", "Third", "Fourth", "Fifth"}));
    {
        const ini::IniFile ini(file);
        EXPECT_EQ(ini.keys("512"), QStringList({"3Lines", "300", "301"}))
            << "a shorter text replaces every key of the longer one, and the quote's single-line text";
    }
    EXPECT_EQ(read(3), QStringList({"Short", "Text"}));
    // A text cleared prints nothing, whatever the line had before.
    edit(3, "");
    EXPECT_EQ(read(3), QStringList({""}));
    EXPECT_EQ(otherStationsRead(file, 3), QStringList({""}));
    // An earlier version's keys are read and replaced by the file's own.
    write("4Lines", "2");
    write("4.0", "Earlier first");
    write("4.1", "Earlier second");
    EXPECT_EQ(edit(4, "New"), QStringList({"Earlier first", "Earlier second"}));
    EXPECT_EQ(ini::IniFile(file).keys("512"), QStringList({"3Lines", "4Lines", "400"}));
    layouts::removeLineText(file, "512", 4);
    layouts::removeLineText(file, "512", 3);
    EXPECT_TRUE(ini::IniFile(file).keys("512").isEmpty());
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

// Indented text and columns made with spaces come back as typed, on every workstation.
TEST_F(LineText, BlanksAtTheEndsOfTextLinesSurvive)
{
    const QString text = "Parts:\n  Impeller         1\n  Gasket set       2\n\n    Torqued to 9 Nm.  ";
    edit(2, text);
    EXPECT_EQ(edit(2, QString()).join('\n'), text);
    EXPECT_EQ(otherStationsRead(file, 2), text.split('\n'));
}

// Two workstations saving texts of the same invoice at the same instant: both land.
TEST_F(LineText, TwoWorkstationsSavingAtOnceBothLand)
{
    const auto station = [this](int firstLine) {
        for (int line = firstLine; line < firstLine + 25; ++line)
            layouts::writeLineText(file, "512", line, {"Text of line " + QString::number(line), "  second line"});
    };
    std::thread one(station, 1);
    std::thread two(station, 26);
    one.join();
    two.join();
    for (int line = 1; line <= 50; ++line)
        EXPECT_EQ(read(line), QStringList({"Text of line " + QString::number(line), "  second line"})) << line;
    EXPECT_FALSE(QFile::exists(file + ".lock"));
}

// Four workstations saving texts of one invoice at once, each save a few milliseconds after its
// last: however many saves wait together, none is told the file is busy, and every text lands.
TEST_F(LineText, FourWorkstationsSavingAtOnceAreNeverToldBusy)
{
    constexpr int kEach = 150;
    QProcess stations[4];
    for (int s = 0; s < 4; ++s)
        testing_support::startWorker(stations[s], "saveLineTexts", {file, QString::number(s * 200 + 1), QString::number(kEach)});
    for (QProcess& station : stations) {
        ASSERT_TRUE(station.waitForFinished(240000));
        EXPECT_EQ(station.readAllStandardOutput().trimmed().toStdString(), "BUSY 0")
            << station.readAllStandardError().toStdString();
    }
    int wrong = 0;
    for (int s = 0; s < 4; ++s)
        for (int line = s * 200 + 1; line <= s * 200 + kEach; ++line)
            wrong += read(line) == QStringList{"Text of line " + QString::number(line)} ? 0 : 1;
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(QFile::exists(file + ".lock"));
}

// A save killed after it made the lock file and before it wrote its holder there leaves the
// lock empty: the next save waits no longer than a save takes to write its holder, then saves.
TEST_F(LineText, ASaveKilledWhileMakingItsLockHoldsUpNoOtherSave)
{
    layouts::writeLineText(file, "512", 1, {"Before"});
    QProcess killed;
    testing_support::startWorker(killed, "dieMakingLock", {file});
    ASSERT_TRUE(killed.waitForReadyRead(60000));
    ASSERT_EQ(QString::fromUtf8(killed.readLine()).trimmed(), "MADE");
    killed.kill();
    killed.waitForFinished();
    ASSERT_TRUE(QFile::exists(file + ".lock"));
    try {
        layouts::writeLineText(file, "512", 1, {"After"});
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    EXPECT_EQ(read(1), QStringList{"After"});
    EXPECT_FALSE(QFile::exists(file + ".lock"));
}

} // namespace
