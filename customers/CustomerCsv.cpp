// The customer file: cp1252 text, standard CSV quoting, and the import and export
// of a company's customers.
#include "customers/CustomerCsv.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>

#include "company/LinkKeys.h"
#include "customers/CustomerRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/Table.h"
#include "platform/ini/CodePage.h"
#include "platform/system/Clock.h"

namespace customers {

namespace {

// Moves a company's customers between the database and a text file. The import decodes and splits
// the whole file before it touches the database, then creates three rows per record in one
// transaction, tied together by one link key. The export joins CLIENTS with CLIWIP and writes line
// by line to a file that takes the target's place only at commit. Headings, export columns and the
// field positions read by the import describe one layout, so a change to one must be made in the
// others and in kFieldCount.
constexpr int kFieldCount = 14;

// Returns the value untouched unless it holds a special character; the first one found is enough
// to quote the whole value. Inner quotes are doubled so that the reader can tell them from the
// closing one: 5" pipe becomes "5"" pipe".
QString quoted(const QString& value)
{
    static const QString special = QStringLiteral(",\"\r\n");
    for (QChar c : value) {
        if (special.contains(c)) {
            QString v = value;
            v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            return QLatin1Char('"') + v + QLatin1Char('"');
        }
    }
    return value;
}

// Upper-cases the letters a to z only, as codes always have been.
QString upperCode(const QString& code)
{
    QString out = code;
    // QString::toUpper would also change accented letters and turn "ß" into "SS", which alters the
    // code's length. Here "ab-é" becomes "AB-é".
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

} // namespace

const QStringList& customerFileHeadings()
{
    static const QStringList headings{
        QStringLiteral("Code"), QStringLiteral("First Name"), QStringLiteral("Initials"),
        QStringLiteral("Last Name"), QStringLiteral("Physical Address 1"), QStringLiteral("Physical Address 2"),
        QStringLiteral("Physical Address 3"), QStringLiteral("Phone No."), QStringLiteral("Fax Number"),
        QStringLiteral("Email Id"), QStringLiteral("Postal Address 1"), QStringLiteral("Postal Address 2"),
        QStringLiteral("Postal Address 3"), QStringLiteral("Post Zone")};
    return headings;
}

QString fromWindowsCodePage(const QByteArray& bytes)
{
    return ini::decodeWindowsText(bytes);
}

QByteArray toWindowsCodePage(const QString& text)
{
    return ini::encodeWindowsText(text);
}

// Adds no line ending; the export appends "\r\n" itself.
QString csvLine(const QStringList& values)
{
    QStringList out;
    out.reserve(values.size());
    for (const QString& v : values)
        out.append(quoted(v));
    return out.join(QLatin1Char(','));
}

// The outer loop makes one record per pass and the inner loop one field, both moving `pos` forward
// through the text. A final line break adds no extra record, because the outer loop ends once
// `pos` reaches the end. On failure `records` still holds the records read before the open quote,
// so callers must go by the return value.
bool parseCustomerFile(const QString& text, QList<CsvRecord>& records, QString& error)
{
    records.clear();
    const qsizetype n = text.size();
    qsizetype pos = 0;
    int line = 1;
    while (pos < n) {
        CsvRecord record;
        record.line = line;
        QStringList fields;
        bool endOfRecord = false;
        bool lineEmpty = true;
        while (!endOfRecord) {
            QString field;
            const bool last = fields.size() == kFieldCount - 1;
            if (pos < n && text.at(pos) == QLatin1Char('"')) {
                lineEmpty = false;
                ++pos;
                bool closed = false;
                while (pos < n) {
                    const QChar c = text.at(pos);
                    if (c == QLatin1Char('"')) {
                        // Two quotes in a row stand for one quote in the value and both are
                        // skipped; a single one closes the value.
                        if (pos + 1 < n && text.at(pos + 1) == QLatin1Char('"')) {
                            field.append(c);
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        closed = true;
                        break;
                    }
                    if (c == QLatin1Char('\n'))
                        ++line;
                    field.append(c);
                    ++pos;
                }
                // The message names the line where the record began, as the scan has run to the
                // end of the text by now.
                if (!closed) {
                    error = QStringLiteral("Line %1: a quoted value is not closed.").arg(record.line);
                    return false;
                }
                // Text after the closing quote, up to the separator, belongs to the value.
                while (pos < n && text.at(pos) != QLatin1Char(',') && text.at(pos) != QLatin1Char('\r')
                       && text.at(pos) != QLatin1Char('\n'))
                    field.append(text.at(pos++));
            } else {
                // Only a quote at the very start of a field opens a quoted value, so a bare 5"
                // pipe is read as it stands.
                while (pos < n) {
                    const QChar c = text.at(pos);
                    if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                        break;
                    if (c == QLatin1Char(',') && !last)
                        break;
                    field.append(c);
                    ++pos;
                }
                if (!field.isEmpty())
                    lineEmpty = false;
            }
            fields.append(field);
            // A comma promises another field even at the end of the text: "A," gives "A" and an
            // empty field. It also makes the line count as not blank, so a line of commas alone
            // reaches the import and is refused for its missing code.
            if (pos < n && text.at(pos) == QLatin1Char(',')) {
                lineEmpty = false;
                ++pos;
                continue;
            }
            endOfRecord = true;
        }
        // The two tests in this order take "\r\n", a lone "\n" or a lone "\r" as one line end.
        if (pos < n && text.at(pos) == QLatin1Char('\r'))
            ++pos;
        if (pos < n && text.at(pos) == QLatin1Char('\n'))
            ++pos;
        ++line;
        // A short line: its last field is the post zone, the fields before it that got no
        // comma-terminated text stay empty.
        if (fields.size() < kFieldCount) {
            // "C1,Ann,9000" becomes C1, Ann, eleven empty fields and 9000. The filling lets the
            // import read positions 0 to 13 without checking the size; at least one field is
            // present, so takeLast is valid even for an empty line.
            const QString lastField = fields.takeLast();
            while (fields.size() < kFieldCount - 1)
                fields.append(QString());
            fields.append(lastField);
        }
        record.fields = fields;
        record.blank = lineEmpty;
        records.append(record);
    }
    return true;
}

bool isHeadingRecord(const CsvRecord& record)
{
    const QStringList& headings = customerFileHeadings();
    // Every title must match, but case and surrounding blanks are ignored, so a heading retyped by
    // hand is still recognised.
    for (int i = 0; i < kFieldCount; ++i)
        if (record.fields.value(i).trimmed().compare(headings.at(i), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

ImportResult importCustomerFile(db::Connection& connection, int coyCode, const QString& fileName)
{
    ImportResult result;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        result.message = kImportFailed + QStringLiteral("\nThe file %1 could not be read: %2")
                                             .arg(fileName, file.errorString());
        return result;
    }
    // Written by the export in the code page, or saved by a spreadsheet program in UTF-8.
    const QString text = ini::decodeText(file.readAll());
    file.close();

    QList<CsvRecord> records;
    QString parseError;
    if (!parseCustomerFile(text, records, parseError)) {
        result.message = kImportFailed + QStringLiteral("\n") + parseError
                         + QStringLiteral("\nNothing of this file was imported.");
        return result;
    }

    const QString coyText = QString::number(coyCode);
    // Read from the schema, so the length check follows the column when its width changes.
    const int codeWidth = db::Schema::instance().get(QStringLiteral("CLIENTS")).field(QStringLiteral("CLICODE"))->width;
    int currentLine = 0;
    try {
        // There is no explicit rollback: leaving this block by an exception before commit is what
        // drops the rows already posted.
        db::Transaction transaction(connection);
        db::Table clients(connection, QStringLiteral("CLIENTS"));
        db::Table wip(connection, QStringLiteral("CLIWIP"));
        db::Table ledger(connection, QStringLiteral("CLILEDG"));
        clients.open();
        wip.open();
        ledger.open();
        for (const CsvRecord& record : records) {
            // Set before the checks and declared outside the try block, so that the handler can
            // name the failing line.
            currentLine = record.line;
            if (record.blank || (record.line == 1 && isHeadingRecord(record)))
                continue;
            const QStringList& f = record.fields;
            // The code alone is trimmed: blanks around it would break the customer's link key.
            const QString code = upperCode(f.at(0)).trimmed();
            if (code.isEmpty())
                throw db::Error(kCodeRequired);
            // A longer code would be stored cut: two customers could share it.
            if (code.size() > codeWidth)
                throw db::Error(kCodeTooLong.arg(code).arg(codeWidth));
            // Earlier records are already posted on this connection, so a code used twice in the
            // file is found at its second use.
            if (customerCodeExists(connection, code, coyCode, DuplicateScope::Company))
                throw db::Error(kDuplicateCode + QStringLiteral(" (%1)").arg(code));
            const QString key = company::linkKey(code, coyCode);

            clients.append();
            clients.set(QStringLiteral("COYCODE"), coyText);
            clients.set(QStringLiteral("CLICODE"), code);
            clients.set(QStringLiteral("CLIENTCOY"), key);
            clients.set(QStringLiteral("FNAME"), f.at(1));
            clients.set(QStringLiteral("INITIALS"), f.at(2));
            clients.set(QStringLiteral("LNAME"), f.at(3));
            clients.set(QStringLiteral("FULLNAME"), fullName(f.at(1), f.at(2), f.at(3)));
            clients.set(QStringLiteral("OPENDATE"), sys::today());
            clients.set(QStringLiteral("CANBILL"), 1);
            clients.set(QStringLiteral("OPEN"), 1);
            clients.post();

            static const QStringList wipFields{
                QStringLiteral("ADDRESS1"), QStringLiteral("ADDRESS2"), QStringLiteral("ADDRESS3"),
                QStringLiteral("PHONENUM"), QStringLiteral("FAXNUM"), QStringLiteral("EMAILID"),
                QStringLiteral("POSTADDR1"), QStringLiteral("POSTADDR2"), QStringLiteral("POSTADDR3"),
                QStringLiteral("POSTZONE")};
            wip.append();
            wip.set(QStringLiteral("COYCODE"), coyText);
            wip.set(QStringLiteral("CLICODE"), code);
            wip.set(QStringLiteral("CLIENTCOY"), key);
            // Fields 4 to 13 follow the order of wipFields: i = 0 puts field 4 into ADDRESS1 and i
            // = 9 puts field 13 into POSTZONE.
            for (int i = 0; i < wipFields.size(); ++i)
                wip.set(wipFields.at(i), f.at(4 + i));
            wip.post();

            // The ledger row carries just the company, code and key; its other columns are not set
            // here.
            ledger.append();
            ledger.set(QStringLiteral("COYCODE"), coyText);
            ledger.set(QStringLiteral("CLICODE"), code);
            ledger.set(QStringLiteral("CLIENTCOY"), key);
            ledger.post();
            ++result.imported;
        }
        clients.close();
        wip.close();
        ledger.close();
        transaction.commit();
        connection.refreshStatistics({QStringLiteral("CLIENTS"), QStringLiteral("CLIWIP"), QStringLiteral("CLILEDG")});
    } catch (const db::Error& e) {
        // The count includes customers whose rows were dropped with the transaction, so it goes
        // back to 0.
        result.imported = 0;
        result.message = kImportFailed + QStringLiteral("\nLine %1: %2").arg(currentLine).arg(e.message())
                         + QStringLiteral("\nNothing of this file was imported.");
        return result;
    }
    // Reached without an error when the file is empty or holds nothing but a heading and blank
    // lines; this counts as a failed import, with no line to name.
    if (result.imported == 0) {
        result.message = kImportFailed;
        return result;
    }
    result.ok = true;
    result.message = QString::number(result.imported) + QLatin1Char(' ') + kCustomersImported;
    return result;
}

ExportResult exportCustomerFile(db::Connection& connection, int coyCode, const QString& path)
{
    ExportResult result;
    // QSaveFile writes to a temporary file, so an earlier export at `path` stays whole until
    // commit succeeds.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.message = QStringLiteral("The file %1 could not be written: %2").arg(path, file.errorString());
        return result;
    }
    try {
        file.write(toWindowsCodePage(csvLine(customerFileHeadings()) + QStringLiteral("\r\n")));
        db::Query customers(connection);
        customers.add(QStringLiteral("SELECT C.CLICODE, C.FNAME, C.INITIALS, C.LNAME, W.ADDRESS1, W.ADDRESS2,"));
        customers.add(QStringLiteral("W.ADDRESS3, W.PHONENUM, W.FAXNUM, W.EMAILID, W.POSTADDR1, W.POSTADDR2,"));
        customers.add(QStringLiteral("W.POSTADDR3, W.POSTZONE FROM CLIENTS C"));
        // No order is asked for, so the lines come in whatever order the database returns them.
        customers.add(QStringLiteral("JOIN CLIWIP W ON W.CLIENTCOY = C.CLIENTCOY AND W.COYCODE = C.COYCODE"));
        customers.add(QStringLiteral("WHERE C.COYCODE = :iCoyCode"));
        // Bound as text, the form in which the import stores COYCODE in both tables.
        customers.bind(QStringLiteral(":iCoyCode"), QString::number(coyCode));
        customers.open();
        static const QStringList fields{
            QStringLiteral("CLICODE"), QStringLiteral("FNAME"), QStringLiteral("INITIALS"), QStringLiteral("LNAME"),
            QStringLiteral("ADDRESS1"), QStringLiteral("ADDRESS2"), QStringLiteral("ADDRESS3"),
            QStringLiteral("PHONENUM"), QStringLiteral("FAXNUM"), QStringLiteral("EMAILID"),
            QStringLiteral("POSTADDR1"), QStringLiteral("POSTADDR2"), QStringLiteral("POSTADDR3"),
            QStringLiteral("POSTZONE")};
        for (customers.first(); !customers.eof(); customers.next()) {
            QStringList values;
            for (const QString& field : fields)
                values.append(customers.asString(field));
            file.write(toWindowsCodePage(csvLine(values) + QStringLiteral("\r\n")));
            ++result.written;
        }
    } catch (const db::Error& e) {
        // Drops the temporary file and leaves the target alone. `written` may be above 0 here, so
        // callers must look at `ok`.
        file.cancelWriting();
        result.message = e.message();
        return result;
    }
    // Commit also fails when an earlier write did, which is why the writes above are not checked
    // one by one.
    if (!file.commit()) {
        result.message = QStringLiteral("The file %1 could not be written: %2").arg(path, file.errorString());
        return result;
    }
    result.ok = true;
    result.message = kExportComplete;
    return result;
}

} // namespace customers
