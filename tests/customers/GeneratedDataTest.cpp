// The bench data generator's customers are customers the system can open: their link keys are
// the ones the customer screens look them up by.
#include "bench/DataGenerator.h"
#include "company/LinkKeys.h"
#include "platform/db/Query.h"
#include "tests/customers/CustomerFixture.h"

namespace {

using customers_test::CustomerFixture;

// Generates a small data set, then looks up each generated customer by code and checks that its
// stored link key equals the one company::linkKey builds, and that exactly one address row and one
// ledger row carry that key. Two whole-table queries then count jobs whose customer key matches no
// customer, and jobs whose link is not the job number, a dash and the link code.
TEST_F(CustomerFixture, GeneratedCustomersCarryTheLinkKeysTheScreensUse)
{
    datagen::Options options;
    options.customers = 12;
    options.jobs = 12;
    options.timesheetLines = options.materialLines = options.plantLines = 12;
    options.invoices = options.cashLines = options.stockItems = 4;
    datagen::generate(*connection, options);

    db::Query clients(*connection);
    clients.setSql("SELECT CLICODE, COYCODE, CLIENTCOY FROM CLIENTS WHERE CLICODE = :code");
    for (int i = 0; i < options.customers; ++i) {
        clients.bind("code", datagen::customerCode(i));
        clients.open();
        // Stops here if a customer is missing, since there would be no row to read below.
        ASSERT_FALSE(clients.eof()) << i;
        const QString key = company::linkKey(clients.asString("CLICODE"), int(clients.asInt("COYCODE")));
        EXPECT_EQ(clients.asString("CLIENTCOY"), key);
        EXPECT_EQ(count("CLIWIP", "CLIENTCOY = ?", {key}), 1) << "the entry screen finds the address by the key";
        EXPECT_EQ(count("CLILEDG", "CLIENTCOY = ?", {key}), 1);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CLIJOBS J WHERE NOT EXISTS "
                     "(SELECT 1 FROM CLIENTS C WHERE C.CLIENTCOY = J.CLIENTCOY)").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CLIJOBS WHERE CLIJOBLINK <> JOBNO || '-' || LINKCODE").toInt(), 0);
}

} // namespace
