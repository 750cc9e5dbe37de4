// Receipts: the tax and GST marks they post, their numbers and references, the totals they move
// when added, edited and deleted, what they refuse, and a failure that must leave nothing.
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "company/CompanySettings.h"
#include "customers/CustomerRecords.h"
#include "debtors/ReceiptPosting.h"
#include "invoicing/Receivables.h"
#include "platform/db/Connection.h"
#include "platform/db/ContainsSearch.h"
#include "platform/db/Error.h"
#include "platform/db/GstLock.h"
#include "platform/db/KeptTotal.h"
#include "platform/db/Query.h"
#include "platform/db/TableFile.h"
#include "maintenance/StoredBalances.h"
#include "support/TestFolders.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

using debtors::ReceiptSave;

class ReceiptPosting : public DebtorsTest {};

TEST_F(ReceiptPosting, BalancesOfTheReceiptFormsAndOfTheDebtorViews)
{
    balancesFollowRows = false;  // the settlement made by hand, without its documents
    connection->exec("UPDATE DEBTORS SET AMOUNT = 100, TOTDEBIT = 10, AMTPAID = 50, TOTCREDIT = 20, WROFF = 5, "
                     "REFUND = 5 WHERE INVCLILNK = '1043-SMI01-1'");
    const auto b = invoicing::readReceivable(*connection, 1, "SMI01", "1043");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->due(), m(35.00));
    EXPECT_EQ(b->outstanding(), m(30.00));
    EXPECT_FALSE(invoicing::readReceivable(*connection, 1, "SMI01", "999"));
}

// The tax that the receipts form proposes and what each row stores, by account and GST setting:
// the cash journal's business share of a receipt and its GST marks are the cash book's rules.
TEST_F(ReceiptPosting, TaxAndGstMarksByAccountAndCompany)
{
    struct Case {
        const char* what;
        const char* account;
        bool zeroRated;
        int gstEnabled;
        const char* gstType;
        double proposal, receiptGst, lineGst, busAmt;
        int lineZero, hasGst, lineGstCalc;
    } cases[] = {
        {"plain account", "4000", false, 1, "P", 15.00, 15.00, 15.00, 115.00, 0, 1, 0},
        {"40 percent domestic", "4100", false, 1, "P", 9.00, 9.00, 9.00, 69.00, 0, 1, 0},
        {"wholly domestic", "4200", false, 1, "P", 0, 0, 0, 0, 0, 1, 0},
        {"zero rated", "4000", true, 1, "P", 0, 0, 0, 115.00, 1, 0, 0},
        {"invoice basis", "4000", false, 1, "I", 15.00, 15.00, 15.00, 115.00, 0, 1, 1},
        {"no GST on the account", "4300", false, 1, "P", 0, 0, 0, 115.00, 0, 0, 0},
        {"GST switched off", "4000", false, 0, "P", 0, 0, 0, 115.00, 0, 0, 0},
    };
    int invoice = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection->exec("UPDATE CBCNTRL SET GSTENABLED = ?, GSTTYPE = ? WHERE COYCODE = 1", {c.gstEnabled, c.gstType});
        const auto company = company::companySettings(*connection, 1);
        const auto account = debtors::accountFacts(*connection, 1, c.account);
        ASSERT_TRUE(account);
        const sys::Money proposal = debtors::taxProposal(m(115.00), *account, company, c.zeroRated);
        EXPECT_EQ(proposal, m(c.proposal));
        // An invoice of 115.00 for each receipt: a receipt takes no more GST than its invoice has left.
        addInvoice("SMI01", QString::number(++invoice), 115.00, "Sale");
        auto e = receipt(QString::number(invoice), 115.00, c.account, proposal.toDouble());
        e.zeroRated = c.zeroRated;
        const auto r = post(e);
        EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM TRANJOU WHERE REF = ?", {r.ref}), c.receiptGst);
        EXPECT_EQ(number("SELECT ZERORATED FROM TRANJOU WHERE REF = ?", {r.ref}), c.lineZero);
        EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM CBACTTR WHERE SRCHCODE = ?", {r.ref}), c.lineGst);
        EXPECT_DOUBLE_EQ(number("SELECT BUSAMT FROM CBACTTR WHERE SRCHCODE = ?", {r.ref}), c.busAmt);
        EXPECT_EQ(number("SELECT ZERORATED FROM CBACTTR WHERE SRCHCODE = ?", {r.ref}), c.lineZero);
        EXPECT_EQ(number("SELECT HASGST FROM CBACTTR WHERE SRCHCODE = ?", {r.ref}), c.hasGst);
        EXPECT_EQ(number("SELECT GSTCALC FROM CBACTTR WHERE SRCHCODE = ?", {r.ref}), c.lineGstCalc);
        EXPECT_EQ(debtors::receiptState(*connection, 1, r.ref).deletable(), c.lineGstCalc == 0);
    }
    EXPECT_EQ(debtors::accountFacts(*connection, 1, "4100")->note(), "Boat hire 40 percent is domestic.");
    EXPECT_EQ(debtors::accountFacts(*connection, 1, "4200")->note(), "Own useis wholly domestic.");
}

// A receipt's state says whether its cash-book line is on file; a receipt whose line is gone has
// none, counted or not.
TEST_F(ReceiptPosting, TheStateOfAReceiptSaysWhetherItsLineIsOnFile)
{
    const auto r = post(receipt("1043", 40.00));
    debtors::ReceiptState state = debtors::receiptState(*connection, 1, r.ref);
    EXPECT_TRUE(state.exists);
    EXPECT_TRUE(state.lineExists);
    connection->exec("DELETE FROM CBACTTR WHERE SRCHCODE = ?", {r.ref});
    state = debtors::receiptState(*connection, 1, r.ref);
    EXPECT_TRUE(state.exists);
    EXPECT_FALSE(state.lineExists);
    EXPECT_FALSE(state.lineCounted);
    EXPECT_FALSE(debtors::receiptState(*connection, 1, "NO-SUCH-REF").exists);
    balancesFollowRows = false;  // the line was taken away on purpose
}

TEST_F(ReceiptPosting, ANewReceiptTakesTheCustomersNextNumberAndWritesItsLine)
{
    const auto first = post(receipt("1043", 40.00));
    EXPECT_EQ(first.ref, "SMI01-4000-1043-8");
    EXPECT_EQ(payRef(), 8);
    EXPECT_EQ(number("SELECT TRANNUM FROM CBACTTR WHERE SRCHCODE = ?", {first.ref}), 8);
    EXPECT_EQ(scalar("SELECT REF FROM CBACTTR WHERE SRCHCODE = ?", {first.ref}).toString(), "8");
    EXPECT_EQ(scalar("SELECT DESC FROM CBACTTR WHERE SRCHCODE = ?", {first.ref}).toString(),
              "Invoice No. 1043 Payment for  test");
    EXPECT_EQ(scalar("SELECT FULLCODE FROM CBACTTR WHERE SRCHCODE = ?", {first.ref}).toString(), "1-0-4000");
    EXPECT_EQ(scalar("SELECT REASON FROM CBACTTR WHERE SRCHCODE = ?", {first.ref}).toString(), "PAY");
    EXPECT_EQ(scalar("SELECT BNKLINKNO FROM CBACTTR WHERE SRCHCODE = ?", {first.ref}).toString(), "0-0-0");
    EXPECT_EQ(scalar("SELECT BANKLINK FROM TRANJOU WHERE REF = ?", {first.ref}).toString(), "0-0-0");
    EXPECT_EQ(scalar("SELECT PAYMETHOD FROM TRANJOU WHERE REF = ?", {first.ref}).toString(), "CHQ");
    // A reference already on file (a receipt written elsewhere) is passed over, never repeated.
    insert("TRANJOU", {{"COYCODE", "1"}, {"REF", "SMI01-4000-1043-9"}, {"PAYEE", "C"}, {"CLIENTCOY", "OTHER-1"}});
    const auto second = post(receipt("1043", 10.00));
    EXPECT_EQ(second.ref, "SMI01-4000-1043-10");
    EXPECT_EQ(payRef(), 10);
}

TEST_F(ReceiptPosting, AddEditAndDeleteKeepEveryRunningTotalEqualToTheRows)
{
    const auto job = post(receipt("1042", 100.00));
    EXPECT_EQ(scalar("SELECT CLIJOBLINK FROM TRANJOU WHERE REF = ?", {job.ref}).toString(), "SMI01-3-1-0");
    EXPECT_EQ(scalar("SELECT CLIJOBNO FROM CBACTTR WHERE SRCHCODE = ?", {job.ref}).toString(), "SMI01-SMI01-3");
    const auto negative = post(receipt("1043", -10.00));
    EXPECT_DOUBLE_EQ(amtPaid("1042"), 100.00);
    EXPECT_DOUBLE_EQ(jobPaid(), 100.00);
    EXPECT_DOUBLE_EQ(customerPaid(), 90.00);

    EXPECT_EQ(debtors::saveReceipt(*connection, 1, job.ref, receipt("1042", 80.00)).result, ReceiptSave::Saved);
    EXPECT_DOUBLE_EQ(amtPaid("1042"), 80.00);
    EXPECT_DOUBLE_EQ(jobPaid(), 80.00);
    EXPECT_DOUBLE_EQ(customerPaid(), 70.00);
    EXPECT_EQ(debtors::saveReceipt(*connection, 1, negative.ref, receipt("1043", -4.00)).result, ReceiptSave::Saved);
    EXPECT_DOUBLE_EQ(amtPaid("1043"), -4.00);
    EXPECT_DOUBLE_EQ(customerPaid(), 76.00);
    expectTotalsMatchRows();

    // Moving a receipt to another invoice and account takes it off the first invoice and its job.
    const auto moved = debtors::saveReceipt(*connection, 1, job.ref, receipt("1043", 80.00, "4300"));
    EXPECT_EQ(moved.result, ReceiptSave::Saved);
    EXPECT_EQ(moved.ref, "SMI01-4300-1043-8");
    EXPECT_DOUBLE_EQ(amtPaid("1042"), 0);
    EXPECT_DOUBLE_EQ(jobPaid(), 0);
    EXPECT_DOUBLE_EQ(amtPaid("1043"), 76.00);
    EXPECT_EQ(payRef(), 9);
    expectTotalsMatchRows();

    EXPECT_EQ(debtors::deleteReceipt(*connection, 1, moved.ref), debtors::ReceiptDeletion::Deleted);
    EXPECT_DOUBLE_EQ(amtPaid("1043"), -4.00);
    EXPECT_EQ(count("CBACTTR", "SRCHCODE = ?", {moved.ref}), 0);
    expectTotalsMatchRows();
    EXPECT_EQ(debtors::deleteReceipt(*connection, 1, moved.ref), debtors::ReceiptDeletion::Missing);
}

// The company's receipts total that the receipts form shows is kept by every writer of the
// receipts: postings, edits, deletions, another workstation's posting, a restore of the table
// and rows added by plain SQL (an import); it always equals a fresh sum, to the cent.
TEST_F(ReceiptPosting, TheCompanysKeptReceiptsTotalEqualsAFreshSumAfterEveryWriter)
{
    const auto kept = [&](const QString& coy) {
        const db::KeptSum sum = db::keptTotal(*connection, "TRANJOU", "AMOUNT", coy);
        return std::pair{sys::Money::fromCents(sum.cents), sum.rows};
    };
    const auto fresh = [&](const QString& coy) {
        return std::pair{m(number("SELECT COALESCE(SUM(AMOUNT), 0) FROM TRANJOU WHERE COYCODE = ?", {coy})),
                         qint64(count("TRANJOU", "COYCODE = ?", {coy}))};
    };
    const auto expectKept = [&](const char* after, sys::Money total, qint64 rows) {
        EXPECT_EQ(kept("1"), std::pair(total, rows)) << after;
        EXPECT_EQ(kept("1"), fresh("1")) << after;
        EXPECT_TRUE(maintenance::keptTotalDrifts(*connection).empty()) << after;
    };
    expectKept("none yet", m(0), 0);

    const auto first = post(receipt("1042", 100.10));
    const auto second = post(receipt("1043", 0.07));
    post(receipt("1043", -10.00));
    expectKept("postings", m(90.17), 3);
    EXPECT_EQ(debtors::saveReceipt(*connection, 1, first.ref, receipt("1042", 80.05)).result, ReceiptSave::Saved);
    expectKept("an edit", m(70.12), 3);
    EXPECT_EQ(debtors::deleteReceipt(*connection, 1, second.ref), debtors::ReceiptDeletion::Deleted);
    expectKept("a deletion", m(70.05), 2);

    auto other = db::Connection::openFolder(folder);
    EXPECT_EQ(debtors::recordReceipt(*other, receipt("1043", 0.33)).result, ReceiptSave::Saved);
    expectKept("another workstation's posting", m(70.38), 3);

    // A restore replaces the rows with the file's.
    const QString file = folders.path("Tranjou.db");
    db::exportTable(*connection, "TRANJOU", file);
    post(receipt("1043", 5.00));
    db::importTable(*connection, "TRANJOU", file);
    expectKept("a restore", m(70.38), 3);

    // Rows written by plain SQL, another company's among them.
    connection->exec("INSERT INTO TRANJOU (COYCODE, CLICODE, PAYEE, AMOUNT, REF) VALUES ('1', 'X', 'C', 0.01, 'I1'), "
                     "('2', 'X', 'C', 12.34, 'I2')");
    expectKept("an import", m(70.39), 4);
    EXPECT_EQ(kept("2"), std::pair(m(12.34), qint64(1)));
    connection->exec("UPDATE TRANJOU SET COYCODE = '2' WHERE REF = 'I1'");
    expectKept("a row moved to another company", m(70.38), 3);
    EXPECT_EQ(kept("2"), fresh("2"));
    balancesFollowRows = false;  // the rows added by hand settle no receivable
}

TEST_F(ReceiptPosting, AnEntryThatIsNotWhollyValidWritesNothing)
{
    struct Case {
        const char* what;
        std::function<void(debtors::ReceiptEntry&)> spoil;
        ReceiptSave result;
    } cases[] = {
        {"no payer", [](auto& e) { e.payerCode = ""; }, ReceiptSave::UnknownPayer},
        {"unknown customer", [](auto& e) { e.payerCode = "NOBODY"; }, ReceiptSave::UnknownPayer},
        {"another customer's invoice", [](auto& e) { e.invoiceNo = "999"; }, ReceiptSave::UnknownInvoice},
        {"unknown account", [](auto& e) { e.account = "9999"; }, ReceiptSave::UnknownAccount},
        {"zero amount", [](auto& e) { e.amount = sys::Money(); }, ReceiptSave::NoAmount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = receipt("1043", 50.00);
        c.spoil(e);
        EXPECT_EQ(debtors::recordReceipt(*connection, e).result, c.result);
    }
    EXPECT_EQ(count("TRANJOU"), 0);
    EXPECT_EQ(count("CBACTTR"), 0);
    EXPECT_EQ(payRef(), 7);
    EXPECT_DOUBLE_EQ(amtPaid("1043"), 0);
}

// Two desks paying one invoice, the second with the amount due it showed before the first was
// recorded: what the invoice owes is read again when the second is written.
TEST_F(ReceiptPosting, AReceiptAboveWhatIsOwedSinceItWasShownIsRefusedNamingTheOneBefore)
{
    auto otherDesk = db::Connection::openFolder(folder);
    struct Case {
        const char* what;
        double first;                 // the other desk's receipt (0: none)
        double credit;                // a credit note the other desk records meanwhile
        double second;                // this desk's receipt
        std::optional<double> shown;  // the amount due this desk showed
        bool saved;
    } cases[] = {
        {"both pay it in full", 230.00, 0, 230.00, 230.00, false},
        {"above what is left after a part payment", 200.00, 0, 30.01, 230.00, false},
        {"a credit note meanwhile", 0, 30.00, 230.00, 230.00, false},
        {"what is left still fits", 100.00, 0, 130.00, 230.00, true},
        {"the desk saw it paid and pays it again all the same", 230.00, 0, 230.00, 0.00, true},
        {"nothing changed: an overpayment its desk chose", 0, 0, 250.00, 230.00, true},
        {"a negative receipt", 230.00, 0, -10.00, 230.00, true},
        {"no amount shown: not checked", 230.00, 0, 230.00, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection->exec("DELETE FROM TRANJOU");
        connection->exec("DELETE FROM CBACTTR");
        connection->exec("UPDATE DEBTORS SET AMTPAID = 0, TOTCREDIT = ? WHERE INVCLILNK = '1042-SMI01-1'", {c.credit});
        connection->exec("UPDATE CLILEDG SET YTDPAID = 0");
        connection->exec("UPDATE CLIJOBS SET YTDPAID = 0");
        QString firstRef;
        if (c.first != 0) {
            const auto r = debtors::recordReceipt(*otherDesk, receipt("1042", c.first));
            ASSERT_EQ(r.result, ReceiptSave::Saved);
            firstRef = r.ref;
        }
        auto e = receipt("1042", c.second);
        if (c.shown)
            e.dueWhenShown = m(*c.shown);
        const debtors::ReceiptPosted r = debtors::recordReceipt(*connection, e);
        const int firstCount = c.first != 0 ? 1 : 0;
        if (c.saved) {
            EXPECT_EQ(r.result, ReceiptSave::Saved);
            EXPECT_EQ(count("TRANJOU"), firstCount + 1);
        } else {
            EXPECT_EQ(r.result, ReceiptSave::OwedChanged);
            EXPECT_EQ(r.owedNow, m(230.00 - c.first - c.credit));
            EXPECT_EQ(r.latestRef, firstRef);
            EXPECT_EQ(r.latestAmount, m(c.first));
            EXPECT_EQ(count("TRANJOU"), firstCount);
            EXPECT_DOUBLE_EQ(amtPaid("1042"), c.first);
        }
        expectTotalsMatchRows();
    }
    // What a desk says of it.
    debtors::ReceiptPosted refused;
    refused.result = ReceiptSave::OwedChanged;
    refused.latestRef = "SMI01-4000-1042-8";
    refused.latestAmount = m(230.00);
    EXPECT_EQ(debtors::owedChangedText("1042", refused),
              "Invoice 1042 now owes 0.00: receipt SMI01-4000-1042-8 of 230.00 was recorded for it since it was shown.");
    refused.latestRef.clear();
    refused.owedNow = m(200.00);
    EXPECT_EQ(debtors::recordAnywayQuestion("1042", refused, m(230.00)),
              "Invoice 1042 now owes 200.00.  Record this payment of 230.00 all the same?");
}

// A desk's receipt that settles an invoice another desk part-paid meanwhile carries the GST the
// invoice has left after the other's, read in its own posting; a zero-rated invoice's none.
TEST_F(ReceiptPosting, ASettlingReceiptAfterAnotherDesksCarriesTheGstTheInvoiceHasLeft)
{
    auto otherDesk = db::Connection::openFolder(folder);
    struct Case {
        const char* what;
        bool zeroRated;
        double firstGst;   // the other desk's receipt of 33.33
        double secondGst;  // this desk's settling receipt of 66.67
    } cases[] = {
        {"the two add up to the invoice's 13.04, not 4.35 + 8.70", false, 4.35, 8.69},
        {"a zero-rated invoice: neither carries any", true, 0.00, 0.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection->exec("DELETE FROM TRANJOU");
        connection->exec("DELETE FROM CBACTTR");
        connection->exec("UPDATE DEBTORS SET AMTPAID = 0");
        connection->exec("UPDATE CLILEDG SET YTDPAID = 0");
        connection->exec("UPDATE CBINVOICE SET ZERORATED = ? WHERE INVOICENO = '1043'", {c.zeroRated ? 1 : 0});
        const auto first = debtors::recordReceipt(*otherDesk, receipt("1043", 33.33));
        ASSERT_EQ(first.result, ReceiptSave::Saved);
        auto e = receipt("1043", 66.67);
        e.dueWhenShown = m(100.00);  // shown before the other desk's receipt
        const auto second = debtors::recordReceipt(*connection, e);
        ASSERT_EQ(second.result, ReceiptSave::Saved);
        const auto gstOf = [&](const QString& ref) {
            return number("SELECT GSTAMT FROM TRANJOU WHERE REF = ?", {ref});
        };
        EXPECT_DOUBLE_EQ(gstOf(first.ref), c.firstGst);
        EXPECT_DOUBLE_EQ(gstOf(second.ref), c.secondGst);
        EXPECT_DOUBLE_EQ(amtPaid("1043"), 100.00);
        expectTotalsMatchRows();
    }
}

TEST_F(ReceiptPosting, AFailedPostingLeavesNoTotalChangedAndNoNumberTaken)
{
    const auto kept = post(receipt("1042", 30.00));
    testing_support::failWrites(*connection, "CBACTTR", "INSERT");
    EXPECT_THROW(debtors::recordReceipt(*connection, receipt("1042", 50.00)), db::Error);
    testing_support::failWrites(*connection, "CBACTTR", "UPDATE");
    EXPECT_THROW(debtors::saveReceipt(*connection, 1, kept.ref, receipt("1042", 70.00)), db::Error);
    testing_support::allowWrites(*connection, "CBACTTR", "INSERT");
    testing_support::allowWrites(*connection, "CBACTTR", "UPDATE");
    testing_support::failWrites(*connection, "TRANJOU", "DELETE");
    EXPECT_THROW(debtors::deleteReceipt(*connection, 1, kept.ref), db::Error);
    testing_support::allowWrites(*connection, "TRANJOU", "DELETE");
    EXPECT_EQ(count("TRANJOU"), 1);
    EXPECT_EQ(payRef(), 8);
    EXPECT_DOUBLE_EQ(amtPaid("1042"), 30.00);
    expectTotalsMatchRows();
    // Saving again after the failure posts it once.
    post(receipt("1042", 50.00));
    EXPECT_EQ(count("TRANJOU"), 2);
    expectTotalsMatchRows();
}

TEST_F(ReceiptPosting, BankedAndCountedReceiptsKeepAmountTaxAndDate)
{
    const auto banked = post(receipt("1043", 23.00));
    connection->exec("UPDATE TRANJOU SET DEPOSITED = 1, BANKLINK = '1-ANZ-01' WHERE REF = ?", {banked.ref});
    EXPECT_EQ(debtors::saveReceipt(*connection, 1, banked.ref, receipt("1043", 20.00)).result, ReceiptSave::Locked);
    auto later = receipt("1043", 23.00);
    later.payDate = later.payDate.addDays(1);
    EXPECT_EQ(debtors::saveReceipt(*connection, 1, banked.ref, later).result, ReceiptSave::Locked);
    EXPECT_EQ(debtors::deleteReceipt(*connection, 1, banked.ref), debtors::ReceiptDeletion::Deposited);
    // The narrative, pay method and account may still change; the tax stays.
    auto renamed = receipt("1043", 23.00, "4300", 0);
    renamed.narrative = "Cheque 2231";
    const auto saved = debtors::saveReceipt(*connection, 1, banked.ref, renamed);
    ASSERT_EQ(saved.result, ReceiptSave::Saved);
    EXPECT_EQ(scalar("SELECT NARRATIVE FROM TRANJOU WHERE REF = ?", {saved.ref}).toString(), "Cheque 2231");
    EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM TRANJOU WHERE REF = ?", {saved.ref}), 3.00);
    EXPECT_EQ(scalar("SELECT BANKLINK FROM TRANJOU WHERE REF = ?", {saved.ref}).toString(), "1-ANZ-01");

    // A receipt counted by a GST return: its marks are never cleared by an edit.
    const auto counted = post(receipt("1042", 46.00));
    connection->exec("UPDATE TRANJOU SET GSTCALC = 1 WHERE REF = ?", {counted.ref});
    connection->exec("UPDATE CBACTTR SET GSTCALC = 1 WHERE SRCHCODE = ?", {counted.ref});
    EXPECT_EQ(debtors::deleteReceipt(*connection, 1, counted.ref), debtors::ReceiptDeletion::Counted);
    auto note = receipt("1042", 46.00, "4000", 0);
    note.narrative = "Counted";
    ASSERT_EQ(debtors::saveReceipt(*connection, 1, counted.ref, note).result, ReceiptSave::Saved);
    EXPECT_EQ(number("SELECT GSTCALC FROM TRANJOU WHERE REF = ?", {counted.ref}), 1);
    EXPECT_EQ(number("SELECT GSTCALC FROM CBACTTR WHERE SRCHCODE = ?", {counted.ref}), 1);
    EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM CBACTTR WHERE SRCHCODE = ?", {counted.ref}), 6.00);
    // Nor does it move to another account or invoice.
    const struct {
        const char* what;
        debtors::ReceiptEntry entry;
    } moves[] = {
        {"another account", receipt("1042", 46.00, "4300", 0)},
        {"another invoice", receipt("1043", 46.00, "4000", 0)},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.what);
        try {
            debtors::saveReceipt(*connection, 1, counted.ref, m.entry);
            ADD_FAILURE() << "saved";
        } catch (const db::GstLockedError& e) {
            EXPECT_EQ(e.message(), db::GstLockedEditText);
        }
        EXPECT_EQ(scalar("SELECT ACCTCODE FROM TRANJOU WHERE REF = ?", {counted.ref}).toString(), "4000");
        EXPECT_EQ(scalar("SELECT INVOICENO FROM TRANJOU WHERE REF = ?", {counted.ref}).toString(), "1042");
    }
    expectTotalsMatchRows();
}

// A finalised GST return's period refuses a customer's receipt dated in it only on the payments
// basis, as the company's settings stand on file when the receipt is saved: a basis another desk
// changed since this desk opened its form decides, for a new receipt and for an edit of the amount
// or the date alike; a refused receipt writes nothing and takes no number.
TEST_F(ReceiptPosting, AFinalisedPeriodRefusesACustomersReceiptByTheBasisOnFileAtTheSave)
{
    insert("CBGST", {{"COYNO", 1}, {"GSTBEGDATE", QDate(2026, 2, 1)}, {"GSTENDDATE", QDate(2026, 2, 28)}});
    auto otherDesk = db::Connection::openFolder(folder);
    const auto setBasis = [&](const char* basis) {
        otherDesk->exec("UPDATE CBCNTRL SET GSTTYPE = ? WHERE COYCODE = 1", {basis});
    };
    // An open receipt dated after the period, to be edited into it.
    auto march = receipt("1043", 10.00);
    march.payDate = QDate(2026, 3, 2);
    setBasis("I");
    const auto open = post(march);
    const struct {
        const char* what;
        const char* basis;
        bool refused;
    } cases[] = {
        {"the invoice basis counts no receipt", "I", false},
        {"the hybrid basis counts no receipt", "H", false},
        {"the payments basis counts it", "P", true},
        {"a basis the return does not know reads as payments", "X", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setBasis(c.basis);
        const double numberBefore = payRef();
        const double receiptsBefore = number("SELECT COUNT(*) FROM TRANJOU");
        try {
            const auto r = debtors::recordReceipt(*connection, receipt("1043", 1.00));
            EXPECT_FALSE(c.refused) << "saved";
            EXPECT_EQ(r.result, ReceiptSave::Saved);
            EXPECT_EQ(payRef(), numberBefore + 1);
        } catch (const db::GstLockedError&) {
            EXPECT_TRUE(c.refused) << "refused";
            EXPECT_EQ(payRef(), numberBefore);
            EXPECT_EQ(number("SELECT COUNT(*) FROM TRANJOU"), receiptsBefore);
        }
        // The open receipt moved into the period and back, each way one edit of its date.
        auto into = march;
        into.payDate = QDate(2026, 2, 27);
        try {
            EXPECT_EQ(debtors::saveReceipt(*connection, 1, open.ref, into).result, ReceiptSave::Saved);
            EXPECT_FALSE(c.refused) << "edited into the period";
            EXPECT_EQ(debtors::saveReceipt(*connection, 1, open.ref, march).result, ReceiptSave::Saved);
            EXPECT_FALSE(c.refused) << "edited out of the period";
        } catch (const db::GstLockedError&) {
            EXPECT_TRUE(c.refused) << "refused";
        }
        EXPECT_EQ(scalar("SELECT PAY_DATE FROM TRANJOU WHERE REF = ?", {open.ref}).toDate(), QDate(2026, 3, 2));
    }
    expectTotalsMatchRows();
}

// The invoice-number search finds an edited receipt under the invoice it is for now: under the
// same number after an edit that keeps its invoice, under the new one (and no longer the old)
// after an edit that moves it, on this desk and on another desk's connection alike.
TEST_F(ReceiptPosting, TheInvoiceSearchFindsAnEditedReceiptUnderItsInvoiceNow)
{
    addInvoice("SMI01", "77123", 230.00, "Sale");
    addInvoice("SMI01", "88456", 230.00, "Sale");
    auto otherDesk = db::Connection::openFolder(folder);
    const auto refsOf = [](db::Connection& c, const QString& typed) {
        db::Query q(c);
        q.add(QStringLiteral("SELECT REF FROM TRANJOU WHERE COYCODE = :coy"));
        db::addContainsSearch(q, c, QStringLiteral("TRANJOU"), QStringLiteral("INVOICENO"), QStringLiteral("typed"), typed);
        q.add(QStringLiteral("ORDER BY REF"));
        q.bind(QStringLiteral("coy"), QStringLiteral("1"));
        QStringList refs;
        for (q.open(); !q.eof(); q.next())
            refs << q.asString(QStringLiteral("REF")).trimmed();
        return refs;
    };
    const auto r = post(receipt("77123", 10.00));
    auto kept = receipt("77123", 12.00);
    kept.narrative = "Cheque 2231";
    const auto edited = debtors::saveReceipt(*connection, 1, r.ref, kept);
    ASSERT_EQ(edited.result, ReceiptSave::Saved);
    EXPECT_EQ(scalar("SELECT INVOICENO FROM TRANJOU WHERE REF = ?", {edited.ref}).toString(), "77123");
    EXPECT_EQ(scalar("SELECT NARRATIVE FROM TRANJOU WHERE REF = ?", {edited.ref}).toString(), "Cheque 2231");
    for (db::Connection* desk : {connection.get(), otherDesk.get()}) {
        EXPECT_EQ(refsOf(*desk, "7712"), QStringList{edited.ref});
        EXPECT_TRUE(refsOf(*desk, "8845").isEmpty());
    }
    const auto moved = debtors::saveReceipt(*connection, 1, edited.ref, receipt("88456", 12.00));
    ASSERT_EQ(moved.result, ReceiptSave::Saved);
    EXPECT_EQ(scalar("SELECT INVOICENO FROM TRANJOU WHERE REF = ?", {moved.ref}).toString(), "88456");
    for (db::Connection* desk : {connection.get(), otherDesk.get()}) {
        EXPECT_TRUE(refsOf(*desk, "7712").isEmpty());
        EXPECT_EQ(refsOf(*desk, "8845"), QStringList{moved.ref});
    }
    expectTotalsMatchRows();
}

// The job card of an invoice is found by its link, however long its number: the receipt carries
// the link, and adding, editing and deleting it move the card's received total.
TEST_F(ReceiptPosting, AReceiptFindsItsJobCardByTheInvoicesJobLink)
{
    addLongJobInvoice();
    const auto invoice = debtors::invoiceFacts(*connection, 1, "SMI01", "1044");
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->jobNo, "SMI01-LONGJOB12");
    EXPECT_EQ(invoice->jobDesc, "Hull repaint");
    auto e = receipt("1044", 50.00);
    e.jobNo = invoice->jobNo;
    const auto r = post(e);
    EXPECT_EQ(scalar("SELECT CLIJOBLINK FROM TRANJOU WHERE REF = ?", {r.ref}).toString(), longJobLink());
    EXPECT_EQ(scalar("SELECT CLIJOBNO FROM TRANJOU WHERE REF = ?", {r.ref}).toString(), "SMI01-LONGJOB12");
    EXPECT_EQ(scalar("SELECT CLIJOBNO FROM CBACTTR WHERE SRCHCODE = ?", {r.ref}).toString(), "SMI01-SMI01-LONGJOB12");
    EXPECT_DOUBLE_EQ(longJob("YTDPAID"), 50.00);
    e.amount = m(30.00);
    ASSERT_EQ(debtors::saveReceipt(*connection, 1, r.ref, e).result, ReceiptSave::Saved);
    EXPECT_DOUBLE_EQ(longJob("YTDPAID"), 30.00);
    EXPECT_EQ(debtors::deleteReceipt(*connection, 1, r.ref), debtors::ReceiptDeletion::Deleted);
    EXPECT_DOUBLE_EQ(longJob("YTDPAID"), 0);
}

// Off the payments basis every line is marked from the start: an edit still writes the new tax
// on it until a GST return has counted the receipt itself.
TEST_F(ReceiptPosting, AnEditWritesTheNewTaxOnALineMarkedFromTheStart)
{
    for (const char* basis : {"I", "H"}) {
        SCOPED_TRACE(basis);
        connection->exec("UPDATE CBCNTRL SET GSTTYPE = ? WHERE COYCODE = 1", {basis});
        // An invoice of 230.00 (30.00 GST) for each basis.
        const QString invoice = QString(basis) == "I" ? QStringLiteral("2201") : QStringLiteral("2202");
        addInvoice("SMI01", invoice, 230.00, "Sale");
        const auto r = post(receipt(invoice, 115.00));
        ASSERT_EQ(number("SELECT GSTCALC FROM CBACTTR WHERE SRCHCODE = ?", {r.ref}), 1);
        ASSERT_EQ(debtors::saveReceipt(*connection, 1, r.ref, receipt(invoice, 230.00, "4000", 30.00)).result,
                  ReceiptSave::Saved);
        EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM TRANJOU WHERE REF = ?", {r.ref}), 30.00);
        EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM CBACTTR WHERE SRCHCODE = ?", {r.ref}), 30.00);
        EXPECT_DOUBLE_EQ(number("SELECT AMOUNT FROM CBACTTR WHERE SRCHCODE = ?", {r.ref}), 230.00);
        EXPECT_EQ(number("SELECT GSTCALC FROM CBACTTR WHERE SRCHCODE = ?", {r.ref}), 1);
    }
}

TEST_F(ReceiptPosting, ASupplierRefundIsNeverCountedAsTheSameCodedCustomersReceipt)
{
    debtors::ReceiptEntry e = receipt("C77", 80.00);
    e.payer = debtors::Payer::Supplier;
    e.jobNo.clear();
    const auto refund = post(e);
    EXPECT_EQ(refund.ref, "SMI01-4000-C77-1");
    EXPECT_EQ(scalar("SELECT PAYEE FROM TRANJOU WHERE REF = ?", {refund.ref}).toString(), "S");
    EXPECT_EQ(scalar("SELECT SUPPCOY FROM TRANJOU WHERE REF = ?", {refund.ref}).toString(), "1-SMI01");
    EXPECT_EQ(scalar("SELECT CLIENTCOY FROM TRANJOU WHERE REF = ?", {refund.ref}).toString(), "SMI01-1");
    EXPECT_EQ(scalar("SELECT SUPPCODE FROM CBACTTR WHERE SRCHCODE = ?", {refund.ref}).toString(), "SMI01");
    EXPECT_EQ(scalar("SELECT CLIENTCODE FROM CBACTTR WHERE SRCHCODE = ?", {refund.ref}).toString(), "");
    EXPECT_EQ(post(e).ref, "SMI01-4000-C77-2");
    EXPECT_EQ(payRef(), 7);
    EXPECT_DOUBLE_EQ(customerPaid(), 0);
    // A charge of another supplier is refused.
    e.invoiceNo = "1043";
    EXPECT_EQ(debtors::recordReceipt(*connection, e).result, ReceiptSave::UnknownInvoice);
    EXPECT_EQ(debtors::deleteReceipt(*connection, 1, refund.ref), debtors::ReceiptDeletion::Deleted);
    EXPECT_DOUBLE_EQ(customerPaid(), 0);
    EXPECT_DOUBLE_EQ(number("SELECT AMTPAID FROM CREDITORS WHERE INVSUPCOY = 'C77-SMI01-1'"), 0);
    expectTotalsMatchRows();

    // Neither does a banked refund keep the customer, nor does deleting the customer take it.
    connection->exec("UPDATE TRANJOU SET DEPOSITED = 1");
    ASSERT_EQ(count("TRANJOU", "PAYEE = 'S'"), 1);
    EXPECT_FALSE(customers::customerHasUnbilledWorkOrDeposits(*connection, "SMI01", 1));
    EXPECT_TRUE(customers::deleteCustomerRows(*connection, "SMI01", 1));
    EXPECT_EQ(count("TRANJOU", "PAYEE = 'S'"), 1);
}

} // namespace
} // namespace debtors_tests
