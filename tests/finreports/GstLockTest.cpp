// Rows a finalised return counted are refused by the entry routines of the screens that change
// them: cash-journal lines, write-offs, customer and supplier notes, supplier charges.
#include "cashbook/CashLines.h"
#include "debtors/CustomerNotes.h"
#include "debtors/WriteOffPosting.h"
#include "finreports/GstReturn.h"
#include "platform/db/GstLock.h"
#include "purchasing/Payables.h"
#include "tests/finreports/GstFixture.h"

namespace finreports_tests {
namespace {

class GstLockTest : public GstTest {
protected:
    qint64 id(const QString& table, const QString& condition)
    {
        return scalar(QStringLiteral("SELECT ROW_ID FROM %1 WHERE %2").arg(table, condition)).toLongLong();
    }
};

TEST_F(GstLockTest, RowsOfAFinalisedReturnAreRefusedByTheirEntryRoutines)
{
    connection->exec("UPDATE CBACTTR SET REASON = 'CSH'");  // lines of the cash transactions screen
    const finreports::GstPeriod period{kStart, kEnd};
    finreports::finaliseGstReturn(*connection, 1, period, finreports::calculateGstBoxes(*connection, 1, "P", period, {}),
                                  {"P", 2, 15});
    EXPECT_TRUE(db::gstLockedRows(*connection, "CBACTTR", "ACCTCODE = ?", {"6100"}));
    EXPECT_FALSE(db::gstLockedRows(*connection, "CBACTTR", "ACCTCODE = ?", {"6300"}));

    EXPECT_EQ(cashbook::deleteCashLine(*connection, 1, id("CBACTTR", "ACCTCODE = '6200'")),
              cashbook::CashLineDeletion::Locked);
    EXPECT_EQ(debtors::deleteWriteOff(*connection, 1, id("WRITEOFF", "INVOICENO = 'I1'")),
              debtors::WriteOffDeletion::Counted);
    EXPECT_EQ(debtors::deleteNote(*connection, 1, id("CBNOTES", "CLICODE = 'LEE' AND CRDR = 'DR'")),
              debtors::NoteDeletion::Counted);
    EXPECT_EQ(purchasing::deleteSupplierNote(*connection, id("CBNOTES", "SUPPCODE = 'ACME' AND CRDR = 'CR'")),
              purchasing::NoteDeletion::Counted);
    purchasing::ChargeHeader header{.coyCode = 1, .suppCode = "ACME", .invoiceNo = "C1", .description = "Changed",
                                    .entryDate = kInPeriod, .dueDate = kEnd, .deptLink = {}};
    EXPECT_EQ(purchasing::updateCharge(*connection, "C1-ACME-1", header), purchasing::ChargeSave::Locked);
    // The rows keep what the return counted.
    EXPECT_EQ(count("WRITEOFF"), 2);
    EXPECT_EQ(count("CBNOTES"), 4);
    EXPECT_EQ(count("CREDITORS", "DESC = 'Charge C1'"), 1);
    EXPECT_EQ(count("CBACTTR", "ACCTCODE = '6200'"), 1);
}

} // namespace
} // namespace finreports_tests
