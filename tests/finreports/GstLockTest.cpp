// Rows a finalised return counted are refused by the entry routines of the screens that change
// them: cash-journal lines, write-offs, customer and supplier notes, supplier charges, invoices;
// and nothing is entered into a finalised period, by any of the routines that write what a
// return counts.
#include "cashbook/CashEntries.h"
#include "cashbook/CashLines.h"
#include "debtors/CustomerNotes.h"
#include "debtors/ReceiptPosting.h"
#include "debtors/WriteOffPosting.h"
#include "finreports/GstReturn.h"
#include "invoicing/InvoicePosting.h"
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
    void finalise(const QString& basis = "P")
    {
        const finreports::GstPeriod period{kStart, kEnd};
        const finreports::GstBoxes boxes = finreports::calculateGstBoxes(*connection, 1, basis, period, {});
        finreports::finaliseGstReturn(*connection, 1, {period, {}, boxes}, boxes, {basis, 2, 15});
    }
    // The refusal of `write`, or an empty text when it was not refused.
    static QString refusalOf(const std::function<void()>& write)
    {
        try {
            write();
        } catch (const db::GstLockedError& e) {
            return e.message();
        }
        return {};
    }
};

TEST_F(GstLockTest, RowsOfAFinalisedReturnAreRefusedByTheirEntryRoutines)
{
    connection->exec("UPDATE CBACTTR SET REASON = 'CSH'");  // lines of the cash transactions screen
    finalise();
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
    finalise();
    EXPECT_EQ(count("CBACTTR", "FULLCODE = '1-6100' AND GSTCALC = 1 AND GSTDATE = ?", {kEnd}), 1);
    EXPECT_EQ(count("CBACTTR", "COYCODE = '1' AND ACCTCODE = '6100' AND TRANDATE <= ? AND GSTCALC = 0", {kEnd}), 0);
}

TEST_F(GstLockTest, NothingIsEnteredIntoAFinalisedPeriod)
{
    insert("CLIENTS", {{"COYCODE", "1"}, {"CLICODE", "LEE"}, {"CLIENTCOY", "LEE-1"}, {"FULLNAME", "Ann Lee"}});
    insert("DEBTORS", {{"COYCODE", "1"}, {"CLICODE", "LEE"}, {"CLIENTCOY", "LEE-1"}, {"INVCLILNK", "I5-LEE-1"},
                       {"AMOUNT", 500.0}, {"DUEDATE", QDate(2027, 9, 30)}});
    finalise();
    const QString period = "The G.S.T. return for 1 July 2027 to 31 August 2027 is final";
    for (const QDate& day : {kStart, kInPeriod, kEnd, QDate(2027, 9, 1)}) {
        const bool inside = day <= kEnd;
        const struct {
            const char* what;
            std::function<void()> write;
        } cases[] = {
            {"an invoice",
             [&] {
                 invoicing::HeaderEntry header;
                 header.billingDate = day;
                 header.dueDate = day.addDays(30);
                 header.description = "Antifouling";
                 invoicing::saveHeader(*connection, {1, "LEE", "N" + day.toString("MMdd")}, header, true);
             }},
            {"a receipt",
             [&] {
                 debtors::ReceiptEntry e;
                 e.coyCode = 1;
                 e.payerCode = "LEE";
                 e.invoiceNo = "I5";
                 e.account = "4000";
                 e.payDate = day;
                 e.amount = sys::Money::whole(10);
                 debtors::recordReceipt(*connection, e);
             }},
            {"a credit note",
             [&] { debtors::addNote(*connection, {1, "LEE", "I5", true, sys::Money::whole(10), {}, day, "Allowance"}); }},
            {"a write-off",
             [&] { debtors::addWriteOff(*connection, {1, "LEE", "I5", sys::Money::whole(10), day, "Bad debt", {}}); }},
            {"a supplier charge",
             [&] {
                 purchasing::addCharge(*connection, {1, "ACME", "S" + day.toString("MMdd"), "Rope", day, day.addDays(20), {}});
             }},
            {"a cash purchase",
             [&] {
                 cashbook::addCashEntry(*connection, {.coyCode = 1, .account = "6100", .date = day, .narrative = "Fuel",
                                                      .amount = sys::Money::whole(46), .tax = sys::Money::whole(6)});
             }},
        };
        for (const auto& c : cases) {
            const QString refusal = refusalOf(c.write);
            EXPECT_EQ(refusal.startsWith(period), inside) << c.what << " " << day.toString().toStdString() << ": "
                                                          << refusal.toStdString();
        }
    }
    // What was refused wrote nothing.
    EXPECT_EQ(count("CBINVOICE", "INVDATE <= ? AND INVOICENO LIKE 'N%'", {kEnd}), 0);
    EXPECT_EQ(count("TRANJOU", "PAY_DATE <= ? AND CLICODE = 'LEE' AND NARRATIVE <> 'Receipt'", {kEnd}), 0);
    EXPECT_EQ(count("CBACTTR", "TRANDATE = ? AND REASON = 'CSH'", {QDate(2027, 9, 1)}), 1);
}

// A finalised period refuses a receipt only where its return counted such a receipt, or would
// count it worked out again on the company's basis now: a customer's receipt on the payments
// basis. On the invoice and hybrid bases the return counts the invoice, so a cheque received in
// the period is recorded with its true date after the return was filed; a supplier refund is
// counted on every basis.
TEST_F(GstLockTest, AReceiptIsRefusedOnlyWhereTheReturnCountsIt)
{
    insert("CLIENTS", {{"COYCODE", "1"}, {"CLICODE", "LEE"}, {"CLIENTCOY", "LEE-1"}, {"FULLNAME", "Ann Lee"}});
    insert("DEBTORS", {{"COYCODE", "1"}, {"CLICODE", "LEE"}, {"CLIENTCOY", "LEE-1"}, {"INVCLILNK", "I5-LEE-1"},
                       {"AMOUNT", 500.0}, {"DUEDATE", QDate(2027, 9, 30)}});
    const struct {
        const char* returnBasis;
        const char* companyBasis;
        bool supplier;
        bool refused;
    } cases[] = {{"I", "I", false, false}, {"H", "H", false, false}, {"P", "P", false, true},
                 {"I", "P", false, true},  {"P", "I", false, true},  {"I", "I", true, true}};
    for (const auto& c : cases) {
        const std::string what = std::string(c.returnBasis) + c.companyBasis + (c.supplier ? " refund" : " receipt");
        connection->exec("DELETE FROM CBGST");
        setTerms(c.returnBasis, 2, 15);
        finalise(c.returnBasis);
        setTerms(c.companyBasis, 2, 15);
        debtors::ReceiptEntry e;
        e.coyCode = 1;
        e.payer = c.supplier ? debtors::Payer::Supplier : debtors::Payer::Customer;
        e.payerCode = c.supplier ? "ACME" : "LEE";
        e.invoiceNo = c.supplier ? "C1" : "I5";
        e.account = "4000";
        e.payMethod = 3;
        e.payDate = kInPeriod;
        e.amount = sys::Money::whole(115);
        e.tax = sys::Money::whole(15);
        debtors::ReceiptPosted posted;
        const QString refusal = refusalOf([&] { posted = debtors::recordReceipt(*connection, e); });
        EXPECT_EQ(refusal.startsWith("The G.S.T. return for 1 July 2027 to 31 August 2027 is final"), c.refused)
            << what << ": " << refusal.toStdString();
        if (c.refused)
            continue;
        ASSERT_EQ(posted.result, debtors::ReceiptSave::Saved) << what;
        // Its date is corrected inside the period as well.
        e.payDate = kStart;
        EXPECT_EQ(debtors::saveReceipt(*connection, 1, posted.ref, e).result, debtors::ReceiptSave::Saved) << what;
        EXPECT_EQ(count("TRANJOU", "REF = ? AND PAY_DATE = ?", {posted.ref, kStart}), 1) << what;
    }
}

TEST_F(GstLockTest, ACountedInvoiceKeepsItsLockItsDateAndItsAmounts)
{
    insert("CLIENTS", {{"COYCODE", "1"}, {"CLICODE", "LEE"}, {"CLIENTCOY", "LEE-1"}, {"FULLNAME", "Ann Lee"}});
    finalise("I");
    const invoicing::InvoiceRef i1{1, "LEE", "I1"};
    invoicing::HeaderEntry header;
    header.billingDate = kInPeriod;
    header.dueDate = QDate(2027, 8, 15);
    header.description = "Invoice I1, corrected wording";
    // Its description and due date still change; its lock stays.
    EXPECT_EQ(invoicing::saveHeader(*connection, i1, header, false), invoicing::HeaderSave::Saved);
    EXPECT_EQ(count("CBINVOICE", "INVOICENO = 'I1' AND GSTCALC = 1 AND DESC = 'Invoice I1, corrected wording'"), 1);
    // Its date (into the next period), its zero-rating, its lines and the invoice itself do not.
    header.billingDate = QDate(2027, 9, 3);
    EXPECT_EQ(refusalOf([&] { invoicing::saveHeader(*connection, i1, header, false); }), db::GstLockedEditText);
    header.billingDate = kInPeriod;
    header.zeroRated = true;
    EXPECT_EQ(refusalOf([&] { invoicing::saveHeader(*connection, i1, header, false); }), db::GstLockedEditText);
    invoicing::LineEntry line;
    line.description = "Extra";
    line.amount = sys::Money::whole(10);
    EXPECT_EQ(refusalOf([&] { invoicing::addLine(*connection, i1, line); }), db::GstLockedEditText);
    // Nor does billing a job's unbilled labour onto it.
    insert("TSLEDGER", {{"COYCODE", 1}, {"JOBNO", "LEE-1"}, {"UNITS", 2.0}, {"CHARAMT", 80.0}, {"BILLED", 0}});
    EXPECT_EQ(refusalOf([&] { invoicing::pullUnbilledLabour(*connection, i1, "LEE-1"); }), db::GstLockedEditText);
    EXPECT_EQ(count("TSLEDGER", "BILLED = 0"), 1);
    EXPECT_EQ(count("INVDETAIL", "INVCLICOY = 'I1-LEE-1'"), 0);
    EXPECT_EQ(refusalOf([&] { invoicing::deleteInvoice(*connection, i1); }), db::GstLockedDeleteText);
    EXPECT_EQ(count("CBINVOICE", "INVOICENO = 'I1' AND INVDATE = ? AND ZERORATED = 0 AND GSTCALC = 1", {kInPeriod}), 1);
    // The next return counts only the next period's invoice (I5, 500.00), never I1 again.
    EXPECT_EQ(finreports::calculateGstBoxes(*connection, 1, "I", {QDate(2027, 9, 1), QDate(2027, 10, 31)}, {})
                  .box5.plainText(),
              "500.00");
}

} // namespace
} // namespace finreports_tests
