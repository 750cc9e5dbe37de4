// Banking one receipt: the bank row, the account's counter and balance, the receipt's marks.
#include "cashbook/ReceiptBanking.h"

#include "cashbook/CashBook.h"
#include "company/JournalLines.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/system/Money.h"

namespace cashbook {

// Turns one customer receipt into a deposit in a bank account. bankReceipt makes its checks first,
// then takes a transaction number, builds the links from it and writes the receipt, its journal
// lines, the bank row and the balance. All of this runs in one transaction that is committed at
// the very end, so the steps stand or fall together. depositNarrative supplies a default text that
// a caller can pass in as the narrative.
QString depositNarrative(const QString& payMethod, const QString& invoiceNo)
{
    // " Cheque " and " 1024 " give "Cheque Payment for invoice 1024"; an empty pay method leaves a
    // leading blank.
    return payMethod.trimmed() + QLatin1Char(' ') + QStringLiteral("Payment for invoice ") + invoiceNo.trimmed();
}

ReceiptBanked bankReceipt(db::Connection& connection, int coyCode, const QString& ref, const QString& bankLink,
                          const QString& narrative)
{
    // Company codes are compared as text in the receipt query and against the account below, while
    // the bank row and the line link take the number.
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
    // Keeps a receipt from being banked twice, which would raise the balance twice.
    if (receipt.asInt(QStringLiteral("DEPOSITED")) == 1) {
        banked.result = ReceiptBanking::AlreadyBanked;
        return banked;
    }
    const sys::Money amount = receipt.asMoney(QStringLiteral("AMOUNT"));
    const QDate payDate = receipt.asDate(QStringLiteral("PAY_DATE"));
    receipt.close();

    const std::optional<BankAccountRow> account = bankAccountByKey(connection, bankLink);
    // An account belonging to another company is refused just like one that is not on file.
    if (!account || account->coyCode != coy) {
        banked.result = ReceiptBanking::NoAccount;
        return banked;
    }
    const QString bankCode = account->bankCode;
    const QString acctNo = account->acctNo;

    // Taken only after every check has passed, so a refusal uses up no number.
    banked.tranNum = takeTransactionNumber(connection, bankLink);
    // Two links from one number: bank B1, account 123, number 45 and company 1 give B1-123-45 for
    // the bank row and B1-123-45-1 for the receipt and its lines.
    const QString bankRowLink = entryLink(bankCode, acctNo, banked.tranNum);
    banked.bnkTrnLnk = lineLink(bankRowLink, coyCode);

    connection.update(QStringLiteral("TRANJOU"),
                      {{QStringLiteral("BANKLINK"), bankLink}, {QStringLiteral("BNKTRNLNK"), banked.bnkTrnLnk},
                       {QStringLiteral("DEPOSITED"), 1}},
                      QStringLiteral("COYCODE = ? AND REF = ?"), {coy, ref});
    // Filled while the journal lines are changed and needed by the insert below, so that order
    // matters. With several matching lines the last one's code is kept; with none it stays empty.
    QString linkCode;
    company::changeJournalLines(connection, QStringLiteral("COYCODE = ? AND SRCHCODE = ?"), {coy, ref},
                                [&](company::JournalLine& line) {
                                    linkCode = line.linkCode.trimmed();
                                    line.markBanked(bankRowLink, banked.bnkTrnLnk, acctNo);
                                    line.ref = QString::number(banked.tranNum);
                                });
    // BNKTRNLNK holds the link without the company here, unlike the same column on the receipt.
    // The row is dated with the receipt's pay date, not today's.
    connection.insert(QStringLiteral("CBBNKTR"),
                      {{QStringLiteral("BANKCODE"), bankCode}, {QStringLiteral("COYCODE"), coyCode},
                       {QStringLiteral("BRANCH"), 1}, {QStringLiteral("BANKACCT"), acctNo},
                       {QStringLiteral("LINKCODE"), linkCode}, {QStringLiteral("TRANTYPE"), bankType::Deposit},
                       {QStringLiteral("AMOUNT"), QVariant::fromValue(amount)}, {QStringLiteral("CSHACCDET"), 1},
                       {QStringLiteral("FULLCODE"), QStringLiteral(" ")}, {QStringLiteral("BANKLINK"), bankLink},
                       {QStringLiteral("BNKTRNLNK"), bankRowLink}, {QStringLiteral("PURPOSE"), QString()},
                       {QStringLiteral("FULLLINK"), fullLink(bankCode, acctNo, linkCode)},
                       {QStringLiteral("TRANNUM"), banked.tranNum}, {QStringLiteral("TRANDATE"), payDate},
                       {QStringLiteral("REASON"), narrative}, {QStringLiteral("CONFIRMED"), 0},
                       {QStringLiteral("RECONCILED"), 0}, {QStringLiteral("SOURCE"), source::Details}});
    // The same amount as on the bank row, so balance and rows stay in step.
    moveBalance(connection, bankLink, amount);
    transaction.commit();
    return banked;
}

} // namespace cashbook
