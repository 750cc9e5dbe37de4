// The export formats written byte for byte: the own pair in two locales, the other programs'
// files, and a run that fails part way leaving no half file and naming what it could not write.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>

#include "InterchangeFixture.h"
#include "maintenance/InterchangeText.h"
#include "platform/db/Error.h"

namespace {

using namespace interchange_testing;
using maintenance::ExportFormat;
using maintenance::ExportOutcome;
using maintenance::exportTransactions;

class InterchangeExportTest : public InterchangeFixture {
protected:
    void SetUp() override
    {
        InterchangeFixture::SetUp();
        addPeriod();
        out = folders.path("exchange");
        QDir().mkpath(out);
    }
    QString file(const QString& name) const { return QDir(out).filePath(name); }
    QString out;
};

TEST_F(InterchangeExportTest, TextRules)
{
    testing_support::LocaleScope uk(QLocale(QLocale::English, QLocale::UnitedKingdom));
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{12.5, "12.5"}, Case{100, "100"}, Case{-3.25, "-3.25"}, Case{0, "0"}, Case{-0.0, "0"},
                          Case{0.1 + 0.2, "0.3"}, Case{123456789012.34, "123456789012.34"}})
        EXPECT_EQ(maintenance::generalNumber(c.value), QString::fromLatin1(c.text)) << c.value;
    EXPECT_EQ(maintenance::generalNumber(sys::Money::fromCents(-1205)), "-12.05");
    EXPECT_EQ(maintenance::exchangeDate(QDate()), "30/12/1899");
    EXPECT_EQ(maintenance::exchangeDate(QDate(2028, 2, 29)), "29/02/2028");
    EXPECT_EQ(maintenance::bare("a,b"), "\"a,b\"");
    EXPECT_EQ(maintenance::bare("plain"), "plain");
    EXPECT_EQ(maintenance::quoted("say \"hi\""), "\"say \"\"hi\"\"\"");
    // Quoted and bare fields, a doubled quote, a comma inside quotes, empty fields at both ends.
    EXPECT_EQ(maintenance::splitFields("\"a,b\",12,\"say \"\"hi\"\"\",,\"\""),
              (QStringList{"a,b", "12", "say \"hi\"", "", ""}));
    EXPECT_EQ(maintenance::splitFields(",x,"), (QStringList{"", "x", ""}));
    // A quote never closed, text after a closing quote, a doubled quote last, an empty line.
    EXPECT_EQ(maintenance::splitFields("1,\"abc"), (QStringList{"1", "abc"}));
    EXPECT_EQ(maintenance::splitFields("\"ab\"cd,e"), (QStringList{"ab", "e"}));
    EXPECT_EQ(maintenance::splitFields("\"a\"\"\",\"\"\"\""), (QStringList{"a\"", "\""}));
    EXPECT_EQ(maintenance::splitFields(""), (QStringList{""}));
    bool ok = false;
    EXPECT_FALSE(maintenance::readExchangeDate("30/12/1899", &ok).isValid());
    EXPECT_TRUE(ok);
    EXPECT_EQ(maintenance::readExchangeDate("29/02/2028", &ok), QDate(2028, 2, 29));
    maintenance::readExchangeDate("31/02/2028", &ok);
    EXPECT_FALSE(ok);

    testing_support::LocaleScope comma(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(maintenance::generalNumber(12.5), "12,5");
    EXPECT_EQ(maintenance::generalNumber(sys::Money::fromCents(1250)), "12,5");
    EXPECT_EQ(maintenance::exchangeDate(QDate()), "30.12.1899");
}

TEST_F(InterchangeExportTest, OwnPairWithAPointAndDayFirstDates)
{
    testing_support::LocaleScope uk(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const auto result = exportTransactions(*connection, ExportFormat::OwnPair, period(out));
    ASSERT_EQ(result.outcome, ExportOutcome::Done) << result.failure.toStdString();
    EXPECT_EQ(result.files, (QStringList{file("ZRCExp.csv"), file("ZRCBnk.csv")}));
    EXPECT_EQ(bytes(file("ZRCExp.csv")),
              crlf({"\"4000\",\"101\",\"\",\"SMI01\",\"N\",1,\"1234567-00\",\"Sale \"\"big\"\" caf\xe9, cash\","
                    "115,115,0,15,30/06/2027,101,03/05/2027,1,\"I\",\"\",\"\",\"DEP\",\"\"",
                    "\"6300\",\"200\",\"TYRE\",\"\",\"N\",1,\"1234567-00\",\"Tyres\",57.5,34.5,0,4.5,30/12/1899,200,"
                    "10/05/2027,1,\"E\",\"\",\"\",\"CHQ\",\"\"",
                    "\"6400\",\"200\",\"TYRE\",\"\",\"N\",2,\"1234567-00\",\"Holiday\",1150,0,0,150,30/12/1899,200,"
                    "10/05/2027,1,\"E\",\"\",\"\",\"CHQ\",\"\"",
                    // A journal line: bare zeros, no bank account.
                    "\"4000\",\"JNL-100000\",\"\",\"\",\"N\",0,\"\",\"Year end\",10.25,10.25,0,0,30/12/1899,100000,"
                    "30/06/2027,0,\"I\",\"\",\"\",\"JNL\",\"\""}));
    EXPECT_EQ(bytes(file("ZRCBnk.csv")),
              crlf({"\"020100\",\"1234567-00\",\"Misc\",\"\",\"\",\"\",\"\",\"Sale\",115,1,0,\"03/05/2027\",101,\"DEP\",\"\",0",
                    "\"020100\",\"1234567-00\",\"CHEQUE\",\"\",\"\",\"\",\"\",\"Tyre Co\",-1207.5,0,0,\"10/05/2027\",200,"
                    "\"CHQ\",\"200\",0",
                    "\"020100\",\"1234567-00\",\"TRNFR\",\"\",\"\",\"\",\"\",\"To savings\",-50,0,0,\"01/06/2027\",300,"
                    "\"TR\",\"\",0"}));
}

TEST_F(InterchangeExportTest, OwnPairWithADecimalCommaQuotesItsAmounts)
{
    testing_support::LocaleScope comma(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_EQ(exportTransactions(*connection, ExportFormat::OwnPair, period(out)).outcome, ExportOutcome::Done);
    const QList<QByteArray> lines = bytes(file("ZRCExp.csv")).split('\n');
    EXPECT_EQ(lines.at(1), "\"6300\",\"200\",\"TYRE\",\"\",\"N\",1,\"1234567-00\",\"Tyres\",\"57,5\",\"34,5\",0,\"4,5\","
                           "30.12.1899,200,10.05.2027,1,\"E\",\"\",\"\",\"CHQ\",\"\"\r");
    EXPECT_EQ(bytes(file("ZRCBnk.csv")).split('\n').at(1),
              "\"020100\",\"1234567-00\",\"CHEQUE\",\"\",\"\",\"\",\"\",\"Tyre Co\",\"-1207,5\",0,0,\"10.05.2027\",200,"
              "\"CHQ\",\"200\",0\r");
    // Every line still splits into its 21 fields.
    for (const QByteArray& line : lines) {
        if (!line.trimmed().isEmpty()) {
            EXPECT_EQ(maintenance::splitFields(QString::fromLatin1(line.trimmed())).size(), 21) << line.constData();
        }
    }
}

// The own pair read straight through and written in batches is the same file, byte for byte:
// wide (full-width) and accented text, amounts of whole cents that a double holds inexactly, bank
// transactions alike in number, date and account (in the order they were made), and enough lines
// to fill several batches.
TEST_F(InterchangeExportTest, OwnPairBytesOfWideTextCentsAndTies)
{
    testing_support::LocaleScope uk(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QString wide = QString::fromUtf16(u"\uFF34\uFF59\uFF52\uFF45\u3000\uFF11\uFF12");  // "Tyre 12", full width
    const QString accented = QString::fromUtf16(u"\u20AC5 \u00F1and\u00FA \U0001D11E");  // euro, n~, u', a G clef
    // Each amount as stored and as written.
    struct Cents {
        double amount, business, gst;
        const char* written;
    };
    const Cents cents[] = {{0.29, 0.29, 0.04, "0.29,0.29,0,0.04"},
                           {1234567.89, 1234567.89, 161030.59, "1234567.89,1234567.89,0,161030.59"},
                           {-0.07, -0.07, -0.01, "-0.07,-0.07,0,-0.01"},
                           {19.99, 8.0, 2.61, "19.99,8,0,2.61"}};
    QMap<std::pair<int, int>, QByteArray> june;  // by day and number, as the file orders them
    for (int i = 0; i < 800; ++i) {
        const Cents& c = cents[i % 4];
        const int day = 1 + i % 30;
        line({{"ACCTCODE", "4000"}, {"REF", QString::number(500 + i)}, {"TRANNUM", 500 + i}, {"LINENO", 1},
              {"TRANDATE", QDate(2027, 6, day)}, {"DESC", i % 2 ? wide : accented}, {"AMOUNT", c.amount},
              {"BUSAMT", c.business}, {"GSTAMT", c.gst}, {"TRANTYPE", "I"}, {"REASON", "DEP"}, {"HASBNKACCT", 1},
              {"BANKACCT", kBankAccountNo}, {"CLIENTCODE", wide.left(3)}});
        // Full-width letters become their plain twins, what the code page lacks a question mark.
        june[{day, 500 + i}] = "\"4000\",\"" + QByteArray::number(500 + i) + "\",\"\",\"Tyr\",\"N\",1,\"1234567-00\",\""
                              + (i % 2 ? QByteArray("Tyre 12") : QByteArray("\x80" "5 \xf1" "and\xfa ?")) + "\","
                              + c.written + ",30/12/1899," + QByteArray::number(500 + i) + ","
                              + QDate(2027, 6, day).toString("dd/MM/yyyy").toLatin1() + ",1,\"I\",\"\",\"\",\"DEP\",\"\"";
    }
    june[{30, 100000}] = "\"4000\",\"JNL-100000\",\"\",\"\",\"N\",0,\"\",\"Year end\",10.25,10.25,0,0,30/12/1899,100000,"
                         "30/06/2027,0,\"I\",\"\",\"\",\"JNL\",\"\"";
    for (const char* reason : {"second made first", "first made second", "third"})
        bank({{"TRANNUM", 700}, {"TRANDATE", QDate(2027, 6, 29)}, {"AMOUNT", 0.29}, {"SOURCE", "Misc"},
              {"TRANTYPE", "DEP"}, {"REASON", QString::fromLatin1(reason) + QLatin1Char(' ') + wide}});
    ASSERT_EQ(exportTransactions(*connection, ExportFormat::OwnPair, period(out)).outcome, ExportOutcome::Done);

    QList<QByteArray> ledger{"\"4000\",\"101\",\"\",\"SMI01\",\"N\",1,\"1234567-00\",\"Sale \"\"big\"\" caf\xe9, cash\","
                             "115,115,0,15,30/06/2027,101,03/05/2027,1,\"I\",\"\",\"\",\"DEP\",\"\"",
                             "\"6300\",\"200\",\"TYRE\",\"\",\"N\",1,\"1234567-00\",\"Tyres\",57.5,34.5,0,4.5,30/12/1899,200,"
                             "10/05/2027,1,\"E\",\"\",\"\",\"CHQ\",\"\"",
                             "\"6400\",\"200\",\"TYRE\",\"\",\"N\",2,\"1234567-00\",\"Holiday\",1150,0,0,150,30/12/1899,200,"
                             "10/05/2027,1,\"E\",\"\",\"\",\"CHQ\",\"\""};
    ledger += june.values();
    const QByteArray written = bytes(file("ZRCExp.csv"));
    EXPECT_GT(written.size(), 3 * 32 * 1024);  // lines of several batches of the file's writing
    EXPECT_EQ(written, crlf(ledger));
    EXPECT_EQ(bytes(file("ZRCBnk.csv")),
              crlf({"\"020100\",\"1234567-00\",\"Misc\",\"\",\"\",\"\",\"\",\"Sale\",115,1,0,\"03/05/2027\",101,\"DEP\",\"\",0",
                    "\"020100\",\"1234567-00\",\"CHEQUE\",\"\",\"\",\"\",\"\",\"Tyre Co\",-1207.5,0,0,\"10/05/2027\",200,"
                    "\"CHQ\",\"200\",0",
                    "\"020100\",\"1234567-00\",\"TRNFR\",\"\",\"\",\"\",\"\",\"To savings\",-50,0,0,\"01/06/2027\",300,"
                    "\"TR\",\"\",0",
                    "\"020100\",\"1234567-00\",\"Misc\",\"\",\"\",\"\",\"\",\"second made first Tyre 12\",0.29,0,0,"
                    "\"29/06/2027\",700,\"DEP\",\"\",0",
                    "\"020100\",\"1234567-00\",\"Misc\",\"\",\"\",\"\",\"\",\"first made second Tyre 12\",0.29,0,0,"
                    "\"29/06/2027\",700,\"DEP\",\"\",0",
                    "\"020100\",\"1234567-00\",\"Misc\",\"\",\"\",\"\",\"\",\"third Tyre 12\",0.29,0,0,\"29/06/2027\",700,"
                    "\"DEP\",\"\",0"}));
}

TEST_F(InterchangeExportTest, MonthFirstDates)
{
    testing_support::LocaleScope us(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_EQ(exportTransactions(*connection, ExportFormat::OwnPair, period(out)).outcome, ExportOutcome::Done);
    EXPECT_TRUE(bytes(file("ZRCExp.csv")).split('\n').at(1).contains(",12/30/1899,200,5/10/2027,"));
}

// Another company's line on an account of the same code used to be exported with this company's.
TEST_F(InterchangeExportTest, OnlyTheCompanysOwnLines)
{
    line({{"COYCODE", "2"}, {"ACCTCODE", "4000"}, {"REF", "9"}, {"TRANNUM", 9}, {"TRANDATE", QDate(2027, 5, 4)},
          {"AMOUNT", 1.0}, {"TRANTYPE", "I"}});
    ASSERT_EQ(exportTransactions(*connection, ExportFormat::Spreadsheet, period(out)).outcome, ExportOutcome::Done);
    EXPECT_EQ(bytes(file("ZRCExcel.csv")).count("\r\n"), 4);
    EXPECT_FALSE(bytes(file("ZRCExcel.csv")).contains("\r\n9,"));
}

TEST_F(InterchangeExportTest, PeriodsWithoutRows)
{
    auto request = period(out);
    request.start = request.end = QDate(2027, 7, 1);
    EXPECT_EQ(exportTransactions(*connection, ExportFormat::OwnPair, request).outcome, ExportOutcome::NoRows);
    EXPECT_EQ(exportTransactions(*connection, ExportFormat::Myob, request).outcome, ExportOutcome::NoRows);
    // Ledger lines but no bank transaction: the ledger file is written, the run fails.
    request.start = request.end = QDate(2027, 6, 30);
    const auto result = exportTransactions(*connection, ExportFormat::OwnPair, request);
    EXPECT_EQ(result.outcome, ExportOutcome::Failed);
    EXPECT_TRUE(QFile::exists(file("ZRCExp.csv")));
    EXPECT_FALSE(QFile::exists(file("ZRCBnk.csv")));
}

TEST_F(InterchangeExportTest, OtherProgramsFiles)
{
    testing_support::LocaleScope uk(QLocale(QLocale::English, QLocale::UnitedKingdom));
    addCheques();
    auto request = period(out);
    request.firstCode = "CHQ1";
    request.secondCode = "BNK1";
    for (ExportFormat f : {ExportFormat::CashManagerText, ExportFormat::Spreadsheet, ExportFormat::Quicken,
                           ExportFormat::Myob})
        ASSERT_EQ(exportTransactions(*connection, f, request).outcome, ExportOutcome::Done) << int(f);
    // Expenses negated, the wholly private line left out, the 40 % private line by its business share.
    EXPECT_EQ(bytes(file("CashMan.txt")), crlf({"03/05/2027,101,4000,100,15,0,\"Sale \"\"big\"\" caf\xe9, cash\"",
                                                "10/05/2027,200,6300,-30,-4.5,0,Tyres",
                                                "30/06/2027,100000,4000,10.25,0,0,Year end"}));
    EXPECT_EQ(bytes(file("ZRCExcel.csv")),
              crlf({"101,03/05/2027,4000,,SMI01,,1234567-00,\"Sale \"\"big\"\" caf\xe9, cash\",115,115,15,,DEP",
                    "200,10/05/2027,6300,TYRE,,,1234567-00,Tyres,57.5,34.5,4.5,,CHQ",
                    "200,10/05/2027,6400,TYRE,,,1234567-00,Holiday,1150,0,150,,CHQ",
                    "100000,30/06/2027,4000,,,,,Year end,10.25,10.25,0,,JNL"}));
    // Each transaction's split carries its own amount to its ledger account.
    EXPECT_EQ(bytes(file("ZRCtoQuik.qif")),
              crlf({"!Type:Cash", "D03/05/2027", "T115.00", "N101", "MSale \"big\" caf\xe9, cash", "S4000", "$115.00",
                    "^", "D10/05/2027", "T-34.50", "N200", "MTyres", "S6300", "$-34.50", "^", "D30/06/2027",
                    "T10.25", "N100000", "MYear end", "S4000", "$10.25", "^"}));
    // Each group balances: the bank line against its ledger lines; the transfer is left out.
    EXPECT_EQ(bytes(file("JOURNAL.txt")),
              crlf({"Journal Number,Date,Memo,Account No,Debit Amount,Credit Amount,Job",
                    "101,03/05/2027,Sale,BNK1,$115.00,,", "101,03/05/2027,\"Sale \"\"big\"\" caf\xe9, cash\",SAL,,$115.00,",
                    "", "200,10/05/2027,Tyre Co,BNK1,,\"$1207.50\",", "200,10/05/2027,Tyres,VEH,$57.50,,",
                    "200,10/05/2027,Holiday,PRV,\"$1150.00\",,", ""}));
    // The cheque without lines is left out; both cheques carry the cheque account code. Every line
    // is as wide as the heading, whose names have no blanks before them: each amount stands under
    // "Amount".
    EXPECT_EQ(bytes(file("SPENDMONEY.txt")),
              crlf({"Cheque Account,Cheque No.,Date,Co./Last Name,Memo,Allocation Account,Amount,GST Amount,Job",
                    "CHQ1,200,10/05/2027,,,,\"$1207.50\",,", ",200,10/05/2027,,Tyres,6300,$57.50,$4.50,",
                    ",200,10/05/2027,,Holiday,6400,\"$1150.00\",$150.00,", "",
                    "CHQ1,202,02/06/2027,,,,$999.99,,", ",202,02/06/2027,,Parts,6300,$999.99,$130.43,", ""}));
    // Read by its heading with a CSV reader of another's making: every amount is under "Amount".
    QProcess reader;
    reader.start("/usr/bin/python3", {"-c",
                                      "import csv, sys\n"
                                      "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                                      "    for row in csv.DictReader(f):\n"
                                      "        if row['Cheque No.']:\n"
                                      "            print(len(row), row['Cheque No.'], row['Amount'], row['Memo'] or '-')\n",
                                      file("SPENDMONEY.txt")});
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(QString::fromLatin1(reader.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              QStringList({"9 200 $1207.50 -", "9 200 $57.50 Tyres", "9 200 $1150.00 Holiday", "9 202 $999.99 -",
                           "9 202 $999.99 Parts"}))
        << reader.readAllStandardError().constData();
}

// A deposit of receipts: its journal group holds the receipts, which keep their own numbers
// (one of them the number of a cheque of the period) and may be dated before the period, so that
// the group balances; the cheque's group holds none of them.
TEST_F(InterchangeExportTest, MyobJournalGroupsADepositWithItsReceipts)
{
    testing_support::LocaleScope uk(QLocale(QLocale::English, QLocale::UnitedKingdom));
    addCheques();
    const QString lines = "020100-" + kBankAccountNo + "-1000005-1";
    line({{"ACCTCODE", "4000"}, {"REF", "1000005"}, {"TRANNUM", 7}, {"TRANDATE", QDate(2027, 4, 28)}, {"DESC", "Receipt A"},
          {"AMOUNT", 100.0}, {"BUSAMT", 100.0}, {"TRANTYPE", "I"}, {"REASON", "PAY"}, {"HASBNKACCT", 1},
          {"BANKACCT", kBankAccountNo}, {"BNKTRNLNK", lines}});
    line({{"ACCTCODE", "4000"}, {"REF", "1000005"}, {"TRANNUM", 200}, {"TRANDATE", QDate(2027, 5, 2)}, {"DESC", "Receipt B"},
          {"AMOUNT", 50.0}, {"BUSAMT", 50.0}, {"TRANTYPE", "I"}, {"REASON", "PAY"}, {"HASBNKACCT", 1},
          {"BANKACCT", kBankAccountNo}, {"BNKTRNLNK", lines}});
    bank({{"TRANNUM", 1000005}, {"TRANDATE", QDate(2027, 5, 4)}, {"AMOUNT", 150.0}, {"SOURCE", "DETAILS"},
          {"TRANTYPE", "DEP"}, {"REASON", "Banking"}, {"CSHACCDET", 1}, {"BNKTRNLNK", "020100-" + kBankAccountNo + "-1000005"}});
    auto request = period(out);
    request.firstCode = "CHQ1";
    request.secondCode = "BNK1";
    ASSERT_EQ(exportTransactions(*connection, ExportFormat::Myob, request).outcome, ExportOutcome::Done);
    const QByteArray journal = bytes(file("JOURNAL.txt"));
    EXPECT_TRUE(journal.contains(crlf({"1000005,04/05/2027,Banking,BNK1,$150.00,,", "1000005,28/04/2027,Receipt A,SAL,,$100.00,",
                                       "1000005,02/05/2027,Receipt B,SAL,,$50.00,", ""})))
        << journal.constData();
    EXPECT_TRUE(journal.contains(crlf({"200,10/05/2027,Tyre Co,BNK1,,\"$1207.50\",", "200,10/05/2027,Tyres,VEH,$57.50,,",
                                       "200,10/05/2027,Holiday,PRV,\"$1150.00\",,", ""})))
        << journal.constData();
}

TEST_F(InterchangeExportTest, MyobWithoutChequesFails)
{
    auto request = period(out);
    request.firstCode = request.secondCode = "X";
    const auto result = exportTransactions(*connection, ExportFormat::Myob, request);
    EXPECT_EQ(result.outcome, ExportOutcome::NoCheques);
    EXPECT_TRUE(QFile::exists(file("JOURNAL.txt")));
    EXPECT_FALSE(QFile::exists(file("SPENDMONEY.txt")));
}

// A row that cannot be written used to be left out while the export still reported success:
// now the run fails naming the row, no half file takes the real name and the earlier file stays.
TEST_F(InterchangeExportTest, RowNotWrittenFailsTheExportAndKeepsTheEarlierFile)
{
    const QStringList kEarlier{"ZRCExp.csv", "ZRCExcel.csv", "CashMan.txt", "ZRCtoQuik.qif"};
    for (ExportFormat f : {ExportFormat::OwnPair, ExportFormat::Spreadsheet, ExportFormat::CashManagerText,
                           ExportFormat::Quicken}) {
        SCOPED_TRACE(int(f));
        for (const QString& name : kEarlier) {
            QFile old(file(name));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("earlier export\r\n");
        }
        auto request = period(out);
        int rows = 0;
        request.step = [&rows] {
            if (++rows == 2)
                throw db::Error("the disk is full", db::ErrorKind::Io);
        };
        const auto result = exportTransactions(*connection, f, request);
        EXPECT_EQ(result.outcome, ExportOutcome::Failed);
        EXPECT_EQ(result.failure, "transaction 200 (200), line 1: the disk is full");
        for (const QString& name : kEarlier)
            EXPECT_EQ(bytes(file(name)), "earlier export\r\n") << name.toStdString();
        EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 4) << QDir(out).entryList().join(' ').toStdString();
    }
    // A file that cannot take its name fails the run, named.
    QFile::remove(file("ZRCExcel.csv"));
    QDir().mkpath(file("ZRCExcel.csv"));
    const auto result = exportTransactions(*connection, ExportFormat::Spreadsheet, period(out));
    EXPECT_EQ(result.outcome, ExportOutcome::Failed);
    EXPECT_TRUE(result.failure.startsWith("ZRCExcel.csv")) << result.failure.toStdString();
}

} // namespace
