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

// The return counts a line by its account code, so it locks it by the same: a line in the
// company-code form of its full code ("1-6100", as receipts and bank rows wrote it before the
// one form) is counted and locked, never counted again by the next return.
TEST_F(GstLockTest, ALineInTheCompanyCodeFormOfItsFullCodeIsLockedAsItIsCounted)
{
    insert("CBACTTR", {{"COYCODE", "1"}, {"ACCTCODE", "6100"}, {"LINKCODE", "1"}, {"FULLCODE", "1-6100"},
                       {"TRANDATE", kInPeriod}, {"DESC", "Paid from the bank"}, {"AMOUNT", 2300.0},
                       {"BUSAMT", 2300.0}, {"GSTAMT", 300.0}, {"HASGST", 1}, {"GSTCALC", 0}});
    const finreports::GstPeriod period{kStart, kEnd};
    finreports::finaliseGstReturn(*connection, 1, period, finreports::calculateGstBoxes(*connection, 1, "P", period, {}),
                                  {"P", 2, 15});
    EXPECT_EQ(count("CBACTTR", "FULLCODE = '1-6100' AND GSTCALC = 1 AND GSTDATE = ?", {kEnd}), 1);
    EXPECT_EQ(count("CBACTTR", "COYCODE = '1' AND ACCTCODE = '6100' AND TRANDATE <= ? AND GSTCALC = 0", {kEnd}), 0);
}

} // namespace
} // namespace finreports_tests
