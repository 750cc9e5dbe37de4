// Bank entries posted with their journal line and the balances of their accounts: the balance
// rule with its overdraft questions for each type added, edited and deleted; transfers with both
// rows and both balances; the GST lock; the checks both modes make; opening balances.
#include "cashbook/BankPosting.h"
#include "tests/cashbook/CashBookFixture.h"

namespace cashbook_tests {
namespace {

using cashbook::BankEntry;
using cashbook::BankEntryType;
using cashbook::BankPosting;

inline const QString kSavings = QStringLiteral("1-020100-555-01");

class BankPostingTest : public CashBookTest {
protected:
    void SetUp() override
    {
        CashBookTest::SetUp();
        ASSERT_EQ(cashbook::addBankAccount(*connection, 1, {.bankCode = "020100", .acctNo = "555-01",
                                                            .description = "Savings", .lastRef = "41"})
                      .result,
                  cashbook::AccountSave::Saved);
        setBalance(500, kSavings);
    }
    static BankEntry entry(BankEntryType type, double amount, const QString& purpose = "400", qint64 ref = 1000001)
    {
        BankEntry e;
        e.type = type;
        e.ref = ref;
        e.date = QDate(2028, 2, 29);
        e.purpose = purpose;
        e.amount = m(amount);
        e.narrative = "Entry";
        e.source = "Misc";
        if (type == BankEntryType::Transfer) {
            e.purpose.clear();
            e.destBank = "020100";
            e.destAcct = "555-01";
        }
        return e;
    }
    // Saves, answering the overdraft question with `yes`.
    cashbook::BankPosted save(const BankEntry& e, std::optional<qint64> previous = std::nullopt, bool yes = true,
                              const QString& account = kAccount)
    {
        auto posted = cashbook::saveBankEntry(*connection, 1, account, e, previous);
        if (posted.result == BankPosting::Question && yes)
            posted = cashbook::saveBankEntry(*connection, 1, account, e, previous, {.overdraftAccepted = true});
        return posted;
    }
    cashbook::BankPosted remove(qint64 ref, bool yes = true, const QString& account = kAccount)
    {
        auto posted = cashbook::deleteBankEntry(*connection, 1, account, ref);
        if (posted.result == BankPosting::Question && yes)
            posted = cashbook::deleteBankEntry(*connection, 1, account, ref, {.overdraftAccepted = true});
        return posted;
    }
    double balanceOf(const QString& link) { return number("SELECT CURRBAL FROM CBBNKACT WHERE BANKLINK = ?", {link}); }
    void setOverdraft(int allow, double limit)
    {
        connection->exec("UPDATE CBBNKACT SET ALLOWOD = ?, ODAMOUNT = ? WHERE BANKLINK = ?", {allow, limit, kAccount});
    }
};

// The balance rule: N = C + the row's signed amount after − before; every type but a deposit
// asks when N goes below 0 without an overdraft, or below the limit with one. A No writes nothing.
TEST_F(BankPostingTest, BalanceRuleWithItsQuestionsForEveryTypeAndOperation)
{
    enum Op { Add, Edit, Delete };
    struct Case {
        const char* name;
        BankEntryType type;
        Op op;
        double start;       // CURRBAL before the operation (after any earlier add)
        double first;       // amount added first (edit and delete)
        double amount;      // amount of the add or edit
        int allow;
        double limit;
        QString question;
        double afterYes;
    };
    const QString none;
    const Case cases[] = {
        {"deposit add never asks", BankEntryType::Deposit, Add, -30, 0, 50, 0, 0, none, 20},
        {"withdrawal add over balance", BankEntryType::Withdrawal, Add, 30, 0, 50, 0, 0,
         cashbook::OverdraftNotPermittedText, -20},
        {"withdrawal within the limit", BankEntryType::Withdrawal, Add, 100, 0, 150, 1, -100, none, -50},
        {"withdrawal beyond the limit", BankEntryType::Withdrawal, Add, 100, 0, 250, 1, -100,
         cashbook::OverdraftLimitText, -150},
        {"fees add over balance", BankEntryType::Fees, Add, 10, 0, 20, 0, 0, cashbook::OverdraftNotPermittedText, -10},
        {"interest add raises", BankEntryType::Interest, Add, -10, 0, 5, 0, 0, cashbook::OverdraftNotPermittedText, -5},
        {"deposit edited down below 0 asks nothing", BankEntryType::Deposit, Edit, 10, 100, 80, 0, 0, none, -10},
        {"withdrawal edited up", BankEntryType::Withdrawal, Edit, 100, 50, 180, 0, 0,
         cashbook::OverdraftNotPermittedText, -30},
        {"withdrawal edited down", BankEntryType::Withdrawal, Edit, 100, 50, 20, 0, 0, none, 130},
        {"deposit deleted below 0 asks nothing", BankEntryType::Deposit, Delete, 10, 100, 0, 0, 0, none, -90},
        {"interest deleted below 0", BankEntryType::Interest, Delete, 10, 100, 0, 0, 0,
         cashbook::OverdraftNotPermittedText, -90},
        {"withdrawal deleted raises", BankEntryType::Withdrawal, Delete, 10, 100, 0, 0, 0, none, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool yes : {false, true}) {
            connection->exec("DELETE FROM CBBNKTR");
            connection->exec("DELETE FROM CBACTTR");
            setBalance(balanceOf(kSavings), kSavings);  // what earlier cases moved, as its opening
            const QString purpose = c.type == BankEntryType::Withdrawal || c.type == BankEntryType::Fees ? "6100" : "400";
            setOverdraft(c.allow, c.limit);
            if (c.op != Add) {
                ASSERT_EQ(save(entry(c.type, c.first, purpose)).result, BankPosting::Saved);
            }
            setBalance(c.start);
            cashbook::BankPosted posted;
            if (c.op == Add)
                posted = save(entry(c.type, c.amount, purpose), std::nullopt, yes);
            else if (c.op == Edit)
                posted = save(entry(c.type, c.amount, purpose), 1000001, yes);
            else
                posted = remove(1000001, yes);
            if (!yes && !c.question.isEmpty()) {
                EXPECT_EQ(posted.result, BankPosting::Question);
                EXPECT_EQ(posted.question, c.question);
                EXPECT_DOUBLE_EQ(balance(), c.start);
                EXPECT_EQ(count("CBBNKTR"), c.op == Add ? 0 : 1);
                EXPECT_EQ(count("CBACTTR"), c.op == Add ? 0 : 1);
                if (c.op == Edit) {
                    EXPECT_DOUBLE_EQ(std::abs(bankRow(1000001, "AMOUNT").toDouble()), c.first);
                }
                continue;
            }
            EXPECT_EQ(posted.result, BankPosting::Saved);
            EXPECT_DOUBLE_EQ(balance(), c.afterYes);
            EXPECT_EQ(posted.balance, m(c.afterYes));
            EXPECT_EQ(count("CBBNKTR"), c.op == Delete ? 0 : 1);
            EXPECT_EQ(count("CBACTTR"), c.op == Delete ? 0 : 1);
        }
    }
}

TEST_F(BankPostingTest, DepositRowAndJournalLineCarryTheirKeysAndTax)
{
    BankEntry e = entry(BankEntryType::Deposit, 115.00);
    e.tax = cashbook::bankTaxProposal(*connection, 1, "400", e.amount);
    EXPECT_EQ(e.tax, m(15.00));
    ASSERT_EQ(save(e).result, BankPosting::Saved);
    EXPECT_DOUBLE_EQ(balance(), 1115.00);
    EXPECT_DOUBLE_EQ(bankRow(1000001, "AMOUNT").toDouble(), 115.00);
    EXPECT_EQ(bankRow(1000001, "TRANTYPE").toString(), "DEP");
    EXPECT_EQ(bankRow(1000001, "FULLCODE").toString(), "0-400");
    EXPECT_EQ(bankRow(1000001, "FULLLINK").toString(), "020100-1234567-00-1");
    EXPECT_EQ(bankRow(1000001, "BANKLINK").toString(), kAccount);
    EXPECT_EQ(lineOf("1-400-1000001", "GSTAMT").toDouble(), 15.00);
    EXPECT_EQ(lineOf("1-400-1000001", "HASGST").toInt(), 1);
    EXPECT_EQ(lineOf("1-400-1000001", "TRANTYPE").toString(), "I");
    EXPECT_EQ(lineOf("1-400-1000001", "REASON").toString(), "DEP");
    EXPECT_EQ(lineOf("1-400-1000001", "DESC").toString(), "Misc-Entry");
    EXPECT_EQ(lineOf("1-400-1000001", "BNKTRNLNK").toString(), "020100-1234567-00-1000001-1");
    EXPECT_EQ(lineOf("1-400-1000001", "BNKLINKNO").toString(), "020100-1234567-00-1000001");
    EXPECT_EQ(number("SELECT LASTREFNO FROM CBBNKACT WHERE BANKLINK = ?", {kAccount}), 1000001);

    // The department of the account posts the line; a department without GST proposes none, and
    // the next entry on a company-level account proposes GST again.
    connection->exec("UPDATE CBCOY SET GSTENABLED = 0");
    EXPECT_EQ(cashbook::bankTaxProposal(*connection, 1, "410", m(115.00)), m(0));
    EXPECT_EQ(cashbook::bankTaxProposal(*connection, 1, "400", m(115.00)), m(15.00));
    BankEntry dept = entry(BankEntryType::Deposit, 115.00, "410", 1000002);
    dept.tax = m(15.00);  // typed over: GST is still not posted for the department
    ASSERT_EQ(save(dept).result, BankPosting::Saved);
    EXPECT_EQ(bankRow(1000002, "LINKCODE").toString(), "1-1");
    EXPECT_EQ(lineOf("1-1-410-1000002", "GSTAMT").toDouble(), 0.0);
    EXPECT_EQ(lineOf("1-1-410-1000002", "BRANCH").toInt(), 1);

    // The reference is the account's: a second save of the number is refused.
    EXPECT_EQ(save(entry(BankEntryType::Deposit, 10.00, "400", 1000002)).result, BankPosting::DuplicateRef);
    const auto twin = cashbook::matchingEntry(*connection, 1, kAccount, m(115.00), QDate(2028, 2, 29));
    ASSERT_TRUE(twin.has_value());
    EXPECT_EQ(cashbook::matchingEntryText(*twin), "New entry matches entry No. 1000001 for Entry. Save anyway?");
    EXPECT_FALSE(cashbook::matchingEntry(*connection, 1, kAccount, m(115.00), QDate(2028, 2, 28)).has_value());
}

// An entry edited onto another account takes that account's department whole: link, branch and
// full code agree on the bank row and the line, whichever way it moves.
TEST_F(BankPostingTest, AnEntryMovedBetweenDepartmentsTakesTheAccountsLinkBranchAndFullCode)
{
    struct Case {
        QString from, to;
        QString link;
        int branch;
        QString fullCode, searchCode;
    };
    const Case cases[] = {
        {"400", "410", "1-1", 1, "1-1-410", "1-1-410-1000001"},  // the company onto a department
        {"410", "400", "1", 0, "0-400", "1-400-1000001"},        // a department back onto the company
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toStdString() + " to " + c.to.toStdString());
        connection->exec("DELETE FROM CBACTTR");
        connection->exec("DELETE FROM CBBNKTR");
        setBalance(1000.00);
        ASSERT_EQ(save(entry(BankEntryType::Deposit, 100.00, c.from)).result, BankPosting::Saved);
        ASSERT_EQ(save(entry(BankEntryType::Deposit, 100.00, c.to), 1000001).result, BankPosting::Saved);
        EXPECT_EQ(bankRow(1000001, "LINKCODE").toString(), c.link);
        EXPECT_EQ(bankRow(1000001, "BRANCH").toInt(), c.branch);
        EXPECT_EQ(bankRow(1000001, "FULLCODE").toString(), c.fullCode);
        EXPECT_EQ(number("SELECT COUNT(*) FROM CBACTTR"), 1);
        EXPECT_EQ(lineOf(c.searchCode, "LINKCODE").toString(), c.link);
        EXPECT_EQ(lineOf(c.searchCode, "BRANCH").toInt(), c.branch);
        EXPECT_EQ(lineOf(c.searchCode, "FULLCODE").toString(), c.fullCode);
    }
}

TEST_F(BankPostingTest, PurposeAndAmountRefusals)
{
    struct Case {
        BankEntryType type;
        QString purpose;
        double amount;
        BankPosting result;
    };
    const Case cases[] = {
        {BankEntryType::Deposit, "6100", 10, BankPosting::InvalidPurpose},
        {BankEntryType::Withdrawal, "400", 10, BankPosting::InvalidPurpose},
        {BankEntryType::Deposit, "999", 10, BankPosting::InvalidPurpose},
        {BankEntryType::Interest, "6100", 10, BankPosting::Saved},  // any account for interest and fees
        {BankEntryType::Deposit, "400", 0, BankPosting::NoAmount},
        {BankEntryType::Fees, "6200", 0, BankPosting::NoAmount},
        {BankEntryType::Interest, "430", 0, BankPosting::Saved},  // a wholly domestic account takes 0
    };
    qint64 ref = 1000001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purpose.toStdString() + " " + std::to_string(c.amount));
        EXPECT_EQ(save(entry(c.type, c.amount, c.purpose, ref)).result, c.result);
        ++ref;
    }
    BankEntry noSource = entry(BankEntryType::Deposit, 10, "400", 1000100);
    noSource.source.clear();
    EXPECT_EQ(save(noSource).result, BankPosting::NoSource);
    // A deposit on a wholly domestic account posts no business amount; a withdrawal does.
    ASSERT_EQ(save(entry(BankEntryType::Deposit, 40, "430", 1000101)).result, BankPosting::Saved);
    EXPECT_DOUBLE_EQ(lineOf("1-430-1000101", "BUSAMT").toDouble(), 0.0);
    connection->exec("UPDATE CBACCDET SET TYPECODE = 'EXP' WHERE ACCTCODE = '430'");
    ASSERT_EQ(save(entry(BankEntryType::Withdrawal, 40, "430", 1000102)).result, BankPosting::Saved);
    EXPECT_DOUBLE_EQ(lineOf("1-430-1000102", "BUSAMT").toDouble(), 40.0);
}

TEST_F(BankPostingTest, TransferAddedEditedAndDeletedFromTheSendingAccount)
{
    const auto added = save(entry(BankEntryType::Transfer, 200.00));
    ASSERT_EQ(added.result, BankPosting::Saved);
    EXPECT_EQ(added.destRef, 42);
    EXPECT_DOUBLE_EQ(balance(), 800.00);
    EXPECT_DOUBLE_EQ(balanceOf(kSavings), 700.00);
    EXPECT_DOUBLE_EQ(bankRow(1000001, "AMOUNT").toDouble(), -200.00);
    EXPECT_EQ(bankRow(1000001, "TRANREF").toString(), "1000001-1234567-00");
    EXPECT_EQ(bankRow(1000001, "DESTACCT").toString(), "555-01");
    EXPECT_EQ(count("CBACTTR"), 0);
    EXPECT_EQ(number("SELECT LASTREFNO FROM CBBNKACT WHERE BANKLINK = ?", {kSavings}), 42);
    const QString receiving = "BANKLINK = '" + kSavings + "' AND TRANNUM = 42";
    EXPECT_EQ(count("CBBNKTR", receiving + " AND AMOUNT = 200 AND TRANREF = '1000001-555-01' AND SOURCEACCT = '1234567-00'"),
              1);
    EXPECT_EQ(text("SELECT REASON FROM CBBNKTR WHERE " + receiving), "Transfer from: 020100 1234567-00");

    // Edited: both rows and both balances follow; the receiving account stays as saved.
    BankEntry edit = entry(BankEntryType::Transfer, 150.00);
    edit.destAcct = "1234567-00";
    ASSERT_EQ(save(edit, 1000001).result, BankPosting::Saved);
    EXPECT_DOUBLE_EQ(balance(), 850.00);
    EXPECT_DOUBLE_EQ(balanceOf(kSavings), 650.00);
    EXPECT_EQ(count("CBBNKTR", receiving + " AND AMOUNT = 150"), 1);

    // Refused from the receiving side, for editing and deleting.
    EXPECT_EQ(save(entry(BankEntryType::Transfer, 10), 42, true, kSavings).result, BankPosting::PartnerLocked);
    EXPECT_EQ(remove(42, true, kSavings).result, BankPosting::ReceivingRow);

    // A receiving row gone fails the edit whole: nothing moves.
    connection->exec("UPDATE CBBNKTR SET TRANREF = 'x' WHERE " + receiving);
    EXPECT_EQ(save(entry(BankEntryType::Transfer, 100.00), 1000001).result, BankPosting::PartnerGone);
    EXPECT_DOUBLE_EQ(balance(), 850.00);
    EXPECT_DOUBLE_EQ(balanceOf(kSavings), 650.00);
    connection->exec("UPDATE CBBNKTR SET TRANREF = '1000001-555-01' WHERE " + receiving);

    ASSERT_EQ(remove(1000001).result, BankPosting::Saved);
    EXPECT_EQ(count("CBBNKTR"), 0);
    EXPECT_DOUBLE_EQ(balance(), 1000.00);
    EXPECT_DOUBLE_EQ(balanceOf(kSavings), 500.00);

    BankEntry toItself = entry(BankEntryType::Transfer, 10, "", 1000002);
    toItself.destAcct = "1234567-00";
    EXPECT_EQ(save(toItself).result, BankPosting::SameAccount);
}

TEST_F(BankPostingTest, DeletionChecksHoldInBothModesAndTheGstLockKeepsACountedEntry)
{
    ASSERT_EQ(save(entry(BankEntryType::Deposit, 115.00)).result, BankPosting::Saved);
    connection->exec("UPDATE CBACTTR SET GSTCALC = 1");
    BankEntry changed = entry(BankEntryType::Deposit, 100.00);
    EXPECT_EQ(save(changed, 1000001).result, BankPosting::GstLocked);
    changed = entry(BankEntryType::Deposit, 115.00);
    changed.date = QDate(2028, 3, 1);
    EXPECT_EQ(save(changed, 1000001).result, BankPosting::GstLocked);
    // The narrative may change, and the lock survives the rewrite.
    BankEntry narrative = entry(BankEntryType::Deposit, 115.00);
    narrative.narrative = "Renamed";
    ASSERT_EQ(save(narrative, 1000001).result, BankPosting::Saved);
    EXPECT_EQ(lineOf("1-400-1000001", "GSTCALC").toInt(), 1);
    EXPECT_EQ(bankRow(1000001, "REASON").toString(), "Renamed");
    for (const bool opening : {false, true}) {
        EXPECT_EQ(cashbook::deleteBankEntry(*connection, 1, kAccount, 1000001, {.openingBalance = opening}).result,
                  BankPosting::GstLocked);
    }
    connection->exec("UPDATE CBACTTR SET GSTCALC = 0");
    connection->exec("UPDATE CBBNKTR SET RECONCILED = 1");
    for (const bool opening : {false, true}) {
        EXPECT_EQ(cashbook::deleteBankEntry(*connection, 1, kAccount, 1000001, {.openingBalance = opening}).result,
                  BankPosting::Reconciled);
    }
    EXPECT_EQ(save(entry(BankEntryType::Deposit, 50.00), 1000001).result, BankPosting::Reconciled);
    connection->exec("UPDATE CBBNKTR SET RECONCILED = 0, CSHACCDET = 1");
    EXPECT_EQ(cashbook::deleteBankEntry(*connection, 1, kAccount, 1000001, {.openingBalance = true}).result,
              BankPosting::HasDetails);
    connection->exec("UPDATE CBBNKTR SET CSHACCDET = 0, TRANTYPE = 'CHQ'");
    EXPECT_EQ(cashbook::deleteBankEntry(*connection, 1, kAccount, 1000001, {.openingBalance = true}).result,
              BankPosting::Cheque);
    EXPECT_EQ(count("CBBNKTR"), 1);
    EXPECT_EQ(count("CBACTTR"), 1);
    EXPECT_DOUBLE_EQ(balance(), 1115.00);
}

TEST_F(BankPostingTest, OpeningBalanceModeWritesRowsAndLinesButNoBalance)
{
    ASSERT_EQ(cashbook::saveBankEntry(*connection, 1, kAccount, entry(BankEntryType::Deposit, 100.00), std::nullopt,
                                      {.openingBalance = true})
                  .result,
              BankPosting::Saved);
    ASSERT_EQ(cashbook::saveBankEntry(*connection, 1, kAccount, entry(BankEntryType::Deposit, 50.00, "400", 1000002),
                                      std::nullopt, {.openingBalance = true})
                  .result,
              BankPosting::Saved);
    EXPECT_DOUBLE_EQ(balance(), 1000.00);
    EXPECT_EQ(count("CBACTTR"), 2);
    EXPECT_EQ(cashbook::transactionTotal(*connection, kAccount), m(150.00));
    // An entry with details there, and a line taken out again: the rows change, the balance not.
    const qint64 chosen = cashLine("400", 30.00);
    cashbook::EntryChange change;
    change.lines = {chosen};
    change.openingBalance = true;
    cashbook::NewEntry header{.deposit = true, .date = QDate(2028, 2, 29), .narrative = "Banked", .linkCode = "1"};
    ASSERT_EQ(cashbook::postEntryChange(*connection, CashBookTest::entry(1000003), change, header).result,
              cashbook::EntryPosting::Posted);
    EXPECT_DOUBLE_EQ(bankRow(1000003, "AMOUNT").toDouble(), 30.00);
    cashbook::EntryChange out;
    out.removed = {chosen};
    out.openingBalance = true;
    ASSERT_EQ(cashbook::postEntryChange(*connection, CashBookTest::entry(1000003), out).result,
              cashbook::EntryPosting::Posted);
    EXPECT_DOUBLE_EQ(bankRow(1000003, "AMOUNT").toDouble(), 0.00);
    EXPECT_DOUBLE_EQ(balance(), 1000.00);
    balancesFollowRows = false;  // the rows wait for the opening balance they are part of
}

// The new opening balance replaces the previous one and keeps the movements since.
TEST_F(BankPostingTest, OpeningBalanceReplacesThePreviousOneAndKeepsTheMovements)
{
    const QDate start(2028, 2, 29);
    setBalance(0, kSavings);
    ASSERT_TRUE(cashbook::saveOpeningBalance(*connection, kSavings, m(1150.00), start, m(0)));
    EXPECT_DOUBLE_EQ(balanceOf(kSavings), 1150.00);
    EXPECT_DOUBLE_EQ(number("SELECT OPENBAL FROM CBBNKACT WHERE BANKLINK = ?", {kSavings}), 1150.00);
    EXPECT_DOUBLE_EQ(number("SELECT INITBAL FROM CBBNKACT WHERE BANKLINK = ?", {kSavings}), 1150.00);
    EXPECT_EQ(number("SELECT RECOK FROM CBBNKACT WHERE BANKLINK = ?", {kSavings}), 1);
    EXPECT_EQ(scalar("SELECT STARTDATE FROM CBBNKACT WHERE BANKLINK = ?", {kSavings}).toDate(), start);
    EXPECT_EQ(scalar("SELECT REC_DATE FROM CBBNKACT WHERE BANKLINK = ?", {kSavings}).toDate(), start);
    // Saved again unchanged: the balance stays (not 0).
    ASSERT_TRUE(cashbook::saveOpeningBalance(*connection, kSavings, m(1150.00), start, m(0)));
    EXPECT_DOUBLE_EQ(balanceOf(kSavings), 1150.00);
    // A movement, then a corrected opening balance: the movement stays.
    cashbook::moveBalance(*connection, kSavings, m(-50.00));
    ASSERT_TRUE(cashbook::saveOpeningBalance(*connection, kSavings, m(1000.00), start, m(0)));
    EXPECT_DOUBLE_EQ(balanceOf(kSavings), 950.00);
    // An account with a balance before any opening balance: the figure is its balance on the
    // start-up date. The balance shown and confirmed stays; another figure takes its place and
    // keeps what another desk posted since the balance was shown.
    ASSERT_TRUE(cashbook::saveOpeningBalance(*connection, kAccount, m(1000.00), start, m(1000.00)));
    EXPECT_DOUBLE_EQ(balance(), 1000.00);
    connection->exec("UPDATE CBBNKACT SET INITBAL = 0 WHERE BANKLINK = ?", {kAccount});
    cashbook::moveBalance(*connection, kAccount, m(30.00));
    ASSERT_TRUE(cashbook::saveOpeningBalance(*connection, kAccount, m(1200.00), start, m(1000.00)));
    EXPECT_DOUBLE_EQ(balance(), 1230.00);
    EXPECT_DOUBLE_EQ(number("SELECT INITBAL FROM CBBNKACT WHERE BANKLINK = ?", {kAccount}), 1200.00);
    EXPECT_FALSE(cashbook::saveOpeningBalance(*connection, "1-x-y", m(1), start, m(0)));

    EXPECT_EQ(cashbook::openingBalanceQuestion(*connection, kAccount, m(-100)), cashbook::OpeningOverdraftText);
    setOverdraft(1, -500);
    EXPECT_EQ(cashbook::openingBalanceQuestion(*connection, kAccount, m(-100)), QString());
    EXPECT_EQ(cashbook::openingBalanceQuestion(*connection, kAccount, m(-600)), cashbook::OpeningLimitText);
}

// An entry turned into one with details loses its single line in the same posting that links
// the chosen lines; a counted line refuses the change and nothing is linked.
TEST_F(BankPostingTest, EntryTurnedIntoOneWithDetailsPostsWhole)
{
    ASSERT_EQ(save(entry(BankEntryType::Deposit, 100.00)).result, BankPosting::Saved);
    const qint64 chosen = cashLine("400", 30.00);
    cashbook::EntryChange change;
    change.lines = {chosen};
    change.replacesLine = "1-400-1000001";
    cashbook::NewEntry header{.deposit = true, .date = QDate(2028, 2, 29), .narrative = "Banked", .linkCode = "1"};
    connection->exec("UPDATE CBACTTR SET GSTCALC = 1 WHERE SRCHCODE = '1-400-1000001'");
    auto posted = cashbook::postEntryChange(*connection, CashBookTest::entry(1000001), change, header, true);
    EXPECT_EQ(posted.result, cashbook::EntryPosting::Locked);
    EXPECT_EQ(line(chosen, "BNKTRNLNK").toString(), "0-0-0");
    connection->exec("UPDATE CBACTTR SET GSTCALC = 0 WHERE SRCHCODE = '1-400-1000001'");
    posted = cashbook::postEntryChange(*connection, CashBookTest::entry(1000001), change, header, true);
    ASSERT_EQ(posted.result, cashbook::EntryPosting::Posted);
    EXPECT_EQ(count("CBACTTR", "SRCHCODE = '1-400-1000001'"), 0);
    EXPECT_EQ(bankRow(1000001, "CSHACCDET").toInt(), 1);
    EXPECT_EQ(bankRow(1000001, "SOURCE").toString(), "DETAILS");
    EXPECT_EQ(bankRow(1000001, "PURPOSE").toString(), "");
    EXPECT_EQ(bankRow(1000001, "REASON").toString(), "Banked");
    EXPECT_DOUBLE_EQ(bankRow(1000001, "AMOUNT").toDouble(), 30.00);
    EXPECT_DOUBLE_EQ(balance(), 1030.00);
}

// The line of an entry is found by a search key of its department, ledger account and number
// alone (1-1-410-100000): the entry of that number on that account in the company's other bank
// account carries it too, and so does the line of a journal of that number with a line on that
// account. The entry's deletion, its edit and its turning into an entry with details change the
// entry's own line only: the neighbours' lines stay as they were.
TEST_F(BankPostingTest, AnEntryChangesOnlyItsOwnLineAmongTheLinesOfItsKey)
{
    postJournal("410", "6200", 50.00);
    const QString key = "1-1-410-100000";
    BankEntry e = entry(BankEntryType::Deposit, 11.50, "410", 100000);
    e.tax = m(1.50);
    ASSERT_EQ(save(e, std::nullopt, true, kSavings).result, BankPosting::Saved);
    // The lines of the key but the cheque account's entry's, with their amounts and GST.
    const auto neighbours = [&] {
        QStringList out;
        db::Query q(*connection);
        q.setSql("SELECT REASON, AMOUNT, GSTAMT, BANKACCT FROM CBACTTR WHERE SRCHCODE = ? "
                 "AND COALESCE(BANKACCT, '') <> '1234567-00' ORDER BY REASON");
        q.bind(1, key);
        for (q.open(); !q.eof(); q.next())
            out << q.asString("REASON").trimmed() + " " + q.asMoney("AMOUNT").plainText() + " " + q.asMoney("GSTAMT").plainText()
                       + " " + q.asString("BANKACCT").trimmed();
        return out.join(" | ");
    };
    const QString before = neighbours();
    ASSERT_EQ(before, "DEP 11.50 1.50 555-01 | JNL 50.00 6.52 ");
    const auto ownLine = [&](const QString& field) {
        return scalar(QStringLiteral("SELECT %1 FROM CBACTTR WHERE SRCHCODE = ? AND BANKACCT = '1234567-00'").arg(field),
                      {key});
    };

    e.amount = m(23.00);
    e.tax = m(3.00);
    ASSERT_EQ(save(e).result, BankPosting::Saved);
    EXPECT_EQ(remove(100000).result, BankPosting::Saved);
    EXPECT_FALSE(ownLine("AMOUNT").isValid());
    EXPECT_EQ(neighbours(), before);

    ASSERT_EQ(save(e).result, BankPosting::Saved);
    e.amount = m(46.00);
    e.tax = m(6.00);
    EXPECT_EQ(save(e, 100000).result, BankPosting::Saved);
    EXPECT_DOUBLE_EQ(ownLine("AMOUNT").toDouble(), 46.00);
    EXPECT_DOUBLE_EQ(ownLine("GSTAMT").toDouble(), 6.00);
    EXPECT_EQ(neighbours(), before);

    cashbook::EntryChange change;
    change.lines = {cashLine("400", 30.00)};
    change.replacesLine = key;
    ASSERT_EQ(cashbook::postEntryChange(*connection, CashBookTest::entry(100000), change, deposit(), true).result,
              cashbook::EntryPosting::Posted);
    EXPECT_FALSE(ownLine("AMOUNT").isValid());
    EXPECT_EQ(neighbours(), before);
}

} // namespace
// The number proposed for a new entry is taken and kept on the account it is for: each
// proposal is a new number, another account's counter moves apart, an unknown account throws.
TEST_F(BankPostingTest, EachNewEntryIsProposedTheAccountsNextNumber)
{
    EXPECT_EQ(cashbook::proposeEntryNumber(*connection, kAccount), 1000001);
    EXPECT_EQ(cashbook::proposeEntryNumber(*connection, kAccount), 1000002);
    EXPECT_EQ(cashbook::proposeEntryNumber(*connection, kSavings), 42);
    EXPECT_EQ(number("SELECT LASTREFNO FROM CBBNKACT WHERE BANKLINK = ?", {kAccount}), 1000002);
    EXPECT_EQ(number("SELECT LASTREFNO FROM CBBNKACT WHERE BANKLINK = ?", {kSavings}), 42);
    EXPECT_THROW(cashbook::proposeEntryNumber(*connection, "1-020100-NOSUCH"), db::Error);
}

} // namespace cashbook_tests
