// A data folder with small ledger, note and label tables for the report tests, and helpers
// that read back what the outputs wrote.
#pragma once

#include <memory>

#include <QProcess>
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
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

using testing_support::pdfText;

// One file of a zip archive (a spreadsheet), read with python3, which the build machines have.
inline QString zipEntry(const QString& zip, const QString& entry)
{
    return runTool(QStringLiteral("python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode('utf-8'))"),
                    zip, entry});
}

} // namespace report_test
