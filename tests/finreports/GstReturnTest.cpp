// The GST return worked out by hand on each basis, the periods it proposes, the captions at
// each rate, and the finalising: exactly the counted rows locked, the return saved once, and
// nothing written when any step fails.
#include "finreports/GstReturn.h"

#include "debtors/ReceiptPosting.h"
#include "ledger/Journals.h"
#include "platform/db/Error.h"
#include "platform/db/GstLock.h"
#include "platform/db/Schema.h"
#include "support/TestFolders.h"
#include "tests/finreports/GstFixture.h"

namespace finreports_tests {
namespace {

using finreports::GstBoxes;
using finreports::GstPeriod;
using sys::Money;

QStringList texts(const GstBoxes& b)
{
    QStringList out;
    for (const Money& m : {b.box5, b.box6, b.box7, b.box8, b.box9, b.box10, b.box11, b.box12, b.box13, b.box14, b.box15})
        out << m.plainText();
    return out;
}

Money money(const char* text)
{
    return *sys::parseMoney(QString::fromLatin1(text));
}

TEST_F(GstTest, BoxesFollowTheBasis)
{
    struct Case {
        const char* basis;
        const char* boxes;  // 5 to 15
    };
    const Case cases[] = {
        // Payments: sales 115 and zero-rated 50 (GST 15); expenses 230.05 (GST 30.01); the
        // part-private expense's GST 9 and the manual 1.00 in Box 13; Box 9 as typed.
        {"P", "165.00 50.00 115.00 15.00 2.50 17.50 230.05 30.01 10.00 40.01 -22.51"},
        // Invoice: every invoice of the period (425, one zero-rated of 80), customer debit 23,
        // supplier refund 69 and supplier credit 34.50; charges with GST wholly business 460,
        // write-off 23, supplier debit 46, customer credit 11.50, and the expense paid from the
        // bank 230.05 (GST 30.01); the part-private charge's GST 9, the part-private bank
        // purchase's 9 and the manual 1.00; Box 9 always 0.
        {"I", "551.50 80.00 471.50 61.50 0.00 61.50 770.55 100.51 19.00 119.51 -58.01"},
        // Hybrid: income as on the invoice basis, Box 9 as typed, expenses as on payments.
        {"H", "551.50 80.00 471.50 61.50 2.50 64.00 230.05 30.01 10.00 40.01 23.99"},
    };
    for (const Case& c : cases) {
        const GstBoxes b = finreports::calculateGstBoxes(*connection, 1, c.basis, {kStart, kEnd},
                                                         {money("2.50"), money("1.00")});
        EXPECT_EQ(texts(b).join(' '), QString::fromLatin1(c.boxes)) << c.basis;
    }
}

TEST_F(GstTest, Box15LowersBox10ByBox14WhateverItsSign)
{
    struct Case {
        const char* box10;
        const char* box14;
        const char* box15;
    };
    const Case cases[] = {{"100.00", "-20.00", "120.00"}, {"100.00", "30.00", "70.00"}, {"0.00", "0.00", "0.00"}};
    for (const Case& c : cases) {
        GstBoxes b;
        b.box8 = money(c.box10);
        b.box12 = money(c.box14);
        finreports::completeGstBoxes(b);
        EXPECT_EQ(b.box15.plainText(), QString::fromLatin1(c.box15)) << c.box10 << " " << c.box14;
    }
}

TEST_F(GstTest, NoSalesLeaveNoSalesGst)
{
    // Only a zero-rated sale whose line carries GST: Box 7 is 0, so Box 8 is 0 too; and an
    // expense of 0 with GST gives no Box 12.
    connection->exec("DELETE FROM CBACTTR");
    line("4000", kInPeriod, 50, 3, 1, 1);
    line("6100", kInPeriod, 0, 4);
    const GstBoxes b = finreports::calculateGstBoxes(*connection, 1, "P", {kStart, kEnd}, {});
    EXPECT_EQ(texts(b).mid(0, 4).join(' '), "50.00 50.00 0.00 0.00");
    EXPECT_EQ(b.box12.plainText(), "0.00");
}

TEST_F(GstTest, NextPeriodFollowsTheLastSavedReturn)
{
    struct Case {
        QDate lastEnd;
        int months;
        QDate start, end;
    };
    const Case cases[] = {
        {{2027, 6, 30}, 2, {2027, 7, 1}, {2027, 8, 31}},
        {{2026, 12, 31}, 1, {2027, 1, 1}, {2027, 1, 31}},
        {{2027, 6, 30}, 6, {2027, 7, 1}, {2027, 12, 31}},
        {{2027, 10, 31}, 6, {2027, 11, 1}, {2028, 4, 30}},
        {{2027, 11, 30}, 2, {2027, 12, 1}, {2028, 1, 31}},
        {{2028, 1, 31}, 1, {2028, 2, 1}, {2028, 2, 29}},  // a leap February
        {{2027, 1, 31}, 1, {2027, 2, 1}, {2027, 2, 28}},
        {{2027, 3, 31}, 3, {2027, 4, 1}, {2027, 6, 30}},  // a quarter follows the same rule
    };
    for (const Case& c : cases) {
        connection->exec("DELETE FROM CBGST");
        savedReturn(QDate(2020, 1, 1), QDate(2020, 1, 31));
        savedReturn(c.lastEnd.addMonths(-1), c.lastEnd);  // the last saved, not the latest end
        const auto next = finreports::nextGstPeriod(*connection, 1, c.months);
        ASSERT_TRUE(next) << c.lastEnd.toString().toStdString();
        EXPECT_EQ(next->start, c.start) << c.lastEnd.toString().toStdString();
        EXPECT_EQ(next->end, c.end) << c.lastEnd.toString().toStdString();
    }
    EXPECT_FALSE(finreports::nextGstPeriod(*connection, 2, 2));
    EXPECT_EQ(finreports::gstPeriodEnd({2027, 3, 15}, 2), QDate(2027, 4, 30));
    EXPECT_EQ(finreports::gstDueDate({2027, 8, 31}), QDate(2027, 9, 28));
    EXPECT_EQ(finreports::gstReprintDueDate({2027, 8, 31}), QDate(2027, 9, 30));
}

TEST_F(GstTest, CaptionsAtEachRate)
{
    EXPECT_EQ(finreports::box8ScreenCaption(15), "Multiply Box 7 by three (3) and divide by twenty-three (23).");
    EXPECT_EQ(finreports::box12ScreenCaption(15), "Multiply Box 11 by three (3) and divide by twenty-three (23).");
    EXPECT_EQ(finreports::box8ScreenCaption(12.5), "Divide Box 7 by 9.00");
    EXPECT_EQ(finreports::box12ScreenCaption(12.5), "Divide Box 11 by 9.00");
    EXPECT_EQ(finreports::box8PrintCaption(12.5), "Divide the amount in Box 7 by 9.00");
    EXPECT_EQ(finreports::box12PrintCaption(12.5), "Divide the amount in Box 11 by  9.00");
    EXPECT_EQ(finreports::box8PrintCaption(15),
              "Multiply the amount in Box 7 by three (3) and divide by twenty-three (23).");
    // No division by zero, and a caption that reads sensibly.
    for (const QString& caption : {finreports::box8ScreenCaption(0), finreports::box12PrintCaption(0)})
        EXPECT_EQ(caption, "No G.S.T. is charged at a rate of 0 %.");
    EXPECT_EQ(finreports::gstPeriodWords(1), "ONE MONTH");
    EXPECT_EQ(finreports::gstPeriodWords(2), "TWO MONTHLY");
    EXPECT_EQ(finreports::gstPeriodWords(6), "SIX MONTHLY");
    EXPECT_EQ(finreports::gstPeriodWords(3), "THREE MONTHLY");
}

TEST_F(GstTest, FinaliseLocksExactlyTheCountedRowsAndSavesOnce)
{
    const GstPeriod period{kStart, kEnd};
    const GstBoxes boxes = finreports::calculateGstBoxes(*connection, 1, "I", period, {});
    finreports::finaliseGstReturn(*connection, 1, {period, {}, boxes}, boxes, {"I", 2, 15});

    // Cash journal: every line of the period on a GST account that is not wholly private.
    EXPECT_EQ(count("CBACTTR", "GSTCALC = 1 AND GSTDATE = ?", {kEnd}), 7);
    EXPECT_EQ(count("CBACTTR", "ACCTCODE IN ('6300', '6400') AND GSTCALC = 0"), 2);
    EXPECT_EQ(count("CBACTTR", "TRANDATE = ? AND GSTCALC = 0", {QDate(2027, 9, 1)}), 1);
    EXPECT_EQ(count("CBACTTR", "GSTDATE = ?", {kEarlierEnd}), 1);  // an earlier return's line keeps its date
    EXPECT_EQ(count("CBACTTR", "COYCODE = '2' AND GSTCALC = 0"), 1);
    // Every invoice counted, whatever screen made it; not the one after the period.
    EXPECT_EQ(count("CBINVOICE", "GSTCALC = 1"), 4);
    EXPECT_EQ(count("CBINVOICE", "INVOICENO = 'I5' AND GSTCALC = 0"), 1);
    EXPECT_EQ(count("CBNOTES", "GSTCALC = 0"), 0);
    EXPECT_EQ(count("TRANJOU", "GSTCALC = 0"), 0);
    EXPECT_EQ(count("CREDITORS", "GSTCALC = 0"), 0);
    EXPECT_EQ(count("WRITEOFF", "GSTCALC = 0 AND INVOICENO = ''"), 1);
    EXPECT_EQ(count("WRITEOFF", "GSTCALC = 1"), 1);
    EXPECT_EQ(count("CBCHHDR", "CHEQUENO = '100' AND GSTCALC = 0"), 1);  // a header of 0 stays open
    EXPECT_EQ(count("CBCHHDR", "CHEQUENO = '101' AND GSTCALC = 1"), 1);
    EXPECT_EQ(count("CBCHQDET", "GSTCALC = 1"), 1);

    // The return as shown, with the terms it was worked out with.
    ASSERT_EQ(count("CBGST"), 1);
    EXPECT_EQ(count("CBGST", "INCOME = 551.5 AND ABS(GSTAMOUNT + 57.01) < 0.001 AND REFUND = 1 AND GSTTYPE = 'I' AND GSTPERIOD = 2 "
                             "AND GSTPERCENT = 15"),
              1);

    // The period again, or one overlapping it, is refused and changes nothing.
    for (const GstPeriod& again : {period, GstPeriod{QDate(2027, 8, 1), QDate(2027, 9, 30)}}) {
        EXPECT_THROW(finreports::finaliseGstReturn(*connection, 1, {again, {}, boxes}, boxes, {"I", 2, 15}),
                     finreports::GstRefusal);
    }
    EXPECT_EQ(count("CBGST"), 1);
    EXPECT_EQ(count("CBINVOICE", "INVOICENO = 'I5' AND GSTCALC = 0"), 1);
    // A later return counts none of the locked rows.
    const GstBoxes after = finreports::calculateGstBoxes(*connection, 1, "I", period, {});
    EXPECT_EQ(texts(after).join(' '), "0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00");
}

TEST_F(GstTest, TheInvoiceBasisCountsWhatIsPaidFromTheBankOnce)
{
    // A capital purchase account: a balance-sheet expense account with GST. The bank writes its
    // lines under the posted form of the full code.
    account("7000", "EXP", 1, 0);
    connection->exec("UPDATE CBACCDET SET INCLPL = 0 WHERE ACCTCODE = '7000'");
    const GstPeriod period{kStart, kEnd};
    const GstBoxes before = finreports::calculateGstBoxes(*connection, 1, "I", period, {});
    struct Case {
        const char* what;
        const char* reason;
        const char* supplier;
        int gstCalc;
        bool counted;
    };
    const Case cases[] = {
        {"a withdrawal", "WD", "", 0, true},
        {"a cash purchase", "CSH", "", 0, true},
        {"a recurring bank entry", "AP", "POWERCO", 0, true},
        {"a journal", "JNL", "", 0, true},
        {"a cash line paying a supplier charge", "CSH", "ACME", 0, false},  // the charge counts it
        {"a payment of a supplier charge", "CHQ", "ACME", 2, false},        // counted through it
        {"one as older versions marked it", "CHQ", "ACME", 1, false},
    };
    for (const Case& c : cases) {
        insert("CBACTTR", {{"COYCODE", "1"}, {"ACCTCODE", "7000"}, {"FULLCODE", "1-7000"}, {"TRANDATE", kInPeriod},
                           {"REASON", c.reason}, {"SUPPCODE", c.supplier}, {"AMOUNT", 2300.0}, {"BUSAMT", 2300.0},
                           {"GSTAMT", 300.0}, {"HASGST", 1}, {"ZERORATED", 0}, {"GSTCALC", c.gstCalc}});
        const GstBoxes after = finreports::calculateGstBoxes(*connection, 1, "I", period, {});
        EXPECT_EQ((after.box11 - before.box11).plainText(), c.counted ? "2300.00" : "0.00") << c.what;
        EXPECT_EQ((after.box12 - before.box12).plainText(), c.counted ? "300.00" : "0.00") << c.what;
        connection->exec("DELETE FROM CBACTTR WHERE ACCTCODE = '7000'");
    }
}

// A payment counted through the supplier charge it settles is no line of the invoice basis's
// return; the payments and hybrid bases, which count no charges, count it as any open line, and
// only their returns lock it.
TEST_F(GstTest, ALineCountedThroughItsChargeIsOpenToTheBasesThatCountThePayments)
{
    const GstPeriod period{kStart, kEnd};
    const struct {
        const char* basis;
        const char* box11;  // the line's share of Box 11
        int markAfter;
    } cases[] = {{"I", "0.00", 2}, {"P", "2300.00", 1}, {"H", "2300.00", 1}};
    for (const auto& c : cases) {
        connection->exec("DELETE FROM CBGST");
        connection->exec("DELETE FROM CBACTTR WHERE REASON = 'CHQ'");
        const GstBoxes before = finreports::calculateGstBoxes(*connection, 1, c.basis, period, {});
        insert("CBACTTR", {{"COYCODE", "1"}, {"ACCTCODE", "6100"}, {"FULLCODE", "1-6100"}, {"TRANDATE", kInPeriod},
                           {"REASON", "CHQ"}, {"SUPPCODE", "ACME"}, {"AMOUNT", 2300.0}, {"BUSAMT", 2300.0},
                           {"GSTAMT", 300.0}, {"HASGST", 1}, {"ZERORATED", 0}, {"GSTCALC", 2}});
        const GstBoxes after = finreports::calculateGstBoxes(*connection, 1, c.basis, period, {});
        EXPECT_EQ((after.box11 - before.box11).plainText(), c.box11) << c.basis;
        finreports::finaliseGstReturn(*connection, 1, {period, {}, after}, after, {c.basis, 2, 15});
        EXPECT_EQ(count("CBACTTR", "REASON = 'CHQ' AND GSTCALC = ?", {c.markAfter}), 1) << c.basis;
    }
}

// A journal between a GST income and a GST expense account (credit 4000 sales, debit 6100
// repairs, 100.50 with 13.11 of GST inside) adds 100.50 and 13.11 to both sides on every basis:
// it asks for no refund.
TEST_F(GstTest, AJournalBetweenGstAccountsWeighsTheSameOnBothSides)
{
    const GstPeriod period{kStart, kEnd};
    QList<GstBoxes> before;
    for (const char* basis : {"P", "I", "H"})
        before << finreports::calculateGstBoxes(*connection, 1, basis, period, {});
    insert("CBJOURNAL", {{"COYCODE", 1}, {"JCODE", "ADJ"}, {"JDESC", "Adjustments"}, {"JCURRBAL", 0},
                         {"JCODECOY", "ADJ-1"}, {"JDEFDRLNK", "6100"}, {"JDEFCRLNK", "4000"}});
    ASSERT_EQ(ledger::saveAdjustment(*connection, 1, "ADJ", 0, {true, "4000", "Repairs done for parts", kInPeriod, money("100.50")})
                  .outcome,
              ledger::LineSave::Saved);
    ASSERT_EQ(ledger::saveAdjustment(*connection, 1, "ADJ", 0, {false, "6100", "Repairs done for parts", kInPeriod, money("100.50")})
                  .outcome,
              ledger::LineSave::Saved);
    ASSERT_EQ(ledger::postJournal(*connection, 1, "ADJ").outcome, ledger::PostResult::Posted);
    int i = 0;
    for (const char* basis : {"P", "I", "H"}) {
        const GstBoxes after = finreports::calculateGstBoxes(*connection, 1, basis, period, {});
        const GstBoxes& b = before[i++];
        EXPECT_EQ(QStringList({(after.box5 - b.box5).plainText(), (after.box8 - b.box8).plainText(),
                               (after.box11 - b.box11).plainText(), (after.box12 - b.box12).plainText(),
                               (after.box15 - b.box15).plainText()})
                      .join(' '),
                  "100.50 13.11 100.50 13.11 0.00")
            << basis;
    }
}

// A journal across the end of a leap February on monthly returns: each line counts in the return
// of its own month, on every basis. Finalising February locks its lines with the period's end and
// leaves March's open; a journal with a line dated 29 February is then refused whole, in the
// words of the finalised period, and nothing of it reaches the cash journal.
TEST_F(GstTest, AJournalAcrossTheEndOfFebruaryCountsInEachMonthsReturn)
{
    setTerms("P", 1, 15);
    const QDate leapDay(2028, 2, 29);
    const QDate firstOfMarch(2028, 3, 1);
    const GstPeriod february{QDate(2028, 2, 1), finreports::gstPeriodEnd(QDate(2028, 2, 1), 1)};
    const GstPeriod march{firstOfMarch, finreports::gstPeriodEnd(firstOfMarch, 1)};
    ASSERT_EQ(february.end, leapDay);
    insert("CBJOURNAL", {{"COYCODE", 1}, {"JCODE", "ADJ"}, {"JDESC", "Adjustments"}, {"JCURRBAL", 0},
                         {"JCODECOY", "ADJ-1"}, {"JDEFDRLNK", "6100"}, {"JDEFCRLNK", "4000"}});
    const auto adjust = [&](bool credit, const char* account, const QDate& day, const char* amount) {
        ASSERT_EQ(ledger::saveAdjustment(*connection, 1, "ADJ", 0, {credit, account, "Month end", day, money(amount)}).outcome,
                  ledger::LineSave::Saved);
    };
    adjust(true, "4000", leapDay, "230.05");
    adjust(false, "6100", leapDay, "115.00");
    adjust(false, "6100", firstOfMarch, "115.05");
    ASSERT_EQ(ledger::postJournal(*connection, 1, "ADJ").outcome, ledger::PostResult::Posted);
    // Boxes 5, 8, 11 and 12 of each month.
    const auto sales = [&](const char* basis, const GstPeriod& period) {
        const GstBoxes b = finreports::calculateGstBoxes(*connection, 1, basis, period, {});
        return QStringList{b.box5.plainText(), b.box8.plainText(), b.box11.plainText(), b.box12.plainText()}.join(' ');
    };
    for (const char* basis : {"P", "I", "H"}) {
        EXPECT_EQ(sales(basis, february), "230.05 30.01 115.00 15.00") << basis;
        EXPECT_EQ(sales(basis, march), "0.00 0.00 115.05 15.01") << basis;
    }

    const GstBoxes worked = finreports::calculateGstBoxes(*connection, 1, "P", february, {});
    finreports::finaliseGstReturn(*connection, 1, {february, {}, worked}, worked, {"P", 1, 15});
    EXPECT_EQ(count("CBACTTR", "REASON = 'JNL' AND GSTCALC = 1 AND GSTDATE = ?", {leapDay}), 2);
    EXPECT_EQ(count("CBACTTR", "REASON = 'JNL' AND GSTCALC = 0 AND TRANDATE = ?", {firstOfMarch}), 1);
    EXPECT_EQ(sales("P", march), "0.00 0.00 115.05 15.01");

    adjust(true, "4000", leapDay, "10.00");
    adjust(false, "6100", firstOfMarch, "10.00");
    const ledger::PostResult refused = ledger::postJournal(*connection, 1, "ADJ");
    EXPECT_EQ(refused.outcome, ledger::PostResult::NotPosted);
    EXPECT_EQ(refused.refusal, db::finalisedPeriodText({february.start, february.end}));
    EXPECT_EQ(count("CBACTTR", "REASON = 'JNL'"), 3);
    EXPECT_EQ(count("CBJOUTRAN", "JPOSTED = 0"), 2);
    EXPECT_EQ(sales("P", march), "0.00 0.00 115.05 15.01");
}

TEST_F(GstTest, ZeroRatedReceiptsAreIncomeOnThePaymentsBasis)
{
    insert("CLIENTS", {{"COYCODE", "1"}, {"CLICODE", "LEE"}, {"CLIENTCOY", "LEE-1"}, {"FULLNAME", "Ann Lee"}});
    const GstPeriod period{kStart, kEnd};
    const GstBoxes before = finreports::calculateGstBoxes(*connection, 1, "P", period, {});
    debtors::ReceiptEntry e;
    e.coyCode = 1;
    e.payerCode = "LEE";
    e.invoiceNo = "I1";
    e.account = "4000";
    e.narrative = "Export";
    e.payDate = kInPeriod;
    e.amount = money("80.00");
    e.zeroRated = true;
    ASSERT_EQ(debtors::recordReceipt(*connection, e).result, debtors::ReceiptSave::Saved);
    const GstBoxes after = finreports::calculateGstBoxes(*connection, 1, "P", period, {});
    EXPECT_EQ((after.box5 - before.box5).plainText(), "80.00");
    EXPECT_EQ((after.box6 - before.box6).plainText(), "80.00");
    EXPECT_EQ(after.box8, before.box8);
}

TEST_F(GstTest, FinaliseRefusesFiguresThatChangedAndLocksWhatTheyCounted)
{
    // A deposit to an income account, its line under the posted form of the full code.
    insert("CBACTTR", {{"COYCODE", "1"}, {"ACCTCODE", "4000"}, {"FULLCODE", "1-4000"}, {"TRANDATE", kInPeriod},
                       {"REASON", "DEP"}, {"AMOUNT", 230.0}, {"BUSAMT", 230.0}, {"GSTAMT", 30.0}, {"HASGST", 1},
                       {"ZERORATED", 0}, {"GSTCALC", 0}});
    const GstPeriod period{kStart, kEnd};
    const GstBoxes worked = finreports::calculateGstBoxes(*connection, 1, "P", period, {});
    // An expense entered after the figures were worked out.
    line("6100", kInPeriod, 460, 60);
    try {
        finreports::finaliseGstReturn(*connection, 1, {period, {}, worked}, worked, {"P", 2, 15});
        ADD_FAILURE() << "finalised with figures that no longer hold";
    } catch (const finreports::GstRefusal& refusal) {
        EXPECT_EQ(refusal.message(), finreports::GstFiguresChangedText);
    }
    EXPECT_EQ(count("CBGST"), 0);
    EXPECT_EQ(count("CBACTTR", "GSTCALC = 1"), 1);  // the line an earlier return locked

    // Worked out again, the return declares the expense and locks it, and the deposit too.
    const GstBoxes again = finreports::calculateGstBoxes(*connection, 1, "P", period, {});
    EXPECT_EQ((again.box12 - worked.box12).plainText(), "60.00");
    GstBoxes shown = again;
    // Box 9 typed after the figures were worked out: Boxes 10 to 15 do not take it yet.
    shown.box9 = money("5.00");
    EXPECT_THROW(finreports::finaliseGstReturn(*connection, 1, {period, {}, again}, shown, {"P", 2, 15}),
                 finreports::GstRefusal);
    EXPECT_EQ(count("CBGST"), 0);
    shown.box9 = again.box9;
    shown.box13 = money("5.00");  // a computed box typed over: saved as typed
    finreports::finaliseGstReturn(*connection, 1, {period, {}, again}, shown, {"P", 2, 15});
    EXPECT_EQ(count("CBACTTR", "FULLCODE = '1-4000' AND GSTCALC = 1 AND GSTDATE = ?", {kEnd}), 1);
    EXPECT_EQ(count("CBACTTR", "BUSAMT = 460 AND GSTCALC = 1"), 1);
    EXPECT_EQ(count("CBGST", "CREDADJ = 5"), 1);
}

TEST_F(GstTest, ZeroBox15SavesARefund)
{
    connection->exec("DELETE FROM CBACTTR");
    GstBoxes boxes;
    finreports::finaliseGstReturn(*connection, 1, {{kStart, kEnd}, {}, boxes}, boxes, {"P", 2, 15});
    EXPECT_EQ(count("CBGST", "REFUND = 1"), 1);
}

TEST_F(GstTest, AFailedFinaliseWritesNothing)
{
    // The last table cannot be written: the rows marked before it go back, and no return.
    testing_support::failWrites(*connection, "TRANJOU", "UPDATE");
    const GstBoxes boxes = finreports::calculateGstBoxes(*connection, 1, "P", {kStart, kEnd}, {});
    EXPECT_THROW(finreports::finaliseGstReturn(*connection, 1, {{kStart, kEnd}, {}, boxes}, boxes, {"P", 2, 15}),
                 db::Error);
    EXPECT_EQ(count("CBACTTR", "GSTCALC = 1"), 1);
    EXPECT_EQ(count("CBINVOICE", "GSTCALC = 1"), 1);
    EXPECT_EQ(count("CBGST"), 0);
}

TEST_F(GstTest, AFolderWhoseReturnsDoNotKeepTheirTermsGainsThemAtTheFirstFinalise)
{
    db::TableDef old = db::Schema::instance().get("CBGST");
    old.fields.resize(old.fields.size() - 3);  // without GSTTYPE, GSTPERIOD and GSTPERCENT
    connection->dropTable("CBGST");
    connection->createTable(old);
    savedReturn(QDate(2027, 5, 1), kEarlierEnd);
    const finreports::GstTerms current{"H", 1, 12.5};
    EXPECT_EQ(finreports::savedGstReturns(*connection, 1, current).first().terms.basis, "H");

    const GstPeriod period{kStart, kEnd};
    const GstBoxes boxes = finreports::calculateGstBoxes(*connection, 1, "P", period, {});
    finreports::finaliseGstReturn(*connection, 1, {period, {}, boxes}, {}, {"P", 2, 15});
    const auto saved = finreports::savedGstReturns(*connection, 1, current);
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].terms.basis, "H");  // the old return takes the current terms
    EXPECT_EQ(saved[1].terms.basis, "P");
    EXPECT_EQ(saved[1].terms.months, 2);
}

TEST_F(GstTest, AuditSectionsAddUpToTheirBoxes)
{
    struct Case {
        const char* basis;
        QStringList sections;  // header: rows, amount, GST
    };
    const Case cases[] = {
        {"P",
         {"Sales and Income : 1 115.00 15.00", "Zero-rated supplies: 1 50.00 0.00",
          "Total Purchases and expenses : 1 230.05 30.01",
          "Adjustments - business use of private goods and services: 1 69.00 9.00"}},
        {"I",
         {"Supplier Invoices : 1 460.00 60.00", "Credit Notes: 1 11.50 1.50", "Write Offs: 1 23.00 3.00",
          "Supplier debits: 1 46.00 6.00", "Expense adjustments : 1 69.00 9.00",
          "Purchases paid from the bank or in cash: 1 230.05 30.01",
          "Bank and cash purchases - business use of private goods and services: 1 69.00 9.00",
          "Customer Invoices (Includes zerorated supplies): 3 425.00 45.00", "Customer debits :: 1 23.00 3.00",
          "Journal adjustments to income :: 0 0.00 0.00", "Supplier refunds :: 1 69.00 9.00",
          "Supplier credit adjustments:: 1 34.50 4.50"}},
        {"H",
         {"Sales and Income (Client Invoices): 2 345.00 45.00", "Client Debits: 1 23.00 3.00",
          "Zero-rated supplies: 1 80.00 0.00", "Journal adjustments to income: 0 0.00 0.00",
          "Supplier refunds:: 1 69.00 9.00",
          "Supplier credit notes: 1 34.50 4.50", "Cash Expenses: 1 230.05 30.01",
          "Adjustments - business use of private goods and services: 1 69.00 9.00"}},
    };
    for (const Case& c : cases) {
        const finreports::GstAudit audit = finreports::gstAudit(*connection, 1, c.basis, {kStart, kEnd});
        QStringList got;
        for (const auto& s : audit.sections)
            got << QStringLiteral("%1: %2 %3 %4").arg(s.header).arg(s.rows.size()).arg(s.totals.amount.plainText(),
                                                                                      s.totals.gst.plainText());
        EXPECT_EQ(got, c.sections) << c.basis;
    }
}

} // namespace
} // namespace finreports_tests
