// Banking one receipt: the bank row, the account's counter and balance, the receipt's marks.
#include "cashbook/ReceiptBanking.h"

#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/Query.h"
#include "platform/system/Money.h"

namespace cashbook {

QList<BankAccount> bankAccounts(db::Connection& connection, int coyCode)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT BANKCODE, ACCTNO, BANKLINK, DESC FROM CBBNKACT WHERE COYCODE = :sCoy "
                            "ORDER BY BANKCODE, ACCTNO"));
    q.bind(QStringLiteral("sCoy"), QString::number(coyCode));
    q.open();
    QList<BankAccount> accounts;
    for (; !q.eof(); q.next())
        accounts.append({q.asString(QStringLiteral("BANKCODE")).trimmed(), q.asString(QStringLiteral("ACCTNO")).trimmed(),
                         q.asString(QStringLiteral("BANKLINK")).trimmed(), q.asString(QStringLiteral("DESC")).trimmed()});
    return accounts;
}

QString depositNarrative(const QString& payMethod, const QString& invoiceNo)
{
    return payMethod.trimmed() + QLatin1Char(' ') + QStringLiteral("Payment for invoice ") + invoiceNo.trimmed();
}

ReceiptBanked bankReceipt(db::Connection& connection, int coyCode, const QString& ref, const QString& bankLink,
                          const QString& narrative)
{
    const QString coy = QString::number(coyCode);
    db::Transaction transaction(connection);
    ReceiptBanked banked;

    db::Query receipt(connection);
    receipt.setSql(QStringLiteral("SELECT AMOUNT, PAY_DATE, DEPOSITED FROM TRANJOU WHERE COYCODE = :sCoy AND REF = :sRef"));
    receipt.bind(QStringLiteral("sCoy"), coy);
    receipt.bind(QStringLiteral("sRef"), ref);
    receipt.open();
    if (receipt.eof()) {
        banked.result = ReceiptBanking::NoReceipt;
        return banked;
    }
    if (receipt.asInt(QStringLiteral("DEPOSITED")) == 1) {
        banked.result = ReceiptBanking::AlreadyBanked;
        return banked;
    }
    const sys::Money amount = receipt.asMoney(QStringLiteral("AMOUNT"));
    const QDate payDate = receipt.asDate(QStringLiteral("PAY_DATE"));
    receipt.close();

    db::Query account(connection);
    account.setSql(QStringLiteral("SELECT BANKCODE, ACCTNO FROM CBBNKACT WHERE COYCODE = :sCoy AND BANKLINK = :sLink"));
    account.bind(QStringLiteral("sCoy"), coy);
    account.bind(QStringLiteral("sLink"), bankLink);
    account.open();
    if (account.eof()) {
        banked.result = ReceiptBanking::NoAccount;
        return banked;
    }
    const QString bankCode = account.asString(QStringLiteral("BANKCODE")).trimmed();
    const QString acctNo = account.asString(QStringLiteral("ACCTNO")).trimmed();
    account.close();

    banked.tranNum = db::nextNumber(connection, {QStringLiteral("CBBNKACT"), QStringLiteral("LASTREFNO"),
                                                 QStringLiteral("COYCODE = ? AND BANKLINK = ?"), {coy, bankLink}});
    const QString bankRowLink = bankCode + QLatin1Char('-') + acctNo + QLatin1Char('-') + QString::number(banked.tranNum);
    banked.bnkTrnLnk = bankRowLink + QLatin1Char('-') + coy;

    connection.update(QStringLiteral("TRANJOU"),
                      {{QStringLiteral("BANKLINK"), bankLink}, {QStringLiteral("BNKTRNLNK"), banked.bnkTrnLnk},
                       {QStringLiteral("DEPOSITED"), 1}},
                      QStringLiteral("COYCODE = ? AND REF = ?"), {coy, ref});
    const QVariant lineLink = connection.scalar(QStringLiteral("SELECT LINKCODE FROM CBACTTR WHERE COYCODE = ? AND SRCHCODE = ?"),
                                                {coy, ref});
    const QString linkCode = lineLink.isValid() ? lineLink.toString().trimmed() : QString();
    if (lineLink.isValid())
        connection.update(QStringLiteral("CBACTTR"),
                          {{QStringLiteral("BNKLINKNO"), bankRowLink}, {QStringLiteral("BNKTRNLNK"), banked.bnkTrnLnk},
                           {QStringLiteral("HASBNKACCT"), 1}, {QStringLiteral("BANKACCT"), acctNo},
                           {QStringLiteral("REF"), QString::number(banked.tranNum)}},
                          QStringLiteral("COYCODE = ? AND SRCHCODE = ?"), {coy, ref});
    connection.insert(QStringLiteral("CBBNKTR"),
                      {{QStringLiteral("BANKCODE"), bankCode}, {QStringLiteral("COYCODE"), coyCode},
                       {QStringLiteral("BRANCH"), 1}, {QStringLiteral("BANKACCT"), acctNo},
                       {QStringLiteral("LINKCODE"), linkCode}, {QStringLiteral("TRANTYPE"), QStringLiteral("DEP")},
                       {QStringLiteral("AMOUNT"), amount.toDouble()}, {QStringLiteral("CSHACCDET"), 1},
                       {QStringLiteral("FULLCODE"), QStringLiteral(" ")}, {QStringLiteral("BANKLINK"), bankLink},
                       {QStringLiteral("BNKTRNLNK"), bankRowLink}, {QStringLiteral("PURPOSE"), QString()},
                       {QStringLiteral("FULLLINK"), bankCode + QLatin1Char('-') + acctNo + QLatin1Char('-') + linkCode},
                       {QStringLiteral("TRANNUM"), banked.tranNum}, {QStringLiteral("TRANDATE"), payDate},
                       {QStringLiteral("REASON"), narrative}, {QStringLiteral("CONFIRMED"), 0},
                       {QStringLiteral("RECONCILED"), 0}, {QStringLiteral("SOURCE"), QStringLiteral("DETAILS")}});
    connection.exec(QStringLiteral("UPDATE CBBNKACT SET CURRBAL = COALESCE(CURRBAL, 0) + ? WHERE COYCODE = ? AND BANKLINK = ?"),
                    {amount.toDouble(), coy, bankLink});
    transaction.commit();
    return banked;
}

} // namespace cashbook
