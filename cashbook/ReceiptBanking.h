// Banking one customer receipt on its own: a deposit transaction in a bank account of the cash
// book, the account's counter and balance, and the receipt and its cash-journal line marked as
// banked with that transaction's links (bank-acctno-ref on the bank row, bank-acctno-ref-coy on
// the receipt and its line, as every deposit of the cash book links them). One write
// transaction: a failure leaves the receipt not banked and the account untouched.
#pragma once

#include <QString>
#include <QStringList>

#include "cashbook/BankRecords.h"

namespace db {
class Connection;
}

namespace cashbook {

enum class ReceiptBanking { Banked, NoReceipt, AlreadyBanked, NoAccount };

struct ReceiptBanked {
    ReceiptBanking result = ReceiptBanking::Banked;
    qint64 tranNum = 0;     // the bank transaction's number
    QString bnkTrnLnk;      // the receipt's and its line's link: bank-acctno-t-coy
};

// The customer receipts a deposit of the bank transactions screen takes (ui::ScreenContext::details
// of the screen "Receipts into deposit"): the deposit and its account, and the receipts chosen.
struct DepositReceipts {
    QString tranNum;     // the deposit's number as typed
    QString bankCode;    // the account's bank and number
    QString acctNo;
    QString bankLink;    // the account's BANKLINK
    QString lineLink;    // the deposit's line link, bank-acctno-ref-coy
    QStringList chosen;  // given back: the receipts to post with the deposit
};

// The default narrative of a receipt's deposit: its pay method, a blank, "Payment for invoice "
// and its invoice number.
QString depositNarrative(const QString& payMethod, const QString& invoiceNo);

// Banks the company's receipt with reference `ref` into the bank account whose key is
// `bankLink`. Refused, writing nothing, when the receipt or account is not on file or the
// receipt is already banked. Throws db::Error, having written nothing, when a write fails.
ReceiptBanked bankReceipt(db::Connection& connection, int coyCode, const QString& ref, const QString& bankLink,
                          const QString& narrative);

} // namespace cashbook
