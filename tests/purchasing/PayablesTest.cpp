// The payables routines: the supplier counter, charge headers, the arithmetic of a line with GST
// and the private share of its account, the header's running totals, the GST lock, what may be
// deleted, and the totals that credit and debit notes move, each in one transaction.
#include <QLocale>

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "support/TestFolders.h"
#include "tests/purchasing/PayablesFixture.h"

namespace purchasing_tests {
namespace {

using namespace purchasing;

// The number comes from SUPTRNO on the supplier's own row, so it runs separately for each supplier
// within each company. Two ACME charges take 1 and 2, the first BOLTS charge takes 1, and ACME of
// company 2 stays at 0.
TEST_F(PayablesTest, ChargesAreNumberedFromTheSuppliersCounterAsTheirHeadersAreSaved)
{
    const QString first = addCharge("ACME", "A77");
    // The key is invoice number, supplier code and company. The closing 1 is the company, not the
    // transaction number.
    EXPECT_EQ(first, "A77-ACME-1");
    EXPECT_EQ(readCharge(*connection, first)->transactionNo, "1");
    // Taken with the header, so a header without lines has its number too.
    EXPECT_EQ(scalar("SELECT SUPTRNO FROM CBSUPP WHERE SUPPCOY = '1-ACME'").toString(), "1");
    EXPECT_EQ(readCharge(*connection, addCharge("ACME", "A78"))->transactionNo, "2");
    EXPECT_EQ(readCharge(*connection, addCharge("BOLTS", "A77"))->transactionNo, "1");
    EXPECT_EQ(scalar("SELECT SUPTRNO FROM CBSUPP WHERE SUPPCOY = '2-ACME'").toString(), "0");

    const auto charge = readCharge(*connection, first);
    EXPECT_EQ(charge->suppKey, "1-ACME");
    EXPECT_EQ(charge->description, "Parts for A77");
    EXPECT_EQ(charge->entryDate, QDate(2024, 2, 29));
    EXPECT_TRUE(charge->hasGst);
    // A header starts at zero, because its amounts come only from the lines added later.
    EXPECT_TRUE(charge->amount.isZero());
    EXPECT_EQ(scalar("SELECT COYCODE FROM CREDITORS WHERE INVSUPCOY = ?", {first}).toString(), "1");
}

// Tries each reason for refusing a header, then shows that uniqueness is judged on the joined key
// and not on invoice and supplier apart.
TEST_F(PayablesTest, AHeaderIsRefusedForADuplicateNumberABlankNumberOrASupplierTheCompanyLacks)
{
    addCharge("ACME", "A77");
    struct Case {
        const char* supplier;
        const char* invoice;
        ChargeSave expected;
    } const cases[] = {
        {"ACME", "A77", ChargeSave::Duplicate},
        {"ACME", " A77 ", ChargeSave::Duplicate},
        {"BOLTS", "A77", ChargeSave::Saved},  // another supplier's number may be the same
        {"ACME", "  ", ChargeSave::NoInvoiceNo},
        {"acme", "A90", ChargeSave::NoSupplier},  // codes are exact
        {"ZZZ", "A91", ChargeSave::NoSupplier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.supplier) + "/" + c.invoice);
        ChargeHeader h{.coyCode = 1, .suppCode = c.supplier, .invoiceNo = c.invoice};
        // The qualified name reaches the routine under test, which returns a result. Without it
        // the fixture's helper of the same name would be found first.
        EXPECT_EQ(purchasing::addCharge(*connection, h).result, c.expected);
    }
    // Only the first ACME header and the BOLTS one were stored. The refused rows left nothing
    // behind.
    EXPECT_EQ(count("CREDITORS"), 2);
    // A refused header takes no number.
    EXPECT_EQ(scalar("SELECT SUPTRNO FROM CBSUPP WHERE SUPPCOY = '1-ACME'").toString(), "1");

    // Invoice "1-X" of supplier "Y" and invoice "1" of supplier "X-Y" would share one key.
    addSupplier(1, "Y", "Y Limited", true);
    addSupplier(1, "X-Y", "X and Y", true);
    addCharge("Y", "1-X");
    // Both join to 1-X-Y-1: "1-X" with "Y", and "1" with "X-Y". The second is refused although
    // neither its supplier nor its invoice number was used before.
    EXPECT_EQ(purchasing::addCharge(*connection, {.coyCode = 1, .suppCode = "X-Y", .invoiceNo = "1"}).result,
              ChargeSave::Duplicate);
}

TEST_F(PayablesTest, LineAmountsFollowGstTheSupplierTheDepartmentAndThePrivateShare)
{
    // The typed figure already includes tax unless addTax is set. The last three figures are what
    // the stored line must hold, and they are left at zero where the line is refused.
    struct Case {
        const char* supplier;
        const char* account;
        double typed;
        bool addTax;
        bool companyGst;
        LineSave result;
        double tax, business, charge;
    } const cases[] = {
        {"ACME", "6100", 115.00, false, true, LineSave::Saved, 15.00, 115.00, 115.00},
        {"ACME", "6100", 230.00, false, true, LineSave::Saved, 30.00, 230.00, 230.00},
        {"ACME", "6100", 100.00, true, true, LineSave::Saved, 15.00, 115.00, 115.00},
        {"ACME", "6100", 0.10, true, true, LineSave::Saved, 0.02, 0.12, 0.12},      // a half cent of tax
        {"ACME", "6100", 10.00, false, true, LineSave::Saved, 1.30, 10.00, 10.00},
        {"ACME", "6200", 200.00, false, true, LineSave::Saved, 15.65, 120.00, 200.00},  // 40 percent private
        {"ACME", "6300", 200.00, false, true, LineSave::NotPositive, 0, 0, 0},          // wholly private
        {"NOGST", "6100", 115.00, false, true, LineSave::Saved, 0, 115.00, 115.00},
        {"NOGST", "6100", 100.00, true, true, LineSave::Saved, 0, 100.00, 100.00},
        {"ACME", "6100", 115.00, false, false, LineSave::Saved, 0, 115.00, 115.00},     // company GST off
        {"ACME", "6400", 115.00, false, true, LineSave::Saved, 0, 115.00, 115.00},      // account without GST
        {"ACME", "6500", 115.00, false, true, LineSave::Saved, 0, 115.00, 115.00},      // department without GST
        {"ACME", "6600", 115.00, false, true, LineSave::Saved, 15.00, 115.00, 115.00},  // department with GST
        {"ACME", "4000", 115.00, false, true, LineSave::IncomeAccount, 0, 0, 0},
        {"ACME", "9999", 115.00, false, true, LineSave::NoAccount, 0, 0, 0},
        {"ACME", "6100", 0.00, false, true, LineSave::NotPositive, 0, 0, 0},
        {"ACME", "6100", -5.00, false, true, LineSave::NotPositive, 0, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.supplier) + " " + c.account + " " + std::to_string(c.typed) + (c.addTax ? " +tax" : "")
                     + (c.companyGst ? "" : " no company GST"));
        // Set on every pass, because the database carries over from row to row and the case with
        // company GST off would otherwise affect those after it.
        connection->exec("UPDATE CBCNTRL SET GSTENABLED = ? WHERE COYCODE = 1", {c.companyGst ? 1 : 0});
        // A new invoice number for each case avoids the duplicate check and leaves one line per
        // charge, so the header's totals must equal that line's amounts.
        const QString key = addCharge(c.supplier, QString("L%1").arg(++n));
        const LineSaved saved = addLine(key, c.account, c.typed, c.addTax);
        // A wrong result ends the whole test here, since the amounts read below would mean nothing
        // without the expected line.
        ASSERT_EQ(saved.result, c.result);
        if (c.result != LineSave::Saved) {
            // A refused line must leave no row and must not have touched the header.
            EXPECT_EQ(count("CBCRDET", "INVSUPCOY = ?", {key}), 0);
            EXPECT_EQ(chargeField(key, "AMOUNT"), 0);
            continue;
        }
        const QVariantList line{key};
        EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM CBCRDET WHERE INVSUPCOY = ?", line), c.tax);
        EXPECT_DOUBLE_EQ(number("SELECT BUS_AMT FROM CBCRDET WHERE INVSUPCOY = ?", line), c.business);
        EXPECT_DOUBLE_EQ(number("SELECT CHAR_AMT FROM CBCRDET WHERE INVSUPCOY = ?", line), c.charge);
        EXPECT_DOUBLE_EQ(number("SELECT TOT_AMT FROM CBCRDET WHERE INVSUPCOY = ?", line), c.charge);
        EXPECT_DOUBLE_EQ(chargeField(key, "AMOUNT"), c.charge);
        EXPECT_DOUBLE_EQ(chargeField(key, "BUSAMT"), c.business);
        EXPECT_DOUBLE_EQ(chargeField(key, "GSTAMOUNT"), c.tax);
        // GST comes off the full charge, not off the business share: the partly private line gives
        // 200.00 - 15.65 = 184.35.
        EXPECT_DOUBLE_EQ(chargeField(key, "MINUSGST"), c.charge - c.tax) << "the charge less its GST";
        // A new line starts as U. A payment that takes it turns this to B, which closes its
        // amounts to editing.
        EXPECT_EQ(scalar("SELECT STATUS FROM CBCRDET WHERE INVSUPCOY = ?", line).toString(), "U");
    }
}

// Reads the stored rows back to check the keys that tie a line to its charge, its supplier and its
// account.
TEST_F(PayablesTest, ALineIsWrittenWithItsKeysAccountLinkAndNumber)
{
    const QString key = addCharge("ACME", "A77", "1-1");
    addLine(key, "6100", 115.00);
    const LineSaved second = addLine(key, "6600", 23.00);
    EXPECT_EQ(second.lineNo, 2);
    db::Query q(*connection);
    q.setSql("SELECT * FROM CBCRDET WHERE INVSUPCOY = ? ORDER BY LINENO");
    q.bind(1, key);
    q.open();
    // This looks the same as the charge's key but ends in the line number, where the charge's key
    // ends in the company. The second line, ending in 2, shows the difference.
    EXPECT_EQ(q.asString("INVSUPLINE"), "A77-ACME-1");
    EXPECT_EQ(q.asString("LINKCODE"), "1");  // a company-level account: the company code
    EXPECT_EQ(q.asString("SUPPCOY"), "1-ACME");
    EXPECT_EQ(q.asString("NARRATIVE"), "Parts");
    EXPECT_EQ(q.asInt("HASGST"), 1);
    q.next();
    EXPECT_EQ(q.asString("INVSUPLINE"), "A77-ACME-2");
    // The charge was given 1-1, and only the account kept at department level takes it as its
    // link. The first line's account is linked by the company alone.
    EXPECT_EQ(q.asString("LINKCODE"), "1-1");

    // The widest invoice number and supplier code still give the lines the charge's own key.
    addSupplier(1, "SUPPLIER10", "Ten Letters Ltd", true);
    // Fifteen characters of invoice number and ten of supplier code make a key of 28. Were it cut
    // short in either table, the line would no longer be found by its charge's key.
    const QString wide = addCharge("SUPPLIER10", "INV123456789012");
    EXPECT_EQ(wide, "INV123456789012-SUPPLIER10-1");
    addLine(wide, "6100", 57.50);
    EXPECT_EQ(count("CBCRDET", "INVSUPCOY = ?", {wide}), 1);
    expectTotalsMatchLines(wide);
}

// Changes to a line reach the header as the difference between old and new amounts. The steps
// build on each other, so each expected total depends on the ones before it.
TEST_F(PayablesTest, EditedAndDeletedLinesMoveTheHeaderByWhatChanged)
{
    const QString key = addCharge("ACME", "A77");
    const LineSaved first = addLine(key, "6100", 115.00);
    addLine(key, "6200", 200.00);
    expectTotalsMatchLines(key);
    EXPECT_DOUBLE_EQ(chargeField(key, "AMOUNT"), 315.00);

    // 115.00 to 230.00 raises the total by 115.00, not by 230.00.
    ASSERT_EQ(updateChargeLine(*connection, key, first.id, entry(key, "6100", 230.00)).result, LineSave::Saved);
    EXPECT_DOUBLE_EQ(chargeField(key, "AMOUNT"), 430.00);
    // The edited line's tax went from 15.00 to 30.00, while the other line keeps its 15.65.
    EXPECT_DOUBLE_EQ(chargeField(key, "GSTAMOUNT"), 30.00 + 15.65);
    expectTotalsMatchLines(key);

    // A line that a payment took keeps its amounts and stays taken: its words may change, and once
    // the payment gives it back it may go.
    connection->exec("UPDATE CBCRDET SET STATUS = 'B' WHERE ROW_ID = ?", {first.id});
    // A paid line refuses a new amount even when the difference is small, here 1.15.
    EXPECT_EQ(updateChargeLine(*connection, key, first.id, entry(key, "6100", 231.15)).result, LineSave::Paid);
    EXPECT_EQ(deleteChargeLine(*connection, key, first.id), LineDeletion::Paid);
    EXPECT_DOUBLE_EQ(chargeField(key, "AMOUNT"), 430.00);
    // The amount is the stored 230.00 again, so only the wording differs and the edit is let
    // through.
    auto reworded = entry(key, "6100", 230.00);
    reworded.narrative = "Parts, second delivery";
    EXPECT_EQ(updateChargeLine(*connection, key, first.id, reworded).result, LineSave::Saved);
    EXPECT_EQ(scalar("SELECT STATUS FROM CBCRDET WHERE ROW_ID = ?", {first.id}).toString(), "B");
    connection->exec("UPDATE CBCRDET SET STATUS = 'U' WHERE ROW_ID = ?", {first.id});

    EXPECT_EQ(deleteChargeLine(*connection, key, first.id), LineDeletion::Deleted);
    // 430.00 less the line's current 230.00, not the 115.00 it was first entered with.
    EXPECT_DOUBLE_EQ(chargeField(key, "AMOUNT"), 200.00);
    expectTotalsMatchLines(key);
    // A line of another charge is not this charge's to delete.
    const QString other = addCharge("ACME", "A78");
    const LineSaved foreign = addLine(other, "6100", 10.00);
    // The line exists, but it is looked up under the charge given, so a wrong pairing counts as
    // missing and alters neither charge.
    EXPECT_EQ(deleteChargeLine(*connection, key, foreign.id), LineDeletion::Missing);
    EXPECT_EQ(updateChargeLine(*connection, key, foreign.id, entry(key, "6100", 1)).result, LineSave::LineMissing);

    // A GST total never falls below zero when a line goes.
    connection->exec("UPDATE CREDITORS SET GSTAMOUNT = 10 WHERE INVSUPCOY = ?", {key});
    // One line remains on this charge by now, so the query names it without further conditions.
    const qint64 last = scalar("SELECT ROW_ID FROM CBCRDET WHERE INVSUPCOY = ?", {key}).toLongLong();
    deleteChargeLine(*connection, key, last);
    EXPECT_DOUBLE_EQ(chargeField(key, "GSTAMOUNT"), 0);
    EXPECT_DOUBLE_EQ(chargeField(key, "AMOUNT"), 0);
}

TEST_F(PayablesTest, DeletingTheLastLineGivesItsNumberToTheNextLine)
{
    const QString key = addCharge("ACME", "A77");
    // A charge without lines starts at 1. Asking does not use the number up, so the same answer
    // holds until a line is added.
    EXPECT_EQ(nextChargeLineNo(*connection, key), 1);
    addLine(key, "6100", 10);
    addLine(key, "6100", 20);
    const LineSaved third = addLine(key, "6100", 30);
    EXPECT_EQ(nextChargeLineNo(*connection, key), 4);
    deleteChargeLine(*connection, key, third.id);
    EXPECT_EQ(nextChargeLineNo(*connection, key), 3);
    EXPECT_EQ(addLine(key, "6100", 40).lineNo, 3);
}

// Once GSTCALC is set on the header, each routine that would alter the charge or its lines answers
// Locked and changes nothing.
TEST_F(PayablesTest, AGstLockedChargeTakesNoLineEditOrDelete)
{
    const QString key = addCharge("ACME", "A77");
    // The line has to go in before the lock, or there would be none to edit or delete.
    const LineSaved line = addLine(key, "6100", 115.00);
    connection->exec("UPDATE CREDITORS SET GSTCALC = 1 WHERE INVSUPCOY = ?", {key});
    EXPECT_EQ(addLine(key, "6100", 10).result, LineSave::Locked);
    EXPECT_EQ(updateChargeLine(*connection, key, line.id, entry(key, "6100", 20)).result, LineSave::Locked);
    EXPECT_EQ(deleteChargeLine(*connection, key, line.id), LineDeletion::Locked);
    EXPECT_EQ(updateCharge(*connection, key, {.coyCode = 1, .description = "changed", .entryDate = QDate(2024, 4, 1)}),
              ChargeSave::Locked);
    EXPECT_EQ(deleteCharge(*connection, key), ChargeDeletion::Locked);
    // The refused update carried 1 April, so the old date shows that the header was not partly
    // written.
    EXPECT_EQ(readCharge(*connection, key)->entryDate, QDate(2024, 2, 29));
    EXPECT_DOUBLE_EQ(chargeField(key, "AMOUNT"), 115.00);
    // Notes against it remain possible.
    EXPECT_EQ(addSupplierNote(*connection, {.chargeKey = key, .amount = sys::Money::whole(5), .business = sys::Money::whole(5)})
                  .result,
              NoteSave::Saved);
}

// Takes one charge for each obstacle and one without any. Each refusal names its own reason, and
// the deletion that succeeds takes the lines along with the header.
TEST_F(PayablesTest, AChargeIsDeletedWithItsLinesOnlyWhenNothingWasPaidCountedOrNotedAgainstIt)
{
    const QString paid = addCharge("ACME", "P1");
    addLine(paid, "6100", 10);
    // A payment line of 0.40 on it, and the amount paid it moved.
    insert("CBCHQDET", {{"COYCODE", 1}, {"INVSUPCOY", paid}, {"INVSUPLINE", "P1-ACME-1"}, {"TOT_AMT", 0.40}});
    // The amount is below one whole unit, so a check that dropped the cents would read it as
    // nothing paid.
    connection->exec("UPDATE CREDITORS SET AMTPAID = 0.40 WHERE INVSUPCOY = ?", {paid});
    EXPECT_EQ(deleteCharge(*connection, paid), ChargeDeletion::Paid);

    const QString noted = addCharge("ACME", "N1");
    addLine(noted, "6100", 10);
    addSupplierNote(*connection, {.chargeKey = noted, .amount = sys::Money::whole(2), .business = sys::Money::whole(2)});
    EXPECT_EQ(deleteCharge(*connection, noted), ChargeDeletion::HasNotes);
    // The refusal must come before any line is removed.
    EXPECT_EQ(count("CBCRDET", "INVSUPCOY = ?", {noted}), 1);

    // A customer's note whose invoice key has the same shape is not this charge's.
    const QString plain = addCharge("ACME", "D1");
    addLine(plain, "6100", 10);
    addLine(plain, "6400", 5);
    // The note carries the same INVCODECOY but customer columns in place of the supplier's.
    // Counting notes by that key alone would wrongly block the deletion.
    insert("CBNOTES", {{"CLICODE", "ACME"}, {"CLIENTCOY", "ACME-1"}, {"INVCODECOY", plain}, {"COYCODE", "1"},
                       {"CRDR", "CR"}, {"CRDRAMOUNT", 1.0}});
    EXPECT_EQ(deleteCharge(*connection, plain), ChargeDeletion::Deleted);
    EXPECT_EQ(count("CREDITORS", "INVSUPCOY = ?", {plain}), 0);
    EXPECT_EQ(count("CBCRDET", "INVSUPCOY = ?", {plain}), 0);
    // A second deletion reports that the charge is gone and does not throw.
    EXPECT_EQ(deleteCharge(*connection, plain), ChargeDeletion::Missing);
}

// Makes one statement of each operation fail and checks that the others in its transaction are
// undone. Lines and header must still agree afterwards, and the supplier's counter must not have
// moved.
TEST_F(PayablesTest, AWriteThatFailsPartWayLeavesTheChargeAsItWas)
{
    const QString key = addCharge("ACME", "A77");
    addLine(key, "6100", 115.00);
    addLine(key, "6400", 20.00);

    // The header's totals cannot be written: the line is not written either.
    testing_support::failWrites(*connection, "CREDITORS", "UPDATE");
    EXPECT_THROW(addLine(key, "6100", 50.00), db::Error);
    // Deleting a line also lowers the header's totals, so it meets the same block and the line has
    // to survive.
    EXPECT_THROW(deleteChargeLine(*connection, key, scalar("SELECT MIN(ROW_ID) FROM CBCRDET").toLongLong()), db::Error);
    // Writes are allowed again before the next step, so that each failure comes only from the
    // block set for it.
    testing_support::allowWrites(*connection, "CREDITORS", "UPDATE");
    EXPECT_EQ(count("CBCRDET", "INVSUPCOY = ?", {key}), 2);
    expectTotalsMatchLines(key);

    // The header cannot be deleted: its lines stay with it.
    testing_support::failWrites(*connection, "CREDITORS", "DELETE");
    EXPECT_THROW(deleteCharge(*connection, key), db::Error);
    testing_support::allowWrites(*connection, "CREDITORS", "DELETE");
    // Whether the lines go before or after the header, both must still be there once the header's
    // deletion has failed.
    EXPECT_EQ(count("CBCRDET", "INVSUPCOY = ?", {key}), 2);
    expectTotalsMatchLines(key);

    // A new header whose row cannot be written takes no number.
    testing_support::failWrites(*connection, "CREDITORS", "INSERT");
    EXPECT_THROW(addCharge("ACME", "A78"), db::Error);
    testing_support::allowWrites(*connection, "CREDITORS", "INSERT");
    // The counter still stands at the first charge's number, so the next header that is saved
    // would get 2 without a gap.
    EXPECT_EQ(scalar("SELECT SUPTRNO FROM CBSUPP WHERE SUPPCOY = '1-ACME'").toString(), "1");
}

// Follows one charge of 500.00 through adding, editing, changing the kind of, and deleting notes.
// Each step must take the note's old amount out of the total it was in before adding the new one.
TEST_F(PayablesTest, NotesMoveTheirChargesTotalsByKindAndAmount)
{
    const QString key = addCharge("ACME", "A77");
    addLine(key, "6100", 500.00);
    // Builds an entry whose whole amount is business and whose tax is worked out from that amount,
    // so a test step varies only the kind and the figure.
    auto note = [&](bool credit, double amount) {
        const sys::Money m = sys::Money::fromDouble(amount);
        return SupplierNoteEntry{.chargeKey = key, .credit = credit, .amount = m, .business = m,
                                 .tax = noteTax(m, true, true, sys::Percent::whole(15)), .date = QDate(2024, 3, 1),
                                 .description = "Returned"};
    };
    const NotePosted credit = addSupplierNote(*connection, note(true, 50.00));
    ASSERT_EQ(credit.result, NoteSave::Saved);
    EXPECT_DOUBLE_EQ(chargeField(key, "TOTCREDIT"), 50.00);
    EXPECT_EQ(scalar("SELECT CRDR FROM CBNOTES WHERE ROW_ID = ?", {credit.id}).toString(), "CR");
    // The tax within 50.00 at 15 percent is 50 x 3/23 = 6.5217, stored as 6.52.
    EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM CBNOTES WHERE ROW_ID = ?", {credit.id}), 6.52);
    EXPECT_EQ(scalar("SELECT TRANNUM FROM CBNOTES WHERE ROW_ID = ?", {credit.id}).toInt(), 1);
    // The note keeps the bare invoice number here, while the key it was given also holds supplier
    // and company.
    EXPECT_EQ(scalar("SELECT INVCODLINE FROM CBNOTES WHERE ROW_ID = ?", {credit.id}).toString(), "A77");

    // 50.00 edited to 30.00 lowers the credits by 20.00.
    EXPECT_EQ(saveSupplierNote(*connection, credit.id, note(true, 30.00)).result, NoteSave::Saved);
    EXPECT_DOUBLE_EQ(chargeField(key, "TOTCREDIT"), 30.00);
    // Turned into a debit: its 30.00 leaves the credits and joins the debits.
    EXPECT_EQ(saveSupplierNote(*connection, credit.id, note(false, 30.00)).result, NoteSave::Saved);
    // The old kind's total must lose the amount as well. Adding it only to the debits would count
    // the note twice.
    EXPECT_DOUBLE_EQ(chargeField(key, "TOTCREDIT"), 0);
    EXPECT_DOUBLE_EQ(chargeField(key, "TOTDEBIT"), 30.00);

    const NotePosted debit = addSupplierNote(*connection, note(false, 40.00));
    // The converted note's 30.00 and this 40.00 together.
    EXPECT_DOUBLE_EQ(chargeField(key, "TOTDEBIT"), 70.00);
    EXPECT_EQ(deleteSupplierNote(*connection, debit.id), NoteDeletion::Deleted);
    EXPECT_DOUBLE_EQ(chargeField(key, "TOTDEBIT"), 30.00);
    // A debit note raises what is owed: 500.00 charged, no credits left and 30.00 debited make
    // 530.00.
    EXPECT_EQ(readCharge(*connection, key)->due(), sys::Money::whole(530));

    // Amounts are kept positive: the kind alone tells credit from debit.
    EXPECT_EQ(addSupplierNote(*connection, note(true, -10.00)).result, NoteSave::NotPositive);
    EXPECT_EQ(addSupplierNote(*connection, note(true, 0)).result, NoteSave::NotPositive);
    // The positive check applies to edits too, and the stored debit of 30.00 stays as it was.
    EXPECT_EQ(saveSupplierNote(*connection, credit.id, note(true, -10.00)).result, NoteSave::NotPositive);
    // A note the GST return counted is fixed.
    connection->exec("UPDATE CBNOTES SET GSTCALC = 1 WHERE ROW_ID = ?", {credit.id});
    EXPECT_EQ(saveSupplierNote(*connection, credit.id, note(true, 1.00)).result, NoteSave::Counted);
    EXPECT_EQ(deleteSupplierNote(*connection, credit.id), NoteDeletion::Counted);
    EXPECT_DOUBLE_EQ(chargeField(key, "TOTDEBIT"), 30.00);

    // A note that cannot be written leaves the totals alone.
    testing_support::failWrites(*connection, "CBNOTES", "INSERT");
    EXPECT_THROW(addSupplierNote(*connection, note(true, 5.00)), db::Error);
    testing_support::allowWrites(*connection, "CBNOTES", "INSERT");
    // The credit total would have become 5.00 had the header been updated outside the failed
    // note's transaction.
    EXPECT_DOUBLE_EQ(chargeField(key, "TOTCREDIT"), 0);
}

// The supplier decides whether a note has tax, whatever the entry says: the 15.00 passed in is
// stored as zero.
TEST_F(PayablesTest, AnUnregisteredSuppliersNoteCarriesNoTax)
{
    const QString key = addCharge("NOGST", "H1");
    addLine(key, "6100", 115.00);
    const NotePosted posted = addSupplierNote(
        *connection, {.chargeKey = key, .amount = sys::Money::whole(115), .business = sys::Money::whole(115),
                      .tax = sys::Money::whole(15)});
    EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM CBNOTES WHERE ROW_ID = ?", {posted.id}), 0);
    // The same amount would hold 15.00 of tax for a registered supplier.
    EXPECT_TRUE(noteTax(sys::Money::whole(115), true, false, sys::Percent::whole(15)).isZero());
    // 70 x 3/23 is 9.1304, which rounds to 913 cents.
    EXPECT_EQ(noteTax(sys::Money::whole(70), true, true, sys::Percent::whole(15)), sys::Money::fromCents(913));
}

} // namespace
} // namespace purchasing_tests
