// The cash-manager program's table: made by that program's own kind of tool (Debian's python3-dbf,
// with a field of its own beyond ours), filled by the export, read back by another reader
// (python3-dbfread): header, field layout, records, deleted flags and the end-of-file mark.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "InterchangeFixture.h"
#include "platform/db/DbaseFile.h"
#include "platform/db/Error.h"

namespace {

using namespace interchange_testing;
using maintenance::ExportFormat;
using maintenance::ExportOutcome;

// Debian's interpreter, which the python3-dbf and python3-dbfread packages install into.
const QString kPython = QStringLiteral("/usr/bin/python3");

QByteArray runPython(const QString& script, const QStringList& arguments)
{
    QProcess p;
    p.start(kPython, QStringList{"-W", "ignore", "-c", script} + arguments);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    return p.readAllStandardOutput();
}

class CashManagerTableTest : public InterchangeFixture {
protected:
    void SetUp() override
    {
        InterchangeFixture::SetUp();
        testing_support::Rows rows(*connection);
        rows.ledgerAccount("5000").expense().add();
        rows.ledgerAccount("5100").expense().set("EXPCODE", "MAT").add();
        auto add = [this](const char* acct, const char* ref, const QDate& day, const char* type, double amount,
                          double bus, double gst, const char* reason) {
            line({{"ACCTCODE", acct}, {"REF", ref}, {"TRANNUM", QString(ref).toInt()}, {"TRANDATE", day},
                  {"DESC", QString("Line ") + ref}, {"AMOUNT", amount}, {"BUSAMT", bus}, {"GSTAMT", gst},
                  {"TRANTYPE", type}, {"REASON", reason}});
        };
        add("4000", "101", QDate(2027, 5, 3), "I", 115, 115, 15, "DEP");
        add("5100", "200", QDate(2027, 5, 10), "E", 57.5, 57.5, 7.5, "CHQ");
        add("4000", "300", QDate(2027, 5, 11), "I", 10.25, 10.25, 0, "JNL");
        add("5000", "400", QDate(2027, 5, 12), "E", 23, 23, 3, "CSH");
        add("6400", "500", QDate(2027, 5, 13), "E", 1150, 0, 150, "CHQ");
        table = QDir(folder).filePath("CASHMAN.DBF");
        runPython("import dbf, datetime, sys\n"
                  "t = dbf.Table(sys.argv[1], 'DATE D; REF C(10); ACCOUNT C(10); AMOUNT N(12,2); GSTAMOUNT N(12,2); "
                  "QUANTITY N(10,2); DETAILS C(60); SOURCE C(1); BATCH C(8)', dbf_type='db3')\n"
                  "t.open(dbf.READ_WRITE)\n"
                  "t.append((datetime.date(2020, 1, 1), 'OLD', 'X', 1.0, 0.0, 0, 'old row', 'C', 'B1'))\n"
                  "t.close()\n",
                  {table});
        request = period(folder);
        request.firstCode = "GSTR";
        request.secondCode = "GSTP";
    }

    // The table as the other reader sees it.
    QJsonObject readBack()
    {
        const QByteArray json = runPython(
            "import dbfread, json, sys\n"
            "t = dbfread.DBF(sys.argv[1], load=True)\n"
            "h = t.header\n"
            "print(json.dumps({'count': h.numrecords, 'headerlen': h.headerlen, 'recordlen': h.recordlen,\n"
            "  'fields': [[f.name, f.type, f.length, f.decimal_count] for f in t.fields],\n"
            "  'deleted': len(t.deleted),\n"
            "  'records': [[str(v) if v is not None else None for v in r.values()] for r in t.records]}))\n",
            {table});
        return QJsonDocument::fromJson(json).object();
    }

    QString table;
    maintenance::ExportRequest request;
};

TEST_F(CashManagerTableTest, RowsAndTotalsWrittenInTheProgramsOwnLayout)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const auto result = maintenance::exportTransactions(*connection, ExportFormat::CashManagerTable, request);
        ASSERT_EQ(result.outcome, ExportOutcome::Done) << result.failure.toStdString();
        EXPECT_EQ(result.files, QStringList{table});
        const QJsonObject t = readBack();
        // The second export of the period leaves the same rows, not twice as many.
        EXPECT_EQ(t["count"].toInt(), 7);
        EXPECT_EQ(t["headerlen"].toInt(), 321);
        EXPECT_EQ(t["recordlen"].toInt(), 132);
        EXPECT_EQ(t["deleted"].toInt(), 0);
        EXPECT_EQ(QJsonDocument(t["fields"].toArray()).toJson(QJsonDocument::Compact),
                  R"([["DATE","D",8,0],["REF","C",10,0],["ACCOUNT","C",10,0],["AMOUNT","N",12,2],)"
                  R"(["GSTAMOUNT","N",12,2],["QUANTITY","N",10,2],["DETAILS","C",60,0],["SOURCE","C",1,0],)"
                  R"(["BATCH","C",8,0]])");
        // Income and expense rows net of GST; a journal line's source is left empty, not the
        // cheque's "C" before it; the line without an export account and the wholly private
        // line are not rows, but count in the totals.
        EXPECT_EQ(QJsonDocument(t["records"].toArray()).toJson(QJsonDocument::Compact),
                  R"([["2027-05-03","101","SAL","100.0","15.0","0.0","Line 101","D",""],)"
                  R"(["2027-05-10","200","MAT","-50.0","-7.5","0.0","Line 200","C",""],)"
                  R"(["2027-05-11","300","SAL","10.25","0.0","0.0","Line 300","",""],)"
                  R"(["2028-02-29","999999","","125.25",null,null,"Cash receipts total - Bank #1","",""],)"
                  R"(["2028-02-29","999999","","-80.5",null,null,"Cash payments total - Bank #1","",""],)"
                  R"(["2028-02-29","999999","GSTR","15.0",null,null,"G.S.T. on Cash receipts - Bank #1","",""],)"
                  R"(["2028-02-29","999999","GSTP","-160.5",null,null,"G.S.T. on Cash payments - Bank #1","",""]])");
        const QByteArray raw = bytes(table);
        EXPECT_EQ(raw.size(), 321 + 7 * 132 + 1);
        EXPECT_EQ(raw.back(), '\x1a');
        EXPECT_EQ(bytes(QDir(folder).filePath("ZRCErr.txt")),
                  crlf({"Account code 5000 has no export account defined.", "3 transactions were copied.",
                        "1 were not copied because of errors."}));
    }
}

// The table used to be emptied when the run started, so a failed run lost the other program's
// rows: now it is built aside and replaces the file only once the run succeeded.
TEST_F(CashManagerTableTest, FailedRunLeavesTheTableByteForByte)
{
    const QByteArray before = bytes(table);
    int rows = 0;
    request.step = [&rows] {
        if (++rows == 2)
            throw db::Error("the connection broke", db::ErrorKind::Io);
    };
    const auto result = maintenance::exportTransactions(*connection, ExportFormat::CashManagerTable, request);
    EXPECT_EQ(result.outcome, ExportOutcome::Failed);
    EXPECT_EQ(bytes(table), before);
    EXPECT_EQ(readBack()["count"].toInt(), 1);
    EXPECT_EQ(QDir(folder).entryList({"CASHMAN*"}, QDir::Files), QStringList{"CASHMAN.DBF"});
}

// The other program's table declares its code page in its header: its text is written (and read)
// in that code page, cp1252 when it declares none, as a reader of that program's kind reads it.
TEST_F(CashManagerTableTest, TextIsWrittenInTheCodePageTheTableDeclares)
{
    connection->exec("UPDATE CBACTTR SET \"DESC\" = ? WHERE REF = '101'", {QString::fromUtf8("Caf\u00e9 M\u00fcller")});
    struct Case {
        const char* codePage;  // as the other program's tool names it; empty: none declared
        int driver;            // the language driver byte it writes
    };
    const Case cases[] = {{"cp437", 0x01}, {"cp850", 0x02}, {"cp1252", 0x03}, {"", 0x00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        QFile::remove(table);
        runPython("import dbf, sys\n"
                  "kw = {'codepage': sys.argv[2]} if sys.argv[2] else {}\n"
                  "t = dbf.Table(sys.argv[1], 'DATE D; REF C(10); ACCOUNT C(10); AMOUNT N(12,2); GSTAMOUNT N(12,2); "
                  "QUANTITY N(10,2); DETAILS C(60); SOURCE C(1)', dbf_type='db3', **kw)\n"
                  "t.open(dbf.READ_WRITE)\n"
                  "t.close()\n",
                  {table, QString::fromLatin1(c.codePage)});
        ASSERT_EQ(quint8(bytes(table).at(29)), c.driver);
        const auto result = maintenance::exportTransactions(*connection, ExportFormat::CashManagerTable, request);
        ASSERT_EQ(result.outcome, ExportOutcome::Done) << result.failure.toStdString();
        // Read as that program's kind of reader reads it: by the code page the header declares.
        const QByteArray details = runPython(
            "import dbfread, sys\n"
            "enc = None if sys.argv[2] else 'cp1252'\n"
            "t = dbfread.DBF(sys.argv[1], encoding=enc, load=True)\n"
            "sys.stdout.buffer.write(t.records[0]['DETAILS'].encode('utf-8'))\n",
            {table, QString::fromLatin1(c.codePage)});
        EXPECT_EQ(QString::fromUtf8(details), QString::fromUtf8("Caf\u00e9 M\u00fcller"));
        // And read back here the same way.
        db::DbaseFile file;
        QList<QVariantMap> rows;
        ASSERT_TRUE(file.readRows(table, rows)) << file.errorText().toStdString();
        EXPECT_EQ(rows.value(0).value("DETAILS").toString(), QString::fromUtf8("Caf\u00e9 M\u00fcller"));
    }
}

TEST_F(CashManagerTableTest, MissingOrForeignTableFails)
{
    QFile::remove(table);
    EXPECT_EQ(maintenance::exportTransactions(*connection, ExportFormat::CashManagerTable, request).outcome,
              ExportOutcome::Failed);
    QFile junk(table);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a table");
    junk.close();
    EXPECT_EQ(maintenance::exportTransactions(*connection, ExportFormat::CashManagerTable, request).outcome,
              ExportOutcome::Failed);
    EXPECT_EQ(bytes(table), "not a table");
}

} // namespace
