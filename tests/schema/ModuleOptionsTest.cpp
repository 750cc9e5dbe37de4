// Data folders without an optional module: each option leaves out exactly that module's
// tables, and the module tests of the screens (a table file present or not) answer accordingly.
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/db/Connection.h"
#include "platform/db/Schema.h"
#include "support/TestFolders.h"

namespace {

struct ModuleCase {
    QString module;
    QStringList absent;   // file names as the screens test for the module
    QStringList present;  // tables of other areas that the folder still holds
};

const QList<ModuleCase> cases = {
    {db::module::JobCosting,
     {"Timcode.dbf", "TimCode.dbf", "EmpRates.dbf", "cliJobs.DBF", "TSLedger.dbf", "MatLedg.dbf",
      "PltLedger.dbf", "ZRQuotes.dbf"},
     {"Clients.DBF", "PMCUSTITEMS.dbf", "GWBRAND.dbf", "QJService.dbf", "CBInvoice.DBF"}},
    {db::module::Recurring, {"CBInvRecTr.dbf"}, {"CBInvoice.DBF", "InvDetail.DBF", "Debtors.DBF"}},
    {db::module::PointOfSale, {"QJGlobal.dbf"}, {"MATERIALS.dbf", "Tranjou.DBF"}},
    {db::module::Bookings, {"QJBooking.dbf"}, {"QJService.dbf", "QJServMenu.dbf", "QJMenu.dbf"}},
    {db::module::Loyalty, {"CBLoyalty.dbf", "CBCustDisc.dbf"}, {"Clients.DBF", "StckGrp.dbf"}},
    {db::module::LayBy, {"CBLaybyDet.dbf"}, {"MATERIALS.dbf"}},
    {db::module::Ledger, {"CBAccDet.dbf"}, {"CBCoy.DBF", "CBCntrl.DBF"}},
};

class ModuleOptionsTest : public ::testing::Test {
protected:
    testing_support::TempFolders folders;
};

TEST_F(ModuleOptionsTest, EachOptionLeavesOutExactlyItsModule)
{
    for (const ModuleCase& c : cases) {
        SCOPED_TRACE(c.module.toStdString());
        db::CreateOptions options;
        options.withoutModules = {c.module};
        const QString folder = folders.makeDataFolder(options, QStringLiteral("without-") + c.module);
        auto connection = db::Connection::openFolder(folder);

        for (const QString& file : c.absent)
            EXPECT_FALSE(connection->hasTable(file)) << file.toStdString();
        for (const QString& file : c.present)
            EXPECT_TRUE(connection->hasTable(file)) << file.toStdString();

        for (const db::TableDef* table : db::Schema::instance().tables()) {
            if (table->module == db::module::Companion)
                continue;
            EXPECT_EQ(connection->hasTable(table->fileName), table->module != c.module)
                << table->name.toStdString();
        }
        // The company control record and its first row do not depend on any module.
        EXPECT_EQ(connection->scalar("SELECT BUSNAME FROM CBCNTRL").toString(), QStringLiteral("Name"));
    }
}

TEST_F(ModuleOptionsTest, FullFolderHasEveryModuleAndNoCompanionTable)
{
    const QString folder = folders.makeDataFolder();
    auto connection = db::Connection::openFolder(folder);
    for (const ModuleCase& c : cases) {
        // The lay-by tables belong to the companion product: only a site that runs it has them.
        if (c.module == db::module::LayBy)
            continue;
        for (const QString& file : c.absent)
            EXPECT_TRUE(connection->hasTable(file)) << file.toStdString();
    }
    for (const char* companion : {"Receipt.dbf", "QJLoyalty.dbf", "QJTabParty.dbf", "HospBtnLnk.dbf",
                                  "CshSales.dbf", "SalesDet.dbf", "CBLaybyDet.dbf"})
        EXPECT_FALSE(connection->hasTable(QString::fromLatin1(companion))) << companion;
    // The activity log is there, so its column upgrade and index repair have a table to work on.
    EXPECT_TRUE(connection->hasTable("seclog.dbf"));
}

TEST_F(ModuleOptionsTest, AllModulesLeftOutKeepsTheCoreTables)
{
    db::CreateOptions options;
    for (const ModuleCase& c : cases)
        options.withoutModules.append(c.module);
    const QString folder = folders.makeDataFolder(options);
    auto connection = db::Connection::openFolder(folder);
    for (const db::TableDef* table : db::Schema::instance().tables())
        EXPECT_EQ(connection->hasTable(table->fileName), table->module == db::module::Core)
            << table->name.toStdString();
}

} // namespace
