// The import of the own file pair: an export of one data folder read into another, hand-made
// files with their faults, the numbers a company already holds, the bank file beside the ledger
// file, a line that fails part way, and an import killed in the middle.
#include <QDir>
#include <QFile>
#include <QProcess>

#include "InterchangeFixture.h"
#include "maintenance/InterchangeText.h"
#include "platform/ini/CodePage.h"
#include "support/Workers.h"

namespace {

using namespace interchange_testing;
using maintenance::importPair;

class InterchangeImportTest : public InterchangeFixture {
protected:
    void SetUp() override
    {
        InterchangeFixture::SetUp();
        exchange = folders.path("exchange");
        QDir().mkpath(exchange);
    }

    // The period of this folder exported into the exchange folder, then a second business
    // (with the same accounts) made the folder the tests look at.
    void exportThenMoveToSecondBusiness()
    {
        addPeriod();
        const auto result = maintenance::exportTransactions(*connection, maintenance::ExportFormat::OwnPair, period(exchange));
        ASSERT_EQ(result.outcome, maintenance::ExportOutcome::Done) << result.failure.toStdString();
        makeFolder();
        addCompany(*connection);
    }

    QString write(const QString& name, const QList<QByteArray>& lines)
    {
        const QString path = QDir(exchange).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(crlf(lines));
        return path;
    }

    maintenance::ImportResult import(const QString& ledger, const QString& bankFile = {})
    {
        return importPair(*connection, {.coyCode = 1, .ledgerFile = ledger, .bankFile = bankFile});
    }

    QString ledgerFile() const { return QDir(exchange).filePath("ZRCExp.csv"); }
    QString bankFile() const { return QDir(exchange).filePath("ZRCBnk.csv"); }
    double balance() { return scalar("SELECT CURRBAL FROM CBBNKACT WHERE ACCTNO = ?", {kBankAccountNo}).toDouble(); }

    QString exchange;
    testing_support::LocaleScope uk{QLocale(QLocale::English, QLocale::UnitedKingdom)};
};

TEST_F(InterchangeImportTest, ExportedPairComesBackInAnotherFolder)
{
    exportThenMoveToSecondBusiness();
    ASSERT_FALSE(maintenance::pairAlreadyImported(*connection, 1, ledgerFile()));
    const auto result = import(ledgerFile(), bankFile());
    ASSERT_TRUE(result.ok) << result.log.join('\n').toStdString();
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(result.imported, 5);
    // The bank file's deposit and cheque were made from the ledger file's lines: not twice.
    EXPECT_EQ(result.skipped, 2);

    EXPECT_EQ(count("CBACTTR"), 4);
    EXPECT_EQ(scalar("SELECT \"DESC\" FROM CBACTTR WHERE REF = '101'").toString(), "Sale \"big\" caf\u00e9, cash");
    EXPECT_EQ(count("CBACTTR", "REF = '101' AND AMOUNT = 115 AND GSTAMT = 15 AND TRANDATE = ? AND BRANCH = 0 "
                               "AND FULLCODE = '0-4000' AND BNKLINKNO = ? AND BNKTRNLNK = ? AND HASGST = 1 AND GSTTYPE = 'N'",
                    {QDate(2027, 5, 3), "020100-" + kBankAccountNo + "-101", "020100-" + kBankAccountNo + "-101-1"}),
              1);
    EXPECT_EQ(count("CBACTTR", "REF = '200' AND LINENO = 2 AND SRCHCODE = '0-6400-200-2'"), 1);
    EXPECT_EQ(count("CBACTTR", "REF = 'JNL-100000' AND TRANNUM = 100000 AND HASBNKACCT = 0 AND AMOUNT = 10.25"), 1);
    // Two cheque lines of one cheque: one header with their sums, two lines.
    EXPECT_EQ(count("CBCHHDR"), 1);
    EXPECT_EQ(count("CBCHHDR", "CHEQUENO = '200' AND AMOUNT = 1207.5 AND GSTAMT = 154.5 AND BUSAMT = 34.5 "
                               "AND SUPPTYPE = 'REG' AND SUPPCOY = '1-TYRE' AND CHQBNKCOY = ?",
                    {"200-" + kBankAccountNo + "-1"}),
              1);
    EXPECT_EQ(count("CBCHQDET", "CHEQUENO = '200'"), 2);
    EXPECT_EQ(count("CBCHQDET", "LINENO = 1 AND DOM_AMT = 23 AND BUS_AMT = 34.5 AND TOT_AMT = 57.5 AND STATUS = 'P'"), 1);
    // The deposit, the cheque (both lines) and the transfer of the bank file.
    EXPECT_EQ(count("CBBNKTR"), 3);
    EXPECT_EQ(count("CBBNKTR", "TRANNUM = 101 AND AMOUNT = 115 AND TRANTYPE = 'DEP' AND SOURCE = 'Misc'"), 1);
    EXPECT_EQ(count("CBBNKTR", "TRANNUM = 200 AND AMOUNT = -1207.5 AND TRANTYPE = 'CHQ' AND SOURCE = 'CHEQUE'"), 1);
    EXPECT_EQ(count("CBBNKTR", "TRANNUM = 300 AND AMOUNT = -50 AND TRANTYPE = 'TR' AND SOURCE = 'TRNFR'"), 1);
    // 1000 + 115 - 57.50 - 1150 - 50: each bank row written moves the balance, the transfer's too.
    EXPECT_DOUBLE_EQ(balance(), -142.5);
    EXPECT_EQ(scalar("SELECT LASTCHQ FROM CBBNKACT").toInt(), 200);
    EXPECT_EQ(scalar("SELECT LASTREFNO FROM CBBNKACT").toInt(), 300);

    // The same pair again is recognised; imported anyway, every number the company holds is
    // refused and logged, and nothing is merged into what is there.
    EXPECT_TRUE(maintenance::pairAlreadyImported(*connection, 1, ledgerFile()));
    const auto again = import(ledgerFile(), bankFile());
    EXPECT_EQ(again.log, (QStringList{"Could not import transaction no.  101", "Could not import Cheque No.  200",
                                      "Could not import Cheque No.  200", "Could not import transaction no.  101",
                                      "Could not import transaction no.  200", "Could not import transaction no.  300"}));
    EXPECT_EQ(again.errors, 6);
    EXPECT_EQ(count("CBCHHDR"), 1);
    EXPECT_EQ(count("CBBNKTR"), 3);
    EXPECT_DOUBLE_EQ(balance(), -142.5);
}

// A line keeps what it is: a receipt waiting to be banked comes back "0-0-0" and a journal
// line "1-1-1", never with a bank link made of an empty bank and account ("--601").
TEST_F(InterchangeImportTest, UnbankedAndJournalLinesKeepTheirStateMarkers)
{
    line({{"ACCTCODE", "4000"}, {"REF", "601"}, {"TRANNUM", 601}, {"TRANDATE", QDate(2027, 6, 3)}, {"DESC", "Receipt"},
          {"AMOUNT", 46.0}, {"BUSAMT", 46.0}, {"GSTAMT", 6.0}, {"HASGST", 1}, {"TRANTYPE", "I"}, {"REASON", "PAY"},
          {"HASBNKACCT", 0}, {"BNKLINKNO", "0-0-0"}, {"BNKTRNLNK", "0-0-0"}, {"CLIENTCODE", "SMI01"}});
    connection->exec("UPDATE CBACTTR SET BNKLINKNO = '1-1-1', BNKTRNLNK = '1-1-1' WHERE REASON = 'JNL'");
    exportThenMoveToSecondBusiness();
    const auto result = import(ledgerFile(), bankFile());
    ASSERT_TRUE(result.ok) << result.log.join('\n').toStdString();
    EXPECT_EQ(count("CBACTTR", "REF = '601' AND REASON = 'PAY' AND HASBNKACCT = 0 AND BNKLINKNO = '0-0-0' "
                               "AND BNKTRNLNK = '0-0-0' AND FULLCODE = '0-4000'"),
              1);
    EXPECT_EQ(count("CBACTTR", "REF = 'JNL-100000' AND REASON = 'JNL' AND HASBNKACCT = 0 AND BNKLINKNO = '1-1-1' "
                               "AND BNKTRNLNK = '1-1-1'"),
              1);
    EXPECT_EQ(count("CBACTTR", "BNKLINKNO LIKE '--%'"), 0);
}

TEST_F(InterchangeImportTest, HandMadeLedgerFile)
{
    const QString ledger = write(
        "ZRCExp.csv",
        {// A description holding a comma and a doubled quote.
         "\"4000\",\"501\",\"\",\"\",\"N\",0,\"\",\"Said \"\"yes\"\", then no\",20,20,0,0,30/12/1899,501,29/02/2028,0,"
         "\"I\",\"\",\"\",\"JNL\",\"\"",
         "",
         // An old file's bare fields still read.
         "4000,502,,,N,0,,Plain,30.5,30.5,0,0,,502,01/03/2028,0,I,,,JNL,",
         // An account the company does not have.
         "\"9999\",\"503\",\"\",\"\",\"N\",0,\"\",\"Lost\",5,5,0,0,30/12/1899,503,01/03/2028,0,\"I\",\"\",\"\",\"JNL\",\"\"",
         // A number that does not read.
         "\"4000\",\"504\",\"\",\"\",\"N\",0,\"\",\"Bad\",5x,5,0,0,30/12/1899,504,01/03/2028,0,\"I\",\"\",\"\",\"JNL\",\"\"",
         // A date that is no date, and a line cut short.
         "\"4000\",\"505\",\"\",\"\",\"N\",0,\"\",\"Bad\",5,5,0,0,30/12/1899,505,31/02/2028,0,\"I\",\"\",\"\",\"JNL\",\"\"",
         "\"4000\",\"506\",\"\""});
    const auto result = import(ledger);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(result.log, (QStringList{"Could not import transaction no.  503", "Could not import transaction no.  504",
                                       "Could not import transaction no.  505", "Could not import transaction no.  506"}));
    EXPECT_EQ(scalar("SELECT \"DESC\" FROM CBACTTR WHERE REF = '501'").toString(), "Said \"yes\", then no");
    EXPECT_EQ(count("CBACTTR", "REF = '502' AND AMOUNT = 30.5 AND TRANDATE = ?", {QDate(2028, 3, 1)}), 1);
    EXPECT_EQ(count("CBACTTR"), 2);
}

TEST_F(InterchangeImportTest, DecimalCommaPairReadsBack)
{
    testing_support::LocaleScope comma(QLocale(QLocale::German, QLocale::Germany));
    exportThenMoveToSecondBusiness();
    const auto result = import(ledgerFile(), bankFile());
    EXPECT_EQ(result.errors, 0) << result.log.join('\n').toStdString();
    EXPECT_EQ(count("CBACTTR", "AMOUNT = 57.5 AND BUSAMT = 34.5 AND GSTAMT = 4.5 AND TRANDATE = ?", {QDate(2027, 5, 10)}),
              1);
    EXPECT_DOUBLE_EQ(balance(), -142.5);
}

TEST_F(InterchangeImportTest, NumbersTheCompanyHoldsAreNotMergedInto)
{
    // An unrelated bank transaction numbered 700 and a cheque 800 of the same account; a
    // transaction 701 of another account.
    insert("CBBNKTR", {{"COYCODE", 1}, {"BANKACCT", kBankAccountNo}, {"TRANNUM", 700}, {"AMOUNT", 10.0}});
    insert("CBCHHDR", {{"COYCODE", "1"}, {"CHEQUENO", "800"}, {"ACCTCODE", kBankAccountNo}, {"AMOUNT", 5.0},
                       {"CHQBNKCOY", "800-" + kBankAccountNo + "-1"}});
    insert("CBBNKTR", {{"COYCODE", 1}, {"BANKACCT", "999-00"}, {"TRANNUM", 701}, {"AMOUNT", 1.0}});
    auto lineOf = [](const char* ref, const char* reason, const char* amount) {
        return QByteArray("\"4000\",\"") + ref + "\",\"\",\"\",\"N\",1,\"" + kBankAccountNo.toLatin1() + "\",\"x\"," + amount
             + "," + amount + ",0,0,30/12/1899," + ref + ",01/03/2028,1,\"I\",\"\",\"\",\"" + reason + "\",\"\"";
    };
    const auto result = import(write("ZRCExp.csv", {lineOf("700", "DEP", "40"), lineOf("800", "CHQ", "8"),
                                                    lineOf("701", "DEP", "3")}));
    EXPECT_EQ(result.log, (QStringList{"Could not import transaction no.  700", "Could not import Cheque No.  800"}));
    EXPECT_EQ(scalar("SELECT AMOUNT FROM CBBNKTR WHERE TRANNUM = 700").toDouble(), 10.0);
    EXPECT_EQ(scalar("SELECT AMOUNT FROM CBCHHDR WHERE CHEQUENO = '800'").toDouble(), 5.0);
    // 701 of this account is new here: made, not added to the other account's.
    EXPECT_EQ(count("CBBNKTR", "TRANNUM = 701"), 2);
    EXPECT_EQ(scalar("SELECT AMOUNT FROM CBBNKTR WHERE TRANNUM = 701 AND BANKACCT = ?", {kBankAccountNo}).toDouble(), 3.0);
    EXPECT_EQ(count("CBACTTR"), 1);
    EXPECT_DOUBLE_EQ(balance(), 1003.0);
}

// Nothing is entered into a finalised GST return's period: a line dated on its first or last day
// (a leap day) is refused with the return's words in the log, cheque and bank row and all; the
// day after imports.
TEST_F(InterchangeImportTest, LinesDatedInAFinalisedGstPeriodAreRefused)
{
    insert("CBGST", {{"COYNO", 1}, {"GSTBEGDATE", QDate(2028, 1, 1)}, {"GSTENDDATE", QDate(2028, 2, 29)}});
    auto lineOf = [](const char* ref, const char* reason, const char* day) {
        return QByteArray("\"4000\",\"") + ref + "\",\"\",\"\",\"N\",1,\"" + kBankAccountNo.toLatin1() + "\",\"x\",8,8,0,0,"
             + "30/12/1899," + ref + "," + day + ",1,\"I\",\"\",\"\",\"" + reason + "\",\"\"";
    };
    const auto result = import(write("ZRCExp.csv", {lineOf("800", "CHQ", "01/01/2028"), lineOf("700", "DEP", "29/02/2028"),
                                                    lineOf("701", "DEP", "01/03/2028")}));
    const QString final = "  The G.S.T. return for 1 January 2028 to 29 February 2028 is final: nothing dated in that "
                          "period can be entered, changed or deleted.";
    EXPECT_EQ(result.log, (QStringList{"Could not import transaction no.  800" + final,
                                       "Could not import transaction no.  700" + final}));
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(count("CBACTTR"), 1);
    EXPECT_EQ(count("CBACTTR", "REF = '701'"), 1);
    EXPECT_EQ(count("CBCHHDR") + count("CBCHQDET"), 0);
    EXPECT_EQ(count("CBBNKTR"), 1);
    EXPECT_DOUBLE_EQ(balance(), 1008.0);
}

TEST_F(InterchangeImportTest, BankFileOnly)
{
    const auto result = import({}, write("ZRCBnk.csv", {
        "\"XX\",\"" + kBankAccountNo.toLatin1() + "\",\"TRNFR\",\"\",\"\",\"\",\"\",\"Move\",-50,1,1,\"01/03/2028\",900,\"TR\",\"\",0",
        "\"XX\",\"" + kBankAccountNo.toLatin1() + "\",\"Misc\",\"\",\"\",\"\",\"\",\"Interest\",2.5,0,0,\"01/03/2028\",901,\"INT\",\"\",0",
        "\"XX\",\"" + kBankAccountNo.toLatin1() + "\",\"Misc\",\"\",\"\",\"\",\"\",\"Bad\",2.5,0,0,\"01/03/2028\",902.5,\"INT\",\"\",0"}));
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(result.log, QStringList{"Could not import transaction no.  902.5  Line 3 of the bank file: field 13, "
                                      "\"902.5\", is not a whole number."});
    // The bank code comes from this company's account, not from the file.
    EXPECT_EQ(count("CBBNKTR", "TRANNUM = 900 AND TRANTYPE = 'TR' AND BANKCODE = '020100' AND CONFIRMED = 0 "
                               "AND FULLLINK = ?",
                    {"020100-" + kBankAccountNo + "-1"}),
              1);
    // Each row written moves the balance by its amount, the transfer's too; each keeps its type.
    EXPECT_DOUBLE_EQ(balance(), 952.5);
    EXPECT_EQ(count("CBBNKTR", "TRANNUM = 901 AND TRANTYPE = 'INT' AND SOURCE = 'Misc' AND AMOUNT = 2.5"), 1);
}

// A bank statement in another layout is refused whole, and the log says of each line which it is
// and why it does not read.
TEST_F(InterchangeImportTest, ABankFileInAnotherLayoutSaysWhyEachLineIsRefused)
{
    const QByteArray acct = kBankAccountNo.toLatin1();
    const auto result = import({}, write("ZRCBnk.csv", {
        "Date,Amount,Description",
        "01/03/2028,-12.50,Coffee",
        "",
        "02/03/2028,100.00,\"Wages, March\"",
        "\"020100\",\"" + acct + "\",\"Misc\",\"\",\"\",\"\",\"\",\"Bank\",12.5x,0,0,\"01/03/2028\",901,\"INT\",\"\",0",
        "\"020100\",\"" + acct + "\",\"Misc\",\"\",\"\",\"\",\"\",\"Bank\",12.5,0,0,\"31/02/2028\",902,\"INT\",\"\",0",
        "\"020100\",\"" + acct + "\",\"Misc\",\"\",\"\",\"\",\"\",\"Bank\",12.5,2,0,\"01/03/2028\",903,\"INT\",\"\",0"}));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.imported, 0);
    EXPECT_EQ(result.errors, 6);
    const QString lead = "Could not import transaction no.  ";
    EXPECT_EQ(result.log, (QStringList{
                              lead + "0  Line 1 of the bank file: it has 3 fields where a bank line has 16.",
                              lead + "0  Line 2 of the bank file: it has 3 fields where a bank line has 16.",
                              lead + "0  Line 4 of the bank file: it has 3 fields where a bank line has 16.",
                              lead + "901  Line 5 of the bank file: field 9, \"12.5x\", is not an amount.",
                              lead + "902  Line 6 of the bank file: field 12, \"31/02/2028\", is not a date.",
                              lead + "903  Line 7 of the bank file: a confirmed, reconciled or cash-journal mark is "
                                     "neither 0 nor 1.",
                          }));
    EXPECT_EQ(count("CBBNKTR"), 0);
    EXPECT_DOUBLE_EQ(balance(), 1000.0);
}

// A pair saved in UTF-8 by another program (with the mark, CR LF) reads as UTF-8: the first
// line's account is the account, and texts come in as written. The check for a pair imported
// before reads it the same way.
TEST_F(InterchangeImportTest, APairSavedInUtf8ReadsAsUtf8)
{
    const QByteArray acct = kBankAccountNo.toLatin1();
    const QByteArray mark = "\xEF\xBB\xBF";
    const QString ledger = write("ZRCExp.csv", {
        mark + "\"4000\",\"601\",\"\",\"\",\"N\",0,\"\",\"Ren\xC3\xA9" "e M\xC3\xBCller \xE2\x80\x93 \xE2\x82\xAC" "5\",5,5,0,0,"
               "30/12/1899,601,01/03/2028,0,\"I\",\"\",\"\",\"JNL\",\"\""});
    const QString bank = write("ZRCBnk.csv", {
        mark + "\"020100\",\"" + acct + "\",\"Misc\",\"\",\"\",\"\",\"\",\"Zo\xC3\xAB\",2.5,0,0,\"01/03/2028\",901,\"INT\",\"\",0"});
    const auto result = import(ledger, bank);
    ASSERT_TRUE(result.ok) << result.log.join('\n').toStdString();
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(scalar("SELECT \"DESC\" FROM CBACTTR WHERE REF = '601' AND ACCTCODE = '4000'").toString(),
              QString::fromUtf8("Ren\u00e9e M\u00fcller \u2013 \u20ac5"));
    EXPECT_EQ(scalar("SELECT REASON FROM CBBNKTR WHERE TRANNUM = 901").toString(), QString::fromUtf8("Zo\u00eb"));
    EXPECT_TRUE(maintenance::pairAlreadyImported(*connection, 1, ledger));
}

// A line is all or nothing: a cheque line that cannot be stored takes its cheque header and bank
// transaction with it, and the lines after it are still imported.
TEST_F(InterchangeImportTest, LineThatFailsPartWayLeavesNothing)
{
    exportThenMoveToSecondBusiness();
    testing_support::failWrites(*connection, "CBACTTR", "INSERT", "NEW.REF = '200' AND NEW.LINENO = 1");
    const auto result = import(ledgerFile());
    testing_support::allowWrites(*connection, "CBACTTR", "INSERT");
    EXPECT_EQ(result.log, QStringList{"Could not import transaction no.  200"});
    EXPECT_EQ(count("CBCHQDET", "LINENO = 1"), 0);
    // The second line of the cheque made the header alone.
    EXPECT_EQ(count("CBCHHDR", "AMOUNT = 1150"), 1);
    EXPECT_EQ(count("CBBNKTR", "TRANNUM = 200 AND AMOUNT = -1150"), 1);
    EXPECT_EQ(count("CBACTTR"), 3);
    EXPECT_DOUBLE_EQ(balance(), 1000 + 115 - 1150);
}

// A long file whose failing lines fall at the start, the middle and the end of the runs of
// lines written together, with cheques whose lines lie on both sides of a failing line or of
// the end of such a run: every other line is kept, each failing one alone is left out.
TEST_F(InterchangeImportTest, FailingLinesOfALongFileAreLeftOutAlone)
{
    const auto journal = [](int i, const char* account) {
        return QByteArray("\"") + account + "\",\"J" + QByteArray::number(i) + "\",\"\",\"\",\"N\",0,\"\",\"x\",1,1,0,0,"
             + "30/12/1899," + QByteArray::number(1000 + i) + ",01/03/2028,0,\"I\",\"\",\"\",\"JNL\",\"\"";
    };
    const auto chequeLine = [](const char* ref, int lineNo, const char* account, const char* amount) {
        return QByteArray("\"") + account + "\",\"" + ref + "\",\"TYRE\",\"\",\"N\"," + QByteArray::number(lineNo) + ",\""
             + kBankAccountNo.toLatin1() + "\",\"Tyres\"," + amount + "," + amount + ",0,0,30/12/1899," + ref
             + ",01/03/2028,1,\"E\",\"\",\"\",\"CHQ\",\"\"";
    };
    QList<QByteArray> lines;
    for (int i = 0; i < 110; ++i)
        lines << journal(i, QList<int>{5, 31, 64, 109}.contains(i) ? "9999" : "4000");
    lines[30] = chequeLine("500", 1, "6300", "10");  // its second line after a failing line and a run's end
    lines[33] = chequeLine("500", 2, "6300", "2.5");
    lines[40] = chequeLine("600", 1, "9999", "7");  // fails: the second line makes the cheque alone
    lines[41] = chequeLine("600", 2, "6300", "3");
    lines[96] = chequeLine("800", 1, "6300", "4");  // both lines in a run where nothing fails
    lines[97] = chequeLine("800", 2, "6300", "1.25");
    lines.insert(50, QByteArray());  // an empty line counts for the progress only

    QList<int> progress;
    const auto result = importPair(*connection, {.coyCode = 1, .ledgerFile = write("ZRCExp.csv", lines),
                                                 .progress = [&progress](int line, int total) {
                                                     EXPECT_EQ(total, 111);
                                                     progress << line;
                                                     return true;
                                                 }});
    EXPECT_EQ(result.log, (QStringList{"Could not import transaction no.  J5", "Could not import transaction no.  J31",
                                       "Could not import transaction no.  600", "Could not import transaction no.  J64",
                                       "Could not import transaction no.  J109"}));
    EXPECT_EQ(result.errors, 5);
    EXPECT_EQ(result.imported, 105);
    QList<int> everyLine;
    for (int i = 1; i <= 111; ++i)
        everyLine << i;
    EXPECT_EQ(progress, everyLine);
    EXPECT_EQ(count("CBACTTR"), 105);
    EXPECT_EQ(count("CBACTTR", "REF IN ('J5', 'J31', 'J64', 'J109') OR (REF = '600' AND LINENO = 1)"), 0);
    EXPECT_EQ(count("CBCHHDR"), 3);
    EXPECT_EQ(count("CBCHHDR", "(CHEQUENO = '500' AND AMOUNT = 12.5) OR (CHEQUENO = '600' AND AMOUNT = 3) "
                               "OR (CHEQUENO = '800' AND AMOUNT = 5.25)"),
              3);
    EXPECT_EQ(count("CBCHQDET"), 5);
    EXPECT_EQ(count("CBBNKTR"), 3);
    EXPECT_EQ(count("CBBNKTR", "(TRANNUM = 500 AND AMOUNT = -12.5) OR (TRANNUM = 600 AND AMOUNT = -3) "
                               "OR (TRANNUM = 800 AND AMOUNT = -5.25)"),
              3);
    EXPECT_DOUBLE_EQ(balance(), 1000 - 12.5 - 3 - 5.25);
    EXPECT_EQ(scalar("SELECT LASTCHQ FROM CBBNKACT").toInt(), 800);
}

TEST_F(InterchangeImportTest, KilledInTheMiddleLeavesTheCompanyAsItWas)
{
    addPeriod();
    // A longer ledger file: the period's four lines and two hundred journal lines.
    ASSERT_EQ(maintenance::exportTransactions(*connection, maintenance::ExportFormat::OwnPair, period(exchange)).outcome,
              maintenance::ExportOutcome::Done);
    QFile ledger(ledgerFile());
    ASSERT_TRUE(ledger.open(QIODevice::Append));
    for (int i = 0; i < 200; ++i)
        ledger.write("\"4000\",\"J" + QByteArray::number(i) + "\",\"\",\"\",\"N\",0,\"\",\"x\",1,1,0,0,30/12/1899,"
                     + QByteArray::number(i) + ",01/03/2028,0,\"I\",\"\",\"\",\"JNL\",\"\"\r\n");
    ledger.close();
    makeFolder();
    addCompany(*connection);

    QProcess importer;
    testing_support::startWorker(importer, "importPair", {folder, ledgerFile(), bankFile()});
    QByteArray seen;
    for (int i = 0; i < 300 && !seen.split('\n').contains("20"); ++i) {
        importer.waitForReadyRead(100);
        seen += importer.readAllStandardOutput();
    }
    ASSERT_TRUE(seen.split('\n').contains("20")) << seen.constData();
    importer.kill();
    importer.waitForFinished(10000);

    connection = db::Connection::openFolder(folder);
    for (const char* table : {"CBACTTR", "CBBNKTR", "CBCHHDR", "CBCHQDET"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_DOUBLE_EQ(balance(), 1000.0);
    // Nothing of the killed run holds the company: an import now goes through.
    EXPECT_TRUE(import(ledgerFile(), bankFile()).ok);
    EXPECT_EQ(count("CBACTTR"), 204);
}

// A bank transaction made from the ledger file's lines takes its amount, type and source from
// its line of the bank file: a deposit of two receipts and an entry of cash lines come back as
// the bank had them, and the balance moves by each bank row once.
TEST_F(InterchangeImportTest, TransactionsOfSeveralLinesComeBackAsTheBankHadThem)
{
    const auto receipt = [this](int number, double amount, const QDate& day) {
        line({{"ACCTCODE", "4000"}, {"REF", "1000005"}, {"TRANNUM", number}, {"LINENO", 0}, {"TRANDATE", day},
              {"DESC", "Receipt"}, {"AMOUNT", amount}, {"BUSAMT", amount}, {"TRANTYPE", "I"}, {"REASON", "PAY"},
              {"HASBNKACCT", 1}, {"BANKACCT", kBankAccountNo}, {"BNKTRNLNK", "020100-" + kBankAccountNo + "-1000005-1"}});
    };
    receipt(7, 100.0, QDate(2027, 5, 2));
    receipt(8, 50.0, QDate(2027, 5, 3));
    bank({{"TRANNUM", 1000005}, {"TRANDATE", QDate(2027, 5, 4)}, {"AMOUNT", 150.0}, {"SOURCE", "DETAILS"},
          {"TRANTYPE", "DEP"}, {"REASON", "Banking"}, {"CSHACCDET", 1}});
    // An entry of cash lines: 40.00 in, 15.00 out.
    const auto cash = [this](const char* account, double amount, const char* type, int lineNo) {
        line({{"ACCTCODE", account}, {"REF", "1000006"}, {"TRANNUM", 1000006}, {"LINENO", lineNo},
              {"TRANDATE", QDate(2027, 5, 6)}, {"DESC", "Cash"}, {"AMOUNT", amount}, {"BUSAMT", amount},
              {"TRANTYPE", type}, {"REASON", "CSH"}, {"HASBNKACCT", 1}, {"BANKACCT", kBankAccountNo}});
    };
    cash("4000", 40.0, "I", 1);
    cash("6300", 15.0, "E", 2);
    bank({{"TRANNUM", 1000006}, {"TRANDATE", QDate(2027, 5, 6)}, {"AMOUNT", 25.0}, {"SOURCE", "DETAILS"},
          {"TRANTYPE", "DEP"}, {"REASON", "Till"}, {"CSHACCDET", 1}});
    ASSERT_EQ(maintenance::exportTransactions(*connection, maintenance::ExportFormat::OwnPair, period(exchange)).outcome,
              maintenance::ExportOutcome::Done);

    for (const bool withBankFile : {true, false}) {
        SCOPED_TRACE(withBankFile ? "with the bank file" : "the ledger file alone");
        makeFolder();
        addCompany(*connection);
        const auto result = import(ledgerFile(), withBankFile ? bankFile() : QString());
        ASSERT_EQ(result.errors, 0) << result.log.join('\n').toStdString();
        EXPECT_EQ(count("CBBNKTR", "TRANNUM = 1000005 AND AMOUNT = 150 AND TRANTYPE = 'DEP' AND SOURCE = 'DETAILS' "
                                   "AND CSHACCDET = 1"),
                  1);
        EXPECT_EQ(count("CBBNKTR", "TRANNUM = 1000006 AND AMOUNT = 25"), 1);
        if (withBankFile) {
            EXPECT_EQ(count("CBBNKTR", "TRANNUM = 1000006 AND TRANTYPE = 'DEP' AND SOURCE = 'DETAILS'"), 1);
        }
        // The bank's rows and the balance agree: the account holds its opening plus its rows.
        EXPECT_DOUBLE_EQ(balance(), 1000 + scalar("SELECT SUM(AMOUNT) FROM CBBNKTR WHERE BANKACCT = ?", {kBankAccountNo})
                                               .toDouble());
    }
}

// Lines whose codes the import does not know, or whose codes contradict each other, are refused
// into the log before they write anything, and the bank file's line of a transaction whose ledger
// line was refused is refused with it (logged too): no money reaches the bank without its ledger
// line. A transaction of two ledger lines, one refused, is made from the line imported; a bank
// line the ledger file never had is imported as before. The balance moves by the bank rows only.
TEST_F(InterchangeImportTest, LinesWithUnknownOrContradictoryCodesAreRefused)
{
    const QByteArray acct = kBankAccountNo.toLatin1();
    const auto ledgerLine = [&acct](const char* ref, const char* tranNum, const char* type, const char* reason,
                                    const char* hasBank = "1", const char* amount = "10", const char* account = "4000") {
        return QByteArray("\"") + account + "\",\"" + ref + "\",\"\",\"\",\"N\",1,\"" + acct + "\",\"x\"," + amount + ","
             + amount + ",0,0,30/12/1899," + tranNum + ",01/03/2028," + hasBank + ",\"" + type + "\",\"\",\"\",\"" + reason
             + "\",\"\"";
    };
    const auto bankLine = [&acct](const char* number, const char* type, const char* amount) {
        return QByteArray("\"020100\",\"") + acct + "\",\"Misc\",\"\",\"\",\"\",\"\",\"Bank\"," + amount + ",0,0,\"01/03/2028\","
             + number + ",\"" + type + "\",\"\",0";
    };
    const QList<QByteArray> ledger{
        ledgerLine("701", "701", "I", "XYZ"),         // a reason the cash book does not know
        ledgerLine("702", "702", "E", "DEP"),         // a deposit on an expense line
        ledgerLine("703", "703", "X", "DEP"),         // neither income nor expense
        ledgerLine("704", "714", "I", "DEP"),         // numbered apart from its reference
        ledgerLine("705", "705", "I", "DEP", "2"),    // a bank flag that is neither 0 nor 1
        ledgerLine("706", "706", "I", "JNL"),         // a journal line in a bank
        ledgerLine("707", "707", "E", "WD"),          // its bank line says it is a deposit
        ledgerLine("708", "708", "I", "DEP"),         // sound
        ledgerLine("709", "9", "I", "PAY"),           // a receipt deposited in 709: its own number
        ledgerLine("712", "712", "I", "DEP"),         // sound, beside a line of an unknown reason
        ledgerLine("712", "712", "I", "XYZ"),
        ledgerLine("713", "713", "I", "DEP"),         // sound, beside a line of an account not in the chart
        ledgerLine("713", "713", "I", "DEP", "1", "10", "9999"),
    };
    const QList<QByteArray> bankFile{bankLine("707", "DEP", "10"), bankLine("708", "DEP", "10"), bankLine("709", "DEP", "10"),
                                     bankLine("710", "ZZ", "99"),  bankLine("711", "DEP", "5"),  bankLine("712", "DEP", "20"),
                                     bankLine("713", "DEP", "20")};
    const auto result = import(write("ZRCExp.csv", ledger), write("ZRCBnk.csv", bankFile));
    QStringList log;
    for (const char* number : {"701", "702", "703", "704", "705", "706", "707", "712", "713", "707", "710", "712", "713"})
        log << QStringLiteral("Could not import transaction no.  ") + number;
    // The bank file's own line that does not read says which line it is and why.
    log[10] += "  Line 4 of the bank file: the transaction type \"ZZ\" is none of DEP, WD, TR, INT, FEES and CHQ.";
    EXPECT_EQ(result.log, log);
    // Nothing of a refused line: no journal line, no bank row.
    EXPECT_EQ(count("CBACTTR"), 4);
    EXPECT_EQ(count("CBACTTR", "REF IN ('708', '709', '712', '713')"), 4);
    EXPECT_EQ(count("CBBNKTR"), 5);
    for (const int refused : {707, 710})
        EXPECT_EQ(count("CBBNKTR", "TRANNUM = ?", {refused}), 0) << refused;
    EXPECT_EQ(count("CBBNKTR", "TRANNUM = 711 AND AMOUNT = 5"), 1);
    for (const int made : {712, 713})
        EXPECT_EQ(count("CBBNKTR", "TRANNUM = ? AND AMOUNT = 10", {made}), 1) << made;
    EXPECT_DOUBLE_EQ(balance(), 1045.0);
    EXPECT_DOUBLE_EQ(balance(), 1000 + scalar("SELECT SUM(AMOUNT) FROM CBBNKTR").toDouble());
}

// A long import tells how far it is, and Cancel ends it with nothing written.
TEST_F(InterchangeImportTest, CancelEndsTheImportWithNothingWritten)
{
    exportThenMoveToSecondBusiness();
    QList<int> seen;
    const auto result = importPair(*connection, {.coyCode = 1, .ledgerFile = ledgerFile(), .bankFile = bankFile(),
                                                 .progress = [&seen](int done, int total) {
                                                     EXPECT_EQ(total, 7);
                                                     seen << done;
                                                     return done < 5;
                                                 }});
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4, 5}));
    for (const char* table : {"CBACTTR", "CBBNKTR", "CBCHHDR", "CBCHQDET"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_DOUBLE_EQ(balance(), 1000.0);
}

// Exported pairs with one field of one line changed, as a damaged or edited file would be: after
// each import, every bank account holds its opening balance plus its bank rows, and no bank row
// of a transaction the ledger file has lines of is there without one of them.
TEST_F(InterchangeImportTest, MutatedPairsKeepBalancesWithTheirBankRows)
{
    exportThenMoveToSecondBusiness();
    QStringList ledger, bank;
    ASSERT_TRUE(maintenance::readExchangeLines(ledgerFile(), ledger));
    ASSERT_TRUE(maintenance::readExchangeLines(bankFile(), bank));
    // Values a damaged field may hold: codes known and unknown, numbers of every sign.
    const QStringList values{"CHQ", "DEP", "WD", "CSH", "PAY", "JNL", "INT", "FEES", "AP", "XX", "I", "E", "TR",
                             "X", "0", "1", "2", "-1", "101", "200", "300", "999", "-57.5", "115", "0.01", ""};
    quint32 seed = 20261215;
    const auto next = [&seed](int bound) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(bound));
    };
    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE(run);
        for (const char* table : {"CBACTTR", "CBBNKTR", "CBCHHDR", "CBCHQDET"})
            connection->exec(QStringLiteral("DELETE FROM %1").arg(table));
        connection->exec("UPDATE CBBNKACT SET CURRBAL = 1000");
        QStringList ledgerCopy = ledger, bankCopy = bank;
        QStringList& lines = next(3) == 0 ? bankCopy : ledgerCopy;
        const int at = next(int(lines.size()));
        QStringList fields = maintenance::splitFields(lines[at]);
        fields[next(int(fields.size()))] = values.at(next(int(values.size())));
        for (QString& f : fields)
            f = maintenance::quoted(f);
        lines[at] = fields.join(',');
        const auto encoded = [](const QStringList& texts) {
            QList<QByteArray> out;
            for (const QString& t : texts)
                out << ini::encodeWindowsText(t);
            return out;
        };
        import(write("ZRCExp.csv", encoded(ledgerCopy)), write("ZRCBnk.csv", encoded(bankCopy)));
        EXPECT_DOUBLE_EQ(balance(),
                         1000 + scalar("SELECT SUM(AMOUNT) FROM CBBNKTR WHERE BANKACCT = ?", {kBankAccountNo}).toDouble())
            << lines[at].toStdString();
        QSet<QString> claimed;
        for (const QString& line : std::as_const(ledgerCopy))
            if (const QStringList f = maintenance::splitFields(line); f.value(15).trimmed() != "0")
                claimed << f.value(1).trimmed();
        for (const QString& number : std::as_const(claimed))
            EXPECT_EQ(count("CBBNKTR", "TRANNUM = ?", {number}) > 0 && count("CBACTTR", "REF = ?", {number}) == 0, false)
                << "bank row " << number.toStdString() << " without its ledger lines; " << lines[at].toStdString();
    }
}

} // namespace
