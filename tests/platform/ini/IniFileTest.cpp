// Tests of the ini file: Windows lookup rules, files from Windows machines, values with blanks at
// their ends, safe saving, and writers on several workstations at once.
#include <thread>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QThread>

#include "platform/ini/IniFile.h"

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name = QStringLiteral("ZRCCash.ini")) const { return dir.filePath(name); }
};

// A file as a Windows program leaves it: CRLF, cp1252 text, comments, odd spacing and case.
TEST_F(IniFileTest, ReadsWindowsFileWithoutRegardToCase)
{
    writeBytes(path(), "; settings\r\n[TCBCoyOpsForm]\r\nLeft=10\r\n  Width = 800 \r\n\r\n[Email]\r\n"
                       "User=caf\xE9@shop.example\r\nNote=\x80 5 = five\r\nEmpty=\r\n");
    const ini::IniFile ini(path());
    EXPECT_TRUE(ini.exists());
    EXPECT_EQ(ini.sections(), QStringList({"TCBCoyOpsForm", "Email"}));
    EXPECT_EQ(ini.keys("tcbcoyopsform"), QStringList({"Left", "Width"}));
    EXPECT_EQ(ini.readInteger("TCBCOYOPSFORM", "left", -1), 10);
    EXPECT_EQ(ini.readString("tcbcoyopsform", "WIDTH"), "800");
    EXPECT_EQ(ini.readString("email", "user"), QString::fromUtf8("caf\u00e9@shop.example"));
    EXPECT_EQ(ini.readString("Email", "Note"), QString::fromUtf8("\u20ac 5 = five"));
    EXPECT_EQ(ini.readString("Email", "Empty", "def"), "");
    EXPECT_TRUE(ini.valueExists("EMAIL", "empty"));
    EXPECT_EQ(ini.readString("Email", "Missing", "def"), "def");
    EXPECT_EQ(ini.readString("Nowhere", "User", "def"), "def");
    EXPECT_FALSE(ini.sectionExists("Nowhere"));
}

TEST_F(IniFileTest, ReadsUtf8WithByteOrderMarkAndLf)
{
    writeBytes(path(), "\xEF\xBB\xBF[A]\nName=M\xC3\xBCller\n");
    const ini::IniFile ini(path());
    EXPECT_EQ(ini.sections(), QStringList({"A"}));
    EXPECT_EQ(ini.readString("a", "name"), QString::fromUtf8("M\u00fcller"));
}

TEST_F(IniFileTest, NumbersAndFlagsFallBackToDefaultOnText)
{
    struct Case { const char* text; int integer; double real; bool flag; };
    const Case cases[] = {
        {"12", 12, 12.0, true},
        {" 7 ", 7, 7.0, true},
        {"0", 0, 0.0, false},
        {"-3", -3, -3.0, true},
        {"$1F", 31, -1.0, true},
        {"1.5", -1, 1.5, false},
        {"1,5", -1, 1.5, false},
        {"12abc", -1, -1.0, false},
        {"", -1, -1.0, false},
    };
    ini::IniFile ini(path());
    for (const Case& c : cases) {
        ini.writeString("N", "V", QString::fromUtf8(c.text));
        EXPECT_EQ(ini.readInteger("N", "V", -1), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(ini.readFloat("N", "V", -1.0), c.real) << c.text;
        EXPECT_EQ(ini.readBool("N", "V", false), c.flag) << c.text;
    }
    EXPECT_TRUE(ini.readBool("N", "Missing", true));
}

// Saving keeps everything it did not change where it was, and writes UTF-8 with LF.
TEST_F(IniFileTest, SaveKeepsOrderCommentsAndUnknownLines)
{
    writeBytes(path(), "; kept\r\n[One]\r\nA=1\r\n; note\r\nB=2\r\n\r\n[Two]\r\nC=3\r\n");
    ini::IniFile ini(path());
    ini.writeInteger("one", "b", 20);
    ini.writeString("ONE", "New", QString::fromUtf8("\u00e9"));
    ini.writeBool("Three", "Flag", true);
    ini.writeFloat("Three", "Rate", 0.1);
    ini.save();
    EXPECT_EQ(readBytes(path()),
              QByteArray("; kept\n[One]\nA=1\n; note\nB=20\nNew=\xC3\xA9\n\n[Two]\nC=3\n[Three]\nFlag=1\nRate=0.1\n"));

    const ini::IniFile again(path());
    EXPECT_EQ(again.keys("One"), QStringList({"A", "B", "New"}));
    EXPECT_DOUBLE_EQ(again.readFloat("Three", "Rate"), 0.1);
}

TEST_F(IniFileTest, EraseAndDeleteIgnoreCaseAndFirstDuplicateWins)
{
    writeBytes(path(), "[A]\nX=1\nY=2\nx=3\n[B]\nZ=1\n[a]\nX=9\n");
    ini::IniFile ini(path());
    EXPECT_EQ(ini.readString("A", "X"), "1");
    ini.writeString("a", "X", "5");
    EXPECT_EQ(ini.readString("A", "x"), "5");
    ini.deleteKey("a", "x");
    EXPECT_FALSE(ini.valueExists("A", "X"));
    EXPECT_EQ(ini.keys("A"), QStringList({"Y"}));
    ini.eraseSection("b");
    EXPECT_FALSE(ini.sectionExists("B"));
    ini.eraseSection("A");
    EXPECT_FALSE(ini.sectionExists("A"));
}

// A value with a line break must not add keys of its own when the file is read back.
TEST_F(IniFileTest, LineBreakInValueStaysInOneKey)
{
    ini::IniFile ini(path());
    ini.writeString("Email", "Subject", "Invoice\r\n[Aliases]\nZRC=/tmp/elsewhere");
    ini.save();
    const ini::IniFile again(path());
    EXPECT_EQ(again.sections(), QStringList({"Email"}));
    EXPECT_EQ(again.keys("Email"), QStringList({"Subject"}));
}

TEST_F(IniFileTest, MissingFileIsEmptyAndCreatedOnlyBySave)
{
    const QString nested = dir.filePath("sub/folder/New.ini");
    ini::IniFile ini(nested);
    EXPECT_FALSE(ini.exists());
    EXPECT_TRUE(ini.sections().isEmpty());
    ini.writeString("S", "K", "V");
    EXPECT_FALSE(QFile::exists(nested));
    ini.save();
    EXPECT_TRUE(ini.exists());
    EXPECT_EQ(ini::IniFile(nested).readString("S", "K"), "V");
}

// A save that cannot write throws instead of passing for done.
TEST_F(IniFileTest, SaveThatCannotWriteThrows)
{
    writeBytes(dir.filePath("plainfile"), "x");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("adir.ini")));
    for (const QString& target : {dir.filePath("plainfile/Sub.ini"), dir.filePath("adir.ini")}) {
        ini::IniFile ini(target);
        ini.writeString("S", "K", "V");
        EXPECT_THROW(ini.save(), std::runtime_error) << target.toStdString();
    }
}

// Blanks at a value's ends survive a save: the value is written in quotes, which a Windows reader
// takes off too. Quoted values written before read as they did.
TEST_F(IniFileTest, BlanksAtTheEndsOfAValueSurviveASave)
{
    struct Case { QString value; QByteArray line; };
    const Case cases[] = {
        {"    indented text", "K=\"    indented text\""},
        {"Qty   Part  ", "K=\"Qty   Part  \""},
        {"\tTabbed", "K=\"\tTabbed\""},
        {"\"quoted\"", "K=\"\"quoted\"\""},
        {"\"  quoted with blanks\"", "K=\"\"  quoted with blanks\"\""},
        {"\"", "K=\""},
        {"a \"word\" inside", "K=a \"word\" inside"},
        {"plain", "K=plain"},
        {"", "K="},
        {" ", "K=\" \""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        QFile::remove(path());
        ini::IniFile ini(path());
        ini.writeString("S", "K", c.value);
        EXPECT_EQ(ini.readString("S", "K"), c.value) << "before the save";
        ini.save();
        EXPECT_EQ(readBytes(path()), "[S]\n" + c.line + "\n");
        EXPECT_EQ(ini::IniFile(path()).readString("S", "K"), c.value);
    }

    writeBytes(path(), "[S]\r\nA=\"abc\"\r\nB=  abc  \r\nC=\"  abc\"\r\nD=\"\"x\"\"\r\nE=' a'\r\n");
    const ini::IniFile old(path());
    EXPECT_EQ(old.readString("S", "A"), "\"abc\"");
    EXPECT_EQ(old.readString("S", "B"), "abc");
    EXPECT_EQ(old.readString("S", "C"), "  abc");
    EXPECT_EQ(old.readString("S", "D"), "\"x\"");
    EXPECT_EQ(old.readString("S", "E"), "' a'");
    ini::IniFile resaved(path());
    resaved.writeString("S", "F", "new");
    resaved.save();
    EXPECT_EQ(readBytes(path()), "[S]\nA=\"abc\"\nB=abc\nC=\"  abc\"\nD=\"\"x\"\"\nE=' a'\nF=new\n")
        << "values not written stay as they were";
}

// Two writers changing one file at the same time, each through its own object: every change
// lands, and the lock file goes with the last save.
TEST_F(IniFileTest, TwoWritersAtOnceBothLand)
{
    constexpr int kEach = 40;
    const auto writer = [this](const QString& name) {
        for (int i = 0; i < kEach; ++i) {
            ini::IniFile::edit(path("InvTxt1.ini"), [&](ini::IniFile& ini) {
                ini.writeString("512", name + QString::number(i), name);
                ini.writeInteger("512", name + "Count", i + 1);
            });
            QThread::usleep(500 * (i % 3));
        }
    };
    std::thread first(writer, QStringLiteral("A"));
    std::thread second(writer, QStringLiteral("B"));
    first.join();
    second.join();
    const ini::IniFile ini(path("InvTxt1.ini"));
    for (const QString name : {"A", "B"}) {
        EXPECT_EQ(ini.readInteger("512", name + "Count"), kEach) << name.toStdString();
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(ini.readString("512", name + QString::number(i)), name) << name.toStdString() << i;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"InvTxt1.ini"}));
}

// A lock held on by another writer ends in "busy" with the file as it was; a change that
// throws writes nothing; neither leaves a lock file behind.
TEST_F(IniFileTest, EditThatCannotLockOrThrowsWritesNothing)
{
    writeBytes(path("InvTxt1.ini"), "[512]\n1Lines=1\n");
    {
        QLockFile other(path("InvTxt1.ini") + ".lock");
        ASSERT_TRUE(other.tryLock(0));
        try {
            ini::IniFile::edit(path("InvTxt1.ini"), [](ini::IniFile& ini) { ini.writeString("512", "2", "x"); });
            ADD_FAILURE() << "no busy";
        } catch (const ini::IniBusy& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("InvTxt1.ini is busy")) << e.what();
        }
    }
    EXPECT_THROW(ini::IniFile::edit(path("InvTxt1.ini"),
                                    [](ini::IniFile& ini) {
                                        ini.writeString("512", "2", "x");
                                        throw std::runtime_error("refused");
                                    }),
                 std::runtime_error);
    EXPECT_EQ(readBytes(path("InvTxt1.ini")), "[512]\n1Lines=1\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"InvTxt1.ini"}));

    ini::IniFile::edit(path("InvTxt1.ini"), [](ini::IniFile& ini) { ini.writeString("512", "2", "x"); });
    EXPECT_EQ(readBytes(path("InvTxt1.ini")), "[512]\n1Lines=1\n2=x\n");
}

// A lock file without its holder written in it, as a save killed between making the lock and
// writing its holder leaves it, holds nothing once it is older than a save takes to write the
// holder: the next save takes it (one just made waits that moment), and the lock goes with it.
TEST_F(IniFileTest, ALockLeftWithoutItsHolderIsTakenOnceOlderThanASave)
{
    const struct {
        const char* lock;
        QByteArray text;
        int ageSeconds;
    } cases[] = {
        {"empty", "", 60},
        {"empty, made a moment ago", "", 0},
        {"not a holder's text", QByteArray("\x01\xFF garbage\n", 11), 60},
        {"a holder's text cut off", "\n", 20},
    };
    const QString lockPath = path("InvTxt1.ini") + ".lock";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lock);
        writeBytes(path("InvTxt1.ini"), "[512]\n1Lines=1\n");
        writeBytes(lockPath, c.text);
        {
            QFile lock(lockPath);
            ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
            ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-c.ageSeconds), QFileDevice::FileModificationTime));
        }
        try {
            ini::IniFile::edit(path("InvTxt1.ini"), [](ini::IniFile& ini) { ini.writeString("512", "100", "Saved"); });
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(ini::IniFile(path("InvTxt1.ini")).readString("512", "100"), "Saved");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"InvTxt1.ini"}));
    }
}

} // namespace

