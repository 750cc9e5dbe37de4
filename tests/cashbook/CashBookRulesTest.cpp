// The cash book's own rules: the link keys character for character, the department link of a
// ledger account, the counters of a bank account and the overdraft question.
#include "platform/db/Error.h"
#include "tests/cashbook/CashBookFixture.h"

namespace cashbook_tests {
namespace {

using namespace cashbook;

class CashBookRules : public CashBookTest {};

TEST_F(CashBookRules, TheKeysOfABankEntryOnACompanyLevelAccount)
{
    // Reference 1000001 on account 1234567-00 of bank 020100, company 1, against account 400.
    db::Transaction transaction(*connection);
    const qint64 ref = takeTransactionNumber(*connection, kAccount);
    transaction.commit();
    ASSERT_EQ(ref, 1000001);
    const LedgerAccount sales = ledgerAccount(*connection, 1, "400");
    EXPECT_EQ(sales.linkCode, "1");
    EXPECT_EQ(sales.branch, 0);
    EXPECT_EQ(accountKey(1, "020100", "1234567-00"), "1-020100-1234567-00");
    EXPECT_EQ(entryLink("020100", "1234567-00", ref), "020100-1234567-00-1000001");
    EXPECT_EQ(lineLink(entryLink("020100", "1234567-00", ref), 1), "020100-1234567-00-1000001-1");
    // The account's one full code, as its own row holds it (company::fullCode).
    EXPECT_EQ(fullCode(sales.linkCode, sales.code), "0-400");
    EXPECT_EQ(entrySearchCode(sales.linkCode, sales.code, ref), "1-400-1000001");
    EXPECT_EQ(fullLink("020100", "1234567-00", sales.linkCode), "020100-1234567-00-1");

    // A line of account 400 taken into that entry carries the same keys.
    const qint64 id = cashLine("400", 50.00);
    EntryChange change;
    change.lines = {id};
    ASSERT_EQ(post(ref, change, true).result, EntryPosting::Posted);
    EXPECT_EQ(line(id, "LINKCODE").toString(), "1");
    EXPECT_EQ(line(id, "BRANCH").toInt(), 0);
    EXPECT_EQ(line(id, "FULLCODE").toString(), "0-400");
    EXPECT_EQ(line(id, "BNKLINKNO").toString(), "020100-1234567-00-1000001");
    EXPECT_EQ(line(id, "BNKTRNLNK").toString(), "020100-1234567-00-1000001-1");
    EXPECT_EQ(line(id, "REF").toString(), "1000001");
    EXPECT_EQ(bankRow(ref, "BANKLINK").toString(), "1-020100-1234567-00");
    EXPECT_EQ(bankRow(ref, "BNKTRNLNK").toString(), "020100-1234567-00-1000001");

    // Other keys of the table, and a department's account.
    EXPECT_EQ(paymentSearchCode("1", "6100", "000123", 2), "1-6100-000123-2");
    EXPECT_EQ(cashSearchCode("6100", "A77", 1), "6100-A77-1");
    EXPECT_EQ(receiptSearchCode("SMI01", "400", "1043", 8), "SMI01-400-1043-8");
    EXPECT_EQ(splitLink("1-1", "830", "1000002"), "1-1-830-1000002");
    EXPECT_EQ(chequeKey("000123", "1234567-00", 1), "000123-1234567-00-1");
    EXPECT_EQ(chequePayeeKey("000123", "ACME", 1), "000123-ACME-1");
    const LedgerAccount workshop = ledgerAccount(*connection, 1, "410");
    EXPECT_EQ(workshop.linkCode, "1-1");
    EXPECT_EQ(workshop.branch, 1);
    EXPECT_EQ(workshop.deptName, "Workshop");
    EXPECT_FALSE(ledgerAccount(*connection, 1, "999").found);
}

// A department account read with its department: one whose department row is missing keeps its
// own branch and records GST; one whose department records none says so.
TEST_F(CashBookRules, ADepartmentAccountTakesItsDepartmentOnlyWhenItIsOnFile)
{
    connection->exec("INSERT INTO CBACCDET (COYCODE, ACCTCODE, LINKCODE, BRANCH, DESCR, GSTAPPLIES) "
                     "VALUES ('1', '470', '1-7', '7', 'No department', 1)");
    connection->exec("INSERT INTO CBACCDET (COYCODE, ACCTCODE, LINKCODE, BRANCH, DESCR, GSTAPPLIES) "
                     "VALUES ('1', '480', '1-8', '3', 'Exempt department', 1)");
    connection->exec("INSERT INTO CBCOY (COYCODE, LINKCODE, BRANCH, DEPTCODE, BUSNAME, GSTENABLED) "
                     "VALUES (1, '1-8', 8, 'EX', 'Exempt', 0)");
    struct Case {
        const char* code;
        int branch;
        bool deptGst;
        const char* deptName;
    } cases[] = {
        {"470", 7, true, ""},
        {"480", 8, false, "Exempt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const LedgerAccount a = ledgerAccount(*connection, 1, c.code);
        ASSERT_TRUE(a.found);
        EXPECT_TRUE(a.gstApplies);
        EXPECT_EQ(a.branch, c.branch);
        EXPECT_EQ(a.deptGst, c.deptGst);
        EXPECT_EQ(a.deptName, c.deptName);
    }
}

TEST_F(CashBookRules, CountersMoveOnlyForwardAndGiveBackOnlyWhatTheyStillHold)
{
    EXPECT_THROW(takeTransactionNumber(*connection, kAccount), db::Error);  // outside a transaction
    db::Transaction transaction(*connection);
    EXPECT_EQ(takeTransactionNumber(*connection, kAccount), 1000001);
    EXPECT_EQ(takeChequeNumber(*connection, kAccount), 1);
    settleTransactionNumber(*connection, kAccount, 1000005);  // a number typed over the proposal
    settleTransactionNumber(*connection, kAccount, 1000003);  // a lower one moves nothing
    EXPECT_EQ(number("SELECT LASTREFNO FROM CBBNKACT"), 1000005);
    EXPECT_FALSE(handBackTransactionNumber(*connection, kAccount, 1000002));
    EXPECT_TRUE(handBackTransactionNumber(*connection, kAccount, 1000005));
    EXPECT_EQ(number("SELECT LASTREFNO FROM CBBNKACT"), 1000004);
    settleChequeNumber(*connection, kAccount, 500);
    EXPECT_TRUE(handBackChequeNumber(*connection, kAccount, 500));
    EXPECT_EQ(number("SELECT LASTCHQ FROM CBBNKACT"), 499);
    moveBalance(*connection, kAccount, m(-1000.01));
    transaction.commit();
    EXPECT_DOUBLE_EQ(balance(), -0.01);
    balancesFollowRows = false;  // the mover tried alone, without the row a posting writes with it
    EXPECT_THROW(
        {
            db::Transaction t(*connection);
            takeTransactionNumber(*connection, "1-020100-NOSUCH");
        },
        db::Error);
}

TEST_F(CashBookRules, TheOverdraftQuestionByProvisionLimitAndKind)
{
    struct Case {
        bool allowed;
        double limit;
        double newBalance;
        bool deposit;
        QString question;
    } cases[] = {
        {false, 0, -20.00, false, OverdraftNotPermittedText},
        {false, 0, 0.00, false, {}},
        {false, 0, -20.00, true, {}},  // a deposit is never questioned
        {true, -100.00, -50.00, false, {}},
        {true, -100.00, -100.00, false, {}},
        {true, -100.00, -150.00, false, OverdraftLimitText},
        {true, 0, -0.01, false, OverdraftLimitText},
    };
    for (const Case& c : cases) {
        BankAccountRow a;
        a.overdraftAllowed = c.allowed;
        a.overdraftLimit = m(c.limit);
        EXPECT_EQ(overdraftQuestion(a, m(c.newBalance), c.deposit), c.question) << c.newBalance;
    }
}

TEST_F(CashBookRules, ADepartmentWithoutGstTakesTheGstOffItsLines)
{
    department(1, "1-2", "EX", "Export");
    // A department that records no GST (carried over from older files: the department screen
    // records GST on every department it adds).
    connection->exec("UPDATE CBCOY SET GSTENABLED = 0 WHERE COYCODE = 1 AND LINKCODE = '1-2'");
    addAccount("450", "Export sales", "INC", 1, 0, "1-2");
    const auto company = company::companySettings(*connection, 1);
    const LedgerAccount exportSales = ledgerAccount(*connection, 1, "450");
    EXPECT_EQ(exportSales.branch, 2);
    EXPECT_FALSE(lineGstOn(company, exportSales));
    EXPECT_EQ(receiptTaxProposal(m(115.00), exportSales, company, false), sys::Money());
    EXPECT_EQ(receiptLineTax(m(115.00), m(15.00), exportSales, company, false).hasGst, 0);
    EXPECT_FALSE(lineTakesGst(true, exportSales));
    // Half cents round away from zero, once: 0.05 at 15 % holds 0.0065 of GST.
    EXPECT_EQ(gstInside(m(0.05), sys::Percent::whole(15)), m(0.01));
    EXPECT_EQ(businessShare(m(0.05), 50), m(0.03));
}

// Whether a line carries GST, the one rule of bank entries, cash lines, payments and recurring
// runs: the company records GST, the account's department does too, GST applies to the account
// and the payee is registered; a zero-rated line carries the rule's answer but no GST amount.
TEST_F(CashBookRules, ALineTakesGstOnlyWhenEveryPartOfTheRuleHolds)
{
    const struct {
        const char* what;
        bool companyGst;
        bool found;
        bool deptGst;
        bool gstApplies;
        bool payeeRegistered;
        bool zeroRated;
        bool takesGst;
        int hasGst;  // HASGST of the cash line
    } cases[] = {
        {"every part holds", true, true, true, true, true, false, true, 1},
        {"company GST off", false, true, true, true, true, false, false, 0},
        {"account exempt", true, true, true, false, true, false, false, 0},
        {"export department without GST", true, true, false, true, true, false, false, 0},
        {"zero-rated line", true, true, true, true, true, true, true, 0},
        {"payee not registered", true, true, true, true, false, false, false, 0},
        {"account not on file", true, false, true, true, true, false, false, 0},
    };
    for (const auto& c : cases) {
        LedgerAccount account;
        account.found = c.found;
        account.deptGst = c.deptGst;
        account.gstApplies = c.gstApplies;
        const bool takes = lineTakesGst(c.companyGst, account, c.payeeRegistered);
        EXPECT_EQ(takes, c.takesGst) << c.what;
        const LineTax tax = cashLineTax(m(115.00), m(15.00), takes, c.zeroRated);
        EXPECT_EQ(tax.hasGst, c.hasGst) << c.what;
        EXPECT_EQ(tax.gstAmt, c.hasGst ? m(15.00) : sys::Money()) << c.what;
    }
}

} // namespace
} // namespace cashbook_tests
