// The job-costing code tables: their rows, the staff rates and the in-use rules.
#include <gtest/gtest.h>

#include "jobs/CodeTables.h"
#include "tests/jobs/JobsFixture.h"

namespace jobs_tests {
namespace {

using jobs::CodeTable;

// Adds nothing to JobsTest but a name for the group; the test fills the ledgers itself and then
// puts questions to codeInUse().
class CodeInUseTest : public JobsTest {};

TEST_F(CodeInUseTest, EachTableLooksWhereItsCodesAreCarried)
{
    // One row puts three codes in use for company 1: staff BOB, activity WELD and a job number.
    // The job number must not count as an overhead code.
    addRow("TSLEDGER", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"JOBNO", "SMITH-1"}, {"CLICODE", "SMITH"},
                        {"JOBCODE", "WELD"}, {"LNKCLIJOB", "SMITH-1-1-0"}});
    // An overhead row: the overhead code as its job number, no customer.
    addRow("TSLEDGER", {{"COYCODE", 1}, {"EMPCODE", "ANN"}, {"JOBNO", "ADMIN"}, {"CLICODE", ""}});
    // STOCKNO of an invoice line can carry a staff code or a plant code. SUE and CRANE appear
    // nowhere else here, so finding them proves that this column is searched for both.
    addRow("INVDETAIL", {{"COYCODE", 1}, {"STOCKNO", "SUE"}});
    addRow("INVDETAIL", {{"COYCODE", 1}, {"STOCKNO", "CRANE"}});
    addRow("CLIJOBS", {{"COYCODE", "1"}, {"JOBNO", "SMITH-1"}, {"WORKTYPE", "SERV"}});
    addRow("PLTLEDGER", {{"COYCODE", 1}, {"PLTCODE", "DIGGER"}});
    // The same kind of row in another company: TRUCK is in use for company 2 and free for company
    // 1.
    addRow("PLTLEDGER", {{"COYCODE", 2}, {"PLTCODE", "TRUCK"}});
    // A general item keeps its type code in ITEMCODE; ITEMID2 of a vehicle holds its year.
    addRow("PMCUSTITEMS", {{"COYCODE", 1}, {"ITEMTYPE", "GEN"}, {"ITEMDESC", "FORD"}, {"ITEMID1", "FALCON"},
                           {"ITEMCODE", "UTE"}});
    addRow("PMCUSTITEMS", {{"COYCODE", 1}, {"ITEMTYPE", "VEH"}, {"ITEMID2", "2019"}, {"ITEMCODE", "VAN"}});

    // The false rows matter as much as the true ones. SMITH-1 stands in JOBNO just as ADMIN does,
    // but its row has a customer, so it is a job and not an overhead. FORD and FALCON are asked
    // for both as brand and as model, which fails if the two columns are mixed up. VAN is in
    // ITEMCODE, but of a vehicle, so it is no item type in use.
    const struct {
        CodeTable table;
        int coy;
        const char* code;
        bool inUse;
    } cases[] = {
        {CodeTable::Staff, 1, "BOB", true},       {CodeTable::Staff, 1, "SUE", true},
        {CodeTable::Staff, 1, "TOM", false},      {CodeTable::Staff, 2, "BOB", false},
        {CodeTable::Overhead, 1, "ADMIN", true},  {CodeTable::Overhead, 1, "SMITH-1", false},
        {CodeTable::Overhead, 2, "ADMIN", false}, {CodeTable::Activity, 1, "WELD", true},
        {CodeTable::Activity, 1, "PAINT", false}, {CodeTable::WorkType, 1, "SERV", true},
        {CodeTable::WorkType, 2, "SERV", false},  {CodeTable::WorkType, 1, "REPR", false},
        {CodeTable::Plant, 1, "DIGGER", true},    {CodeTable::Plant, 1, "CRANE", true},
        {CodeTable::Plant, 1, "TRUCK", false},    {CodeTable::Plant, 2, "TRUCK", true},
        {CodeTable::Brand, 1, "FORD", true},      {CodeTable::Brand, 1, "FALCON", false},
        {CodeTable::Model, 1, "FALCON", true},    {CodeTable::Model, 1, "FORD", false},
        {CodeTable::ItemType, 1, "UTE", true},    {CodeTable::ItemType, 2, "UTE", false},
        {CodeTable::ItemType, 1, "2019", false},  {CodeTable::ItemType, 1, "VAN", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jobs::codeInUse(*connection, c.table, c.coy, c.code), c.inUse)
            << int(c.table) << " " << c.coy << " " << c.code;
}

TEST(CodeInUse, AFolderWithoutTheLedgersHoldsNoUse)
{
    // Declared before the connection, so it is destroyed after it and the folder outlasts the open
    // database.
    testing_support::TempFolders temp;
    db::CreateOptions options;
    // Leaves out the job costing module, and the question must then be answered with false, not
    // with a database error.
    options.withoutModules = {db::module::JobCosting};
    const QString folder = temp.makeDataFolder(options);
    auto connection = db::Connection::openFolder(folder);
    EXPECT_FALSE(jobs::codeInUse(*connection, CodeTable::Activity, 1, "WELD"));
}

// Adds nothing to JobsTest. The tests count whole tables, so they rely on the code tables starting
// empty.
class CodeRowsTest : public JobsTest {};

// Each table keeps the entry in its own columns; a new row takes the company and the code, a
// changed one keeps its code.
TEST_F(CodeRowsTest, EachTableStoresItsOwnColumnsAndAChangeKeepsTheCode)
{
    jobs::CodeEntry staff;
    staff.code = "AB1";
    staff.firstName = "Ann";
    staff.initials = "B";
    staff.lastName = "Cole";
    // Not active, so the stored 0 shows that the entry's own value was taken and not a fixed 1.
    staff.active = false;
    jobs::CodeEntry overhead;
    overhead.code = "ADMIN";
    overhead.description = "Office";
    overhead.linkCode = "2-1";
    jobs::CodeEntry plant;
    plant.code = "DIGGER";
    plant.description = "Small digger";
    plant.costRate = 12.5;
    plant.chargeRate = 40.5;
    plant.chargeUnit = "Hr";
    jobs::CodeEntry brand;
    brand.code = "FORD";
    brand.description = "Ford";

    // Some stored values are made up from others: EMPCOY is the code and the company ("AB1-2"),
    // and EMPFULLNA joins the three name parts into "Ann B Cole". The plant's charge unit lands in
    // TYPE, while its STATUS of 'A' is not set in the entry at all.
    const struct {
        CodeTable table;
        jobs::CodeEntry entry;
        const char* stored;        // a condition the added row meets
        const char* changedField;  // the field a change rewrites
    } cases[] = {
        {CodeTable::Staff, staff,
         "EMPCODE = 'AB1' AND EMPCOY = 'AB1-2' AND EMPFNAME = 'Ann' AND EMPINIT = 'B' AND EMPLNAME = 'Cole' "
         "AND EMPFULLNA = 'Ann B Cole' AND ACTIVE = 0",
         "EMPFNAME"},
        {CodeTable::Overhead, overhead, "OHCODE = 'ADMIN' AND OHDESC = 'Office' AND LINKCODE = '2-1'", "OHDESC"},
        {CodeTable::Plant, plant,
         "PLTCODE = 'DIGGER' AND PLTDESC = 'Small digger' AND COSTRATE = 12.5 AND CHARGERATE = 40.5 "
         "AND STATUS = 'A' AND TYPE = 'Hr'",
         "PLTDESC"},
        {CodeTable::Brand, brand, "BRANDCODE = 'FORD' AND BRANDDESC = 'Ford'", "BRANDDESC"},
    };
    for (const auto& c : cases) {
        const QString table = jobs::codeTableName(c.table);
        SCOPED_TRACE(table.toStdString());
        qint64 id = 0;
        // Asserted, because the change below needs the id that a successful add hands back.
        ASSERT_EQ(jobs::addCodeRow(*connection, c.table, 2, c.entry, &id), jobs::CodeSave::Saved);
        EXPECT_EQ(count(table, QStringLiteral("COYCODE = 2 AND ") + QLatin1String(c.stored)), 1);
        EXPECT_TRUE(jobs::codeExists(*connection, c.table, 2, c.entry.code));
        // The company is part of the key: a code added for company 2 does not exist for company 1.
        EXPECT_FALSE(jobs::codeExists(*connection, c.table, 1, c.entry.code));

        jobs::CodeEntry changed = c.entry;
        // A different code is passed on purpose; the change must ignore it.
        changed.code = "OTHER";
        changed.description = "Changed";
        // Staff keep a name and the other tables a description, so setting both lets one loop
        // serve each table.
        changed.firstName = "Changed";
        jobs::changeCodeRow(*connection, c.table, id, changed);
        // Still one row, so the change was made in place. With the old code found just below, this
        // also shows that OTHER was not stored.
        EXPECT_EQ(count(table), 1);
        EXPECT_TRUE(jobs::codeExists(*connection, c.table, 2, c.entry.code));
        EXPECT_EQ(count(table, QStringLiteral("%1 = 'Changed'").arg(QLatin1String(c.changedField))), 1);
    }
}

// Two desks adding the same code: the second finds it inside its own write and adds nothing.
TEST_F(CodeRowsTest, ACodeAddedOnAnotherWorkstationIsADuplicate)
{
    // A second connection to the same folder plays the other desk.
    auto other = db::Connection::openFolder(folder);
    jobs::CodeEntry entry;
    entry.code = "WELD";
    entry.description = "Welding";
    ASSERT_EQ(jobs::addCodeRow(*other, CodeTable::Activity, 1, entry), jobs::CodeSave::Saved);
    entry.description = "Welding again";
    EXPECT_EQ(jobs::addCodeRow(*connection, CodeTable::Activity, 1, entry), jobs::CodeSave::Duplicate);
    EXPECT_EQ(count("JOBCODE"), 1);
    // Another company may have the same code.
    EXPECT_EQ(jobs::addCodeRow(*connection, CodeTable::Activity, 2, entry), jobs::CodeSave::Saved);
    EXPECT_EQ(count("JOBCODE"), 2);
}

// A code in use stays with everything it has; a free staff member goes with its own company's
// rates only.
TEST_F(CodeRowsTest, DeletingRefusesACodeInUseAndTakesAStaffMembersRatesOfItsCompany)
{
    jobs::CodeEntry entry;
    entry.code = "BOB";
    entry.lastName = "Lee";
    // The same code in two companies gives two rows, told apart by id.
    qint64 bob1 = 0;
    qint64 bob2 = 0;
    jobs::addCodeRow(*connection, CodeTable::Staff, 1, entry, &bob1);
    jobs::addCodeRow(*connection, CodeTable::Staff, 2, entry, &bob2);
    jobs::StaffRates rates;
    rates.costRate = 10;
    rates.chargeRate = 20;
    rates.start = QDate(2028, 2, 29);
    jobs::addStaffRates(*connection, 1, "BOB", rates);
    // A second row with the same start date is accepted, so company 1 has two rates to lose and
    // the total is three.
    jobs::addStaffRates(*connection, 1, "BOB", rates);
    jobs::addStaffRates(*connection, 2, "BOB", rates);
    addRow("TSLEDGER", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"JOBNO", "X-1"}, {"CLICODE", "X"}});

    // Refused because of the ledger row above. The two counts that follow show that neither the
    // staff nor the rates were touched before the refusal.
    EXPECT_FALSE(jobs::deleteCodeRow(*connection, CodeTable::Staff, 1, bob1, "BOB"));
    EXPECT_EQ(count("TIMCODE"), 2);
    EXPECT_EQ(count("EMPRATES"), 3);

    connection->exec("DELETE FROM TSLEDGER");
    EXPECT_TRUE(jobs::deleteCodeRow(*connection, CodeTable::Staff, 1, bob1, "BOB"));
    EXPECT_EQ(count("TIMCODE", "COYCODE = 2"), 1);
    // With the count above, this shows that the one row left is company 2's. The rates are checked
    // in the same two steps.
    EXPECT_EQ(count("TIMCODE"), 1);
    EXPECT_EQ(count("EMPRATES", "EMPCOY = 'BOB-2'"), 1);
    EXPECT_EQ(count("EMPRATES"), 1);
}

TEST_F(CodeRowsTest, StaffRatesAreAddedWithTheirKindsAndChangedWhileTheRowIsStored)
{
    jobs::StaffRates rates;
    rates.costRate = 10;
    rates.chargeRate = 20;
    rates.overtimeCost = 15;
    rates.overtimeCharge = 30;
    // A negative and a zero rate are stored as given, neither raised to zero nor left blank.
    rates.doubleTimeCost = -1;
    rates.doubleTimeCharge = 0;
    rates.start = QDate(2028, 2, 29);
    // The spaces round the code are trimmed but its case is kept, so " ab1 " is stored as 'ab1'
    // and its company key as 'ab1-1'.
    const qint64 id = jobs::addStaffRates(*connection, 1, " ab1 ", rates);
    // NORMAL, OT and DT are filled in by the add itself; the rates passed in hold no such marks.
    EXPECT_EQ(count("EMPRATES", "COYCODE = 1 AND EMPCODE = 'ab1' AND EMPCOY = 'ab1-1' AND NORMAL = 'NT' AND OT = 'OT' "
                                "AND DT = 'DT' AND COSTRATE = 10 AND CHRATE = 20 AND OTCOST = 15 AND OTCHARGE = 30 "
                                "AND DTCOST = -1 AND DTCHARGE = 0 AND STARTDATE = '2028-02-29'"),
              1);

    rates.chargeRate = 25.5;
    rates.start = QDate(2028, 3, 31);
    EXPECT_TRUE(jobs::changeStaffRates(*connection, id, rates));
    EXPECT_EQ(count("EMPRATES", "CHRATE = 25.5 AND STARTDATE = '2028-03-31' AND COSTRATE = 10"), 1);

    // Deleted on another workstation meanwhile: nothing is saved, and the caller is told.
    connection->exec("DELETE FROM EMPRATES");
    // The id no longer matches a row. The change must return false and must not put the row back,
    // which the count then confirms.
    EXPECT_FALSE(jobs::changeStaffRates(*connection, id, rates));
    EXPECT_EQ(count("EMPRATES"), 0);
}

} // namespace
} // namespace jobs_tests
