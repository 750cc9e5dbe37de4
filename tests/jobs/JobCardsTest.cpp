// The job card routines: removing a card by its own key with everything that hangs off it.
#include <gtest/gtest.h>

#include "jobs/JobCards.h"
#include "tests/jobs/JobCardFixture.h"

namespace jobs_tests {
namespace {

class JobCards : public JobCardTest {};

// A card is its company's, customer's and job number's: another customer's card that carries the
// same typed number, and another company's, keep their cards, ledgers and invoices.
TEST_F(JobCards, DeletionTakesTheCardsOwnRowsOnly)
{
    addCustomer(QStringLiteral("JONES"), QStringLiteral("Ann Jones"), 1, QStringLiteral("0"));
    addCard(QStringLiteral("JONES"), QStringLiteral("SMITH-3"), QString(), QStringLiteral("Typed number"));
    addCard(QStringLiteral("SMITH"), QStringLiteral("SMITH-3"), QString(), QStringLiteral("Other company's card"), 2);
    const QStringList owners{"SMITH-1", "JONES-1", "SMITH-2"};
    for (const QString& owner : owners) {
        const QString coy = owner.right(1);
        addRow("TSLEDGER", {{"COYCODE", coy.toInt()}, {"JOBNO", "SMITH-3"}, {"CLIENTCOY", owner}, {"BILLED", 1}});
        addRow("MATLEDG", {{"COYCODE", coy}, {"CLIJOBNO", "SMITH-3"}, {"CLIENTCOY", owner}, {"MATBILLED", 1}});
        addRow("PLTLEDGER", {{"COYCODE", coy.toInt()}, {"JOBNO", "SMITH-3"}, {"CLIENTCOY", owner}, {"BILLED", 1}});
        for (const char* table : {"WRITEOFF", "CBNOTES", "DEBTORS", "TRANJOU"})
            addRow(table, {{"COYCODE", coy}, {"CLIJOBNO", "SMITH-3"}, {"CLIENTCOY", owner}});
        addRow("CBINVOICE", {{"COYCODE", coy}, {"CLIJOBNO", "SMITH-3"}, {"CLIENTCOY", owner}, {"INVCLICOY", "7-" + owner}});
        addRow("INVDETAIL", {{"COYCODE", coy.toInt()}, {"CLIJOBNO", "SMITH-3"}, {"INVCLICOY", "7-" + owner}});
    }

    EXPECT_FALSE(jobs::jobHasUnbilledEntries(*connection, {.coyCode = 1, .cliCode = "SMITH", .jobNo = "SMITH-3"}));
    addRow("MATLEDG", {{"COYCODE", "1"}, {"CLIJOBNO", "SMITH-3"}, {"CLIENTCOY", "JONES-1"}, {"MATBILLED", 0}});
    // Another customer's unbilled row does not hold this card.
    EXPECT_FALSE(jobs::jobHasUnbilledEntries(*connection, {.coyCode = 1, .cliCode = "SMITH", .jobNo = "SMITH-3"}));
    EXPECT_TRUE(jobs::jobHasUnbilledEntries(*connection, {.coyCode = 1, .cliCode = "JONES", .jobNo = "SMITH-3"}));

    ASSERT_TRUE(jobs::deleteJobCard(*connection, {.coyCode = 1, .cliCode = "SMITH", .jobNo = "SMITH-3"}));
    EXPECT_EQ(count("CLIJOBS", "JOBNO = 'SMITH-3'"), 2);
    EXPECT_EQ(count("CLIJOBS", "CLIENTCOY = 'SMITH-1'"), 0);
    for (const char* table : {"TSLEDGER", "PLTLEDGER", "WRITEOFF", "CBNOTES", "DEBTORS", "TRANJOU", "CBINVOICE"}) {
        EXPECT_EQ(count(table, "CLIENTCOY = 'SMITH-1'"), 0) << table;
        EXPECT_EQ(count(table, "CLIENTCOY <> 'SMITH-1'"), 2) << table;
    }
    EXPECT_EQ(count("MATLEDG", "CLIENTCOY = 'SMITH-1'"), 0);
    EXPECT_EQ(count("MATLEDG"), 3);
    EXPECT_EQ(count("INVDETAIL", "INVCLICOY = '7-SMITH-1'"), 0);
    EXPECT_EQ(count("INVDETAIL"), 2);

    // A card that is not there is not deleted.
    EXPECT_FALSE(jobs::deleteJobCard(*connection, {.coyCode = 1, .cliCode = "SMITH", .jobNo = "SMITH-3"}));
}

} // namespace
} // namespace jobs_tests
