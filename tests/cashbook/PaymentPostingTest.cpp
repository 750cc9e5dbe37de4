// Payments out of the bank: headers and their numbers, lines posted to the journal, the bank
// row, the balance and the charge or invoice they settle, and their reversal; the amount in words
// a cheque prints.
#include "cashbook/BankPosting.h"
#include "cashbook/PaymentPosting.h"
#include "tests/cashbook/CashBookFixture.h"

namespace cashbook_tests {
namespace {

using namespace cashbook;

class Payments : public CashBookTest {
protected:
    void SetUp() override
    {
        CashBookTest::SetUp();
        // Expense accounts with a domestic split: 40 percent and wholly private.
        for (const auto& [code, per] : {std::pair{"6300", 40}, std::pair{"6400", 100}})
            rows().ledgerAccount(code).description("Vehicle").expense().gst().share(per)
                .set("DOMLINK", "1-9").set("DOMACCT", "900").set("DOMDEPT", "9").set("DOMFULLCOD", "1-9-900").add();
        connection->exec("UPDATE CBBNKACT SET LASTCHQ = 100, LASTREFNO = 40");
    }

    // A new payment numbered as offered (or `number`), saved with the reservation.
    qint64 pay(const QString& type, const QString& payee, bool refund = false, qint64 number = 0)
    {
        const auto numbers = reservePaymentNumbers(*connection, kAccount);
        EXPECT_TRUE(numbers.has_value());
        PaymentEntry e{.coyCode = 1, .bankCode = "020100", .acctNo = "1234567-00", .payType = type,
                       .number = number ? number : numbers->offered(type == paymentKind::Cheque),
                       .date = QDate(2028, 2, 29), .refund = refund, .payee = payee};
        EXPECT_EQ(addPayment(*connection, e, *numbers), PaymentSave::Saved);
        return e.number;
    }
    PaymentPosted line(qint64 number, const QString& account, double amount, double tax, qint64 lineId = 0,
                       const PostingOptions& options = {})
    {
        PaymentLineEntry e{.lineId = lineId, .account = account, .narrative = "Line " + account,
                           .amount = m(amount), .tax = m(tax)};
        return postPaymentLine(*connection, {1, number}, e, options);
    }
    Payment header(qint64 number) { return *readPayment(*connection, {1, number}); }
    QList<PaymentLine> lines(qint64 number) { return paymentLines(*connection, header(number)); }
    int bankRows(qint64 n)
    {
        return int(number("SELECT COUNT(*) FROM CBBNKTR WHERE TRANNUM = ? AND TRANTYPE = 'CHQ'", {double(n)}));
    }
    double bankAmount(qint64 n)
    {
        return number("SELECT AMOUNT FROM CBBNKTR WHERE TRANNUM = ? AND TRANTYPE = 'CHQ'", {double(n)});
    }
    int journalLines(qint64 n)
    {
        return int(number("SELECT COUNT(*) FROM CBACTTR WHERE REASON = 'CHQ' AND TRANNUM = ?", {double(n)}));
    }
    QString chargeLine(const QString& invoice) { return text("SELECT INVSUPLINE FROM CBCRDET WHERE INVOICENO = ?", {invoice}); }
    QString chargeStatus(const QString& invoice) { return text("SELECT STATUS FROM CBCRDET WHERE INVOICENO = ?", {invoice}).trimmed(); }
};

// The worked payment: two expense lines and an income line to a registered supplier, then
// edited and taken back line by line until no bank row is left.
TEST_F(Payments, ChequeWithExpenseAndIncomeLinesPostsAndReverses)
{
    const qint64 chq = pay(paymentKind::Cheque, "ACME");
    ASSERT_EQ(chq, 101);
    ASSERT_EQ(line(chq, "6100", 100.00, 13.04).result, PaymentPosting::Posted);
    const PaymentPosted second = line(chq, "6100", 50.00, 6.52);
    ASSERT_EQ(second.result, PaymentPosting::Posted);
    const PaymentPosted income = line(chq, "440", 20.00, 0);
    ASSERT_EQ(income.result, PaymentPosting::Posted);

    Payment p = header(chq);
    EXPECT_EQ(p.amount, m(130.00));
    EXPECT_EQ(number("SELECT BUSAMT FROM CBCHHDR WHERE TRANNUM = 101"), 130.00);
    EXPECT_EQ(p.gst, m(19.56));
    EXPECT_EQ(p.numLines, 3);
    EXPECT_EQ(bankRows(chq), 1);
    EXPECT_EQ(bankAmount(chq), -130.00);
    EXPECT_EQ(text("SELECT SOURCE FROM CBBNKTR WHERE TRANNUM = 101"), "CHEQUE");
    EXPECT_EQ(text("SELECT REASON FROM CBBNKTR WHERE TRANNUM = 101"), "Acme Marine Supplies  Cheque No : 101");
    EXPECT_EQ(text("SELECT BNKTRNLNK FROM CBBNKTR WHERE TRANNUM = 101"), "020100-1234567-00-101");
    db::Query types(*connection);
    types.setSql("SELECT TRANTYPE, SRCHCODE, SUPPCODE, BNKLINKNO FROM CBACTTR WHERE REASON = 'CHQ' ORDER BY LINENO");
    types.open();
    QStringList seen;
    for (; !types.eof(); types.next())
        seen << types.asString("TRANTYPE").trimmed() + " " + types.asString("SRCHCODE").trimmed() + " "
                    + types.asString("SUPPCODE").trimmed() + " " + types.asString("BNKLINKNO").trimmed();
    EXPECT_EQ(seen, QStringList({"E 1-6100-101-1 ACME 020100-1234567-00-101", "E 1-6100-101-2 ACME 020100-1234567-00-101",
                                 "I 1-440-101-3 ACME 020100-1234567-00-101"}));
    EXPECT_EQ(balance(), 870.00);

    // The 50.00 line becomes 60.00.
    ASSERT_EQ(line(chq, "6100", 60.00, 7.83, second.lineId).result, PaymentPosting::Posted);
    EXPECT_EQ(header(chq).amount, m(140.00));
    EXPECT_EQ(header(chq).gst, m(20.87));
    EXPECT_EQ(balance(), 860.00);
    EXPECT_EQ(journalLines(chq), 3);
    EXPECT_EQ(lineOf("1-6100-101-2", "AMOUNT").toDouble(), 60.00);

    // Taking the income line out raises the payment.
    ASSERT_EQ(deletePaymentLine(*connection, {1, chq}, income.lineId).result, PaymentPosting::Posted);
    EXPECT_EQ(header(chq).amount, m(160.00));
    EXPECT_EQ(balance(), 840.00);
    EXPECT_EQ(bankAmount(chq), -160.00);
    EXPECT_EQ(header(chq).numLines, 2);

    for (const PaymentLine& l : lines(chq))
        ASSERT_EQ(deletePaymentLine(*connection, {1, chq}, l.id).result, PaymentPosting::Posted);
    p = header(chq);
    EXPECT_EQ(p.amount, m(0));
    EXPECT_EQ(p.gst, m(0));
    EXPECT_EQ(p.numLines, 0);
    EXPECT_EQ(bankRows(chq), 0);
    EXPECT_EQ(journalLines(chq), 0);
    EXPECT_EQ(balance(), 1000.00);
    EXPECT_EQ(deletePaymentLine(*connection, {1, chq}, 1).result, PaymentPosting::NoLines);
}

// A payment's line with GST is written as counted through its charge only where a GST return
// takes that GST from the document it settles: a supplier charge on the invoice basis. A payment
// to no charge is a purchase of its own on every basis, and on the hybrid basis expenses are
// returned as paid. No line is written with the lock of a finalised return.
TEST_F(Payments, ALineIsWrittenCountedOnlyWhereItsChargeCountsIt)
{
    struct Case {
        const char* basis;
        bool settlesCharge;
        int gstCalc;
    };
    const Case cases[] = {{"P", true, 0}, {"P", false, 0}, {"I", true, 2}, {"I", false, 0}, {"H", true, 0}, {"H", false, 0}};
    for (const Case& c : cases) {
        connection->exec("UPDATE CBCNTRL SET GSTTYPE = ? WHERE COYCODE = 1", {c.basis});
        const qint64 chq = pay(paymentKind::Electronic, "ACME");
        PaymentLineEntry e{.account = "6100", .narrative = "Parts", .amount = m(23), .tax = m(3)};
        if (c.settlesCharge) {
            e.invoiceNo = "A77";
            e.chargeLine = chargeLine("A77");
        }
        ASSERT_EQ(postPaymentLine(*connection, {1, chq}, e).result, PaymentPosting::Posted);
        EXPECT_EQ(int(number("SELECT GSTCALC FROM CBACTTR WHERE REASON = 'CHQ' AND TRANNUM = ?", {double(chq)})), c.gstCalc)
            << c.basis << " " << c.settlesCharge;
    }
}

// On the invoice basis a transfer paying a supplier charge is counted through the charge, not
// locked: its date is corrected while no return is final, as any payment's. Once a return of its
// period is final, it keeps it.
TEST_F(Payments, APaymentCountedThroughItsChargeKeepsNoLockOfItsOwn)
{
    connection->exec("UPDATE CBCNTRL SET GSTTYPE = 'I' WHERE COYCODE = 1");
    const qint64 n = pay(paymentKind::Electronic, "ACME");
    PaymentLineEntry e{.account = "6300", .narrative = "A77", .amount = m(80), .tax = m(10.43), .invoiceNo = "A77",
                       .chargeLine = chargeLine("A77")};
    ASSERT_EQ(postPaymentLine(*connection, {1, n}, e).result, PaymentPosting::Posted);
    // The business line and the private share's line alike.
    EXPECT_EQ(count("CBACTTR", "REASON = 'CHQ' AND GSTCALC = 2"), 2);
    EXPECT_EQ(count("CBACTTR", "REASON = 'CHQ' AND GSTCALC = 1"), 0);
    PaymentEntry corrected{.coyCode = 1, .bankCode = "020100", .acctNo = "1234567-00", .payType = paymentKind::Electronic,
                           .number = n, .date = QDate(2028, 2, 27), .payee = "ACME"};
    ASSERT_EQ(editPayment(*connection, n, corrected), PaymentSave::Saved);
    EXPECT_EQ(lineOf("1-6300-" + QString::number(n) + "-1", "TRANDATE").toDate(), QDate(2028, 2, 27));
    EXPECT_EQ(count("CBACTTR", "REASON = 'CHQ' AND GSTCALC = 2"), 2);

    // The period finalised: the payment's rows are the return's, and its date stays.
    insert("CBGST", {{"COYNO", 1}, {"GSTBEGDATE", QDate(2028, 1, 1)}, {"GSTENDDATE", QDate(2028, 2, 29)}});
    connection->exec("UPDATE CBCHHDR SET GSTCALC = 1");
    corrected.date = QDate(2028, 3, 1);
    EXPECT_EQ(editPayment(*connection, n, corrected), PaymentSave::GstLocked);
}

// A whole payment deleted gives everything back: lines, journal lines, settlement, bank row and
// balance.
TEST_F(Payments, DeletingAPaymentTakesEveryPostingBack)
{
    const qint64 chq = pay(paymentKind::Cheque, "ACME");
    PaymentLineEntry e{.account = "6100", .narrative = "A77", .amount = m(80), .tax = m(10.43), .invoiceNo = "A77",
                       .chargeLine = chargeLine("A77")};
    ASSERT_EQ(postPaymentLine(*connection, {1, chq}, e).result, PaymentPosting::Posted);
    ASSERT_EQ(line(chq, "6300", 100, 13.04).result, PaymentPosting::Posted);
    EXPECT_EQ(journalLines(chq), 3);
    EXPECT_EQ(balance(), 820.00);
    EXPECT_EQ(paid("A77-ACME-1"), 80.00);

    ASSERT_EQ(deletePayment(*connection, {1, chq}).result, PaymentPosting::Posted);
    EXPECT_FALSE(readPayment(*connection, {1, chq}));
    EXPECT_EQ(count("CBCHQDET"), 0);
    EXPECT_EQ(journalLines(chq), 0);
    EXPECT_EQ(bankRows(chq), 0);
    EXPECT_EQ(balance(), 1000.00);
    EXPECT_EQ(paid("A77-ACME-1"), 0.00);
    EXPECT_EQ(chargeStatus("A77"), "U");
}

// A line paying a supplier charge settles it, follows an edit, moves to another charge, and
// gives it back when deleted.
TEST_F(Payments, SupplierChargeFollowsItsLine)
{
    addCharge("ACME", "A78", 30.00);
    const qint64 chq = pay(paymentKind::Electronic, "ACME");
    ASSERT_EQ(chq, 41);
    PaymentLineEntry e{.account = "6100", .narrative = "A77", .amount = m(50), .tax = m(6.52), .invoiceNo = "A77",
                       .chargeLine = chargeLine("A77")};
    const PaymentPosted posted = postPaymentLine(*connection, {1, chq}, e);
    ASSERT_EQ(posted.result, PaymentPosting::Posted);
    EXPECT_EQ(paid("A77-ACME-1"), 50.00);
    EXPECT_EQ(chargeStatus("A77"), "B");
    EXPECT_EQ(text("SELECT INVSUPCOY FROM CBCHQDET"), "A77-ACME-1");
    EXPECT_EQ(text("SELECT REASON FROM CBBNKTR WHERE TRANNUM = 41"), "Acme Marine Supplies Electronic Transfer : 41");
    EXPECT_EQ(text("SELECT SOURCE FROM CBBNKTR WHERE TRANNUM = 41"), "EDI");

    e.lineId = posted.lineId;
    e.amount = m(60);
    ASSERT_EQ(postPaymentLine(*connection, {1, chq}, e).result, PaymentPosting::Posted);
    EXPECT_EQ(paid("A77-ACME-1"), 60.00);
    EXPECT_EQ(chargeStatus("A77"), "B");

    e.invoiceNo = "A78";
    e.chargeLine = chargeLine("A78");
    ASSERT_EQ(postPaymentLine(*connection, {1, chq}, e).result, PaymentPosting::Posted);
    EXPECT_EQ(paid("A77-ACME-1"), 0.00);
    EXPECT_EQ(chargeStatus("A77"), "U");
    EXPECT_EQ(paid("A78-ACME-1"), 60.00);
    EXPECT_EQ(chargeStatus("A78"), "B");

    ASSERT_EQ(deletePaymentLine(*connection, {1, chq}, posted.lineId).result, PaymentPosting::Posted);
    EXPECT_EQ(paid("A78-ACME-1"), 0.00);
    EXPECT_EQ(chargeStatus("A78"), "U");
}

// Two workstations each pick charge A77 while it owes 80.00 and pay it: the second payment line
// reads what the charge owes inside its own transaction and is refused, naming the first.
TEST_F(Payments, TwoWorkstationsPayingOneChargeSettleItOnce)
{
    auto other = db::Connection::openFolder(folder);
    const qint64 first = pay(paymentKind::Electronic, "ACME");
    const qint64 second = pay(paymentKind::Electronic, "ACME");
    PaymentLineEntry e{.account = "6100", .narrative = "A77", .amount = m(80), .tax = m(10.43), .invoiceNo = "A77",
                       .chargeLine = chargeLine("A77")};
    ASSERT_EQ(postPaymentLine(*connection, {1, first}, e).result, PaymentPosting::Posted);
    const PaymentPosted refused = postPaymentLine(*other, {1, second}, e);
    EXPECT_EQ(refused.result, PaymentPosting::Overpaid);
    EXPECT_EQ(refused.refusal, QString("Invoice A77 owes only 0.00: payment %1 of 29 Feb 2028 has paid it.").arg(first));
    EXPECT_EQ(paid("A77-ACME-1"), 80.00);
    EXPECT_TRUE(lines(second).isEmpty());
    EXPECT_EQ(bankRows(second), 0);

    // The first desk's own line may still be edited within what the charge owes, and a part
    // payment leaves the rest for the other desk.
    const qint64 lineId = lines(first).first().id;
    e.lineId = lineId;
    e.amount = m(50);
    e.tax = m(6.52);
    ASSERT_EQ(postPaymentLine(*connection, {1, first}, e).result, PaymentPosting::Posted);
    e.lineId = 0;
    e.amount = m(30);
    e.tax = m(3.91);
    EXPECT_EQ(postPaymentLine(*other, {1, second}, e).result, PaymentPosting::Posted);
    EXPECT_EQ(paid("A77-ACME-1"), 80.00);
    e.amount = m(0.01);
    e.tax = {};
    EXPECT_EQ(postPaymentLine(*other, {1, second}, e).result, PaymentPosting::Overpaid);
}

// A refund to a customer names the invoice it refunds; its bank row names the customer.
TEST_F(Payments, RefundSettlesTheInvoice)
{
    const qint64 ref = pay(paymentKind::Electronic, "SMI01", true);
    EXPECT_EQ(text("SELECT CHQSUPLNK FROM CBCHHDR"), "41-SMI01-1");
    PaymentLineEntry e{.account = "400", .narrative = "Refund", .amount = m(40), .tax = m(5.22), .invoiceNo = "1043"};
    // An income account lowers a payment: a refund is charged to an expense or a sales account
    // only when the total stays above 0.
    EXPECT_EQ(postPaymentLine(*connection, {1, ref}, e).result, PaymentPosting::NoTotal);
    e.account = "6100";
    ASSERT_EQ(postPaymentLine(*connection, {1, ref}, e).result, PaymentPosting::Posted);
    EXPECT_EQ(number("SELECT REFUND FROM DEBTORS WHERE INVCLILNK = '1043-SMI01-1'"), 40.00);
    EXPECT_EQ(text("SELECT CLICODE FROM CBCHQDET"), "SMI01");
    EXPECT_EQ(text("SELECT CLIENTCODE FROM CBACTTR WHERE REASON = 'CHQ'"), "SMI01");
    EXPECT_EQ(text("SELECT REASON FROM CBBNKTR WHERE TRANNUM = 41"), "John Smith  Electronic Transfer : 41");
    ASSERT_EQ(deletePayment(*connection, {1, ref}).result, PaymentPosting::Posted);
    EXPECT_EQ(number("SELECT REFUND FROM DEBTORS WHERE INVCLILNK = '1043-SMI01-1'"), 0.00);
}

// Two workstations refunding one invoice: the second refund line reads what the customer is still
// owed on it inside its own transaction and is refused above it, naming the refund that got
// there first. A first refund is the desk's own choice and is not checked.
TEST_F(Payments, TwoWorkstationsRefundingOneInvoicePayItBackOnce)
{
    auto other = db::Connection::openFolder(folder);
    const struct {
        const char* what;
        double paid, credit;  // receipts and credit notes of invoice 1043 (100.00)
        double first;         // the other desk's refund (0: none)
        double second;        // this desk's refund
        const char* owed;     // what the refusal says is owed (nullptr: posted)
    } cases[] = {
        {"both pay back the overpayment", 200.00, 0, 100.00, 100.00, "0.00"},
        {"above what is left", 200.00, 0, 40.00, 60.01, "60.00"},
        {"what is left still fits", 200.00, 0, 40.00, 60.00, nullptr},
        {"both pay back a credit note", 100.00, 30.00, 30.00, 30.00, "0.00"},
        {"no refund before", 100.00, 0, 0, 30.00, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        connection->exec("UPDATE DEBTORS SET AMTPAID = ?, TOTCREDIT = ? WHERE INVCLILNK = '1043-SMI01-1'",
                         {c.paid, c.credit});
        PaymentLineEntry e{.account = "6100", .narrative = "Refund", .amount = m(c.first), .invoiceNo = "1043"};
        qint64 first = 0;
        if (c.first != 0) {
            first = pay(paymentKind::Electronic, "SMI01", true);
            ASSERT_EQ(postPaymentLine(*other, {1, first}, e, {.overdraftAccepted = true}).result, PaymentPosting::Posted);
        }
        const qint64 second = pay(paymentKind::Electronic, "SMI01", true);
        e.amount = m(c.second);
        const PaymentPosted posted = postPaymentLine(*connection, {1, second}, e, {.overdraftAccepted = true});
        const double refunded = number("SELECT REFUND FROM DEBTORS WHERE INVCLILNK = '1043-SMI01-1'");
        if (!c.owed) {
            EXPECT_EQ(posted.result, PaymentPosting::Posted);
            EXPECT_DOUBLE_EQ(refunded, c.first + c.second);
        } else {
            EXPECT_EQ(posted.result, PaymentPosting::Overpaid);
            EXPECT_EQ(posted.refusal, QString("The customer is owed only %1 on invoice 1043: refund %2 of 29 Feb 2028 "
                                              "has paid it back.")
                                          .arg(c.owed)
                                          .arg(first));
            EXPECT_DOUBLE_EQ(refunded, c.first);
            EXPECT_TRUE(lines(second).isEmpty());
            EXPECT_EQ(bankRows(second), 0);
        }
        // The refunds go again, for the next case.
        for (const qint64 n : {second, first}) {
            if (n != 0 && !lines(n).isEmpty()) {
                ASSERT_EQ(deletePayment(*connection, {1, n}).result, PaymentPosting::Posted);
            }
        }
        ASSERT_DOUBLE_EQ(number("SELECT REFUND FROM DEBTORS WHERE INVCLILNK = '1043-SMI01-1'"), 0);
    }
    connection->exec("UPDATE DEBTORS SET AMTPAID = 0, TOTCREDIT = 0 WHERE INVCLILNK = '1043-SMI01-1'");
}

// One table of a line's amounts by account kind: the line row and its journal line.
struct AmountCase {
    const char* what;
    const char* account;
    const char* supplier;  // the payee: ACME registered for GST, NOGST not
    const char* basis;
    bool addTax;
    double amount, tax;
    double totAmt, busAmt, domAmt, gstAmt;  // the line row
    double jAmount, jBusAmt, jGst;          // the journal line
    int jGstCalc;
    double domestic;  // the domestic line's AMOUNT; -1: no domestic line
    double headerGst;
};
const AmountCase kAmountCases[] = {
    {"tax, wholly business", "6100", "ACME", "P", false, 115, 15, 115, 115, 0, 15, 115, 115, 15, 0, -1, 15},
    {"tax added", "6100", "ACME", "P", true, 100, 15, 115, 115, 0, 15, 115, 115, 15, 0, -1, 15},
    {"invoice basis, no charge", "6100", "ACME", "I", false, 115, 15, 115, 115, 0, 15, 115, 115, 15, 0, -1, 15},
    {"40 percent domestic", "6300", "ACME", "P", true, 100, 13.04, 100, 100, 0, 13.04, 100, 100, 13.04, 0, 40, 13.04},
    {"40 percent domestic, half cent", "6300", "ACME", "P", false, 100.05, 13.05, 100.05, 100.05, 0, 13.05, 100.05,
     100.05, 13.05, 0, 40.02, 13.05},
    {"wholly domestic", "6400", "ACME", "P", false, 115, 15, 115, 0, 115, 15, 115, 0, 15, 0, 115, 0},
    {"no tax", "6200", "ACME", "P", false, 115, 15, 115, 115, 0, 0, 115, 115, 0, 0, -1, 0},
    {"supplier not registered", "6100", "NOGST", "I", false, 115, 15, 115, 115, 0, 0, 115, 115, 0, 0, -1, 0},
    {"minus sign dropped", "6100", "ACME", "P", false, -115, -15, 115, 115, 0, 15, 115, 115, 15, 0, -1, 15},
};

TEST_F(Payments, LineAmountsByAccountKind)
{
    setBalance(100000);
    for (const AmountCase& c : kAmountCases) {
        SCOPED_TRACE(c.what);
        connection->exec("UPDATE CBCNTRL SET GSTTYPE = ? WHERE COYCODE = 1", {c.basis});
        const qint64 n = pay(paymentKind::Cheque, c.supplier);
        PaymentLineEntry e{.account = c.account, .narrative = "Case", .amount = m(c.amount), .tax = m(c.tax),
                           .addTax = c.addTax};
        const PaymentPosted posted = postPaymentLine(*connection, {1, n}, e);
        ASSERT_EQ(posted.result, PaymentPosting::Posted);
        const PaymentLine l = lines(n).first();
        EXPECT_EQ(l.total, m(c.totAmt));
        EXPECT_EQ(l.busAmt, m(c.busAmt));
        EXPECT_EQ(l.domAmt, m(c.domAmt));
        EXPECT_EQ(l.gst, m(c.gstAmt));
        const QString code = "1-" + QString(c.account) + "-" + QString::number(n) + "-1";
        EXPECT_EQ(lineOf(code, "AMOUNT").toDouble(), c.jAmount);
        EXPECT_EQ(lineOf(code, "BUSAMT").toDouble(), c.jBusAmt);
        EXPECT_EQ(lineOf(code, "GSTAMT").toDouble(), c.jGst);
        EXPECT_EQ(lineOf(code, "GSTCALC").toInt(), c.jGstCalc);
        const QString dom = "1-9-" + QString(c.account) + "-" + QString::number(n) + "-1";
        if (c.domestic < 0) {
            EXPECT_FALSE(lineOf(dom, "AMOUNT").isValid());
        } else {
            EXPECT_EQ(lineOf(dom, "AMOUNT").toDouble(), c.domestic);
            EXPECT_EQ(lineOf(dom, "BUSAMT").toDouble(), 0);
            EXPECT_EQ(lineOf(dom, "ACCTCODE").toString(), "900");
            EXPECT_EQ(lineOf(dom, "SPLITLINK").toString(), "1-900-" + QString::number(n));
            EXPECT_EQ(lineOf(dom, "SPLITSOURC").toString(), c.account);
            EXPECT_EQ(lineOf(code, "SPLITDEST").toString(), "900");
        }
        EXPECT_EQ(header(n).amount, m(c.totAmt));
        EXPECT_EQ(header(n).gst, m(c.headerGst));
    }
}

// The overdraft question comes before anything is written; No leaves everything as it was.
TEST_F(Payments, OverdraftIsAskedBeforeWriting)
{
    setBalance(50);
    connection->exec("UPDATE CBBNKACT SET ALLOWOD = 0");
    const qint64 chq = pay(paymentKind::Cheque, "ACME");
    const PaymentPosted asked = line(chq, "6100", 80, 10.43);
    EXPECT_EQ(asked.result, PaymentPosting::Question);
    EXPECT_EQ(asked.question, "Overdraft not permitted in this account...proceed?");
    EXPECT_EQ(count("CBCHQDET"), 0);
    EXPECT_EQ(journalLines(chq), 0);
    EXPECT_EQ(bankRows(chq), 0);
    EXPECT_EQ(balance(), 50.00);
    EXPECT_EQ(header(chq).amount, m(0));

    ASSERT_EQ(line(chq, "6100", 80, 10.43, 0, {.overdraftAccepted = true}).result, PaymentPosting::Posted);
    EXPECT_EQ(balance(), -30.00);

    connection->exec("UPDATE CBBNKACT SET ALLOWOD = 1, ODAMOUNT = -100");
    EXPECT_EQ(line(chq, "6100", 80, 0).question, "Transaction exceeds overdraft limit...proceed?");
    EXPECT_EQ(line(chq, "6100", 20, 0).result, PaymentPosting::Posted);
    EXPECT_EQ(balance(), -50.00);
}

// The counters of a bank account: a reservation, a cancel, and each kind of payment saved.
TEST_F(Payments, NumbersAreReservedSettledAndHandedBack)
{
    auto counters = [this] {
        return std::pair{qint64(number("SELECT LASTCHQ FROM CBBNKACT")), qint64(number("SELECT LASTREFNO FROM CBBNKACT"))};
    };
    auto numbers = reservePaymentNumbers(*connection, kAccount);
    EXPECT_EQ(counters(), std::pair(qint64(101), qint64(41)));
    EXPECT_EQ(numbers->offered(false), 41);
    cancelPaymentNumbers(*connection, *numbers);
    EXPECT_EQ(counters(), std::pair(qint64(100), qint64(41)));

    connection->exec("UPDATE CBBNKACT SET LASTCHQ = 100, LASTREFNO = 40");
    EXPECT_EQ(pay(paymentKind::Cheque, "ACME"), 101);
    EXPECT_EQ(counters(), std::pair(qint64(101), qint64(40)));

    // The account as it was before that cheque (which goes with it: a number in use is never
    // offered again).
    connection->exec("DELETE FROM CBCHHDR WHERE TRANNUM = 101");
    connection->exec("UPDATE CBBNKACT SET LASTCHQ = 100, LASTREFNO = 40");
    EXPECT_EQ(pay(paymentKind::Electronic, "ACME"), 41);
    EXPECT_EQ(counters(), std::pair(qint64(100), qint64(41)));

    pay(paymentKind::Cheque, "ACME", false, 150);
    EXPECT_EQ(counters().first, 150);

    // Another workstation takes the next numbers after ours: nothing of theirs is handed back,
    // and a cheque saved below the counter never lowers it.
    numbers = reservePaymentNumbers(*connection, kAccount);  // 151, 42
    const auto theirs = reservePaymentNumbers(*connection, kAccount);  // 152, 43
    PaymentEntry e{.coyCode = 1, .bankCode = "020100", .acctNo = "1234567-00", .payType = paymentKind::Cheque,
                   .number = 120, .date = QDate(2028, 2, 29), .payee = "ACME"};
    ASSERT_EQ(addPayment(*connection, e, *numbers), PaymentSave::Saved);
    EXPECT_EQ(counters(), std::pair(qint64(152), qint64(43)));
    cancelPaymentNumbers(*connection, *theirs);
    EXPECT_EQ(counters(), std::pair(qint64(151), qint64(43)));
}

// A number any bank row or payment of the company carries is refused.
TEST_F(Payments, NumberChecks)
{
    const qint64 chq = pay(paymentKind::Cheque, "ACME");
    ASSERT_EQ(line(chq, "6100", 10, 0).result, PaymentPosting::Posted);
    EXPECT_TRUE(transactionNumberInUse(*connection, 1, 101));
    EXPECT_FALSE(transactionNumberInUse(*connection, 1, 102));
    const auto numbers = reservePaymentNumbers(*connection, kAccount);
    PaymentEntry e{.coyCode = 1, .bankCode = "020100", .acctNo = "1234567-00", .payType = paymentKind::Cheque,
                   .number = 101, .date = QDate(2028, 2, 29), .payee = ""};
    EXPECT_EQ(addPayment(*connection, e, *numbers), PaymentSave::Duplicate);
    EXPECT_EQ(duplicatePaymentText(101), "101 is a duplicate transaction number!");
    e.number = 0;
    EXPECT_EQ(addPayment(*connection, e, *numbers), PaymentSave::NoNumber);
    // A miscellaneous payee without a name.
    e.number = 41;
    e.payType = paymentKind::Electronic;
    ASSERT_EQ(addPayment(*connection, e, *numbers), PaymentSave::Saved);
    EXPECT_EQ(text("SELECT SUPPTYPE FROM CBCHHDR WHERE TRANNUM = 41"), "MISC");
    EXPECT_EQ(text("SELECT SUPPCOY FROM CBCHHDR WHERE TRANNUM = 41"), "1-MISC");
    EXPECT_EQ(text("SELECT CHQSUPLNK FROM CBCHHDR WHERE TRANNUM = 41"), "41-MISC-1");
    EXPECT_EQ(text("SELECT CHEQUENO FROM CBCHHDR WHERE TRANNUM = 41"), "0");
}

// A second bank account counts its own cheques and transfers, but a payment's number is one
// of the company's: the numbers it offers skip those the first account's payments and bank rows
// carry, so that its first cheque and transfer save as offered; a cancel hands them back.
TEST_F(Payments, ASecondAccountOffersNumbersTheCompanyHasNotUsed)
{
    connection->exec("UPDATE CBBNKACT SET LASTCHQ = 0, LASTREFNO = 1000000");
    EXPECT_EQ(pay(paymentKind::Cheque, "ACME"), 1);
    EXPECT_EQ(pay(paymentKind::Cheque, "ACME"), 2);
    pay(paymentKind::Cheque, "ACME", false, 4);
    EXPECT_EQ(pay(paymentKind::Electronic, "ACME"), 1000001);
    ASSERT_EQ(line(1000001, "6100", 10, 0).result, PaymentPosting::Posted);
    const QString second = rows().bankAccount("020100", "7654321-00").description("Second account").add();
    const auto counters = [&] {
        return std::pair{qint64(number("SELECT LASTCHQ FROM CBBNKACT WHERE BANKLINK = ?", {second})),
                         qint64(number("SELECT LASTREFNO FROM CBBNKACT WHERE BANKLINK = ?", {second}))};
    };
    ASSERT_EQ(counters(), std::pair(qint64(0), qint64(1000000)));

    auto numbers = reservePaymentNumbers(*connection, second);
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->offered(true), 3);
    EXPECT_EQ(numbers->offered(false), 1000002);
    EXPECT_EQ(counters(), std::pair(qint64(3), qint64(1000002)));
    cancelPaymentNumbers(*connection, *numbers);
    EXPECT_EQ(counters(), std::pair(qint64(2), qint64(1000002)));

    for (const bool cheque : {true, true, false}) {
        numbers = reservePaymentNumbers(*connection, second);
        PaymentEntry e{.coyCode = 1, .bankCode = "020100", .acctNo = "7654321-00",
                       .payType = cheque ? paymentKind::Cheque : paymentKind::Electronic,
                       .number = numbers->offered(cheque), .date = QDate(2028, 2, 29), .payee = "ACME"};
        SCOPED_TRACE(e.number);
        ASSERT_EQ(addPayment(*connection, e, *numbers), PaymentSave::Saved);
        EXPECT_EQ(header(e.number).acctNo, "7654321-00");
    }
    EXPECT_EQ(header(3).chqBnkCoy, "3-7654321-00-1");
    EXPECT_EQ(header(5).chqBnkCoy, "5-7654321-00-1");
    EXPECT_EQ(header(1000003).payType, paymentKind::Electronic);
    EXPECT_EQ(counters(), std::pair(qint64(5), qint64(1000003)));
    // The first account's own next numbers still go on from its counters.
    EXPECT_EQ(pay(paymentKind::Cheque, "ACME"), 6);
}

// An edited number moves the lines, their journal lines and the bank row with the header; a
// line whose journal line is missing stops it before anything changes.
TEST_F(Payments, RenumberingMovesEverythingOrNothing)
{
    const qint64 chq = pay(paymentKind::Cheque, "ACME");
    ASSERT_EQ(line(chq, "6100", 100, 13.04).result, PaymentPosting::Posted);
    ASSERT_EQ(line(chq, "6300", 50, 6.52).result, PaymentPosting::Posted);
    PaymentEntry e{.coyCode = 1, .bankCode = "020100", .acctNo = "1234567-00", .payType = paymentKind::Cheque,
                   .number = 120, .date = QDate(2028, 3, 1), .payee = "ACME"};
    ASSERT_EQ(editPayment(*connection, chq, e), PaymentSave::Saved);
    EXPECT_FALSE(readPayment(*connection, {1, 101}));
    EXPECT_EQ(header(120).chqBnkCoy, "120-1234567-00-1");
    EXPECT_EQ(lines(120).size(), 2);
    EXPECT_EQ(journalLines(120), 3);
    EXPECT_TRUE(lineOf("1-6100-120-1", "AMOUNT").isValid());
    EXPECT_TRUE(lineOf("1-9-6300-120-2", "AMOUNT").isValid());
    EXPECT_EQ(lineOf("1-9-6300-120-2", "SPLITLINK").toString(), "1-900-120");
    EXPECT_EQ(lineOf("1-6100-120-1", "TRANDATE").toDate(), QDate(2028, 3, 1));
    EXPECT_EQ(bankRows(120), 1);
    EXPECT_EQ(text("SELECT REASON FROM CBBNKTR WHERE TRANNUM = 120"), "Acme Marine Supplies  Cheque No : 120");
    EXPECT_EQ(number("SELECT LASTCHQ FROM CBBNKACT"), 120);

    connection->exec("DELETE FROM CBACTTR WHERE SRCHCODE = '1-6300-120-2'");
    e.number = 130;
    EXPECT_EQ(editPayment(*connection, 120, e), PaymentSave::Renumber);
    EXPECT_TRUE(readPayment(*connection, {1, 120}));
    EXPECT_TRUE(lineOf("1-6100-120-1", "AMOUNT").isValid());
    EXPECT_EQ(bankRows(120), 1);
    EXPECT_EQ(text("SELECT CHEQUENO FROM CBCHQDET WHERE LINENO = 1"), "120");
}

// A presented payment takes no new line and no deletion; a line of a GST-counted one keeps its
// amounts.
TEST_F(Payments, LockedPayments)
{
    const qint64 chq = pay(paymentKind::Cheque, "ACME");
    const PaymentPosted first = line(chq, "6100", 100, 13.04);
    connection->exec("UPDATE CBCHHDR SET CONFIRMED = 1");
    EXPECT_EQ(line(chq, "6100", 10, 0).result, PaymentPosting::Locked);
    EXPECT_EQ(deletePaymentLine(*connection, {1, chq}, first.lineId).result, PaymentPosting::Locked);
    EXPECT_EQ(deletePayment(*connection, {1, chq}).result, PaymentPosting::Locked);
    EXPECT_EQ(paymentRefusalText(PaymentPosting::Locked), "Cannot delete details of a reconciled transaction.");

    connection->exec("UPDATE CBCHHDR SET CONFIRMED = 0, GSTCALC = 1");
    PaymentLineEntry e{.lineId = first.lineId, .account = "6100", .narrative = "Renamed", .amount = m(500), .tax = m(1)};
    ASSERT_EQ(postPaymentLine(*connection, {1, chq}, e).result, PaymentPosting::Posted);
    EXPECT_EQ(lines(chq).first().total, m(100));
    EXPECT_EQ(lines(chq).first().narrative, "Renamed");
    EXPECT_EQ(balance(), 900.00);
}

// In opening-balance mode the opener sets the balance: neither a line nor a deletion moves it.
TEST_F(Payments, OpeningBalanceModeLeavesTheBalance)
{
    const PostingOptions opening{.openingBalance = true};
    const qint64 chq = pay(paymentKind::Cheque, "ACME");
    const PaymentPosted posted = line(chq, "6100", 100, 13.04, 0, opening);
    ASSERT_EQ(posted.result, PaymentPosting::Posted);
    EXPECT_EQ(posted.after - posted.before, m(100));
    ASSERT_EQ(line(chq, "6100", 20, 0, 0, opening).result, PaymentPosting::Posted);
    EXPECT_EQ(deletePaymentLine(*connection, {1, chq}, posted.lineId, opening).result, PaymentPosting::Posted);
    EXPECT_EQ(balance(), 1000.00);
    EXPECT_EQ(deletePayment(*connection, {1, chq}, opening).result, PaymentPosting::Posted);
    EXPECT_EQ(balance(), 1000.00);
}

// A line that would leave the payment at 0 or below is refused before anything is written, and
// a line added after a deletion never repeats a line number.
TEST_F(Payments, TotalsStayWithTheLines)
{
    const qint64 chq = pay(paymentKind::Cheque, "ACME");
    const PaymentPosted a = line(chq, "6100", 30, 0);
    EXPECT_EQ(line(chq, "440", 30, 0).result, PaymentPosting::NoTotal);
    EXPECT_EQ(paymentRefusalText(PaymentPosting::NoTotal), "There must be an amount greater than zero");
    EXPECT_EQ(line(chq, "6100", 0, 0).result, PaymentPosting::NoAmount);
    EXPECT_EQ(lines(chq).size(), 1);
    EXPECT_EQ(journalLines(chq), 1);
    EXPECT_EQ(balance(), 970.00);
    // Editing the only line down to an income line would turn the payment into a receipt.
    EXPECT_EQ(line(chq, "440", 30, 0, a.lineId).result, PaymentPosting::NoTotal);
    EXPECT_EQ(lines(chq).first().account, "6100");

    line(chq, "6100", 10, 0);
    line(chq, "6100", 20, 0);
    const int middle = lines(chq).at(1).lineNo;
    ASSERT_EQ(deletePaymentLine(*connection, {1, chq}, lines(chq).at(1).id).result, PaymentPosting::Posted);
    EXPECT_EQ(line(chq, "6100", 5, 0).lineNo, 4);
    QList<int> numbers;
    for (const PaymentLine& l : lines(chq))
        numbers << l.lineNo;
    EXPECT_EQ(numbers, QList<int>({1, 3, 4}));
    EXPECT_EQ(middle, 2);
    EXPECT_EQ(journalLines(chq), 3);
    EXPECT_EQ(header(chq).amount, m(55));
    EXPECT_EQ(balance(), 945.00);
}

// The narrative of the bank row by type and payee.
TEST_F(Payments, BankRowNarratives)
{
    struct Case {
        QString type;
        bool refund;
        QString supp, suppType, expected;
    };
    const Case cases[] = {
        {paymentKind::Cheque, true, "", "", "John Smith  Cheque No : 7"},
        {paymentKind::Cheque, false, "ACME", "REG", "Acme Marine Supplies  Cheque No : 7"},
        {paymentKind::Cheque, false, "Harbour Board", "MISC", "Harbour Board-Cheque No : 7"},
        {paymentKind::Cheque, false, "", "MISC", "Cheque No : 7"},
        {paymentKind::Electronic, true, "", "", "John Smith  Electronic Transfer : 7"},
        {paymentKind::Electronic, false, "ACME", "REG", "Acme Marine Supplies Electronic Transfer : 7"},
        {paymentKind::Electronic, false, "Harbour Board", "MISC", "Electronic Transfer : 7"},
        {paymentKind::Cash, true, "", "", "John Smith Cash transaction : 7"},
        {paymentKind::Cash, false, "ACME", "REG", "Acme Marine Supplies Cash transaction : 7"},
        {paymentKind::Cash, false, "x", "MISC", "Cash transaction : 7"},
    };
    for (const Case& c : cases) {
        Payment p;
        p.coyCode = 1;
        p.tranNum = 7;
        p.payType = c.type;
        p.refund = c.refund;
        p.supplier = c.supp;
        p.suppType = c.suppType;
        EXPECT_EQ(paymentNarrative(p, c.refund ? "John Smith" : "Acme Marine Supplies"), c.expected) << c.type.toStdString();
    }
}

TEST(AmountInWords, Cases)
{
    const std::pair<double, const char*> cases[] = {
        {1220.30, "One Thousand, Two Hundred and Twenty dollars and Thirty cents."},
        {100.00, "One Hundred dollars and zero cents."},
        {5000.00, "Five Thousand dollars and zero cents."},
        {1000500.00, "One Million, Five Hundred dollars and zero cents."},
        {0.50, "Fifty cents."},
        {1.05, "One dollars and Five cents."},
        {12.00, "Twelve dollars and zero cents."},
        {0.05, "Five cents."},
        {0.00, ""},
        {2000000.00, "Two Million dollars and zero cents."},
        {1234567.89, "One Million, Two Hundred and Thirty Four Thousand, Five Hundred and Sixty Seven dollars and "
                     "Eighty Nine cents."},
        {110.00, "One Hundred and Ten dollars and zero cents."},
        {19.19, "Nineteen dollars and Nineteen cents."},
        {-42.10, "Forty Two dollars and Ten cents."},
        {1000000000.01, "One Billion dollars and One cents."},
    };
    for (const auto& [amount, words] : cases)
        EXPECT_EQ(amountInWords(m(amount)), QString(words)) << amount;

    const std::pair<const char*, const char*> groups[] = {
        {"100", "One Hundred "}, {"101", "One Hundred and One "}, {"115", "One Hundred and Fifteen "},
        {"042", "Forty Two "},   {"000", ""},                     {"5", "Five "}};
    for (const auto& [group, words] : groups) {
        QString text;
        groupInWords(group, text);
        EXPECT_EQ(text, QString(words)) << group;
    }
}

// A payment's domestic line carries SPLITLINK link-domacct-chq (1-900-101). A bank entry writes
// no domestic line, yet its key for one, link-domacct-ref, is the same for a withdrawal of another
// bank account numbered as the cheque on an account splitting to the same domestic account: the
// withdrawal's deletion and its turning into an entry with details leave the payment's lines as
// they were.
TEST_F(Payments, ABankEntryNumberedAsAChequeLeavesThePaymentsDomesticLine)
{
    ASSERT_EQ(addBankAccount(*connection, 1, {.bankCode = "020100", .acctNo = "555-01", .description = "Savings"}).result,
              AccountSave::Saved);
    const QString savings = "1-020100-555-01";
    const qint64 chq = pay(paymentKind::Cheque, "ACME");
    ASSERT_EQ(chq, 101);
    ASSERT_EQ(line(chq, "6300", 50, 6.52).result, PaymentPosting::Posted);
    ASSERT_EQ(journalLines(chq), 2);
    BankEntry e{.type = BankEntryType::Withdrawal, .ref = chq, .date = QDate(2028, 2, 29), .purpose = "6300",
                .amount = m(23.00), .tax = m(3.00), .narrative = "Fuel", .source = "Misc"};
    ASSERT_EQ(saveBankEntry(*connection, 1, savings, e, std::nullopt, {.overdraftAccepted = true}).result,
              BankPosting::Saved);
    ASSERT_EQ(deleteBankEntry(*connection, 1, savings, chq, {.overdraftAccepted = true}).result, BankPosting::Saved);
    EXPECT_EQ(journalLines(chq), 2);
    EXPECT_EQ(count("CBACTTR", "SPLITLINK = '1-900-101'"), 1);

    ASSERT_EQ(saveBankEntry(*connection, 1, savings, e, std::nullopt, {.overdraftAccepted = true}).result,
              BankPosting::Saved);
    EntryChange change;
    change.lines = {cashLine("6100", 30.00)};
    change.replacesLine = "1-6300-101";
    change.replacesSplit = splitLink("1", "900", "101");
    ASSERT_EQ(postEntryChange(*connection, {1, savings, chq}, change, std::nullopt, true).result, EntryPosting::Posted);
    EXPECT_EQ(count("CBACTTR", "SRCHCODE = '1-6300-101'"), 0);
    EXPECT_EQ(journalLines(chq), 2);
    EXPECT_EQ(count("CBACTTR", "SPLITLINK = '1-900-101'"), 1);
}

} // namespace
} // namespace cashbook_tests
