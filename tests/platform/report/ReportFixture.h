// A data folder with small ledger, note and label tables for the report tests, and helpers
// that read back what the outputs wrote.
#pragma once

#include <memory>

#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/TestFolders.h"
#include "support/DataFixture.h"

namespace report_test {

class ReportData {
public:
    ReportData()
    {
        folder_ = folders_.makeDataFolder();
        connection_ = db::Connection::openFolder(folder_);
        auto& c = *connection_;
        c.exec("CREATE TABLE RPTLEDGER (COYCODE INTEGER, CLICODE TEXT, JOBNO TEXT, LINENO INTEGER, DESCR TEXT, AMOUNT REAL, ENTDATE TEXT)");
        c.exec("CREATE TABLE RPTNOTES (JOBNO TEXT, LINENO INTEGER, NOTE TEXT)");
        c.exec("CREATE TABLE RPTLABELS (MATCODE TEXT, MATDESC TEXT, BARCODE TEXT, MATPRICE REAL)");
        c.exec("CREATE TABLE RPTCHEQUES (TRANNUM INTEGER, CHQDATE TEXT, PAYEE TEXT, AMOUNT REAL, WORDS TEXT)");
    }

    db::Connection& connection() { return *connection_; }
    QString path(const QString& name) const { return folders_.path(name); }

    void ledger(int coy, const QString& client, const QString& job, int line, const QString& desc, double amount,
                const QString& date = QStringLiteral("2024-03-05"))
    {
        connection_->exec("INSERT INTO RPTLEDGER VALUES (?, ?, ?, ?, ?, ?, ?)", {coy, client, job, line, desc, amount, date});
    }
    void note(const QString& job, int line, const QString& text)
    {
        connection_->exec("INSERT INTO RPTNOTES VALUES (?, ?, ?)", {job, line, text});
    }

    std::unique_ptr<db::Query> query(const QString& sql)
    {
        auto q = std::make_unique<db::Query>(*connection_);
        q->setSql(sql);
        return q;
    }

private:
    testing_support::TempFolders folders_;
    QString folder_;
    std::unique_ptr<db::Connection> connection_;
};

// Runs a program and returns its standard output (empty when it failed).
inline QString runTool(const QString& program, const QStringList& arguments)
{
    // Debian's interpreter where there is one: a version manager's shim first on the path starts
    // a shell script or two before Python, seconds a call.
    QString found = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/bin")});
    if (found.isEmpty())
        found = program;
    QProcess process;
    process.start(found, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

using testing_support::pdfText;

// One file of a zip archive (a spreadsheet), read with python3, which the build machines have;
// only its first `bytes` when given.
inline QString zipEntry(const QString& zip, const QString& entry, qint64 bytes = -1)
{
    return runTool(QStringLiteral("python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).open(sys.argv[2]).read(int(sys.argv[3])).decode('utf-8', 'ignore'))"),
                    zip, entry, QString::number(bytes)});
}

// The cells of one sheet of a spreadsheet as a spreadsheet program reads them, whichever way the
// file stores its texts (in the cells or in the shared table): each cell's reference ("B3") to
// its kind ("s" text, "n" number), its number format ("General", "d mmm yyyy") and its value.
struct SheetCell {
    QString kind;
    QString format;
    QString value;
};

inline QMap<QString, SheetCell> sheetCells(const QString& zip, int sheet = 1)
{
    static const char* script = R"(
import sys, zipfile, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
names = z.namelist()
def text(node):
    return ''.join(t.text or '' for t in node.iter('{%s}t' % ns['m']))
shared = []
if 'xl/sharedStrings.xml' in names:
    shared = [text(si) for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns)]
styles = ET.fromstring(z.read('xl/styles.xml'))
codes = {int(f.get('numFmtId')): f.get('formatCode') for f in styles.iter('{%s}numFmt' % ns['m'])}
xfs = styles.find('m:cellXfs', ns).findall('m:xf', ns)
out = []
for c in ET.fromstring(z.read('xl/worksheets/sheet%s.xml' % sys.argv[2])).iter('{%s}c' % ns['m']):
    t = c.get('t', 'n')
    fid = int(xfs[int(c.get('s', '0'))].get('numFmtId', '0'))
    fmt = codes.get(fid, 'General' if fid == 0 else 'builtin %d' % fid)
    if t == 'inlineStr':
        kind, value = 's', text(c.find('m:is', ns))
    elif t == 's':
        kind, value = 's', shared[int(c.find('m:v', ns).text)]
    else:
        kind, value = t, c.find('m:v', ns).text
    out.append('\x1f'.join([c.get('r'), kind, fmt, value]))
sys.stdout.buffer.write('\x1e'.join(out).encode('utf-8'))
)";
    QMap<QString, SheetCell> cells;
    const QString listed = runTool(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), zip, QString::number(sheet)});
    for (const QString& record : listed.split(QChar(0x1e), Qt::SkipEmptyParts)) {
        const QStringList fields = record.split(QChar(0x1f));
        if (fields.size() == 4)
            cells.insert(fields.at(0), {fields.at(1), fields.at(2), fields.at(3)});
    }
    return cells;
}

} // namespace report_test
