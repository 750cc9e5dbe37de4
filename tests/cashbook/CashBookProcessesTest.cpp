// Two workstations on one data folder, and workstations killed half-way: receipt and bank entry
// numbers are never taken twice, a receipt is deposited into one deposit only, and a receipt, a
// deposit, a removal or a transfer leaves all of its rows or none.
//
// The workstations are workers/CashBookWorkers.cpp.
#include <QProcess>
#include <QSet>

#include "cashbook/PaymentPosting.h"
#include "support/Workers.h"
#include "tests/cashbook/CashBookFixture.h"

namespace cashbook_tests {
namespace {

class CashBookProcesses : public CashBookTest {
protected:
    std::unique_ptr<QProcess> start(const QString& worker, const QStringList& arguments)
    {
        auto p = std::make_unique<QProcess>();
        testing_support::startWorker(*p, worker, QStringList{folder} + arguments);
        return p;
    }
    static QStringList printed(const QByteArray& output, const QByteArray& tag)
    {
        QStringList values;
        for (const QByteArray& text : output.split('\n'))
            if (text.startsWith(tag + ' '))
                values.append(QString::fromLatin1(text.mid(tag.size() + 1).trimmed()));
        return values;
    }
    // Kills `worker` once it has printed `tag` `times` times.
    static void killAfter(QProcess& worker, const QByteArray& tag, int times)
    {
        int seen = 0;
        while (seen < times && worker.waitForReadyRead(120000))
            seen += printed(worker.readAllStandardOutput(), tag).size();
        ASSERT_GE(seen, times);
        worker.kill();
        worker.waitForFinished();
    }
    // Every receipt has its one line, the invoice's and the customer's totals are the sums of
    // the receipts, and the counter is at the highest number.
    void expectReceiptsWhole()
    {
        EXPECT_EQ(count("TRANJOU T", "(SELECT COUNT(*) FROM CBACTTR L WHERE L.SRCHCODE = T.REF) <> 1"), 0);
        EXPECT_EQ(count("CBACTTR", "REASON = 'PAY'"), count("TRANJOU"));
        EXPECT_NEAR(amtPaid("1043"), number("SELECT COALESCE(SUM(AMOUNT), 0) FROM TRANJOU WHERE INVOICENO = '1043'"), 0.001);
        EXPECT_NEAR(customerPaid(), number("SELECT COALESCE(SUM(AMOUNT), 0) FROM TRANJOU"), 0.001);
        EXPECT_EQ(payRef(), number("SELECT MAX(TRANNO) FROM TRANJOU"));
    }
    // Every bank row amounts to its lines, the balance moved by exactly the bank rows, and a
    // receipt is deposited exactly when its line is banked, in the same deposit.
    static inline const QString kSavings = QStringLiteral("1-020100-555-01");
    void addSavings()
    {
        ASSERT_EQ(cashbook::addBankAccount(*connection, 1, {.bankCode = "020100", .acctNo = "555-01",
                                                            .description = "Savings", .lastRef = "41"})
                      .result,
                  cashbook::AccountSave::Saved);
        setBalance(500, kSavings);
    }
    void expectBankEntriesWhole()
    {
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM (SELECT DISTINCT BANKLINK, TRANNUM FROM CBBNKTR) D").toInt(), count("CBBNKTR"));
        QSet<QString> sent;
        QSet<QString> received;
        db::Query q(*connection);
        q.setSql("SELECT TRANNUM, DESTACCT, SOURCEACCT, TRANREF FROM CBBNKTR WHERE TRANTYPE = 'TR'");
        q.open();
        for (; !q.eof(); q.next()) {
            if (!q.asString("DESTACCT").trimmed().isEmpty())
                sent << QString::number(qint64(q.asDouble("TRANNUM"))) + "-" + q.asString("DESTACCT").trimmed();
            else
                received << q.asString("TRANREF").trimmed();
        }
        q.close();
        EXPECT_EQ(sent, received);
        for (const auto& [link, start] : {std::pair{kAccount, 1000.00}, std::pair{kSavings, 500.00}}) {
            EXPECT_NEAR(number("SELECT CURRBAL FROM CBBNKACT WHERE BANKLINK = ?", {link}),
                        start + number("SELECT COALESCE(SUM(AMOUNT), 0) FROM CBBNKTR WHERE BANKLINK = ?", {link}), 0.001)
                << link.toStdString();
            EXPECT_GE(number("SELECT LASTREFNO FROM CBBNKACT WHERE BANKLINK = ?", {link}),
                      number("SELECT COALESCE(MAX(TRANNUM), 0) FROM CBBNKTR WHERE BANKLINK = ?", {link}));
        }
        EXPECT_EQ(count("CBACTTR", "REASON = 'DEP'"), count("CBBNKTR", "TRANTYPE = 'DEP'"));
    }
    void expectDepositsWhole()
    {
        EXPECT_EQ(count("CBBNKTR B", "ABS(B.AMOUNT - (SELECT COALESCE(SUM(L.AMOUNT), 0) FROM CBACTTR L "
                                     "WHERE L.BNKTRNLNK = B.BNKTRNLNK || '-1')) > 0.001"),
                  0);
        EXPECT_NEAR(balance(), 1000.00 + number("SELECT COALESCE(SUM(AMOUNT), 0) FROM CBBNKTR"), 0.001);
        EXPECT_EQ(count("TRANJOU T", "T.DEPOSITED <> (SELECT L.HASBNKACCT FROM CBACTTR L WHERE L.SRCHCODE = T.REF) "
                                     "OR T.BNKTRNLNK <> (SELECT L.BNKTRNLNK FROM CBACTTR L WHERE L.SRCHCODE = T.REF)"),
                  0);
    }
};

TEST_F(CashBookProcesses, TwoWorkstationsRecordingReceiptsForOneCustomerNeverShareANumber)
{
    constexpr int kEach = 30;
    auto first = start("receipts", {QString::number(kEach)});
    auto second = start("receipts", {QString::number(kEach)});
    QStringList refs;
    for (QProcess* p : {first.get(), second.get()}) {
        ASSERT_TRUE(p->waitForFinished(240000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
        refs += printed(p->readAllStandardOutput(), "REF");
    }
    EXPECT_EQ(refs.size(), 2 * kEach);
    EXPECT_EQ(QSet<QString>(refs.begin(), refs.end()).size(), refs.size());
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT REF) FROM TRANJOU").toInt(), 2 * kEach);
    EXPECT_EQ(payRef(), 7 + 2 * kEach);
    expectReceiptsWhole();
}

TEST_F(CashBookProcesses, TwoWorkstationsDepositingTheSameReceiptsBankThemOnce)
{
    for (double amount : {10.00, 20.00, 30.00})
        post(receipt("1043", amount));
    auto first = start("deposit", {"1000001"});
    auto second = start("deposit", {"1000002"});
    QStringList deposited;
    QStringList refused;
    for (QProcess* p : {first.get(), second.get()}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
        const QByteArray output = p->readAllStandardOutput();
        deposited += printed(output, "DEPOSITED");
        refused += printed(output, "REFUSED");
    }
    // One banked all three; the other found them banked (or found none waiting) and wrote nothing.
    EXPECT_TRUE(deposited.contains("3"));
    EXPECT_EQ(deposited.size() + refused.size(), 2);
    EXPECT_EQ(count("CBBNKTR"), 1);
    EXPECT_EQ(count("TRANJOU", "DEPOSITED = 1"), 3);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT BNKTRNLNK) FROM TRANJOU").toInt(), 1);
    EXPECT_DOUBLE_EQ(number("SELECT AMOUNT FROM CBBNKTR"), 60.00);
    EXPECT_DOUBLE_EQ(balance(), 1060.00);
    expectDepositsWhole();
}

TEST_F(CashBookProcesses, AWorkstationKilledWhileRecordingReceiptsLeavesThemWhole)
{
    for (int round = 0; round < 2; ++round) {
        auto worker = start("receipts", {"0"});
        killAfter(*worker, "REF", 4 + 3 * round);
    }
    EXPECT_GE(count("TRANJOU"), 10);
    expectReceiptsWhole();
    // Nothing is left locked: this workstation records one at once.
    post(receipt("1043", 1.00));
    expectReceiptsWhole();
}

TEST_F(CashBookProcesses, AWorkstationKilledWhileDepositingAndTakingOutLeavesEachPostingWhole)
{
    for (int i = 0; i < 6; ++i)
        post(receipt("1043", 5.00 + i));
    for (int round = 0; round < 2; ++round) {
        auto worker = start("bankAndTakeOut", {});
        killAfter(*worker, "ROUND", 2 + round);
    }
    expectDepositsWhole();
    // Whatever the kill left deposited is deposited whole; the rest waits and banks at once.
    cashbook::EntryChange change;
    db::Query waiting(*connection);
    waiting.setSql("SELECT REF FROM TRANJOU WHERE BANKLINK = '0-0-0'");
    waiting.open();
    for (; !waiting.eof(); waiting.next())
        change.receipts << waiting.asString("REF").trimmed();
    waiting.close();
    if (!change.receipts.isEmpty()) {
        EXPECT_EQ(post(3000000, change, true).result, cashbook::EntryPosting::Posted);
    }
    EXPECT_EQ(count("TRANJOU", "DEPOSITED = 0"), 0);
    expectDepositsWhole();
}

// Two workstations saving payments on one account at once: no number is used twice, no
// counter falls behind a number used, and the balance falls by exactly the payments.
TEST_F(CashBookProcesses, TwoWorkstationsSavePaymentsOnOneAccount)
{
    connection->exec("UPDATE CBBNKACT SET LASTCHQ = 100, LASTREFNO = 40");
    auto a = start("payments", {"15"});
    auto b = start("payments", {"15"});
    for (QProcess* p : {a.get(), b.get()}) {
        ASSERT_TRUE(p->waitForFinished(240000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    const QStringList numbers = printed(a->readAllStandardOutput(), "PAY") + printed(b->readAllStandardOutput(), "PAY");
    EXPECT_EQ(numbers.size(), 30);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 30);
    EXPECT_EQ(count("CBCHHDR"), 30);
    EXPECT_EQ(number("SELECT COUNT(DISTINCT TRANNUM) FROM CBBNKTR"), 30);
    EXPECT_GE(number("SELECT LASTCHQ FROM CBBNKACT"), number("SELECT MAX(TRANNUM) FROM CBCHHDR WHERE PAYTYPE = 'CHQ'"));
    EXPECT_GE(number("SELECT LASTREFNO FROM CBBNKACT"), number("SELECT MAX(TRANNUM) FROM CBCHHDR WHERE PAYTYPE = 'EDI'"));
    EXPECT_NEAR(balance(), 1000.00 - 30.00, 0.001);
    EXPECT_NEAR(number("SELECT SUM(AMOUNT) FROM CBBNKTR"), -30.00, 0.001);
}

// A workstation killed while it saves and deletes payment lines leaves every line with its
// journal line, and the header, bank row and balance agreeing with the lines.
TEST_F(CashBookProcesses, APaymentLineSaveKilledHalfWayLeavesAllOrNothing)
{
    const auto numbers = cashbook::reservePaymentNumbers(*connection, kAccount);
    cashbook::PaymentEntry e{.coyCode = 1, .bankCode = "020100", .acctNo = "1234567-00",
                             .payType = cashbook::paymentKind::Electronic, .number = numbers->transfer(),
                             .date = QDate(2028, 2, 29), .payee = "ACME"};
    ASSERT_EQ(cashbook::addPayment(*connection, e, *numbers), cashbook::PaymentSave::Saved);
    auto worker = start("paymentLines", {QString::number(e.number)});
    killAfter(*worker, "LINE", 25);
    const double lines = number("SELECT COALESCE(SUM(TOT_AMT), 0) FROM CBCHQDET");
    EXPECT_NEAR(number("SELECT AMOUNT FROM CBCHHDR"), lines, 0.001);
    EXPECT_NEAR(number("SELECT AMOUNT FROM CBBNKTR WHERE TRANTYPE = 'CHQ'"), -lines, 0.001);
    EXPECT_NEAR(balance(), 1000.00 - lines, 0.001);
    EXPECT_EQ(count("CBACTTR", "REASON = 'CHQ'"), count("CBCHQDET"));
    EXPECT_EQ(number("SELECT NUMLINES FROM CBCHHDR"), count("CBCHQDET"));
}

// Two workstations adding deposits and transfers on the same two accounts, each sending from
// its own: no number is taken twice on an account, every transfer has its receiving row, and
// each balance moves by exactly its rows.
TEST_F(CashBookProcesses, TwoWorkstationsAddingEntriesAndTransfersOnTwoAccounts)
{
    addSavings();
    auto a = start("bankEntries", {"1234567-00", "555-01", "20"});
    auto b = start("bankEntries", {"555-01", "1234567-00", "20"});
    for (QProcess* p : {a.get(), b.get()}) {
        ASSERT_TRUE(p->waitForFinished(240000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(count("CBBNKTR"), 60);  // 20 deposits, 20 transfers of two rows
    expectBankEntriesWhole();
}

TEST_F(CashBookProcesses, AWorkstationKilledWhileAddingTransfersLeavesEachWhole)
{
    addSavings();
    for (int round = 0; round < 2; ++round) {
        auto worker = start("bankEntries", {"1234567-00", "555-01", "0"});
        killAfter(*worker, "ENTRY", 5 + 4 * round);
    }
    EXPECT_GE(count("CBBNKTR"), 14);
    expectBankEntriesWhole();
}

// Two workstations adding non-bank cash entries at once, after an entry written before the
// company's counter: every entry has a number of its own, above the old one.
TEST_F(CashBookProcesses, TwoWorkstationsAddingCashEntriesNeverTakeOneNumber)
{
    insert("CBACTTR", {{"COYCODE", "1"}, {"ACCTCODE", "6100"}, {"REASON", "CSH"}, {"TRANNUM", 7},
                       {"BNKLINKNO", "0-0-0"}, {"HASBNKACCT", 0}, {"AMOUNT", 1.0}, {"BUSAMT", 1.0}});
    constexpr int kEach = 25;
    auto a = start("cashEntries", {QString::number(kEach)});
    auto b = start("cashEntries", {QString::number(kEach)});
    QStringList numbers;
    for (QProcess* p : {a.get(), b.get()}) {
        ASSERT_TRUE(p->waitForFinished(240000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        numbers += printed(p->readAllStandardOutput(), "ENTRY");
    }
    EXPECT_EQ(numbers.size(), 2 * kEach);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 2 * kEach);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT TRANNUM) FROM CBACTTR").toInt(), 2 * kEach + 1);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT SRCHCODE) FROM CBACTTR WHERE TRANNUM > 7").toInt(), 2 * kEach);
    EXPECT_EQ(number("SELECT MIN(TRANNUM) FROM CBACTTR WHERE TRANNUM > 7"), 8);
    EXPECT_EQ(number("SELECT LSTTRANNO FROM CBCNTRL WHERE COYCODE = 1"), 7 + 2 * kEach);
}

} // namespace
} // namespace cashbook_tests
