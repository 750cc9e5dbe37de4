// Ledger account rows (department link, full code, cleared domestic split), the in-use rules
// that refuse a delete, the numbering of new departments, and an account read as its lines
// need it.
#include <QVariant>

#include "company/LedgerAccounts.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "purchasing/Payables.h"
#include "shell/ShellFixture.h"

namespace {

using shell_tests::ShellFixture;

class LedgerAccountsTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        connection->exec("INSERT INTO CBCOY (COYCODE, BRANCH, LINKCODE, DEPTCODE, BUSNAME) VALUES (1, 2, '1-2', 'WKS', 'Workshop')");
    }
    QVariant account(const QString& code, const QString& field, int coy = 1)
    {
        return connection->scalar(QStringLiteral("SELECT %1 FROM CBACCDET WHERE COYCODE = ? AND ACCTCODE = ?").arg(field),
                                  {QString::number(coy), code});
    }
    company::AccountEntry entry(const QString& code, const QString& dept = {})
    {
        company::AccountEntry e;
        e.code = code;
        e.description = "Sales";
        if (!dept.isEmpty())
            e.department = company::findDepartment(*connection, 1, dept);
        return e;
    }
};

TEST_F(LedgerAccountsTest, AccountRowCarriesItsDepartmentOrTheCompanyLevelLink)
{
    struct Case {
        QString code;
        QString dept;
        QString branch, link, fullCode;
        int coyAcct;
    };
    const QList<Case> cases = {
        {" MAT3 ", "WKS", "2", "1-2", "1-2-MAT3", 0},
        // Company level: the link code "0" and the full code bank and cheque lines look up.
        {"200", "", "0", "0", "0-200", 1},
    };
    for (const Case& c : cases) {
        company::saveAccount(*connection, 1, entry(c.code, c.dept), true);
        const QString code = c.code.trimmed();
        EXPECT_EQ(account(code, "BRANCH").toString(), c.branch);
        EXPECT_EQ(account(code, "LINKCODE").toString(), c.link);
        EXPECT_EQ(account(code, "FULLCODE").toString(), c.fullCode);
        EXPECT_EQ(company::accountFullCodeOf(*connection, 1, code), c.fullCode);
        EXPECT_EQ(account(code, "COYACCT").toInt(), c.coyAcct);
        EXPECT_EQ(account(code, "ACTRANNO").toInt(), 1);
        EXPECT_EQ(account(code, "TYPECODE").toString(), QStringLiteral("INC"));
    }
}

// The actuals reports sort accounts by their report category: a new account takes its type's, a
// changed one keeps its own while it fits its type, and one without a category is placed by
// its type.
TEST_F(LedgerAccountsTest, AnAccountsReportCategoryFollowsItsType)
{
    company::AccountEntry sales = entry("400");
    company::saveAccount(*connection, 1, sales, true);
    company::AccountEntry phone = entry("500");
    phone.income = false;
    company::saveAccount(*connection, 1, phone, true);
    EXPECT_EQ(account("400", "RPTCAT").toString(), "I");
    EXPECT_EQ(account("500", "RPTCAT").toString(), "E");

    connection->exec("UPDATE CBACCDET SET RPTCAT = 'O' WHERE ACCTCODE = '500'");
    company::saveAccount(*connection, 1, phone, false);
    EXPECT_EQ(account("500", "RPTCAT").toString(), "O") << "overheads stay overheads";
    phone.income = true;
    company::saveAccount(*connection, 1, phone, false);
    EXPECT_EQ(account("500", "RPTCAT").toString(), "I") << "an income account is reported as income";
    connection->exec("UPDATE CBACCDET SET RPTCAT = '' WHERE ACCTCODE = '400'");
    company::saveAccount(*connection, 1, sales, false);
    EXPECT_EQ(account("400", "RPTCAT").toString(), "I");

    const struct {
        const char *type, *stored, *reported;
    } cases[] = {{"INC", "", "I"}, {"EXP", " ", "E"}, {"EXP", "O", "O"}, {"INC", "X", "X"}};
    for (const auto& c : cases)
        EXPECT_EQ(company::reportCategory(c.type, c.stored), c.reported) << c.type << " '" << c.stored << "'";
}

TEST_F(LedgerAccountsTest, SavingClearsTheDomesticSplitAndKeepsBudgetFields)
{
    company::saveAccount(*connection, 1, entry("300"), true);
    connection->exec("UPDATE CBACCDET SET DOMESTIC = 1, ALLOCPER = 40, DOMACCT = 'PRIV', DOMFULLCOD = '0-PRIV', "
                     "HASBUDGET = 1, EXPCODE = 'X' WHERE ACCTCODE = '300'");
    company::AccountEntry e = entry("300", "WKS");
    e.income = false;
    company::saveAccount(*connection, 1, e, false);
    EXPECT_EQ(account("300", "DOMESTIC").toInt(), 0);
    EXPECT_EQ(account("300", "ALLOCPER").toInt(), 0);
    EXPECT_EQ(account("300", "DOMACCT").toString(), QString());
    EXPECT_EQ(account("300", "DOMFULLCOD").toString(), QString());
    EXPECT_EQ(account("300", "EXPCODE").toString(), QString());
    EXPECT_EQ(account("300", "HASBUDGET").toInt(), 1);
    EXPECT_EQ(account("300", "TYPECODE").toString(), QStringLiteral("EXP"));
    EXPECT_EQ(account("300", "FULLCODE").toString(), QStringLiteral("1-2-300"));
}

TEST_F(LedgerAccountsTest, SameCodeIsADuplicateOnlyWithinOneCompany)
{
    company::saveAccount(*connection, 1, entry("400"), true);
    EXPECT_TRUE(company::accountExists(*connection, 1, " 400 "));
    EXPECT_FALSE(company::accountExists(*connection, 2, "400"));
    EXPECT_EQ(company::accountFullCodeOf(*connection, 2, "400"), QString());
    company::saveAccount(*connection, 2, entry("400"), true);
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM CBACCDET WHERE ACCTCODE = '400'").toInt(), 2);
}

// A change to an account another workstation deleted meanwhile fails and adds no row in its
// place; a change writes the company's own row only.
TEST_F(LedgerAccountsTest, AChangeWritesTheCompanysOneRowAndNoGhost)
{
    company::saveAccount(*connection, 1, entry("410"), true);
    company::saveAccount(*connection, 2, entry("410"), true);
    company::AccountEntry changed = entry("410");
    changed.description = "Labour";
    company::saveAccount(*connection, 2, changed, false);
    EXPECT_EQ(account("410", "DESCR", 1).toString(), "Sales");
    EXPECT_EQ(account("410", "DESCR", 2).toString(), "Labour");

    auto other = db::Connection::openFolder(folder);
    other->exec("DELETE FROM CBACCDET WHERE ACCTCODE = '410' AND COYCODE = '1'");
    EXPECT_THROW(company::saveAccount(*connection, 1, changed, false), db::Error);
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM CBACCDET WHERE ACCTCODE = '410'").toInt(), 1);
}

TEST_F(LedgerAccountsTest, DeleteIsRefusedWhileJournalReceiptsOrBankLinesUseTheAccount)
{
    struct Case {
        QString name;
        QString useSql;
        bool refused;
    };
    const QList<Case> cases = {
        {"unused", "", false},
        {"cash journal", "INSERT INTO CBACTTR (COYCODE, ACCTCODE) VALUES ('1', '500')", true},
        {"journal of another company", "INSERT INTO CBACTTR (COYCODE, ACCTCODE) VALUES ('2', '500')", false},
        {"receipt of another company", "INSERT INTO TRANJOU (COYCODE, ACCTCODE) VALUES ('7', '500')", true},
        {"bank line", "INSERT INTO CBBNKTR (COYCODE, FULLCODE) VALUES (1, '0-500')", true},
        // A bank row written before the one form of a full code names the account "1-500".
        {"bank line in the company-code form", "INSERT INTO CBBNKTR (COYCODE, FULLCODE) VALUES (1, '1-500')", true},
    };
    for (const Case& c : cases) {
        for (const char* table : {"CBACCDET", "CBACTTR", "TRANJOU", "CBBNKTR"})
            connection->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        company::saveAccount(*connection, 1, entry("500"), true);
        if (!c.useSql.isEmpty())
            connection->exec(c.useSql);
        EXPECT_EQ(company::deleteAccount(*connection, 1, "500"), !c.refused) << c.name.toStdString();
        EXPECT_EQ(company::accountExists(*connection, 1, "500"), c.refused) << c.name.toStdString();
    }
}

TEST_F(LedgerAccountsTest, NewDepartmentNeverTakesANumberUsedBefore)
{
    connection->exec("DELETE FROM CBCOY");
    company::DepartmentEntry e;
    e.deptCode = " A ";
    EXPECT_EQ(company::addDepartment(*connection, 1, e), 1);
    EXPECT_EQ(connection->scalar("SELECT LINKCODE FROM CBCOY WHERE DEPTCODE = 'A'").toString(), QStringLiteral("1-1"));
    EXPECT_EQ(connection->scalar("SELECT GSTENABLED FROM CBCOY WHERE DEPTCODE = 'A'").toInt(), 1);

    // Numbers 1, 2 and 5 in use, 5 added before 2: the next is 6, not one more than the last row.
    connection->exec("INSERT INTO CBCOY (COYCODE, BRANCH, LINKCODE, DEPTCODE) VALUES (1, 5, '1-5', 'E')");
    connection->exec("INSERT INTO CBCOY (COYCODE, BRANCH, LINKCODE, DEPTCODE) VALUES (1, 2, '1-2', 'B')");
    e.deptCode = "F";
    EXPECT_EQ(company::addDepartment(*connection, 1, e), 6);

    // The department added last is deleted: its number is not handed out again.
    connection->exec("DELETE FROM CBCOY WHERE DEPTCODE = 'F'");
    e.deptCode = "G";
    EXPECT_EQ(company::addDepartment(*connection, 1, e), 7);

    // An old data folder: journal lines still carry the link of a department deleted long ago.
    connection->exec("INSERT INTO CBACTTR (COYCODE, LINKCODE, ACCTCODE) VALUES ('1', '1-12', 'X')");
    EXPECT_EQ(company::nextDepartmentNumber(*connection, 1), 13);
    // Another company's numbers are its own.
    EXPECT_EQ(company::nextDepartmentNumber(*connection, 2), 1);
}

} // namespace

// The cash book and the payables read an account through one look-up: the same share, GST and
// department, whatever ALLOCPER holds (a private share beyond 0 to 100 leaves the business share
// at 100 or 0, never above the amount).
TEST_F(LedgerAccountsTest, TheCashBookAndThePayablesReadOneAccountAlike)
{
    struct Case {
        QString code;
        int domestic;
        int allocPer;
        QString link;
        int businessPercent;
    };
    const Case cases[] = {
        {"600", 0, 30, "0", 100},  {"610", 1, 0, "0", 100},  {"620", 1, 40, "1-2", 60},
        {"630", 1, 100, "0", 0},   {"640", 1, 120, "0", 0},  {"650", 1, -10, "1-2", 100},
    };
    connection->exec("UPDATE CBCOY SET GSTENABLED = 0 WHERE LINKCODE = '1-2'");
    for (const Case& c : cases)
        connection->insert("CBACCDET", {{"COYCODE", 1}, {"ACCTCODE", c.code}, {"DESCR", "Vehicle"}, {"TYPECODE", "EXP"},
                                        {"LINKCODE", c.link}, {"GSTAPPLIES", 1}, {"DOMESTIC", c.domestic},
                                        {"ALLOCPER", c.allocPer}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        const company::LedgerAccount cash = company::ledgerAccount(*connection, 1, " " + c.code);
        const purchasing::LineAccount payable = purchasing::lineAccount(*connection, 1, c.code + " ");
        ASSERT_TRUE(cash.found);
        ASSERT_TRUE(payable.found);
        EXPECT_EQ(cash.businessPercent(), c.businessPercent);
        EXPECT_EQ(payable.businessPercent, sys::Percent::whole(c.businessPercent));
        EXPECT_EQ(payable.privateShare, cash.domestic);
        EXPECT_EQ(payable.privatePercent, sys::Percent::whole(c.allocPer));
        EXPECT_EQ(payable.description, "Vehicle");
        EXPECT_TRUE(payable.expense);
        EXPECT_TRUE(payable.gstApplies && cash.gstApplies);
        EXPECT_EQ(payable.companyLevel(), cash.companyLevel());
        EXPECT_EQ(payable.departmentGst, cash.deptGst);
        EXPECT_EQ(cash.deptGst, c.link == "0");
        EXPECT_EQ(payable.deptName, cash.deptName);
        EXPECT_EQ(payable.lineLinkCode(1), cash.linkCode);
    }
    EXPECT_FALSE(company::ledgerAccount(*connection, 1, "999").found);
    EXPECT_FALSE(purchasing::lineAccount(*connection, 1, "999").found);
}
