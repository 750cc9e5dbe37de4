// The in-use rules of the job-costing code tables.
#include <gtest/gtest.h>

#include "jobs/CodeTables.h"
#include "tests/jobs/JobsFixture.h"

namespace jobs_tests {
namespace {

using jobs::CodeTable;

class CodeInUseTest : public JobsTest {};

TEST_F(CodeInUseTest, EachTableLooksWhereItsCodesAreCarried)
{
    addRow("TSLEDGER", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"JOBNO", "SMITH-1"}, {"CLICODE", "SMITH"},
                        {"JOBCODE", "WELD"}, {"LNKCLIJOB", "SMITH-1-1-0"}});
    // An overhead row: the overhead code as its job number, no customer.
    addRow("TSLEDGER", {{"COYCODE", 1}, {"EMPCODE", "ANN"}, {"JOBNO", "ADMIN"}, {"CLICODE", ""}});
    addRow("INVDETAIL", {{"COYCODE", 1}, {"STOCKNO", "SUE"}});
    addRow("INVDETAIL", {{"COYCODE", 1}, {"STOCKNO", "CRANE"}});
    addRow("CLIJOBS", {{"COYCODE", "1"}, {"JOBNO", "SMITH-1"}, {"WORKTYPE", "SERV"}});
    addRow("PLTLEDGER", {{"COYCODE", 1}, {"PLTCODE", "DIGGER"}});
    addRow("PLTLEDGER", {{"COYCODE", 2}, {"PLTCODE", "TRUCK"}});
    // A general item keeps its type code in ITEMCODE; ITEMID2 of a vehicle holds its year.
    addRow("PMCUSTITEMS", {{"COYCODE", 1}, {"ITEMTYPE", "GEN"}, {"ITEMDESC", "FORD"}, {"ITEMID1", "FALCON"},
                           {"ITEMCODE", "UTE"}});
    addRow("PMCUSTITEMS", {{"COYCODE", 1}, {"ITEMTYPE", "VEH"}, {"ITEMID2", "2019"}, {"ITEMCODE", "VAN"}});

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
    testing_support::TempFolders temp;
    db::CreateOptions options;
    options.withoutModules = {db::module::JobCosting};
    const QString folder = temp.makeDataFolder(options);
    auto connection = db::Connection::openFolder(folder);
    EXPECT_FALSE(jobs::codeInUse(*connection, CodeTable::Activity, 1, "WELD"));
}

} // namespace
} // namespace jobs_tests
