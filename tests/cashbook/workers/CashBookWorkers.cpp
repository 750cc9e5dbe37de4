// The other workstations of the cash-book tests, and the processes that are killed half-way.
#include <cstdio>

#include <QDate>

#include "cashbook/BankPosting.h"
#include "cashbook/CashBook.h"
#include "cashbook/CashEntries.h"
#include "cashbook/EntryDetails.h"
#include "cashbook/PaymentPosting.h"
#include "cashbook/RecurringRun.h"
#include "debtors/ReceiptPosting.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "support/Workers.h"

namespace {

// Runs `write` again while another workstation holds the data past the time-out.
template <class Write>
auto retried(Write write)
{
    for (;;) {
        try {
            return write();
        } catch (const db::Error& error) {
            if (!error.isBusy())
                throw;
        }
    }
}

debtors::ReceiptEntry receiptOf(const QString& invoice, qint64 cents)
{
    debtors::ReceiptEntry e;
    e.coyCode = 1;
    e.payerCode = "SMI01";
    e.invoiceNo = invoice;
    e.account = "400";
    e.payDate = QDate(2028, 2, 28);
    e.amount = sys::Money::fromCents(cents);
    e.tax = e.amount.gstContent(sys::Percent::whole(15));
    return e;
}

QStringList waitingReceipts(db::Connection& connection)
{
    db::Query q(connection);
    q.setSql("SELECT REF FROM TRANJOU WHERE COYCODE = '1' AND BANKLINK = '0-0-0' ORDER BY REF");
    q.open();
    QStringList refs;
    for (; !q.eof(); q.next())
        refs << q.asString("REF").trimmed();
    return refs;
}

} // namespace

// receipts FOLDER COUNT: records COUNT receipts of 1.00 for invoice 1043 of SMI01 (0: until
// killed), printing "REF " and each reference.
ZRC_TEST_WORKER(receipts)
{
    auto connection = db::Connection::openFolder(arguments.at(0));
    const int count = arguments.at(1).toInt();
    for (int i = 0; count == 0 || i < count; ++i) {
        const auto posted = retried([&] { return debtors::recordReceipt(*connection, receiptOf("1043", 100)); });
        std::printf("REF %s\n", qPrintable(posted.ref));
        std::fflush(stdout);
    }
    return 0;
}

// deposit FOLDER NUMBER: deposits every receipt waiting into a new deposit NUMBER of account
// 1-020100-1234567-00, printing "DEPOSITED n" (the receipts it banked) or "REFUSED n" (the receipts it was refused).
ZRC_TEST_WORKER(deposit)
{
    auto connection = db::Connection::openFolder(arguments.at(0));
    cashbook::EntryChange change;
    change.receipts = waitingReceipts(*connection);
    const cashbook::EntryKey entry{1, "1-020100-1234567-00", arguments.at(1).toLongLong()};
    const cashbook::NewEntry fresh{.deposit = true, .date = QDate(2028, 2, 29), .narrative = "Banking", .linkCode = "1"};
    const auto posted = retried([&] { return cashbook::postEntryChange(*connection, entry, change, fresh); });
    if (posted.result == cashbook::EntryPosting::Posted)
        std::printf("DEPOSITED %lld\n", static_cast<long long>(change.receipts.size()));
    else
        std::printf("REFUSED %lld\n", static_cast<long long>(change.receipts.size()));
    std::fflush(stdout);
    return 0;
}

// bankAndTakeOut FOLDER: until killed, deposits the receipts waiting into the next deposit and
// takes them out again one by one, printing "ROUND n" after each round.
ZRC_TEST_WORKER(bankAndTakeOut)
{
    auto connection = db::Connection::openFolder(arguments.at(0));
    const cashbook::NewEntry fresh{.deposit = true, .date = QDate(2028, 2, 29), .narrative = "Banking", .linkCode = "1"};
    for (qint64 round = 1;; ++round) {
        const cashbook::EntryKey entry{1, "1-020100-1234567-00", 2000000 + round};
        cashbook::EntryChange change;
        change.receipts = waitingReceipts(*connection);
        retried([&] { return cashbook::postEntryChange(*connection, entry, change, fresh); });
        db::Query lines(*connection);
        lines.setSql("SELECT " + db::identity() + " AS ID FROM CBACTTR WHERE BNKTRNLNK = ?");
        lines.bind(1, "020100-1234567-00-" + QString::number(entry.ref) + "-1");
        lines.open();
        QList<qint64> ids;
        for (; !lines.eof(); lines.next())
            ids << lines.asInt("ID");
        lines.close();
        for (qint64 id : ids) {
            cashbook::EntryChange out;
            out.removed = {id};
            retried([&] { return cashbook::postEntryChange(*connection, entry, out); });
        }
        std::printf("ROUND %lld\n", static_cast<long long>(round));
        std::fflush(stdout);
    }
    return 0;
}

// payments FOLDER COUNT: saves COUNT payments to ACME from account 1-020100-1234567-00, cheques
// and transfers by turns, each with one line of 1.00, printing "PAY n" with each number.
ZRC_TEST_WORKER(payments)
{
    auto connection = db::Connection::openFolder(arguments.at(0));
    const int count = arguments.at(1).toInt();
    for (int i = 0; i < count; ++i) {
        const bool cheque = i % 2 == 0;
        const auto numbers = retried([&] { return cashbook::reservePaymentNumbers(*connection, "1-020100-1234567-00"); });
        cashbook::PaymentEntry e{.coyCode = 1, .bankCode = "020100", .acctNo = "1234567-00",
                                 .payType = cheque ? cashbook::paymentKind::Cheque : cashbook::paymentKind::Electronic,
                                 .number = numbers->offered(cheque), .date = QDate(2028, 2, 29), .payee = "ACME"};
        if (retried([&] { return cashbook::addPayment(*connection, e, *numbers); }) != cashbook::PaymentSave::Saved)
            return 1;
        cashbook::PaymentLineEntry line{.account = "6100", .narrative = "Parts", .amount = sys::Money::whole(1)};
        const auto posted = retried([&] {
            return cashbook::postPaymentLine(*connection, {1, e.number}, line, {.overdraftAccepted = true});
        });
        if (posted.result != cashbook::PaymentPosting::Posted)
            return 2;
        std::printf("PAY %lld\n", static_cast<long long>(e.number));
        std::fflush(stdout);
    }
    return 0;
}

// paymentLines FOLDER NUMBER: until killed, adds a line of 1.00 to payment NUMBER and deletes
// every other line it added, printing "LINE n" after each.
ZRC_TEST_WORKER(paymentLines)
{
    auto connection = db::Connection::openFolder(arguments.at(0));
    const cashbook::PaymentKey key{1, arguments.at(1).toLongLong()};
    for (qint64 n = 1;; ++n) {
        cashbook::PaymentLineEntry line{.account = "6100", .narrative = "Parts", .amount = sys::Money::whole(1)};
        const auto posted =
            retried([&] { return cashbook::postPaymentLine(*connection, key, line, {.overdraftAccepted = true}); });
        if (n % 2 == 0)
            retried([&] { return cashbook::deletePaymentLine(*connection, key, posted.lineId); });
        std::printf("LINE %lld\n", static_cast<long long>(n));
        std::fflush(stdout);
    }
    return 0;
}

// bankEntries FOLDER ACCTNO OTHER COUNT: on account 020100-ACCTNO, adds COUNT entries of 1.00 by
// turns a deposit and a transfer to 020100-OTHER (0: until killed), each number taken as the bank
// transactions screen takes it, printing "ENTRY n" with each number.
ZRC_TEST_WORKER(bankEntries)
{
    auto connection = db::Connection::openFolder(arguments.at(0));
    const QString account = cashbook::accountKey(1, "020100", arguments.at(1));
    const int count = arguments.at(3).toInt();
    for (int i = 0; count == 0 || i < count; ++i) {
        const qint64 ref = retried([&] {
            db::Transaction transaction(*connection);
            const qint64 taken = cashbook::takeTransactionNumber(*connection, account);
            transaction.commit();
            return taken;
        });
        cashbook::BankEntry e;
        e.type = i % 2 == 0 ? cashbook::BankEntryType::Deposit : cashbook::BankEntryType::Transfer;
        e.ref = ref;
        e.date = QDate(2028, 2, 29);
        e.purpose = e.type == cashbook::BankEntryType::Deposit ? "400" : "";
        e.amount = sys::Money::whole(1);
        e.narrative = "Entry";
        e.source = "Misc";
        e.destBank = "020100";
        e.destAcct = arguments.at(2);
        const auto saved = retried([&] {
            return cashbook::saveBankEntry(*connection, 1, account, e, std::nullopt, {.overdraftAccepted = true});
        });
        if (saved.result != cashbook::BankPosting::Saved)
            return 1;
        std::printf("ENTRY %lld\n", static_cast<long long>(ref));
        std::fflush(stdout);
    }
    return 0;
}

// recurring FOLDER TODAY: runs company 1's recurring entries due on TODAY (yyyy-MM-dd) one at a
// time as the run form lists them, until none is due, printing "RUN date" for each posting and
// "NOTDUE date" when another workstation ran the entry first.
ZRC_TEST_WORKER(recurring)
{
    auto connection = db::Connection::openFolder(arguments.at(0));
    const QDate today = QDate::fromString(arguments.at(1), Qt::ISODate);
    for (;;) {
        const auto due = cashbook::dueRecurring(*connection, 1, today);
        if (due.empty())
            return 0;
        const auto run = retried([&] {
            return cashbook::runRecurring(*connection, 1, due.front().tranLink, due.front().nextRun);
        });
        std::printf("%s %s\n", run.result == cashbook::RecurringRunResult::Posted ? "RUN" : "NOTDUE",
                    qPrintable(due.front().nextRun.toString(Qt::ISODate)));
        std::fflush(stdout);
    }
}

// cashEntries FOLDER COUNT: adds COUNT non-bank cash entries of 1.00 on account 6100 of company 1,
// printing "ENTRY n" with each number.
ZRC_TEST_WORKER(cashEntries)
{
    auto connection = db::Connection::openFolder(arguments.at(0));
    const int count = arguments.at(1).toInt();
    for (int i = 0; i < count; ++i) {
        const cashbook::CashLineEntry e{.coyCode = 1, .account = "6100", .date = QDate(2028, 2, 29),
                                        .narrative = "Petty cash", .amount = sys::Money::whole(1)};
        const auto saved = retried([&] { return cashbook::addCashEntry(*connection, e); });
        if (saved.result != cashbook::CashLineSave::Saved)
            return 1;
        std::printf("ENTRY %lld\n", static_cast<long long>(saved.number));
        std::fflush(stdout);
    }
    return 0;
}
