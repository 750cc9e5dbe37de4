// A month of mixed cash-book work, posted as the screens post it, exported as the own file pair
// and imported into an empty data folder: the bank accounts come back with the same balances,
// the same bank rows and the same bank statements, and the same income statement.
#include <QDir>

#include "cashbook/BankPosting.h"
#include "cashbook/CBBankStatementRptForm.h"
#include "cashbook/PaymentPosting.h"
#include "finreports/Statements.h"
#include "maintenance/Interchange.h"
#include "tests/cashbook/CashBookFixture.h"

namespace {

using cashbook_tests::kAccount;
using cashbook_tests::m;

const QString kSavings = QStringLiteral("1-020100-555-01");
// 2028 is a leap year, so the month ends on the 29th. The export, the bank statements and the
// income statement share this range, and the interest and the fees are dated on its last day, so a
// range that left out its end date would lose them.
const QDate kFrom{2028, 2, 1};
const QDate kTo{2028, 2, 29};

// The first folder's postings are read by bankViews(), exported, and compared with what
// bankViews() reads from a second folder after the import. books() and openingBalances() give that
// second folder what the compared views rest on besides the imported transactions.
class InterchangeRoundTrip : public cashbook_tests::CashBookTest {
protected:
    // What the books of company 1 hold besides their documents, in a new data folder: the chart
    // of accounts and the bank.
    void books()
    {
        rows().company().name("Harbour Marine").code("HM").gst(15).set("GSTTYPE", "P").add();
        insert("CBCOY", {{"COYCODE", 1}, {"LINKCODE", "1-1"}, {"DEPTCODE", "WS"}, {"BUSNAME", "Workshop"},
                         {"GSTENABLED", 1}, {"BRANCH", 1}});
        // Interest (440) and bank fees (6200) are added with 0, and entry() likewise posts both
        // without tax.
        addAccount("400", "Sales", "INC");
        addAccount("410", "Workshop sales", "INC", 1, 0, "1-1");
        addAccount("440", "Interest", "INC", 0);
        addAccount("6100", "Parts", "EXP");
        addAccount("6200", "Bank fees", "EXP", 0);
        ASSERT_EQ(cashbook::addBank(*connection, {.code = "020100", .name = "Harbour Bank", .branch = "Quay St"}),
                  cashbook::BankSave::Saved);
        rows().bankAccount("020100", "1234567-00").description("Cheque account").add();
    }

    // The savings account beside the cheque account, and both accounts' opening balances.
    void openingBalances()
    {
        // CURRBAL and OPENBAL get the same figure, so each account starts with no movements behind
        // its balance. The savings row is inserted here, but the cheque account is only updated:
        // its row must exist before this runs, or the UPDATE touches nothing.
        rows().bankAccount("020100", "555-01").description("Savings").set("CURRBAL", 500).set("OPENBAL", 500).add();
        connection->exec("UPDATE CBBNKACT SET CURRBAL = 1000, OPENBAL = 1000 WHERE BANKLINK = ?", {kAccount});
    }

    // Posts one entry of company 1 on the cheque account. An empty purpose goes with a transfer,
    // which names a destination account instead of a ledger account.
    void entry(cashbook::BankEntryType type, double amount, const QString& purpose, const QDate& day)
    {
        cashbook::BankEntry e;
        e.type = type;
        // The last reference is read again on each call, so no number is carried between calls.
        // The account must exist, as the result is used without a check.
        e.ref = cashbook::bankAccountByKey(*connection, kAccount)->lastRef + 1;
        e.date = day;
        e.purpose = purpose;
        e.amount = m(amount);
        // The tax is the part contained in the amount, not added to it: 115.00 at 15% holds 15.00
        // and 23.00 holds 3.00. Interest, fees and transfers carry none.
        e.tax = purpose == "440" || purpose == "6200" || purpose.isEmpty() ? m(0) : e.amount.gstContent(sys::Percent::whole(15));
        e.narrative = "Entry " + purpose;
        e.source = "Misc";
        if (type == cashbook::BankEntryType::Transfer) {
            e.destBank = "020100";
            e.destAcct = "555-01";
        }
        auto posted = cashbook::saveBankEntry(*connection, 1, kAccount, e, std::nullopt);
        // A question means the posting waits for the user's consent. The same entry, with the same
        // reference, is posted again with the overdraft accepted; any other result, or a second
        // question, fails the check below.
        if (posted.result == cashbook::BankPosting::Question)
            posted = cashbook::saveBankEntry(*connection, 1, kAccount, e, std::nullopt, {.overdraftAccepted = true});
        ASSERT_EQ(posted.result, cashbook::BankPosting::Saved) << cashbook::bankPostingText(posted.result).toStdString();
    }

    void payA77()
    {
        // The number has to be reserved first: the payment is added under it, and the line is then
        // posted to the payment by company and number.
        const auto numbers = cashbook::reservePaymentNumbers(*connection, kAccount);
        ASSERT_TRUE(numbers.has_value());
        cashbook::PaymentEntry e{.coyCode = 1, .bankCode = "020100", .acctNo = "1234567-00",
                                 .payType = cashbook::paymentKind::Cheque, .number = numbers->offered(true),
                                 .date = QDate(2028, 2, 20), .payee = "ACME"};
        ASSERT_EQ(cashbook::addPayment(*connection, e, *numbers), cashbook::PaymentSave::Saved);
        // The tax is what 80.00 contains at 15%: 80 x 15 / 115 = 10.43. The charge line's key is
        // read from the supplier's rows, so charge A77 must already be in the folder.
        cashbook::PaymentLineEntry l{.account = "6100", .narrative = "A77", .amount = m(80), .tax = m(10.43),
                                     .invoiceNo = "A77",
                                     .chargeLine = text("SELECT INVSUPLINE FROM CBCRDET WHERE INVOICENO = 'A77'")};
        auto posted = cashbook::postPaymentLine(*connection, {1, e.number}, l);
        if (posted.result == cashbook::PaymentPosting::Question)
            posted = cashbook::postPaymentLine(*connection, {1, e.number}, l, {.overdraftAccepted = true});
        ASSERT_EQ(posted.result, cashbook::PaymentPosting::Posted);
    }

    // Everything a user reads of the month's cash book.
    QStringList bankViews()
    {
        QStringList views;
        // Both accounts are read so that a transfer is checked at its two ends, not just where it
        // was entered.
        for (const char* acct : {"1234567-00", "555-01"}) {
            views << QStringLiteral("%1 balance %2").arg(acct).arg(number("SELECT CURRBAL FROM CBBNKACT WHERE ACCTNO = ?", {acct}));
            db::Query q(*connection);
            // The fixed order matters, because the two lists are compared item by item and the
            // same rows in another order would count as a difference.
            q.setSql("SELECT TRANNUM, TRANDATE, TRANTYPE, SOURCE, AMOUNT, REASON, CSHACCDET FROM CBBNKTR "
                     "WHERE BANKACCT = :acct ORDER BY TRANNUM");
            q.bind("acct", QString(acct));
            q.open();
            for (; !q.eof(); q.next())
                views << QStringList{acct, q.asString("TRANNUM"), q.asDate("TRANDATE").toString(Qt::ISODate),
                                     q.asString("TRANTYPE"), q.asString("SOURCE"), q.asMoney("AMOUNT").text(),
                                     q.asString("REASON"), q.asString("CSHACCDET")}
                             .join('|');
            cashbook::TCBBankStatementRptForm statement;
            statement.iCoyCode = "1";
            statement.sAcctNo = acct;
            statement.dFrom = kFrom;
            statement.dTo = kTo;
            views << statement.build(*connection).texts();
        }
        // The income statement covers company 1 for the same month, so the ledger side of the
        // import is compared as well as the bank side.
        const finreports::Statement income = finreports::incomeStatement(*connection, {1, kFrom, kTo});
        for (const finreports::StatementLine& line : income.lines)
            views << QStringList{line.code, line.caption, QStringList(line.amounts.begin(), line.amounts.end()).join('|')}
                         .join(' ');
        return views;
    }
};

TEST_F(InterchangeRoundTrip, AMonthOfCashBookWorkComesBackWhole)
{
    openingBalances();
    // Two receipts deposited together, cash lines banked in one entry, a deposit, a withdrawal,
    // interest, fees, a transfer to the savings account and a cheque paying a supplier charge.
    cashbook::EntryChange receipts;
    receipts.receipts = {post(receipt("1043", 100.00)), post(receipt("1044", 50.00))};
    ASSERT_EQ(post(1000001, receipts, true).result, cashbook::EntryPosting::Posted);
    cashbook::EntryChange cash;
    cash.lines = {cashLine("400", 40.00), cashLine("6100", 15.00)};
    ASSERT_EQ(post(1000002, cash, true).result, cashbook::EntryPosting::Posted);
    // The two entries above were posted under numbers given by the test. Setting the last
    // reference to 1000002 makes entry() go on from 1000003 instead of from whatever the account
    // held.
    connection->exec("UPDATE CBBNKACT SET LASTREFNO = 1000002 WHERE BANKLINK = ?", {kAccount});
    entry(cashbook::BankEntryType::Deposit, 115.00, "400", QDate(2028, 2, 3));
    entry(cashbook::BankEntryType::Withdrawal, 23.00, "6100", QDate(2028, 2, 10));
    entry(cashbook::BankEntryType::Interest, 2.50, "440", QDate(2028, 2, 29));
    entry(cashbook::BankEntryType::Fees, 5.00, "6200", QDate(2028, 2, 29));
    // Dated the 15th but posted after the entries of the 29th, so the order of posting differs
    // from the order of dates.
    entry(cashbook::BankEntryType::Transfer, 50.00, "", QDate(2028, 2, 15));
    payA77();
    // The export finds a line's account by its full code: the accounts carry the form the
    // postings gave their lines.
    {
        db::Query q(*connection);
        q.setSql("SELECT DISTINCT ACCTCODE, FULLCODE FROM CBACTTR WHERE COYCODE = '1'");
        q.open();
        QList<QPair<QString, QString>> codes;
        for (; !q.eof(); q.next())
            codes << qMakePair(q.asString("ACCTCODE"), q.asString("FULLCODE"));
        // The pairs are collected and the query closed before the accounts are updated, so no
        // update runs while the result is still being read.
        q.close();
        for (const auto& [account, full] : codes)
            connection->update("CBACCDET", {{"FULLCODE", full}}, "COYCODE = '1' AND ACCTCODE = ?", {account});
    }
    // This must be read before makeFolder() below, since bankViews() reads whichever folder the
    // connection is on.
    const QStringList before = bankViews();

    const QString exchange = folders.path("exchange");
    QDir().mkpath(exchange);
    const auto exported = maintenance::exportTransactions(
        *connection, maintenance::ExportFormat::OwnPair, {.folder = exchange, .coyCode = 1, .start = kFrom, .end = kTo});
    // The import needs the files written here, so a failed export ends the test instead of showing
    // up later as a failed import.
    ASSERT_EQ(exported.outcome, maintenance::ExportOutcome::Done) << exported.failure.toStdString();

    // An empty data folder with the same books.
    makeFolder();
    books();
    // The order counts: books() adds the cheque account that openingBalances() updates. The
    // accounts stand at 1000 and 500 again, so the import has to bring the month's movements to
    // reach the earlier balances.
    openingBalances();
    const auto imported = maintenance::importPair(*connection, {.coyCode = 1,
                                                                .ledgerFile = QDir(exchange).filePath("ZRCExp.csv"),
                                                                .bankFile = QDir(exchange).filePath("ZRCBnk.csv")});
    ASSERT_TRUE(imported.ok) << imported.failure.toStdString();
    // Rejected rows are counted apart from the overall result, so both are checked, and the log is
    // shown if a row was refused.
    EXPECT_EQ(imported.errors, 0) << imported.log.join('\n').toStdString();
    EXPECT_EQ(bankViews(), before);
}

} // namespace
