// Keys, tax arithmetic, numbering and retained comments of invoices.
#include "invoicing/InvoiceRecords.h"

#include <cmath>

#include <QDir>

#include "company/CompanySettings.h"
#include "company/LinkKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Money.h"

namespace invoicing {

namespace {

// Builds the text keys that join invoice rows, works out line totals and due dates, runs the
// invoice number counter and keeps comments by invoice number in an ini file. The functions hold
// no state: the counter is LASTINV in CBCNTRL, the comments lie in the data folder.
// takeInvoiceNumber and giveBackInvoiceNumber open their own transaction, while
// advanceInvoiceNumber relies on its caller's.
const QString kCommentsFile = QStringLiteral("InvComments.ini");
const QString kCommentKey = QStringLiteral("Comment");

QString commentsPath(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(kCommentsFile);
}

} // namespace

QString invoiceLinkKey(const QString& invoiceNo, const QString& cliCode, int coyCode)
{
    return invoiceNo.trimmed() + QLatin1Char('-') + company::linkKey(cliCode, coyCode);
}

QString invoiceContactKey(const QString& invoiceNo, const QString& cliCode)
{
    return invoiceNo.trimmed() + QLatin1Char('-') + cliCode.trimmed();
}

// An amount of 100.00 with GST of 15.00 adds 115.00 in an exclusive company and 100.00 in an
// inclusive one; -100.00 with -15.00 adds -115.00 or -100.00.
sys::Money lineTotal(sys::Money lineAmount, sys::Money lineGst, const company::CompanySettings& company)
{
    return company.exclusive ? lineAmount + lineGst : lineAmount;
}

QString advanceInvoiceNumber(db::Connection& connection, int coyCode)
{
    return QString::number(db::nextNumber(connection, {QStringLiteral("CBCNTRL"), QStringLiteral("LASTINV"),
                                                       QStringLiteral("COYCODE = ?"), {coyCode}}));
}

QDate invoiceDueDate(const QDate& billed)
{
    // The day billed plays no part: 1 and 31 January both give 20 February. addMonths carries
    // December into the next year.
    const QDate next = QDate(billed.year(), billed.month(), 1).addMonths(1);
    return QDate(next.year(), next.month(), 20);
}

QString takeInvoiceNumber(db::Connection& connection, int coyCode)
{
    db::Transaction transaction(connection);
    const QString next = advanceInvoiceNumber(connection, coyCode);
    // Committed before the number is used, so a later rollback of the invoice itself does not
    // return it.
    transaction.commit();
    return next;
}

bool giveBackInvoiceNumber(db::Connection& connection, int coyCode, const QString& invoiceNo)
{
    bool isNumber = false;
    const qint64 number = invoiceNo.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return false;
    db::Transaction transaction(connection);
    // A number an invoice already carries is used, whatever the counter says.
    if (invoiceNumberTaken(connection, coyCode, invoiceNo))
        return false;
    // With LASTINV at 1042, handing back 1042 makes it the next number again; once 1043 has been
    // taken, 1042 stays used and the result is false.
    const bool given = db::handBackNumber(
        connection, {QStringLiteral("CBCNTRL"), QStringLiteral("LASTINV"), QStringLiteral("COYCODE = ?"), {coyCode}}, number);
    transaction.commit();
    return given;
}

bool invoiceNumberTaken(db::Connection& connection, int coyCode, const QString& invoiceNo)
{
    // Asks for a constant, so a valid result means that a row exists.
    return connection
        .scalar(QStringLiteral("SELECT 1 FROM CBINVOICE WHERE COYCODE = ? AND INVOICENO = ? LIMIT 1"),
                {QString::number(coyCode), invoiceNo.trimmed()})
        .isValid();
}

QString retainedComment(const QString& dataFolder, const QString& number)
{
    return ini::IniFile(commentsPath(dataFolder)).readString(number.trimmed(), kCommentKey);
}

void retainComment(const QString& dataFolder, const QString& number, const QString& comment)
{
    ini::IniFile::edit(commentsPath(dataFolder),
                       [&](ini::IniFile& file) { file.writeString(number.trimmed(), kCommentKey, comment); });
}

void forgetComment(const QString& dataFolder, const QString& number)
{
    // Looks first without the lock, so a number with no comment costs neither a wait nor a write.
    if (!ini::IniFile(commentsPath(dataFolder)).sectionExists(number.trimmed()))
        return;
    ini::IniFile::edit(commentsPath(dataFolder), [&](ini::IniFile& file) {
        file.deleteKey(number.trimmed(), kCommentKey);
        file.eraseSection(number.trimmed());
    });
}

} // namespace invoicing
