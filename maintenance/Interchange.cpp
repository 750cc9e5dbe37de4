// The export formats and the import of the own file pair.
#include "maintenance/Interchange.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QSaveFile>

#include "cashbook/CashBook.h"
#include "company/JournalLines.h"
#include "maintenance/InterchangeText.h"
#include "platform/db/Connection.h"
#include "platform/db/DbaseFile.h"
#include "platform/db/Error.h"
#include "platform/db/GstLock.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/RowWriter.h"
#include "platform/db/StraightRead.h"
#include "platform/ini/CodePage.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"

namespace maintenance {

namespace {

using sys::Money;

// The period's cash-journal lines with their ledger accounts, in date order. An account code
// does not name its company, so the lines are those of the account's company only; a line is
// the account's in either form of its full code.
const QString kLedgerSql = QStringLiteral(
    "SELECT D.*, A.DOMESTIC, A.ALLOCPER, A.EXPCODE FROM CBACTTR D, CBACCDET A "
    "WHERE A.COYCODE = :iCoyCode AND D.COYCODE = A.COYCODE AND %1 "
    "AND (D.TRANDATE BETWEEN :StartDate AND :EndDate) "
    "ORDER BY D.TRANDATE, D.TRANNUM, D.LINENO, D.REF").arg(company::lineOnAccountSql(QStringLiteral("D"), QStringLiteral("A")));
const QString kLedgerCountSql = QStringLiteral(
    "SELECT COUNT(*) FROM CBACTTR D, CBACCDET A "
    "WHERE A.COYCODE = :iCoyCode AND D.COYCODE = A.COYCODE AND %1 "
    "AND (D.TRANDATE BETWEEN :StartDate AND :EndDate)").arg(company::lineOnAccountSql(QStringLiteral("D"), QStringLiteral("A")));
// The period's bank transactions, by number (rows alike in all three by their identity).
QString bankSql()
{
    return QStringLiteral(
               "SELECT * FROM CBBNKTR A WHERE A.COYCODE = :iCoyCode "
               "AND (A.TRANDATE BETWEEN :StartDate AND :EndDate) "
               "ORDER BY A.TRANNUM, A.TRANDATE, A.BANKACCT, ")
        + db::identity(QStringLiteral("A"));
}
const QString kBankCountSql = QStringLiteral(
    "SELECT COUNT(*) FROM CBBNKTR A WHERE A.COYCODE = :iCoyCode "
    "AND (A.TRANDATE BETWEEN :StartDate AND :EndDate)");

int countRows(db::Connection& connection, const QString& sql, const ExportRequest& request, const QVariant& coy)
{
    db::Query q(connection);
    q.setSql(sql);
    q.bind(QStringLiteral("iCoyCode"), coy);
    q.bind(QStringLiteral("StartDate"), request.start);
    q.bind(QStringLiteral("EndDate"), request.end);
    q.open();
    return int(q.value(0).toLongLong());
}

void openPeriod(db::Query& q, const QString& sql, const ExportRequest& request, const QVariant& coy)
{
    q.setSql(sql);
    q.bind(QStringLiteral("iCoyCode"), coy);
    q.bind(QStringLiteral("StartDate"), request.start);
    q.bind(QStringLiteral("EndDate"), request.end);
    q.open();
    q.readOnce();
}

// The same for the own pair's files, read straight through.
void openPeriod(db::StraightRead& read, const ExportRequest& request, const QVariant& coy)
{
    read.bind(QStringLiteral("iCoyCode"), coy);
    read.bind(QStringLiteral("StartDate"), request.start);
    read.bind(QStringLiteral("EndDate"), request.end);
    read.open();
}

int ledgerRows(db::Connection& c, const ExportRequest& r)
{
    return countRows(c, kLedgerCountSql, r, QString::number(r.coyCode));
}

int bankRows(db::Connection& c, const ExportRequest& r)
{
    return countRows(c, kBankCountSql, r, r.coyCode);
}

// A row as a failure names it, made only when something fails: the row the query is on then.
using RowName = std::function<QString()>;

RowName ledgerRowName(const db::Row& q)
{
    return [&q] {
        return QStringLiteral("transaction %1 (%2), line %3")
            .arg(q.asString(QStringLiteral("TRANNUM")), q.asString(QStringLiteral("REF")), q.asString(QStringLiteral("LINENO")));
    };
}

RowName bankRowName(const db::Row& q)
{
    return [&q] {
        return QStringLiteral("bank transaction %1 of account %2")
            .arg(q.asString(QStringLiteral("TRANNUM")), q.asString(QStringLiteral("BANKACCT")));
    };
}

// How a field of the own pair's files is written.
enum class Written { Text, Amount, Number, Whole, Date, QuotedDate };
struct ExchangeField {
    QString name;
    Written as;
};

// A line of the own pair's files from the query's current row. The fields' places among the
// query's columns are found once for the whole read, and each value is typed as db::Row types
// it (text, amount, number, date) without its name being looked up on every row.
class ExchangeRow : private db::Row {
public:
    ExchangeRow(const db::StraightRead& q, const QList<ExchangeField>& fields) : q_(q), fields_(fields)
    {
        const QStringList columns = q.fieldNames();
        for (const ExchangeField& field : fields) {
            qsizetype place = columns.size() - 1;  // the last of a name, as the query reads it
            while (place >= 0 && columns[place].compare(field.name, Qt::CaseInsensitive) != 0)
                --place;
            if (place < 0)
                throw db::Error(QStringLiteral("The query has no field %1.").arg(field.name), db::ErrorKind::Missing);
            places_.append(int(place));
            names_.append(field.name);
        }
    }

    // The current row's line, made in `line` (kept from row to row for its memory).
    const QString& line(QString& line) const
    {
        line.clear();
        for (current_ = 0; current_ < fields_.size(); ++current_) {
            if (current_)
                line += QLatin1Char(',');
            const QString& name = names_[current_];
            switch (fields_[current_].as) {
            case Written::Text: appendQuoted(line, asString(name)); break;
            case Written::Amount: line += bare(generalNumber(asMoney(name))); break;
            case Written::Number: line += bare(generalNumber(asDouble(name))); break;
            case Written::Whole: line += QString::number(asInt(name)); break;
            case Written::Date: line += bare(dateText(asDate(name))); break;
            case Written::QuotedDate: appendQuoted(line, dateText(asDate(name))); break;
            }
        }
        return line;
    }

private:
    // quoted(text) added to `line`, without a copy of its own.
    static void appendQuoted(QString& line, const QString& text)
    {
        if (text.contains(QLatin1Char('"'))) {
            line += quoted(text);
            return;
        }
        line += QLatin1Char('"');
        line += text;
        line += QLatin1Char('"');
    }

    // exchangeDate(date): the rows of a period share a few hundred days, each formatted once.
    const QString& dateText(const QDate& date) const
    {
        const qint64 day = date.isValid() ? date.toJulianDay() : std::numeric_limits<qint64>::min();
        if (const auto found = dates_.constFind(day); found != dates_.cend())
            return *found;
        if (dates_.size() >= 4096)
            dates_.clear();
        return *dates_.insert(day, exchangeDate(date));
    }

    // The value of the field being written, by its place (its name serves what a failure says).
    QVariant value(const QString&) const override { return q_.value(places_[current_]); }
    void setValue(const QString&, const QVariant&) override {}
    QStringList fieldNames() const override { return names_; }

    const db::StraightRead& q_;
    QList<ExchangeField> fields_;
    QStringList names_;
    QList<int> places_;
    mutable qsizetype current_ = 0;
    mutable QHash<qint64, QString> dates_;
};

// The amount the other programs take for a ledger row: the business share on a partly private
// account.
Money baseAmount(const db::Query& q)
{
    return q.asInt(QStringLiteral("DOMESTIC")) == 1 ? q.asMoney(QStringLiteral("BUSAMT")) : q.asMoney(QStringLiteral("AMOUNT"));
}

bool whollyPrivate(const db::Query& q)
{
    return q.asInt(QStringLiteral("DOMESTIC")) == 1 && q.asInt(QStringLiteral("ALLOCPER")) == 100;
}

bool isExpense(const db::Query& q)
{
    return q.asString(QStringLiteral("TRANTYPE")) == QLatin1String("E");
}

// "$" and the amount with two decimals, quoted when longer than seven characters.
QString myobAmount(Money amount)
{
    const QString text = QLatin1Char('$') + amount.text();
    return text.size() > 7 ? quoted(text) : bare(text);
}

// One file of an export: opened, written row by row, given its real name at the end. The first
// row that cannot be written ends it as failed, named.
class FileRun {
public:
    FileRun(const ExportRequest& request, const QString& name, ExportResult& result)
        : request_(request), path_(QDir(request.folder).filePath(name)), file_(path_), result_(result)
    {
        ok_ = file_.open();
        if (!ok_)
            result_.failure = name + QStringLiteral(": ") + file_.errorText();
    }
    bool ok() const { return ok_; }
    bool write(const QString& line, const QString& row = {})
    {
        return write(line, [&row] { return row; });
    }
    bool write(const QString& line, const RowName& row)
    {
        if (ok_ && !file_.writeLine(line)) {
            ok_ = false;
            const QString name = row();
            result_.failure = name.isEmpty() ? QFileInfo(path_).fileName() : name;
        }
        return ok_;
    }
    // Runs `body`, which writes one source row; a row that cannot be read or written ends
    // the file as failed, named.
    template <class Body>
    void guard(const QString& row, Body body)
    {
        guard([&row] { return row; }, body);
    }
    template <class Body>
    void guard(const RowName& row, Body body)
    {
        try {
            body();
        } catch (const db::Error& e) {
            if (ok_)
                result_.failure = row() + QStringLiteral(": ") + e.message();
            ok_ = false;
        }
    }
    void step() const
    {
        if (request_.step)
            request_.step();
    }
    // True when every line was written and the file has its name.
    bool finish()
    {
        if (ok_ && !file_.commit()) {
            ok_ = false;
            result_.failure = QFileInfo(path_).fileName() + QStringLiteral(": ") + file_.errorText();
        }
        if (ok_)
            result_.files << path_;
        return ok_;
    }

private:
    const ExportRequest& request_;
    QString path_;
    ExchangeFile file_;
    ExportResult& result_;
    bool ok_ = false;
};

void begin(const ExportRequest& request, int rows)
{
    if (request.begin)
        request.begin(rows);
}

// Every row of `q` as a line of `file`; true when the file was written whole.
bool writeRows(db::StraightRead& q, FileRun& file, const ExchangeRow& row, const RowName& name)
{
    QString line;
    while (file.ok() && q.next()) {
        file.guard(name, [&] {
            file.write(row.line(line), name);
            file.step();
        });
    }
    return file.finish();
}

bool writeLedgerFile(db::Connection& connection, const ExportRequest& request, ExportResult& result)
{
    db::StraightRead q(connection, kLedgerSql);
    openPeriod(q, request, QString::number(request.coyCode));
    FileRun file(request, kLedgerFile, result);
    const ExchangeRow row(q, {{QStringLiteral("ACCTCODE"), Written::Text},
                              {QStringLiteral("REF"), Written::Text},
                              {QStringLiteral("SUPPCODE"), Written::Text},
                              {QStringLiteral("CLIENTCODE"), Written::Text},
                              {QStringLiteral("GSTTYPE"), Written::Text},
                              {QStringLiteral("LINENO"), Written::Number},
                              {QStringLiteral("BANKACCT"), Written::Text},
                              {QStringLiteral("DESC"), Written::Text},
                              {QStringLiteral("AMOUNT"), Written::Amount},
                              {QStringLiteral("BUSAMT"), Written::Amount},
                              {QStringLiteral("ZERORATED"), Written::Number},
                              {QStringLiteral("GSTAMT"), Written::Amount},
                              {QStringLiteral("GSTDATE"), Written::Date},
                              {QStringLiteral("TRANNUM"), Written::Number},
                              {QStringLiteral("TRANDATE"), Written::Date},
                              {QStringLiteral("HASBNKACCT"), Written::Number},
                              {QStringLiteral("TRANTYPE"), Written::Text},
                              {QStringLiteral("SPLITDEST"), Written::Text},
                              {QStringLiteral("SPLITSOURC"), Written::Text},
                              {QStringLiteral("REASON"), Written::Text},
                              {QStringLiteral("CLIJOBNO"), Written::Text}});
    return writeRows(q, file, row, ledgerRowName(q));
}

bool writeBankFile(db::Connection& connection, const ExportRequest& request, ExportResult& result)
{
    db::StraightRead q(connection, bankSql());
    openPeriod(q, request, request.coyCode);
    FileRun file(request, kBankFile, result);
    const ExchangeRow row(q, {{QStringLiteral("BANKCODE"), Written::Text},
                              {QStringLiteral("BANKACCT"), Written::Text},
                              {QStringLiteral("SOURCE"), Written::Text},
                              {QStringLiteral("DESTBANK"), Written::Text},
                              {QStringLiteral("DESTACCT"), Written::Text},
                              {QStringLiteral("SOURCEBANK"), Written::Text},
                              {QStringLiteral("SOURCEACCT"), Written::Text},
                              {QStringLiteral("REASON"), Written::Text},
                              {QStringLiteral("AMOUNT"), Written::Amount},
                              {QStringLiteral("CONFIRMED"), Written::Whole},
                              {QStringLiteral("RECONCILED"), Written::Whole},
                              {QStringLiteral("TRANDATE"), Written::QuotedDate},
                              {QStringLiteral("TRANNUM"), Written::Number},
                              {QStringLiteral("TRANTYPE"), Written::Text},
                              {QStringLiteral("TRANREF"), Written::Text},
                              {QStringLiteral("CSHACCDET"), Written::Whole}});
    return writeRows(q, file, row, bankRowName(q));
}

ExportResult exportOwnPair(db::Connection& connection, const ExportRequest& request)
{
    ExportResult result;
    begin(request, ledgerRows(connection, request));
    if (!writeLedgerFile(connection, request, result))
        return result;
    const int banks = bankRows(connection, request);
    if (banks == 0)
        return result;
    begin(request, banks);
    if (writeBankFile(connection, request, result))
        result.outcome = ExportOutcome::Done;
    return result;
}

ExportResult exportCashManagerText(db::Connection& connection, const ExportRequest& request)
{
    ExportResult result;
    begin(request, ledgerRows(connection, request));
    db::Query q(connection);
    openPeriod(q, kLedgerSql, request, QString::number(request.coyCode));
    FileRun file(request, kCashManagerTextFile, result);
    for (q.first(); file.ok() && !q.eof(); q.next()) {
        file.guard(ledgerRowName(q), [&] {
            if (!whollyPrivate(q)) {
                Money gst = q.asMoney(QStringLiteral("GSTAMT"));
                Money net = baseAmount(q) - gst;
                if (isExpense(q)) {
                    net = -net;
                    gst = -gst;
                }
                const QStringList fields{bare(exchangeDate(q.asDate(QStringLiteral("TRANDATE")))),
                                         bare(generalNumber(q.asDouble(QStringLiteral("TRANNUM")))),
                                         bare(q.asString(QStringLiteral("ACCTCODE"))), bare(generalNumber(net)),
                                         bare(generalNumber(gst)), QStringLiteral("0"),
                                         bare(q.asString(QStringLiteral("DESC")))};
                file.write(fields.join(QLatin1Char(',')), ledgerRowName(q));
            }
            file.step();
        });
    }
    if (file.finish())
        result.outcome = ExportOutcome::Done;
    return result;
}

ExportResult exportSpreadsheet(db::Connection& connection, const ExportRequest& request)
{
    ExportResult result;
    begin(request, ledgerRows(connection, request));
    db::Query q(connection);
    openPeriod(q, kLedgerSql, request, QString::number(request.coyCode));
    FileRun file(request, kSpreadsheetFile, result);
    for (q.first(); file.ok() && !q.eof(); q.next()) {
        file.guard(ledgerRowName(q), [&] {
            auto text = [&q](const char* field) { return bare(q.asString(QLatin1String(field))); };
            auto money = [&q](const char* field) { return bare(generalNumber(q.asMoney(QLatin1String(field)))); };
            const QStringList fields{bare(generalNumber(q.asDouble(QStringLiteral("TRANNUM")))),
                                     bare(exchangeDate(q.asDate(QStringLiteral("TRANDATE")))), text("ACCTCODE"),
                                     text("SUPPCODE"), text("CLIENTCODE"), QString(), text("BANKACCT"), text("DESC"),
                                     money("AMOUNT"), money("BUSAMT"), money("GSTAMT"), text("SPLITDEST"),
                                     text("REASON")};
            file.write(fields.join(QLatin1Char(',')), ledgerRowName(q));
            file.step();
        });
    }
    if (file.finish())
        result.outcome = ExportOutcome::Done;
    return result;
}

ExportResult exportQuicken(db::Connection& connection, const ExportRequest& request)
{
    ExportResult result;
    begin(request, ledgerRows(connection, request));
    db::Query q(connection);
    openPeriod(q, kLedgerSql, request, QString::number(request.coyCode));
    FileRun file(request, kQuickenFile, result);
    file.write(QStringLiteral("!Type:Cash"));
    for (q.first(); file.ok() && !q.eof(); q.next()) {
        file.guard(ledgerRowName(q), [&] {
            if (!whollyPrivate(q)) {
                const Money amount = isExpense(q) ? -baseAmount(q) : baseAmount(q);
                const RowName row = ledgerRowName(q);
                // The split carries the transaction's own amount to its ledger account: a split
                // to the register itself would book the transaction back out of it.
                for (const QString& line : {QLatin1Char('D') + exchangeDate(q.asDate(QStringLiteral("TRANDATE"))),
                                            QLatin1Char('T') + amount.text(),
                                            QLatin1Char('N') + generalNumber(q.asDouble(QStringLiteral("TRANNUM"))),
                                            QLatin1Char('M') + q.asString(QStringLiteral("DESC")),
                                            QLatin1Char('S') + q.asString(QStringLiteral("ACCTCODE")),
                                            QLatin1Char('$') + amount.text(), QStringLiteral("^")})
                    file.write(line, row);
            }
            file.step();
        });
    }
    if (file.finish())
        result.outcome = ExportOutcome::Done;
    return result;
}

// The journal: each bank transaction (transfers left out) with its ledger lines, the bank line
// in the debit column when money came in and in the credit column when it went out, each ledger
// line in the other column by its own kind, so that every group balances.
bool writeJournal(db::Connection& connection, const ExportRequest& request, ExportResult& result)
{
    db::Query bank(connection);
    openPeriod(bank, bankSql(), request, request.coyCode);
    // The ledger lines of a bank transaction, whatever their own dates: those numbered as it is
    // (a payment's, an entry's), and the receipts deposited in it, which keep their own numbers
    // and carry the transaction's link.
    db::Query lines(connection);
    lines.setSql(QStringLiteral(
        "SELECT T.*, A.EXPCODE FROM CBACTTR T, CBACCDET A WHERE T.COYCODE = :iCoyCode "
        "AND T.BANKACCT = :sBankCode AND A.COYCODE = T.COYCODE AND %1 AND T.HASBNKACCT = 1 "
        "AND ((T.TRANNUM = :iTranNum AND T.REASON <> '%2') OR T.BNKTRNLNK = :sLines) "
        "ORDER BY T.TRANDATE, T.LINENO")
                     .arg(company::lineOnAccountSql(QStringLiteral("T"), QStringLiteral("A")), company::reason::Receipt));
    FileRun file(request, kJournalFile, result);
    file.write(QStringLiteral("Journal Number,Date,Memo,Account No,Debit Amount,Credit Amount,Job"));
    auto amountColumns = [](Money signedAmount) {
        return signedAmount.isNegative() ? QStringLiteral(",") + myobAmount(signedAmount.abs())
                                         : myobAmount(signedAmount) + QStringLiteral(",");
    };
    for (bank.first(); file.ok() && !bank.eof(); bank.next()) {
        file.guard(bankRowName(bank), [&] {
            if (bank.asString(QStringLiteral("SOURCE")) != QLatin1String("TRNFR")) {
                const QString number = generalNumber(bank.asDouble(QStringLiteral("TRANNUM")));
                const RowName row = bankRowName(bank);
                file.write(QStringList{bare(number), bare(exchangeDate(bank.asDate(QStringLiteral("TRANDATE")))),
                                       bare(bank.asString(QStringLiteral("REASON"))), bare(request.secondCode),
                                       amountColumns(bank.asMoney(QStringLiteral("AMOUNT"))) + QLatin1Char(',')}
                               .join(QLatin1Char(',')),
                           row);
                lines.bind(QStringLiteral("iCoyCode"), QString::number(request.coyCode));
                lines.bind(QStringLiteral("sBankCode"), bank.asString(QStringLiteral("BANKACCT")));
                lines.bind(QStringLiteral("iTranNum"), bank.asDouble(QStringLiteral("TRANNUM")));
                lines.bind(QStringLiteral("sLines"),
                           bank.asString(QStringLiteral("BNKTRNLNK")).trimmed() + QLatin1Char('-')
                               + QString::number(request.coyCode));
                lines.open();
                for (lines.first(); file.ok() && !lines.eof(); lines.next()) {
                    const Money amount = lines.asMoney(QStringLiteral("AMOUNT")).abs();
                    // Money in is credited to its account, money out debited.
                    const Money ledger = lines.asString(QStringLiteral("TRANTYPE")) == QLatin1String("E") ? amount : -amount;
                    file.write(QStringList{bare(number), bare(exchangeDate(lines.asDate(QStringLiteral("TRANDATE")))),
                                           bare(lines.asString(QStringLiteral("DESC"))),
                                           bare(lines.asString(QStringLiteral("EXPCODE"))),
                                           amountColumns(ledger) + QLatin1Char(',')}
                                   .join(QLatin1Char(',')),
                               row);
                }
                lines.close();
                file.write(QString(), row);
            }
            file.step();
        });
    }
    return file.finish();
}

// Spend money: each cheque of the period that has lines, its header line, its lines and an
// empty line.
ExportOutcome writeSpendMoney(db::Connection& connection, const ExportRequest& request, ExportResult& result)
{
    db::Query cheques(connection);
    cheques.setSql(QStringLiteral("SELECT C.CHEQUENO, C.CHQDATE, C.AMOUNT FROM CBCHHDR C WHERE C.COYCODE = :iCoyCode "
                                  "AND (C.CHQDATE BETWEEN :StartDate AND :Enddate) ORDER BY C.CHQDATE, C.CHEQUENO"));
    cheques.bind(QStringLiteral("iCoyCode"), QString::number(request.coyCode));
    cheques.bind(QStringLiteral("StartDate"), request.start);
    cheques.bind(QStringLiteral("Enddate"), request.end);
    cheques.open();
    if (cheques.eof())
        return ExportOutcome::NoCheques;
    db::Query lines(connection);
    lines.setSql(QStringLiteral(
        "SELECT D.CHEQUENO, D.CHQDATE, D.TOT_AMT, D.GSTAMT, D.NARRATIVE, A.COYCODE, A.ACCTCODE, D.COYCODE "
        "FROM CBCHQDET D, CBACCDET A WHERE D.COYCODE = :iCoyCode AND D.CHEQUENO = :sChequeNo "
        "AND A.COYCODE = :sCoyCode AND A.ACCTCODE = D.ACCTNO ORDER BY D.LINENO"));
    FileRun file(request, kSpendMoneyFile, result);
    // The heading's names as the receiving program reads them, and every line as wide as the
    // heading, each amount under its own name.
    file.write(QStringLiteral(
        "Cheque Account,Cheque No.,Date,Co./Last Name,Memo,Allocation Account,Amount,GST Amount,Job"));
    int written = 0;
    for (cheques.first(); file.ok() && !cheques.eof(); cheques.next()) {
        file.guard(QStringLiteral("cheque ") + cheques.asString(QStringLiteral("CHEQUENO")), [&] {
            const QString number = cheques.asString(QStringLiteral("CHEQUENO"));
            lines.bind(QStringLiteral("iCoyCode"), request.coyCode);
            lines.bind(QStringLiteral("sChequeNo"), number);
            lines.bind(QStringLiteral("sCoyCode"), QString::number(request.coyCode));
            lines.open();
            if (!lines.eof()) {
                const QString row = QStringLiteral("cheque ") + number;
                file.write(QStringList{bare(request.firstCode), bare(number),
                                       bare(exchangeDate(cheques.asDate(QStringLiteral("CHQDATE")))), QString(), QString(),
                                       QString(), myobAmount(cheques.asMoney(QStringLiteral("AMOUNT"))), QString(),
                                       QString()}
                               .join(QLatin1Char(',')),
                           row);
                for (lines.first(); file.ok() && !lines.eof(); lines.next())
                    file.write(QStringList{QString(), bare(number), bare(exchangeDate(lines.asDate(QStringLiteral("CHQDATE")))),
                                           QString(), bare(lines.asString(QStringLiteral("NARRATIVE"))),
                                           bare(lines.asString(QStringLiteral("ACCTCODE"))),
                                           myobAmount(lines.asMoney(QStringLiteral("TOT_AMT"))),
                                           myobAmount(lines.asMoney(QStringLiteral("GSTAMT"))), QString()}
                                   .join(QLatin1Char(',')),
                               row);
                file.write(QString(), row);
                ++written;
            }
            lines.close();
        });
    }
    if (written == 0)
        return ExportOutcome::NoCheques;
    return file.finish() ? ExportOutcome::Done : ExportOutcome::Failed;
}

ExportResult exportMyob(db::Connection& connection, const ExportRequest& request)
{
    ExportResult result;
    begin(request, bankRows(connection, request));
    if (!writeJournal(connection, request, result))
        return result;
    result.outcome = writeSpendMoney(connection, request, result);
    return result;
}

// The code the cash-manager program files a line under, by the line's reason. A reason it has
// no code for is written empty rather than with the code of the line before.
QString cashManagerSource(const QString& reason, bool expense)
{
    if (reason == company::reason::Cash)
        return expense ? QStringLiteral("C") : QStringLiteral("D");
    if (reason == company::reason::Cheque || reason == company::reason::Withdrawal)
        return QStringLiteral("C");
    if (reason == QLatin1String("AUTO") || reason == company::reason::Recurring)
        return QStringLiteral("B");
    if (reason == company::reason::Deposit)
        return QStringLiteral("D");
    return {};
}

// The cash-manager program's table: one row per line of the period that has an account code of
// that program, then the four total rows. The new table is built aside and replaces the file
// only when the whole run succeeded, so a failed run leaves the other program's rows as they were.
ExportResult exportCashManagerTable(db::Connection& connection, const ExportRequest& request)
{
    ExportResult result;
    const QString tablePath = QDir(request.folder).filePath(kCashManagerTable);
    db::DbaseFile table;
    if (!table.readLayout(tablePath)) {
        result.failure = kCashManagerTable + QStringLiteral(": ") + table.errorText();
        return result;
    }
    db::Query q(connection);
    Money receipts, receiptsGst, payments, paymentsGst;
    try {
        openPeriod(q, kLedgerSql, request, QString::number(request.coyCode));
        for (q.first(); !q.eof(); q.next()) {
            if (!isExpense(q)) {
                receipts += q.asMoney(QStringLiteral("AMOUNT"));
                receiptsGst += q.asMoney(QStringLiteral("GSTAMT"));
                continue;
            }
            paymentsGst += q.asMoney(QStringLiteral("GSTAMT"));
            if (!whollyPrivate(q))
                payments += baseAmount(q);
        }
    } catch (const db::Error& e) {
        result.outcome = ExportOutcome::NoTotals;
        result.failure = e.message();
        return result;
    }
    begin(request, ledgerRows(connection, request));
    QList<QVariantMap> rows;
    QStringList log;
    bool passOk = true;
    try {
        openPeriod(q, kLedgerSql, request, QString::number(request.coyCode));
        for (q.first(); !q.eof(); q.next()) {
            const QString account = q.asString(QStringLiteral("EXPCODE"));
            if (account.isEmpty()) {
                log << QStringLiteral("Account code ") + q.asString(QStringLiteral("ACCTCODE"))
                           + QStringLiteral(" has no export account defined.");
                ++result.refused;
            } else if (!whollyPrivate(q)) {
                const bool expense = isExpense(q);
                Money gst = q.asMoney(QStringLiteral("GSTAMT"));
                Money net = baseAmount(q) - gst;
                if (expense) {
                    net = -net;
                    gst = -gst;
                }
                rows << QVariantMap{{QStringLiteral("DATE"), q.asDate(QStringLiteral("TRANDATE"))},
                                    {QStringLiteral("REF"), q.asString(QStringLiteral("REF"))},
                                    {QStringLiteral("ACCOUNT"), account},
                                    {QStringLiteral("AMOUNT"), QVariant::fromValue(net)},
                                    {QStringLiteral("GSTAMOUNT"), QVariant::fromValue(gst)},
                                    {QStringLiteral("QUANTITY"), 0},
                                    {QStringLiteral("DETAILS"), q.asString(QStringLiteral("DESC"))},
                                    {QStringLiteral("SOURCE"), cashManagerSource(q.asString(QStringLiteral("REASON")), expense)}};
                ++result.copied;
            }
            if (request.step)
                request.step();
        }
    } catch (const db::Error& e) {
        passOk = false;
        result.failure = e.message();
    }
    log << QString::number(result.copied) + QStringLiteral(" transactions were copied.")
        << QString::number(result.refused) + QStringLiteral(" were not copied because of errors.");
    writeErrorLog(QDir(request.folder).filePath(kErrorLogFile), log);
    const QDate today = sys::today();
    auto total = [&](Money amount, const QString& account, const QString& details) {
        rows << QVariantMap{{QStringLiteral("DATE"), today}, {QStringLiteral("REF"), QStringLiteral("999999")},
                            {QStringLiteral("ACCOUNT"), account}, {QStringLiteral("AMOUNT"), QVariant::fromValue(amount)},
                            {QStringLiteral("DETAILS"), details}};
    };
    total(receipts, QString(), QStringLiteral("Cash receipts total - Bank #1"));
    total(-payments, QString(), QStringLiteral("Cash payments total - Bank #1"));
    total(receiptsGst, request.firstCode, QStringLiteral("G.S.T. on Cash receipts - Bank #1"));
    total(-paymentsGst, request.secondCode, QStringLiteral("G.S.T. on Cash payments - Bank #1"));
    if (!passOk)
        return result;
    if (!table.write(tablePath, rows, today)) {
        result.failure = kCashManagerTable + QStringLiteral(": ") + table.errorText();
        return result;
    }
    result.files << tablePath;
    result.outcome = ExportOutcome::Done;
    return result;
}

} // namespace

ExportResult exportTransactions(db::Connection& connection, ExportFormat format, const ExportRequest& request)
{
    try {
        const bool bankSource = format == ExportFormat::Myob;
        if ((bankSource ? bankRows(connection, request) : ledgerRows(connection, request)) == 0)
            return {.outcome = ExportOutcome::NoRows};
        switch (format) {
        case ExportFormat::OwnPair: return exportOwnPair(connection, request);
        case ExportFormat::CashManagerText: return exportCashManagerText(connection, request);
        case ExportFormat::Spreadsheet: return exportSpreadsheet(connection, request);
        case ExportFormat::Myob: return exportMyob(connection, request);
        case ExportFormat::Quicken: return exportQuicken(connection, request);
        case ExportFormat::CashManagerTable: return exportCashManagerTable(connection, request);
        }
    } catch (const db::Error& e) {
        return {.outcome = ExportOutcome::Failed, .failure = e.message()};
    }
    return {};
}

namespace {

// One line of the ledger file, read.
struct LedgerLine {
    QString acctCode, ref, suppCode, clientCode, gstType, bankAcct, desc, tranType, splitDest, splitSource, reason,
        cliJobNo;
    int lineNo = 0, zeroRated = 0, hasBankAcct = 0;
    Money amount, busAmt, gstAmt;
    QDate gstDate, tranDate;
    qint64 tranNum = 0;
};

// One line of the bank file, read.
struct BankLine {
    QString bankCode, bankAcct, source, destBank, destAcct, sourceBank, sourceAcct, reason, tranType, tranRef;
    Money amount;
    int confirmed = 0, reconciled = 0, cshAccDet = 0;
    QDate tranDate;
    qint64 tranNum = 0;
};

// The days of a file, each read once: a file holds few distinct days.
class DayReader {
public:
    QDate read(const QString& text, bool& ok)
    {
        auto found = days_.constFind(text);
        if (found == days_.constEnd()) {
            bool read = false;
            const QDate d = readExchangeDate(text, &read);
            found = days_.insert(text, {d, read});
        }
        ok = found->second;
        return found->first;
    }

private:
    QHash<QString, std::pair<QDate, bool>> days_;
};

// The field readers of a line; the first field that does not read ends the line.
class FieldReader {
public:
    FieldReader(QStringList fields, DayReader& days) : fields_(std::move(fields)), days_(days) {}
    bool ok() const { return failed_ < 0; }
    // The first field that did not read, and what it should have held ("an amount").
    int failedField() const { return failed_; }
    QString failedKind() const { return failedKind_; }
    QString text(int i) const { return fields_.value(i).trimmed(); }
    Money money(int i)
    {
        const std::optional<Money> m = sys::parseMoney(text(i));
        check(m.has_value(), i, QStringLiteral("an amount"));
        return m.value_or(Money());
    }
    qint64 whole(int i)
    {
        const QString t = text(i);
        bool read = false;
        if (const qint64 n = t.toLongLong(&read); read || t.isEmpty())
            return n;
        const double v = sys::readNumber(t, &read);
        check(read && v == double(qint64(v)), i, QStringLiteral("a whole number"));
        return read ? qint64(v) : 0;
    }
    QDate date(int i)
    {
        bool read = false;
        const QDate d = days_.read(text(i), read);
        check(read, i, QStringLiteral("a date"));
        return d;
    }

private:
    void check(bool read, int i, const QString& kind)
    {
        if (read || failed_ >= 0)
            return;
        failed_ = i;
        failedKind_ = kind;
    }

    QStringList fields_;
    DayReader& days_;
    int failed_ = -1;
    QString failedKind_;
};

std::optional<LedgerLine> readLedgerLine(const QStringList& fields, DayReader& days)
{
    if (fields.size() != 21)
        return std::nullopt;
    FieldReader f(fields, days);
    LedgerLine l;
    l.acctCode = f.text(0);
    l.ref = f.text(1);
    l.suppCode = f.text(2);
    l.clientCode = f.text(3);
    l.gstType = f.text(4);
    l.lineNo = int(f.whole(5));
    l.bankAcct = f.text(6);
    l.desc = fields.at(7);
    l.amount = f.money(8);
    l.busAmt = f.money(9);
    l.zeroRated = int(f.whole(10));
    l.gstAmt = f.money(11);
    l.gstDate = f.date(12);
    l.tranNum = f.whole(13);
    l.tranDate = f.date(14);
    l.hasBankAcct = int(f.whole(15));
    l.tranType = f.text(16);
    l.splitDest = f.text(17);
    l.splitSource = f.text(18);
    l.reason = f.text(19);
    l.cliJobNo = f.text(20);
    if (!f.ok())
        return std::nullopt;
    return l;
}

constexpr int kBankFields = 16;

// `why`, when given, says what of a line that does not read is wrong.
std::optional<BankLine> readBankLine(const QString& line, QString& number, DayReader& days, QString* why = nullptr)
{
    const QStringList fields = splitFields(line);
    number = fields.value(12).trimmed();
    if (fields.size() != kBankFields) {
        if (why)
            *why = QStringLiteral("it has %1 fields where a bank line has %2").arg(fields.size()).arg(kBankFields);
        return std::nullopt;
    }
    FieldReader f(fields, days);
    BankLine b;
    b.bankCode = f.text(0);
    b.bankAcct = f.text(1);
    b.source = f.text(2);
    b.destBank = f.text(3);
    b.destAcct = f.text(4);
    b.sourceBank = f.text(5);
    b.sourceAcct = f.text(6);
    b.reason = fields.at(7);
    b.amount = f.money(8);
    b.confirmed = int(f.whole(9));
    b.reconciled = int(f.whole(10));
    b.tranDate = f.date(11);
    b.tranNum = f.whole(12);
    b.tranType = f.text(13);
    b.tranRef = f.text(14);
    b.cshAccDet = int(f.whole(15));
    if (!f.ok()) {
        if (why)
            *why = QStringLiteral("field %1, \"%2\", is not %3")
                       .arg(f.failedField() + 1)
                       .arg(f.text(f.failedField()), f.failedKind());
        return std::nullopt;
    }
    return b;
}

// Why a line was not imported: its log line.
struct LineRefused {
    QString log;
};

// The user cancelled the run.
struct ImportCancelled {};

// The reasons of cash-journal lines, what kind of bank transaction a bank-linked line of each
// belongs to (its TRANTYPE), and the bank transactions' types.
const QSet<QString>& knownReasons()
{
    static const QSet<QString> reasons(company::reasons().cbegin(), company::reasons().cend());
    return reasons;
}

const QSet<QString>& bankTypes()
{
    static const QSet<QString> types{QStringLiteral("DEP"), QStringLiteral("WD"), QStringLiteral("TR"),
                                     QStringLiteral("INT"), QStringLiteral("FEES"), QStringLiteral("CHQ")};
    return types;
}

// The bank transaction types a bank-linked line of `reason` can belong to; empty: it belongs
// to none (a journal or transfer line never enters a bank through its own line).
QStringList bankTypesOf(const QString& reason)
{
    namespace why = company::reason;
    if (reason == why::Cheque || reason == why::Deposit || reason == why::Withdrawal || reason == why::Interest
        || reason == why::Fees)
        return {reason};
    if (reason == why::Recurring || reason == why::Cash || reason == why::Receipt)
        return {QStringLiteral("DEP"), QStringLiteral("WD")};
    return {};
}

// Whether the codes of a ledger line are known and agree with each other: a known reason, an
// income or expense line, a bank flag of 0 or 1; no deposit on an expense line nor withdrawal
// on an income line; a bank-linked line of a reason that enters a bank, numbered as its bank
// transaction is (a receipt keeps its own number, deposited under the deposit's).
bool codesAgree(const LedgerLine& l)
{
    const bool income = l.tranType == QLatin1String("I");
    if (!knownReasons().contains(l.reason) || (!income && l.tranType != QLatin1String("E"))
        || (l.hasBankAcct != 0 && l.hasBankAcct != 1))
        return false;
    if ((l.reason == QLatin1String("DEP") && !income) || (l.reason == QLatin1String("WD") && income))
        return false;
    if (l.hasBankAcct == 0)
        return true;
    if (bankTypesOf(l.reason).isEmpty())
        return false;
    bool numeric = false;
    const double ref = sys::readNumber(l.ref, &numeric);
    return l.reason == QLatin1String("PAY") || (numeric && ref == double(l.tranNum));
}

// Whether the codes of a bank-file line are known: its type, and flags of 0 or 1.
bool codesAgree(const BankLine& b)
{
    const auto flag = [](int v) { return v == 0 || v == 1; };
    return bankTypes().contains(b.tranType) && flag(b.confirmed) && flag(b.reconciled) && flag(b.cshAccDet);
}

// What of a bank line's codes the bank file does not allow (its line does not agree).
QString bankCodesFault(const BankLine& b)
{
    if (!bankTypes().contains(b.tranType))
        return QStringLiteral("the transaction type \"%1\" is none of DEP, WD, TR, INT, FEES and CHQ").arg(b.tranType);
    return QStringLiteral("a confirmed, reconciled or cash-journal mark is neither 0 nor 1");
}

// A bank account of the company and the transaction number in it: what makes two bank
// transactions one and the same.
using NumberInAccount = QPair<QString, qint64>;

// The bank transaction a ledger line claims to be a line of, read from its fields as they stand
// (a line refused for its codes too): its bank account and its reference as a whole number, when
// its bank flag is not 0. None for a line that names no bank transaction.
std::optional<NumberInAccount> claimedBankTransaction(const QStringList& fields)
{
    if (fields.value(15).trimmed() == QLatin1String("0"))
        return std::nullopt;
    bool numeric = false;
    const double ref = sys::readNumber(fields.value(1).trimmed(), &numeric);
    if (!numeric || ref != double(qint64(ref)))
        return std::nullopt;
    return NumberInAccount{fields.value(6).trimmed(), qint64(ref)};
}

// The parts of a link key joined by dashes ("020100-1234567-00-17"), made in one piece.
QString dashed(std::initializer_list<QStringView> parts)
{
    qsizetype size = qsizetype(parts.size()) - 1;
    for (const QStringView part : parts)
        size += part.size();
    QString key;
    key.reserve(size);
    bool first = true;
    for (const QStringView part : parts) {
        if (!first)
            key += QLatin1Char('-');
        key += part;
        first = false;
    }
    return key;
}

class PairImport {
public:
    PairImport(db::Connection& connection, const ImportRequest& request, ImportResult& result)
        : c_(connection), request_(request), result_(result), coy_(request.coyCode), coyText_(QString::number(coy_)),
          finalised_(connection, coy_)
    {
        heldBanks_.setSql(QStringLiteral("SELECT COYCODE, BANKACCT FROM CBBNKTR WHERE TRANNUM = ?"));
    }

    // The bank file's lines by their transactions, read before the ledger file is: a transaction
    // that the ledger file's lines make takes its amount, type and source from its line there.
    void readBankFile(const QStringList& lines)
    {
        for (const QString& text : lines) {
            QString number;
            const std::optional<BankLine> b = readBankLine(text, number, days_);
            if (b && codesAgree(*b))
                bankFileLines_.insert(NumberInAccount{b->bankAcct, b->tranNum}, *b);
        }
    }

    // The bank transactions of the bank file that a ledger line refused on its own (its codes, its
    // period, its account, its shape) claims: the bank file's line of such a transaction is
    // refused with it, and the transaction's other ledger lines make it from their own amounts,
    // so no money reaches a bank without its ledger lines.
    void findRefusedLedgerLines(const QStringList& lines)
    {
        for (const QString& text : lines) {
            if (QStringView(text).trimmed().isEmpty())
                continue;
            const QStringList fields = splitFields(text);
            const std::optional<NumberInAccount> bank = claimedBankTransaction(fields);
            if (!bank || !bankFileLines_.contains(*bank) || refusedBanks_.contains(*bank))
                continue;
            try {
                checkLedgerLine(fields);
            } catch (const LineRefused&) {
                refusedBanks_.insert(*bank);
            }
        }
    }

    void setTotal(int lines) { total_ = lines; }

    void ledger(const QStringList& lines)
    {
        runLines(lines, [this](const QString& text) {
            importLedgerLine(text);
            return true;
        });
    }

    void bank(const QStringList& lines)
    {
        runLines(lines, [this](const QString& text) { return importBankLine(text); });
    }

private:
    // Lines are written a group at a time under one savepoint, which costs far less than one
    // for each line. When a line of the group is not imported, the group is undone and its lines
    // are written again one by one, each under its own savepoint: each line is all or nothing
    // and only the lines that fail are left out, as if every line had had its own.
    static constexpr qsizetype kGroup = 32;

    template <class Body>
    void runLines(const QStringList& lines, Body body)
    {
        for (qsizetype first = 0; first < lines.size(); first += kGroup) {
            const qsizetype end = std::min(lines.size(), first + kGroup);
            const bool whole = runGroup(lines, first, end, body);
            for (qsizetype i = first; i < end; ++i) {
                if (!whole && !QStringView(lines[i]).trimmed().isEmpty()) {
                    fileLine_ = int(i) + 1;
                    runLine([&] { return body(lines[i]); });
                }
                step();
            }
            keepGroup();
        }
    }

    // False, with nothing of the group kept, when a line of it is not imported.
    template <class Body>
    bool runGroup(const QStringList& lines, qsizetype first, qsizetype end, Body body)
    {
        const int imported = result_.imported;
        const int skipped = result_.skipped;
        db::Transaction group(c_);
        // The lines' changes go straight to the group's: they are kept or dropped with it.
        line_ = &group_;
        const auto lineByLine = qScopeGuard([this] { line_ = &pending_; });
        try {
            for (qsizetype i = first; i < end; ++i) {
                if (QStringView(lines[i]).trimmed().isEmpty())
                    continue;
                fileLine_ = int(i) + 1;
                const bool written = body(lines[i]);
                ++(written ? result_.imported : result_.skipped);
            }
            group.commit();
            return true;
        } catch (const LineRefused&) {
            // The group is rolled back below; the caller runs its lines one by one.
        } catch (const db::Error& e) {
            if (lostDatabase(e))
                throw;
        }
        group.rollback();
        group_ = {};
        result_.imported = imported;
        result_.skipped = skipped;
        return false;
    }

    // An error that ends the whole run rather than one line.
    static bool lostDatabase(const db::Error& e)
    {
        return e.isBusy() || e.kind() == db::ErrorKind::ServerAway || e.kind() == db::ErrorKind::OutcomeUnknown
            || e.kind() == db::ErrorKind::Io;
    }

    void step()
    {
        ++lineCount_;
        if (request_.progress && !request_.progress(lineCount_, total_))
            throw ImportCancelled();
    }

    // A line is all or nothing: what it wrote goes when any part of it fails. `body` returns
    // false for a line passed over.
    template <class Body>
    void runLine(Body body)
    {
        db::Transaction line(c_);
        try {
            const bool written = body();
            line.commit();
            keepLine();
            ++(written ? result_.imported : result_.skipped);
        } catch (const LineRefused& refused) {
            line.rollback();
            dropLine();
            result_.log << refused.log;
            ++result_.errors;
            refuseClaimedBank();
        } catch (const db::Error& e) {
            if (lostDatabase(e))
                throw;
            line.rollback();
            dropLine();
            result_.log << currentLog();
            ++result_.errors;
            refuseClaimedBank();
        }
    }

    // A ledger line was refused: the bank file's line of the bank transaction it claims is
    // refused with it.
    void refuseClaimedBank()
    {
        if (claimedBank_)
            refusedBanks_.insert(*claimedBank_);
    }

    static constexpr QLatin1StringView kTransactionLog{"Could not import transaction no.  "};
    static constexpr QLatin1StringView kChequeLog{"Could not import Cheque No.  "};

    void logAs(QLatin1StringView text, const QString& ref, bool number = false)
    {
        logText_ = text;
        logRef_ = ref;
        logNumber_ = number;
    }

    QString currentLog() const
    {
        bool numeric = false;
        return logText_ + (logNumber_ ? generalNumber(sys::readNumber(logRef_, &numeric)) : logRef_);
    }

    // The log line of a bank-file line that does not read: which line it is and why.
    QString unreadBankLine(const QString& why) const
    {
        return currentLog() + QStringLiteral("  Line %1 of the bank file: %2.").arg(fileLine_).arg(why);
    }

    QString departmentLink(const QString& acctCode)
    {
        const auto found = links_.constFind(acctCode);
        if (found != links_.constEnd())
            return *found;
        const QString link = c_.scalar(QStringLiteral("SELECT LINKCODE FROM CBACCDET WHERE COYCODE = ? AND ACCTCODE = ?"),
                                       {coyText_, acctCode})
                                 .toString()
                                 .trimmed();
        links_.insert(acctCode, link);
        return link;
    }

    QString bankCode(const QString& acctNo)
    {
        const auto found = bankCodes_.constFind(acctNo);
        if (found != bankCodes_.constEnd())
            return *found;
        const QString code = c_.scalar(QStringLiteral("SELECT BANKCODE FROM CBBNKACT WHERE COYCODE = ? AND ACCTNO = ?"),
                                       {coyText_, acctNo})
                                 .toString()
                                 .trimmed();
        bankCodes_.insert(acctNo, code);
        return code;
    }

    // Looked up by the number alone, which its index finds among few rows whatever the
    // planner knows of the tables; the account and company are compared here.
    bool companyHoldsBankNumber(const QString& acct, qint64 number)
    {
        db::Query& q = heldBanks_;
        q.bind(1, double(number));
        q.open();
        bool held = false;
        for (q.first(); !held && !q.eof(); q.next())
            held = q.asInt(QStringLiteral("COYCODE")) == coy_ && q.asString(QStringLiteral("BANKACCT")) == acct;
        q.close();
        return held;
    }

    // The bank account's balance and last numbers, written once at the end of the run.
    void updateBankAccount(const QString& acct, bool cheque, qint64 number, Money change)
    {
        AccountChange& a = line_->accounts[acct];
        a.balance += change;
        (cheque ? a.lastCheque : a.lastRef) = number;
    }

    // The rows one place of the import writes: always the same fields in the same order, so
    // the statement is made on the first row of the run.
    struct Rows {
        QString table;
        std::unique_ptr<db::RowInserter> inserter;
    };
    using Fields = std::initializer_list<std::pair<const char*, QVariant>>;

    qint64 add(Rows& rows, Fields fields)
    {
        if (!rows.inserter) {
            QStringList names;
            for (const auto& field : fields)
                names.append(QString::fromLatin1(field.first));
            rows.inserter = std::make_unique<db::RowInserter>(c_, rows.table, names);
        }
        QVariantList values;
        values.reserve(qsizetype(fields.size()));
        for (const auto& field : fields)
            values.append(field.second);
        return rows.inserter->insert(values);
    }

public:
    // What the kept lines added to rows made earlier in the run and to the bank accounts.
    void writeTotals()
    {
        // Those rows were made by this run's transaction, which no one else writes into, so
        // their sums are known here whole.
        if (!kept_.banksAddedTo.isEmpty()) {
            db::RowUpdater banks(c_, QStringLiteral("CBBNKTR"), {QStringLiteral("AMOUNT")});
            for (const qint64 id : std::as_const(kept_.banksAddedTo))
                banks.updateRow(id, {QVariant::fromValue(kept_.banks.value(id))});
        }
        if (!kept_.chequesAddedTo.isEmpty()) {
            db::RowUpdater cheques(c_, QStringLiteral("CBCHHDR"),
                                   {QStringLiteral("AMOUNT"), QStringLiteral("GSTAMT"), QStringLiteral("BUSAMT")});
            for (const qint64 id : std::as_const(kept_.chequesAddedTo)) {
                const ChequeSums sums = kept_.cheques.value(id);
                cheques.updateRow(id, {QVariant::fromValue(sums.amount), QVariant::fromValue(sums.gst),
                                       QVariant::fromValue(sums.business)});
            }
        }
        for (auto it = kept_.accounts.constBegin(); it != kept_.accounts.constEnd(); ++it)
            cashbook::moveImportedBalance(c_, coyText_, it.key(), it->balance, it->lastCheque, it->lastRef);
    }

private:

    // A ledger line read and checked on its own (its codes, its period, its account's department
    // and the shape of its cash-journal line), with the cash-journal line it makes. Throws
    // LineRefused, whose log names the line.
    struct CheckedLedgerLine {
        LedgerLine read;
        QString link;
        QString bank;
        int branch = 0;
        company::JournalLine line;
    };
    CheckedLedgerLine checkLedgerLine(const QStringList& fields)
    {
        logAs(kTransactionLog, fields.value(1).trimmed());
        const std::optional<LedgerLine> read = readLedgerLine(fields, days_);
        if (!read)
            throw LineRefused{currentLog()};
        const LedgerLine& l = *read;
        if (!codesAgree(l))
            throw LineRefused{currentLog()};
        // Nothing is entered into a finalised GST return's period: the log says which.
        try {
            finalised_.refuse(l.tranDate);
        } catch (const db::GstLockedError& e) {
            throw LineRefused{currentLog() + QStringLiteral("  ") + e.message()};
        }
        CheckedLedgerLine checked{.read = l, .link = departmentLink(l.acctCode), .bank = bankCode(l.bankAcct)};
        const QString& link = checked.link;
        const QString& bank = checked.bank;
        bool branchOk = false;
        const int dash = link.indexOf(QLatin1Char('-'));
        checked.branch = (dash >= 0 ? QStringView(link).sliced(dash + 1) : QStringView(link)).toInt(&branchOk);
        if (!branchOk)
            throw LineRefused{currentLog()};
        // The line keeps what it is: one waiting to be banked, a journal adjustment or a line
        // of its bank transaction.
        company::JournalLine& line = checked.line;
        line.tranNum = l.tranNum;
        line.coyCode = coy_;
        line.branch = checked.branch;
        line.ref = l.ref;
        line.lineNo = l.lineNo;
        line.bankAcct = l.bankAcct;
        line.tranType = l.tranType;
        line.linkCode = link;
        line.account = l.acctCode;
        line.date = l.tranDate;
        line.narrative = l.desc;
        line.zeroRated = l.zeroRated == 1;
        line.reason = l.reason;
        line.splitDest = l.splitDest;
        line.clientJob = l.cliJobNo;
        line.amount = l.amount;
        line.busAmt = l.busAmt;
        line.gst = l.gstAmt;
        line.hasGst = !l.gstAmt.isZero();
        line.gstCalc = 0;
        if (l.hasBankAcct == 1) {
            const QString bankLink = dashed({bank, l.bankAcct, l.ref});
            line.markBanked(bankLink, dashed({bankLink, coyText_}), l.bankAcct);
        } else if (l.reason == company::reason::Journal) {
            line.markJournal();
        } else {
            line.markNotBanked();
        }
        const bool cheque = l.reason == company::reason::Cheque;
        const QString accountCode = line.fullCode();
        line.searchCode = dashed({accountCode, l.ref}) + (cheque ? QLatin1Char('-') + QString::number(l.lineNo) : QString());
        if (!l.splitDest.isEmpty()) {
            line.splitLink = dashed({accountCode, l.ref});
            line.splitSource = l.splitSource;
        }
        if (!company::journalLineFault(line).isEmpty())
            throw LineRefused{currentLog()};
        return checked;
    }

    void importLedgerLine(const QString& text)
    {
        const QStringList fields = splitFields(text);
        claimedBank_ = claimedBankTransaction(fields);
        const CheckedLedgerLine checked = checkLedgerLine(fields);
        const LedgerLine& l = checked.read;
        if (l.reason == company::reason::Cheque)
            writeCheque(l, checked.link, dashed({l.ref, l.bankAcct, coyText_}));
        if (l.hasBankAcct == 1)
            writeBankTransaction(l, checked.link, checked.bank, checked.branch);
        journalLines_.add(checked.line);
    }

    // The cheque header (made by the file's first line of the cheque, added to by its others)
    // and the cheque line.
    void writeCheque(const LedgerLine& l, const QString& link, const QString& chqBnkCoy)
    {
        const QString chequeKey = chqBnkCoy;
        logAs(kChequeLog, l.ref);
        if (const auto made = madeIn(group_.chequesMade, kept_.chequesMade, chequeKey)) {
            ChequeSums& sums = line_->cheques[*made];
            sums.amount += l.amount;
            sums.gst += l.gstAmt;
            sums.business += l.busAmt;
            line_->chequesAddedTo.insert(*made);
        } else {
            // The cheque's key names its number, bank account and company.
            if (c_.scalar(QStringLiteral("SELECT COUNT(*) FROM CBCHHDR WHERE CHQBNKCOY = ?"), {chqBnkCoy}).toLongLong() > 0)
                throw LineRefused{currentLog()};
            bool numeric = false;
            const double chequeNumber = sys::readNumber(l.ref, &numeric);
            const bool supplier = !l.suppCode.isEmpty();
            const QString payee = supplier ? l.suppCode : QStringLiteral("MISC");
            const qint64 header = add(chequeHeaders_, {{"FULLCODE", dashed({coyText_, l.bankAcct})},
                       {"ACCTCODE", l.bankAcct}, {"BANKCODE", bankCode(l.bankAcct)},
                       {"CHQBNKCOY", chqBnkCoy}, {"CHEQUENO", l.ref},
                       {"SUPPCOY", dashed({coyText_, payee})},
                       {"SUPPTYPE", supplier ? QStringLiteral("REG") : QStringLiteral("MISC")},
                       {"CHQSUPLNK", dashed({l.ref, payee, coyText_})},
                       {"SUPPLIER", l.suppCode}, {"CLIREFUND", l.clientCode.isEmpty() ? 0 : 1},
                       {"CLICODE", l.clientCode}, {"COYCODE", coyText_},
                       {"AMOUNT", QVariant::fromValue(l.amount)}, {"GSTAMT", QVariant::fromValue(l.gstAmt)},
                       {"BUSAMT", QVariant::fromValue(l.busAmt)}, {"GSTCALC", 0},
                       {"CONFIRMED", 0}, {"NUMLINES", 0},
                       {"TRANNUM", numeric ? chequeNumber : 0.0}, {"CHQDATE", l.tranDate},
                       {"TRANTYPE", QStringLiteral("CHQ")}, {"PAYTYPE", QStringLiteral("CHQ")}});
            line_->chequesMade.insert(chequeKey, header);
            line_->cheques.insert(header, {l.amount, l.gstAmt, l.busAmt});
        }
        const QString payee = !l.suppCode.isEmpty() ? l.suppCode : l.clientCode;
        const bool paid = !payee.isEmpty();
        add(chequeLines_, {{"COYCODE", coyText_}, {"LINKCODE", link}, {"GSTCALC", 0}, {"CHEQUENO", l.ref},
                           {"LINENO", l.lineNo}, {"CHQBNKCOY", chqBnkCoy}, {"BANKACCT", l.bankAcct},
                           {"ACCTNO", l.acctCode}, {"CHQDATE", l.tranDate}, {"NARRATIVE", l.desc},
                           {"DOM_AMT", QVariant::fromValue(l.amount != l.busAmt ? l.amount - l.busAmt : sys::Money())},
                           {"BUS_AMT", QVariant::fromValue(l.busAmt)}, {"TOT_AMT", QVariant::fromValue(l.amount)},
                           {"GSTAMT", QVariant::fromValue(l.gstAmt)}, {"HASGST", l.gstAmt.isZero() ? 0 : 1},
                           {"STATUS", QStringLiteral("P")},
                           {"SUPPCOY", paid ? QVariant(dashed({coyText_, payee})) : QVariant()},
                           {"SUPPCODE", paid ? QVariant(payee) : QVariant()},
                           {"CHQSUPLNK", paid ? QVariant(dashed({l.ref, payee, coyText_}))
                                              : QVariant()}});
        logAs(kTransactionLog, l.ref);
    }

    // The bank transaction numbered by the line's reference: made by the file's first line of
    // it, added to by its others; a number the company already held is refused.
    void writeBankTransaction(const LedgerLine& l, const QString& link, const QString& bank, int branch)
    {
        bool numeric = false;
        const double value = sys::readNumber(l.ref, &numeric);
        if (!numeric || value != double(qint64(value)))
            throw LineRefused{currentLog()};
        const qint64 number = qint64(value);
        const bool expense = l.tranType == QLatin1String("E");
        const NumberInAccount key{l.bankAcct, number};
        // The transaction as the bank file has it: its amount, type and source are the bank's,
        // whatever the lines of the ledger file add up to.
        // Not when another of its ledger lines was refused: then the lines imported make it.
        const auto fileLine = bankFileLines_.constFind(key);
        const bool fromBankFile = fileLine != bankFileLines_.constEnd() && !refusedBanks_.contains(key);
        if (fromBankFile && !bankTypesOf(l.reason).contains(fileLine->tranType))
            throw LineRefused{currentLog()};
        Money change;
        if (const auto made = madeIn(group_.banksMade, kept_.banksMade, key)) {
            if (!fromBankFile) {
                change = expense ? -l.amount : l.amount;
                line_->banks[*made] += change;
                line_->banksAddedTo.insert(*made);
            }
        } else {
            if (companyHoldsBankNumber(l.bankAcct, number))
                throw LineRefused{currentLog()};
            struct Kind {
                QString tranType, source;
                Money amount;
                bool cashDetails = false;
            } kind;
            const QString& r = l.reason;
            const Money signedAmount = expense ? -l.amount : l.amount;
            // The bank narrative and day: the bank's own, or else the line's.
            const QString narrative = fromBankFile ? fileLine->reason : l.desc;
            if (fromBankFile)
                kind = {fileLine->tranType, fileLine->source, fileLine->amount, fileLine->cshAccDet == 1};
            else if (r == QLatin1String("CHQ"))
                kind = {QStringLiteral("CHQ"), QStringLiteral("CHEQUE"), -l.amount};
            else if (r == QLatin1String("CSH"))
                kind = {QString(), QStringLiteral("DETAILS"), signedAmount, true};
            else if (r == QLatin1String("PAY"))
                // Receipts deposited together: a deposit whose details are the receipts' lines.
                kind = {QStringLiteral("DEP"), QStringLiteral("DETAILS"), signedAmount, true};
            else if (r == QLatin1String("FEES"))
                kind = {QStringLiteral("FEES"), QStringLiteral("FEES"), -l.amount};
            else if (r == QLatin1String("AP"))
                kind = {expense ? QStringLiteral("WD") : QStringLiteral("DEP"), QStringLiteral("AP"), signedAmount};
            else if (r == QLatin1String("WD"))
                kind = {QStringLiteral("WD"), QStringLiteral("Misc"), -l.amount};
            else if (r == QLatin1String("DEP"))
                kind = {QStringLiteral("DEP"), QStringLiteral("Misc"), l.amount};
            else if (r == QLatin1String("INT"))
                kind = {QStringLiteral("INT"), QStringLiteral("INT"), l.amount};
            change = kind.amount;
            const qint64 id = add(ledgerBanks_, {{"LINKCODE", link}, {"BANKCODE", bank},
                       {"COYCODE", coy_}, {"BRANCH", branch},
                       {"BANKACCT", l.bankAcct},
                       {"BNKTRNLNK", dashed({bank, l.bankAcct, l.ref})},
                       {"BANKLINK", dashed({coyText_, bank, l.bankAcct})},
                       {"PURPOSE", l.acctCode},
                       {"FULLLINK", dashed({bank, l.bankAcct, link})},
                       {"TRANNUM", double(number)},
                       {"TRANDATE", fromBankFile ? fileLine->tranDate : l.tranDate},
                       {"REASON", narrative}, {"CONFIRMED", 0},
                       {"RECONCILED", 0}, {"TRANTYPE", kind.tranType},
                       {"SOURCE", kind.source}, {"AMOUNT", QVariant::fromValue(kind.amount)},
                       {"CSHACCDET", kind.cashDetails ? 1 : 0},
                       {"FULLCODE", kind.cashDetails ? QStringLiteral(" ")
                                                                     : dashed({link, l.acctCode})}});
            line_->banksMade.insert(key, id);
            line_->banks.insert(id, kind.amount);
        }
        // The balance moves as the bank row does.
        updateBankAccount(l.bankAcct, l.reason == QLatin1String("CHQ"), number, change);
    }

    // False for a line whose transaction the ledger file already made.
    bool importBankLine(const QString& text)
    {
        claimedBank_.reset();
        QString numberText;
        QString why;
        const std::optional<BankLine> read = readBankLine(text, numberText, days_, &why);
        logAs(kTransactionLog, numberText, true);
        if (!read)
            throw LineRefused{unreadBankLine(why)};
        const BankLine& b = *read;
        if (!codesAgree(b))
            throw LineRefused{unreadBankLine(bankCodesFault(b))};
        const NumberInAccount key{b.bankAcct, b.tranNum};
        // A ledger line of the transaction was refused: its bank line is refused with it.
        if (refusedBanks_.contains(key))
            throw LineRefused{currentLog()};
        // The ledger file of the same export already made this transaction from its lines.
        if (madeIn(group_.banksMade, kept_.banksMade, key))
            return false;
        if (companyHoldsBankNumber(b.bankAcct, b.tranNum))
            throw LineRefused{currentLog()};
        const QString bank = bankCode(b.bankAcct);
        add(fileBanks_, {{"LINKCODE", coyText_}, {"BANKCODE", bank},
                   {"COYCODE", coy_}, {"BRANCH", 0},
                   {"BANKACCT", b.bankAcct}, {"SOURCE", b.source},
                   {"AMOUNT", QVariant::fromValue(b.amount)}, {"TRANNUM", double(b.tranNum)},
                   {"TRANDATE", b.tranDate}, {"REASON", b.reason},
                   {"DESTBANK", b.destBank}, {"DESTACCT", b.destAcct},
                   {"SOURCEBANK", b.sourceBank}, {"SOURCEACCT", b.sourceAcct},
                   {"BNKTRNLNK", dashed({bank, b.bankAcct}) + QLatin1Char('-')
                                                     + QString::number(b.tranNum)},
                   {"CSHACCDET", 0}, {"CONFIRMED", 0}, {"RECONCILED", 0},
                   {"FULLCODE", QStringLiteral(" ")},
                   {"BANKLINK", dashed({coyText_, bank, b.bankAcct})},
                   {"PURPOSE", QString()},
                   {"FULLLINK", dashed({bank, b.bankAcct, coyText_})},
                   {"TRANTYPE", b.tranType}});
        // The balance moves by the row written, a transfer's too: its other row, on the
        // receiving account, is a line of the bank file as well.
        updateBankAccount(b.bankAcct, b.reason == QLatin1String("CHQ"), b.tranNum, b.amount);
        return true;
    }

    // What the lines of the file made: kept with the group once the line that made them is,
    // and for the run once the group is.
    void keepLine()
    {
        group_.add(pending_);
        pending_ = {};
    }
    void dropLine()
    {
        pending_ = {};
    }
    void keepGroup()
    {
        kept_.add(group_);
        group_ = {};
    }

    // The bank transaction or cheque of the file that this run made already (kept, or made by an
    // earlier line of the group under way).
    template <class Key>
    static std::optional<qint64> madeIn(const QHash<Key, qint64>& group, const QHash<Key, qint64>& kept, const Key& key)
    {
        if (const auto found = group.constFind(key); found != group.constEnd())
            return *found;
        if (const auto found = kept.constFind(key); found != kept.constEnd())
            return *found;
        return std::nullopt;
    }

private:
    db::Connection& c_;
    const ImportRequest& request_;
    ImportResult& result_;
    int coy_;
    QString coyText_;
    int lineCount_ = 0;
    int fileLine_ = 0;  // the line of its file that the line under way is, from 1
    // The log line of the line under way, made only when the line is not imported.
    QLatin1StringView logText_;
    QString logRef_;
    bool logNumber_ = false;  // the reference is written as the number it reads as
    QHash<QString, QString> links_, bankCodes_;
    struct ChequeSums {
        Money amount, gst, business;
    };
    struct AccountChange {
        Money balance;
        std::optional<qint64> lastCheque, lastRef;
    };
    // What the lines made and changed: the kept lines', the group's under way, and the line's
    // under way (each kept with it, or dropped when it fails).
    struct Changes {
        // The bank transactions and cheques made in this run (by their identities), to which
        // the file's other lines of the same transaction or cheque are added; their amounts,
        // and those that later lines added to.
        QHash<NumberInAccount, qint64> banksMade;
        QHash<QString, qint64> chequesMade;
        QHash<qint64, Money> banks;
        QHash<qint64, ChequeSums> cheques;
        QSet<qint64> banksAddedTo, chequesAddedTo;
        QHash<QString, AccountChange> accounts;

        // What `from` made and changed, after what this holds.
        void add(const Changes& from)
        {
            banksMade.insert(from.banksMade);
            chequesMade.insert(from.chequesMade);
            banksAddedTo.unite(from.banksAddedTo);
            chequesAddedTo.unite(from.chequesAddedTo);
            for (auto it = from.banks.constBegin(); it != from.banks.constEnd(); ++it)
                banks[it.key()] += *it;
            for (auto it = from.cheques.constBegin(); it != from.cheques.constEnd(); ++it) {
                ChequeSums& sums = cheques[it.key()];
                sums.amount += it->amount;
                sums.gst += it->gst;
                sums.business += it->business;
            }
            for (auto it = from.accounts.constBegin(); it != from.accounts.constEnd(); ++it) {
                AccountChange& a = accounts[it.key()];
                a.balance += it->balance;
                if (it->lastCheque)
                    a.lastCheque = it->lastCheque;
                if (it->lastRef)
                    a.lastRef = it->lastRef;
            }
        }
    };
    Changes kept_, group_, pending_;
    Changes* line_ = &pending_;  // where the line under way writes its changes
    DayReader days_;
    db::FinalisedPeriods finalised_;
    company::JournalLineWriter journalLines_{c_};
    QHash<NumberInAccount, BankLine> bankFileLines_;
    // The bank transactions a refused ledger line claims, and the one the line under way claims.
    QSet<NumberInAccount> refusedBanks_;
    std::optional<NumberInAccount> claimedBank_;
    int total_ = 0;
    Rows chequeHeaders_{QStringLiteral("CBCHHDR")},
        chequeLines_{QStringLiteral("CBCHQDET")}, ledgerBanks_{QStringLiteral("CBBNKTR")},
        fileBanks_{QStringLiteral("CBBNKTR")};
    db::Query heldBanks_{c_};
};

} // namespace

ImportResult importPair(db::Connection& connection, const ImportRequest& request)
{
    ImportResult result;
    QStringList ledgerLines, bankLines;
    if ((!request.ledgerFile.isEmpty() && !readExchangeLines(request.ledgerFile, ledgerLines))
        || (!request.bankFile.isEmpty() && !readExchangeLines(request.bankFile, bankLines))) {
        result.readFailed = true;
        result.failure = QStringLiteral("File I/O error.");
        return result;
    }
    try {
        db::LongWriteRun longRun(connection);
        db::Transaction transaction(connection);
        PairImport run(connection, request, result);
        run.setTotal(int(ledgerLines.size() + bankLines.size()));
        run.readBankFile(bankLines);
        run.findRefusedLedgerLines(ledgerLines);
        run.ledger(ledgerLines);
        run.bank(bankLines);
        run.writeTotals();
        transaction.commit();
        result.ok = result.imported > 0 || result.errors == 0;
    } catch (const ImportCancelled&) {
        // The transaction goes back whole: nothing of a cancelled run is written.
        return ImportResult{.cancelled = true};
    } catch (const db::Error& e) {
        // Nothing of the run is kept: every line is counted as not imported.
        result = ImportResult{.errors = result.errors, .log = result.log, .failure = e.message()};
    }
    if (result.ok)
        connection.refreshStatistics({QStringLiteral("CBACTTR"), QStringLiteral("CBBNKTR"), QStringLiteral("CBCHHDR"),
                                      QStringLiteral("CBCHQDET")});
    return result;
}

bool pairAlreadyImported(db::Connection& connection, int coyCode, const QString& ledgerFile)
{
    // The first lines tell: a pair imported before has them all in the company. Only they are
    // read, so that a long file is looked at as quickly as a short one.
    constexpr int kLinesLooked = 100;
    QFile file(ledgerFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString coy = QString::number(coyCode);
    // Found by the number alone (its index), the rest compared here.
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT COYCODE, REF, LINENO, ACCTCODE, TRANDATE, AMOUNT FROM CBACTTR WHERE TRANNUM = ?"));
    DayReader days;
    // Read as the import reads the file.
    const ini::FileCoding coding = ini::fileCoding(file);
    for (int looked = 0; looked < kLinesLooked && !file.atEnd();) {
        QByteArray bytes = file.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        const std::optional<LedgerLine> l = readLedgerLine(splitFields(ini::decodeFileText(bytes, coding)), days);
        if (!l)
            continue;
        ++looked;
        q.bind(1, double(l->tranNum));
        q.open();
        for (q.first(); !q.eof(); q.next())
            if (q.asString(QStringLiteral("COYCODE")) == coy && q.asString(QStringLiteral("REF")) == l->ref
                && q.asInt(QStringLiteral("LINENO")) == l->lineNo && q.asString(QStringLiteral("ACCTCODE")) == l->acctCode
                && q.asDate(QStringLiteral("TRANDATE")) == l->tranDate && q.asMoney(QStringLiteral("AMOUNT")) == l->amount)
                return true;
        q.close();
    }
    return false;
}

ExportCodes storedCodes(const QString& folder, ExportFormat format)
{
    const ini::IniFile ini(QDir(folder).filePath(kCodesFile));
    if (format == ExportFormat::Myob)
        return {ini.readString(QStringLiteral("MYOB Cheque Code"), QStringLiteral("Code")),
                ini.readString(QStringLiteral("MYOB Bank Code"), QStringLiteral("Code"))};
    return {ini.readString(QStringLiteral("Velmoor"), QStringLiteral("GST receipts")),
            ini.readString(QStringLiteral("Velmoor"), QStringLiteral("GST payments"))};
}

bool storeCodes(const QString& folder, ExportFormat format, const ExportCodes& codes)
{
    ini::IniFile ini(QDir(folder).filePath(kCodesFile));
    if (format == ExportFormat::Myob) {
        ini.writeString(QStringLiteral("MYOB Cheque Code"), QStringLiteral("Code"), codes.first);
        ini.writeString(QStringLiteral("MYOB Bank Code"), QStringLiteral("Code"), codes.second);
    } else {
        ini.writeString(QStringLiteral("Velmoor"), QStringLiteral("GST receipts"), codes.first);
        ini.writeString(QStringLiteral("Velmoor"), QStringLiteral("GST payments"), codes.second);
    }
    try {
        ini.save();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool copyExportFile(const QString& file, const QString& folder)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile target(QDir(folder).filePath(QFileInfo(file).fileName()));
    if (!target.open(QIODevice::WriteOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (source.error() != QFileDevice::NoError || target.write(block) != block.size()) {
            target.cancelWriting();
            return false;
        }
    }
    return target.commit();
}

bool writeErrorLog(const QString& path, const QStringList& lines)
{
    ExchangeFile file(path);
    if (!file.open())
        return false;
    for (const QString& line : lines)
        if (!file.writeLine(line))
            return false;
    return file.commit();
}

} // namespace maintenance
