// Tests of the ini file: Windows lookup rules, files from Windows machines, and safe saving.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

} // namespace

namespace {

TEST(DecodeText, Utf8ElseWindowsCodePage)
{
    struct Case { QByteArray bytes; QString text; };
    const Case cases[] = {
        {"plain", "plain"},
        {"\xEF\xBB\xBF" "caf\xC3\xA9", QString::fromUtf8("caf\u00e9")},
        {"caf\xE9", QString::fromUtf8("caf\u00e9")},
        {"\x93quoted\x94 \x80" "5", QString::fromUtf8("\u201cquoted\u201d \u20ac5")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini::decodeText(c.bytes), c.text) << c.bytes.toStdString();
}

} // namespace
