// Keys, tax arithmetic, numbering, payment state and retained comments of invoices.
#include "invoicing/InvoiceRecords.h"

#include <cmath>

#include <QDir>

#include "customers/LinkKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Money.h"

namespace invoicing {

namespace {

const QString kCommentsFile = QStringLiteral("InvComments.ini");
const QString kCommentKey = QStringLiteral("Comment");

QString commentsPath(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(kCommentsFile);
}

} // namespace

QString invoiceLinkKey(const QString& invoiceNo, const QString& cliCode, int coyCode)
{
    return invoiceNo.trimmed() + QLatin1Char('-') + customers::linkKey(cliCode, coyCode);
}

QString invoiceContactKey(const QString& invoiceNo, const QString& cliCode)
{
    return invoiceNo.trimmed() + QLatin1Char('-') + cliCode.trimmed();
}

TaxSettings readTaxSettings(db::Connection& connection, int coyCode)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT GSTENABLED, GSTEXCL, GSTPERCENT, USETABLE1, USETABLE2 FROM CBCNTRL "
                            "WHERE COYCODE = :iCoyCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.open();
    TaxSettings tax;
    if (q.eof())
        return tax;
    tax.gstEnabled = q.asInt(QStringLiteral("GSTENABLED")) == 1;
    tax.inclusive = q.asInt(QStringLiteral("GSTEXCL")) != 1;
    tax.rate = tax.gstEnabled ? q.asDouble(QStringLiteral("GSTPERCENT")) : 0;
    tax.addTax = q.asInt(QStringLiteral("USETABLE1")) == 1;
    tax.autoCodes = q.asInt(QStringLiteral("USETABLE2")) == 1;
    return tax;
}

double gstOfAmount(double amount, const TaxSettings& tax)
{
    if (!tax.gstEnabled)
        return 0;
    return tax.inclusive ? sys::gstContent(amount, tax.rate) : sys::addedTax(amount, tax.rate);
}

QString money(double amount)
{
    return QString::number(sys::roundCents(amount), 'f', 2);
}

double lineTotal(double lineAmount, double lineGst, const TaxSettings& tax)
{
    return tax.inclusive ? lineAmount : lineAmount + lineGst;
}

QString takeInvoiceNumber(db::Connection& connection, int coyCode)
{
    db::Transaction transaction(connection);
    const qint64 next = db::nextNumber(connection, {QStringLiteral("CBCNTRL"), QStringLiteral("LASTINV"),
                                                    QStringLiteral("COYCODE = ?"), {coyCode}});
    transaction.commit();
    return QString::number(next);
}

bool invoiceNumberTaken(db::Connection& connection, int coyCode, const QString& invoiceNo)
{
    return connection
        .scalar(QStringLiteral("SELECT 1 FROM CBINVOICE WHERE COYCODE = ? AND INVOICENO = ? LIMIT 1"),
                {QString::number(coyCode), invoiceNo.trimmed()})
        .isValid();
}

double outstanding(const Settlement& s)
{
    return (s.amount + s.totDebit) - (s.amtPaid + s.totCredit + s.wrOff + s.refund);
}

PaymentState paymentState(const Settlement& s)
{
    PaymentState state;
    state.hasReceivable = true;
    const double owed = s.amount + s.totDebit;
    const double settled = s.amtPaid + s.totCredit + s.wrOff + s.refund;
    const double difference = sys::roundCents(outstanding(s));
    if (difference != 0) {
        state.hasPayments = sys::roundCents(settled) != 0;
        state.text = (difference > 0 ? kToPay : kOverPaidBy) + money(difference);
    } else if (sys::roundCents(owed) == 0) {
        state.text = kNothingPaid;
    } else {
        state.text = kPaid;
        state.fullyPaid = true;
        state.hasPayments = true;
    }
    return state;
}

std::optional<Settlement> readSettlement(db::Connection& connection, int coyCode, const QString& cliCode,
                                         const QString& invoiceNo)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT AMOUNT, TOTDEBIT, AMTPAID, TOTCREDIT, WROFF, REFUND FROM DEBTORS "
                            "WHERE CLIENTCOY = :sClientCoy AND INVOICENO = :iInvoiceNo"));
    q.bind(QStringLiteral("sClientCoy"), customers::linkKey(cliCode, coyCode));
    q.bind(QStringLiteral("iInvoiceNo"), invoiceNo.trimmed().toLongLong());
    q.open();
    if (q.eof())
        return std::nullopt;
    return Settlement{q.asDouble(QStringLiteral("AMOUNT")), q.asDouble(QStringLiteral("TOTDEBIT")),
                      q.asDouble(QStringLiteral("AMTPAID")), q.asDouble(QStringLiteral("TOTCREDIT")),
                      q.asDouble(QStringLiteral("WROFF")), q.asDouble(QStringLiteral("REFUND"))};
}

PaymentState paymentState(db::Connection& connection, int coyCode, const QString& cliCode,
                          const QString& invoiceNo)
{
    const std::optional<Settlement> settlement = readSettlement(connection, coyCode, cliCode, invoiceNo);
    if (!settlement)
        return {kNoReceivable, false, false, false};
    return paymentState(*settlement);
}

QString retainedComment(const QString& dataFolder, const QString& number)
{
    return ini::IniFile(commentsPath(dataFolder)).readString(number.trimmed(), kCommentKey);
}

void retainComment(const QString& dataFolder, const QString& number, const QString& comment)
{
    ini::IniFile file(commentsPath(dataFolder));
    file.writeString(number.trimmed(), kCommentKey, comment);
    file.save();
}

void forgetComment(const QString& dataFolder, const QString& number)
{
    ini::IniFile file(commentsPath(dataFolder));
    if (!file.sectionExists(number.trimmed()))
        return;
    file.deleteKey(number.trimmed(), kCommentKey);
    file.eraseSection(number.trimmed());
    file.save();
}

} // namespace invoicing
