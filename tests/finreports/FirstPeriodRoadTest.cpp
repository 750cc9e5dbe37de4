// A small business at the end of its first GST period, posted through the routines the screens
// use: a company adding 15 % GST on top, on the invoice basis; four invoices (one whose lines'
// GST comes to a cent more than the GST inside its total), a credit note, receipts banked as one
// deposit, a bank fee, a supplier charge paid by transfer, a journal moving 10.00 from bank fees
// to depreciation, and a capital purchase paid from the bank. The GST return, the trial balance,
// the income statement and the balance sheet give the figures worked out by hand below, to the
// cent, and agree with each other.
#include <gtest/gtest.h>

#include "cashbook/BankPosting.h"
#include "cashbook/BankRecords.h"
#include "cashbook/EntryDetails.h"
#include "cashbook/PaymentPosting.h"
#include "company/CompanySettings.h"
#include "debtors/CustomerNotes.h"
#include "debtors/ReceiptPosting.h"
#include "debtors/WriteOffPosting.h"
#include "finreports/GstReturn.h"
#include "finreports/Statements.h"
#include "invoicing/InvoicePosting.h"
#include "ledger/Journals.h"
#include "platform/system/Clock.h"
#include "purchasing/Payables.h"
#include "support/DataFixture.h"
#include "support/Rows.h"

namespace finreports_tests {
namespace {

using sys::Money;

Money cents(const char* text)
{
    return *sys::parseMoney(QString::fromLatin1(text));
}

const QDate kRoadGstStart{2027, 11, 1};
const QDate kRoadGstEnd{2027, 12, 31};
const QDate kRoadYearFrom{2027, 4, 1};
const QString kRoadBank = QStringLiteral("1-020100-1234567-00");

class FirstPeriodRoad : public testing_support::DataFixture {
protected:
    sys::FixedClock clock{QDate(2028, 1, 10)};

    void SetUp() override
    {
        DataFixture::SetUp();
        testing_support::Rows rows(*connection);
        rows.company().name("Harbour Marine").code("HM").gst(15, true).lastInvoice(1000).add();
        connection->exec("UPDATE CBCNTRL SET GSTTYPE = 'I', GSTPERIOD = 2, GSTNUMBER = '123-456-789' WHERE COYCODE = 1");
        // The accounts as the first day makes them: income and expense accounts in profit and
        // loss, the owner's capital and the capital purchases on the balance sheet.
        account(rows, "200", "Sales", "INC", true, true);
        account(rows, "300", "Owner's capital", "INC", false, false);
        account(rows, "410", "Bank fees", "EXP", false, true);
        account(rows, "420", "Depreciation", "EXP", false, true);
        account(rows, "500", "Parts", "EXP", true, true);
        account(rows, "700", "Capital purchases", "EXP", true, false);
        rows.customer("LEE").fullName("Ann Lee").add();
        rows.supplier("ACME").name("Acme Chandlery").add();
        rows.bankAccount("020100", "1234567-00").description("Cheque account")
            .set("OPENBAL", 0).set("CURRBAL", 0).set("STARTDATE", kRoadYearFrom).add();
    }

    static void account(testing_support::Rows& rows, const QString& code, const QString& descr, const QString& type,
                        bool gst, bool profitAndLoss)
    {
        testing_support::LedgerAccountRow row = rows.ledgerAccount(code);
        row.description(descr).type(type).gst(gst);
        if (profitAndLoss)
            row.affectsTax();
        row.add();
    }

    // An invoice of LEE with one line per net amount, GST added on top of each line.
    void invoice(const QString& number, const QDate& day, const QList<const char*>& nets)
    {
        invoicing::NewInvoice i;
        i.ref = {1, "LEE", number};
        i.linkCode = QStringLiteral("0-0");
        i.status = QStringLiteral("B");
        i.billingDate = day;
        i.dueDate = day.addDays(20);
        i.entryDate = day;
        i.description = "Invoice " + number;
        const sys::Percent rate = sys::Percent::whole(15);
        for (const char* net : nets) {
            invoicing::LineEntry line;
            line.description = "Work";
            line.units = sys::Quantity::whole(1);
            line.unitPrice = line.amount = cents(net);
            line.gst = cents(net).addedTax(rate);
            i.lines.append(line);
        }
        invoicing::createInvoice(*connection, i);
    }

    // An invoice of LEE in `status` with one line per net amount and the GST given for it.
    void invoiceOfLines(const QString& number, const QDate& day, bool zeroRated,
                        const QList<std::pair<const char*, const char*>>& lines, const QString& status)
    {
        invoicing::NewInvoice i;
        i.ref = {1, "LEE", number};
        i.linkCode = QStringLiteral("0-0");
        i.status = status;
        i.billingDate = i.entryDate = day;
        i.dueDate = day.addDays(20);
        i.description = "Invoice " + number;
        i.zeroRated = zeroRated;
        for (const auto& [net, gst] : lines) {
            invoicing::LineEntry line;
            line.description = "Work";
            line.units = sys::Quantity::whole(1);
            line.unitPrice = line.amount = cents(net);
            line.gst = cents(gst);
            i.lines.append(line);
        }
        invoicing::createInvoice(*connection, i);
    }

    // A receipt as the invoice payment dialog takes it: the GST inside the amount proposed.
    QString receive(const QString& invoiceNo, const QDate& day, const char* amount)
    {
        debtors::ReceiptEntry e;
        e.coyCode = 1;
        e.payerCode = "LEE";
        e.invoiceNo = invoiceNo;
        e.account = "200";
        e.narrative = "Payment";
        e.payDate = day;
        e.amount = cents(amount);
        e.tax = company::companySettings(*connection, 1).gstInside(e.amount);
        e.payMethod = 3;
        e.rule = debtors::TaxRule::PaymentDialog;
        const debtors::ReceiptPosted posted = debtors::recordReceipt(*connection, e);
        EXPECT_EQ(posted.result, debtors::ReceiptSave::Saved) << invoiceNo.toStdString();
        return posted.ref;
    }

    void bankEntry(cashbook::BankEntryType type, qint64 ref, const QDate& day, const QString& purpose,
                   const char* amount, const char* tax)
    {
        cashbook::BankEntry e;
        e.type = type;
        e.ref = ref;
        e.date = day;
        e.purpose = purpose;
        e.amount = cents(amount);
        e.tax = cents(tax);
        e.narrative = "Entry " + QString::number(ref);
        e.source = "Misc";
        const auto posted = cashbook::saveBankEntry(*connection, 1, kRoadBank, e, std::nullopt, {.overdraftAccepted = true});
        ASSERT_EQ(posted.result, cashbook::BankPosting::Saved) << ref;
    }

    // The printed texts of a statement line's amount columns, joined.
    static QString amounts(const finreports::Statement& s, const QString& captionOrCode)
    {
        const finreports::StatementLine* line = s.line(captionOrCode);
        if (!line)
            return QStringLiteral("(no line)");
        QStringList texts;
        for (const QString& t : line->amounts)
            if (!t.isEmpty())
                texts << t;
        return texts.join(' ');
    }
    static std::string dump(const finreports::Statement& s)
    {
        QStringList out;
        for (const finreports::StatementLine& l : s.lines)
            out << (l.code + " " + l.caption + " | " + QStringList(l.amounts.begin(), l.amounts.end()).join(" | "));
        return out.join('\n').toStdString();
    }
};

TEST_F(FirstPeriodRoad, TheReturnAndTheStatementsGiveTheHandSumsToTheCent)
{
    // The owner puts 10 000.00 into the bank before the period.
    bankEntry(cashbook::BankEntryType::Deposit, 1000001, QDate(2027, 10, 1), "300", "10000.00", "0.00");

    // Four invoices: 102.00 + 15.30; 100.10 + 15.02 and 289.10 + 43.37 (GST 58.39, where the GST
    // inside 447.59 is 58.38); 400.00 + 60.00; 100.00 + 15.00.
    invoice("1001", QDate(2027, 11, 3), {"102.00"});
    invoice("1002", QDate(2027, 11, 5), {"100.10", "289.10"});
    invoice("1003", QDate(2027, 11, 20), {"400.00"});
    invoice("1004", QDate(2027, 12, 1), {"100.00"});
    EXPECT_EQ(cents(qPrintable(scalar("SELECT INVAMOUNT FROM CBINVOICE WHERE INVOICENO = '1002'").toString())), cents("447.59"));
    // A credit note of 23.00 (GST 3.00) on 1004.
    ASSERT_EQ(debtors::addNote(*connection, {1, "LEE", "1004", true, cents("23.00"), cents("3.00"), QDate(2027, 12, 5), "Allowance"})
                  .result,
              debtors::NoteSave::Saved);
    // Receipts: 1001 in full, 1002 in two parts (the second settles it), half of 1003.
    const QStringList refs{receive("1001", QDate(2027, 11, 10), "117.30"), receive("1002", QDate(2027, 11, 15), "200.00"),
                           receive("1002", QDate(2027, 12, 10), "247.59"), receive("1003", QDate(2027, 12, 12), "230.00")};
    // Banked as one deposit.
    cashbook::EntryChange deposit;
    deposit.receipts = refs;
    ASSERT_EQ(cashbook::postEntryChange(*connection, {1, kRoadBank, 1000002}, deposit,
                                        cashbook::NewEntry{.deposit = true, .date = QDate(2027, 12, 14),
                                                           .narrative = "Banking", .linkCode = "1"},
                                        true)
                  .result,
              cashbook::EntryPosting::Posted);
    // A bank fee of 15.00 (no GST).
    bankEntry(cashbook::BankEntryType::Fees, 1000003, QDate(2027, 12, 15), "410", "15.00", "0.00");
    // A supplier charge of 200.00 + 30.00 for parts, paid by transfer.
    purchasing::ChargeLineEntry chargeLine;
    chargeLine.account = "500";
    chargeLine.narrative = "Anodes";
    chargeLine.units = sys::Quantity::whole(1);
    chargeLine.lineCharge = chargeLine.business = cents("230.00");
    chargeLine.tax = cents("30.00");
    testing_support::Rows(*connection).supplierCharge("ACME", "C100").description("Parts")
        .entered(QDate(2027, 11, 25)).due(QDate(2027, 12, 20)).line(chargeLine).add();
    const auto numbers = cashbook::reservePaymentNumbers(*connection, kRoadBank);
    ASSERT_TRUE(numbers);
    cashbook::PaymentEntry payment{.coyCode = 1, .bankCode = "020100", .acctNo = "1234567-00",
                                   .payType = cashbook::paymentKind::Electronic, .number = numbers->transfer(),
                                   .date = QDate(2027, 12, 18), .refund = false, .payee = "ACME"};
    ASSERT_EQ(cashbook::addPayment(*connection, payment, *numbers), cashbook::PaymentSave::Saved);
    const auto paid = cashbook::postPaymentLine(
        *connection, {1, payment.number},
        {.account = "500", .narrative = "Anodes", .amount = cents("230.00"), .tax = cents("30.00"), .invoiceNo = "C100",
         .chargeLine = purchasing::chargeLineKey("C100", "ACME", 1)},
        {.overdraftAccepted = true});
    ASSERT_EQ(paid.result, cashbook::PaymentPosting::Posted);
    // A journal: credit bank fees 10.00, debit depreciation 10.00.
    insert("CBJOURNAL", {{"COYCODE", 1}, {"JCODE", "ADJ"}, {"JDESC", "Adjustments"}, {"JCURRBAL", 0},
                         {"JCODECOY", "ADJ-1"}, {"JDEFDRLNK", "420"}, {"JDEFCRLNK", "410"}});
    ASSERT_EQ(ledger::saveAdjustment(*connection, 1, "ADJ", 0, {true, "410", "Fee refunded", QDate(2027, 12, 20), cents("10.00")})
                  .outcome,
              ledger::LineSave::Saved);
    ASSERT_EQ(ledger::saveAdjustment(*connection, 1, "ADJ", 0, {false, "420", "Depreciation", QDate(2027, 12, 20), cents("10.00")})
                  .outcome,
              ledger::LineSave::Saved);
    ASSERT_EQ(ledger::postJournal(*connection, 1, "ADJ").outcome, ledger::PostResult::Posted);
    // A capital purchase of 2300.00 with 300.00 GST, paid from the bank.
    bankEntry(cashbook::BankEntryType::Withdrawal, 1000005, QDate(2027, 12, 22), "700", "2300.00", "300.00");

    // The GST return. Box 5: the four invoices 117.30 + 447.59 + 460.00 + 115.00; Box 8 their GST
    // 15.30 + 58.39 + 60.00 + 15.00. Box 11: the charge 230.00, the credit note 23.00 and the
    // capital purchase 2300.00 (the transfer that paid the charge is no second purchase; the fee
    // and the journal carry no GST); Box 12: 30.00 + 3.00 + 300.00.
    const finreports::GstPeriod period{kRoadGstStart, kRoadGstEnd};
    const finreports::GstBoxes b = finreports::calculateGstBoxes(*connection, 1, "I", period, {});
    QStringList boxes;
    for (const Money& x : {b.box5, b.box6, b.box7, b.box8, b.box9, b.box10, b.box11, b.box12, b.box13, b.box14, b.box15})
        boxes << x.plainText();
    EXPECT_EQ(boxes.join(' '), "1139.89 0.00 1139.89 148.69 0.00 148.69 2553.00 333.00 0.00 333.00 -184.31");

    // Every part of an invoice carries GST that adds up to the invoice's: 1002's receipts carry
    // 26.09 and 32.30.
    EXPECT_EQ(cents(qPrintable(scalar("SELECT SUM(GSTAMT) FROM TRANJOU WHERE INVOICENO = '1002'").toString())), cents("58.39"));

    const finreports::StatementPeriod year{1, kRoadYearFrom, kRoadGstEnd};

    // Income statement. Sales: the receipts net of their GST, 794.89 - 103.69 = 691.20; unpaid
    // sales net of GST: 991.20 invoiced, less 20.00 credited, less 691.20 received = 280.00.
    // Expenses: bank fees 15.00 less the 10.00 the journal credited; depreciation the 10.00 it
    // debited; parts 200.00. The capital purchase is no expense.
    const finreports::Statement income = finreports::incomeStatement(*connection, year);
    EXPECT_EQ(amounts(income, "200"), "691.20") << dump(income);
    EXPECT_EQ(amounts(income, "Credit sales - unpaid"), "280.00") << dump(income);
    EXPECT_EQ(amounts(income, "Total Income :"), "971.20") << dump(income);
    EXPECT_EQ(amounts(income, "410"), "5.00") << dump(income);
    EXPECT_EQ(amounts(income, "420"), "10.00") << dump(income);
    EXPECT_EQ(amounts(income, "500"), "200.00") << dump(income);
    EXPECT_EQ(income.line("700"), nullptr) << dump(income);
    EXPECT_EQ(amounts(income, "Total Expenses"), "215.00") << dump(income);

    // Trial balance. Debits: bank fees 5.00, depreciation 10.00, parts 200.00, the bank
    // 10 000.00 + 794.89 - 15.00 - 230.00 - 2300.00 = 8249.89, capital purchases 2000.00,
    // receivable 1139.89 - 23.00 - 794.89 = 322.00 and GST on expenses 30.00 + 300.00:
    // 11 116.89. Credits: sales 691.20, unpaid 280.00, owner's capital 10 000.00 and GST on
    // sales: 103.69 received and 42.00 inside what is owed: 11 116.89.
    const finreports::Statement trial = finreports::trialBalance(*connection, year, {});
    for (const auto& [line, expected] : std::initializer_list<std::pair<const char*, const char*>>{
             {"200", "691.20"}, {"Credit sales - unpaid:", "280.00"}, {"410", "5.00"}, {"420", "10.00"},
             {"500", "200.00"}, {"1234567-00", "8249.89"}, {"700", "2000.00"}, {"300", "10000.00"},
             {"Accounts receivable :", "322.00"}, {"G.S.T. on expenses :", "330.00"},
             {"G.S.T. on sales/income :", "145.69"}, {"Balances", "11116.89 11116.89"}})
        EXPECT_EQ(amounts(trial, line), expected) << line << "\n" << dump(trial);

    // Balance sheet. Assets: the bank 8249.89, what is owed 322.00, capital purchases 2000.00.
    // The G.S.T. provision is the return's: 103.69 + 42.00 on sales less 330.00 on expenses.
    // Current year earnings are the income statement's result: 971.20 - 215.00.
    const finreports::Statement sheet = finreports::balanceSheet(*connection, year);
    for (const auto& [line, expected] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Total cash and bank accounts :", "8249.89"},
             {"Outstanding debtors (minus bad debts written off) :", "322.00"},
             {"700", "2000.00"},
             {"Total other assets  :", "2322.00"},
             {"Total Assets :", "10571.89"},
             {"G.S.T. provision :", "(184.31)"},
             {"300", "10000.00"},
             {"Current year earnings :", "756.20"},
             {"Other equity", "0.00"},
             {"Total liabilities & equity", "10571.89"}})
        EXPECT_EQ(amounts(sheet, line), expected) << line << "\n" << dump(sheet);

    // Finalised, the return locks what it counted and the next period starts clean.
    finreports::finaliseGstReturn(*connection, 1, {period, {}, b}, b, {"I", 2, 15});
    const finreports::GstBoxes next =
        finreports::calculateGstBoxes(*connection, 1, "I", {QDate(2028, 1, 1), QDate(2028, 2, 29)}, {});
    EXPECT_TRUE(next.box5.isZero() && next.box11.isZero());
    EXPECT_EQ(count("CBACTTR", "ACCTCODE = '700' AND GSTCALC = 1 AND GSTDATE = ?", {kRoadGstEnd}), 1);
}

// The same company's period with what a small office gets wrong most easily: two zero-rated
// (export) invoices of 100.00, one written off whole and one 40.00 of it; an invoice of 215.00
// whose 100.00 GST-free part leaves it 15.00 of GST, written off whole; and a journal moving
// 100.50 from sales to repairs, both GST accounts. A write-off claims back no GST the invoice
// never charged, and the journal weighs the same on both sides of the return, on the invoice
// basis and on the payments basis.
TEST_F(FirstPeriodRoad, ZeroRatedWriteOffsAndAJournalBetweenGstAccountsGiveTheHandSums)
{
    testing_support::Rows rows(*connection);
    account(rows, "720", "Repairs", "EXP", true, true);
    const auto bill = [&](const QString& number, const QDate& day, bool zeroRated,
                          const QList<std::pair<const char*, const char*>>& lines) {
        invoiceOfLines(number, day, zeroRated, lines, QStringLiteral("B"));
    };
    bill("1001", QDate(2027, 11, 4), true, {{"100.00", "0.00"}});
    bill("1002", QDate(2027, 11, 8), true, {{"100.00", "0.00"}});
    bill("1003", QDate(2027, 11, 12), false, {{"100.00", "15.00"}, {"100.00", "0.00"}});
    EXPECT_EQ(cents(qPrintable(scalar("SELECT INVAMOUNT FROM CBINVOICE WHERE INVOICENO = '1003'").toString())), cents("215.00"));
    const struct {
        const char* invoice;
        const char* amount;
        const char* gst;  // the GST the write-off carries: 13.04, 5.22 and 28.04 are inside the amounts
    } writeOffs[] = {{"1001", "100.00", "0.00"}, {"1002", "40.00", "0.00"}, {"1003", "215.00", "15.00"}};
    for (const auto& w : writeOffs) {
        ASSERT_EQ(debtors::addWriteOff(*connection, {1, "LEE", w.invoice, cents(w.amount), QDate(2027, 12, 10), "Bad debt", {}})
                      .result,
                  debtors::WriteOffSave::Saved);
        EXPECT_EQ(cents(qPrintable(scalar("SELECT GSTAMT FROM WRITEOFF WHERE INVOICENO = ?", {w.invoice}).toString())),
                  cents(w.gst))
            << w.invoice;
    }
    // The journal: credit 200 sales, debit 720 repairs, 100.50 (13.11 of GST inside).
    insert("CBJOURNAL", {{"COYCODE", 1}, {"JCODE", "ADJ"}, {"JDESC", "Adjustments"}, {"JCURRBAL", 0},
                         {"JCODECOY", "ADJ-1"}, {"JDEFDRLNK", "720"}, {"JDEFCRLNK", "200"}});
    ASSERT_EQ(ledger::saveAdjustment(*connection, 1, "ADJ", 0, {true, "200", "Repairs billed as sales", QDate(2027, 12, 20),
                                                               cents("100.50")})
                  .outcome,
              ledger::LineSave::Saved);
    ASSERT_EQ(ledger::saveAdjustment(*connection, 1, "ADJ", 0, {false, "720", "Repairs billed as sales", QDate(2027, 12, 20),
                                                               cents("100.50")})
                  .outcome,
              ledger::LineSave::Saved);
    ASSERT_EQ(ledger::postJournal(*connection, 1, "ADJ").outcome, ledger::PostResult::Posted);

    const finreports::GstPeriod period{kRoadGstStart, kRoadGstEnd};
    const auto boxes = [&](const QString& basis) {
        const finreports::GstBoxes b = finreports::calculateGstBoxes(*connection, 1, basis, period, {});
        QStringList texts;
        for (const Money& x : {b.box5, b.box6, b.box7, b.box8, b.box9, b.box10, b.box11, b.box12, b.box13, b.box14, b.box15})
            texts << x.plainText();
        return texts.join(' ');
    };
    // Invoice basis. Box 5: the invoices 100.00 + 100.00 + 215.00 and the journal's 100.50; Box 6
    // the zero-rated 200.00; Box 8: 15.00 + 13.11. Box 11: the write-offs 100.00 + 40.00 +
    // 215.00 and the journal's 100.50; Box 12: 0.00 + 0.00 + 15.00 + 13.11. Nothing to pay.
    EXPECT_EQ(boxes("I"), "515.50 200.00 315.50 28.11 0.00 28.11 455.50 28.11 0.00 28.11 0.00");
    // Payments basis: nothing was received or paid; the journal alone, 100.50 and 13.11 a side.
    EXPECT_EQ(boxes("P"), "100.50 0.00 100.50 13.11 0.00 13.11 100.50 13.11 0.00 13.11 0.00");
}

// An office that sells GST-free and zero-rated lines: an export invoice of 100.00, zero-rated,
// paid at the counter's payment dialog; and an invoice of 100.00 + 15.00 with a 100.00
// GST-free line (215.00, GST 15.00), paid in three parts of 71.67, 71.67 and 71.66 whose tax
// the desk types as the 5.00 each carries, the last part in the next period. What the receipts
// carry adds up to each invoice's GST, and the return counts the export as zero-rated on the
// payments basis as on the invoice basis.
TEST_F(FirstPeriodRoad, GstFreeAndZeroRatedSalesAgreeOnEveryBasis)
{
    const auto bill = [&](const QString& number, const QDate& day, bool zeroRated,
                          const QList<std::pair<const char*, const char*>>& lines) {
        invoiceOfLines(number, day, zeroRated, lines, QStringLiteral("U"));
    };
    bill("1001", QDate(2027, 11, 4), true, {{"100.00", "0.00"}});
    bill("1002", QDate(2027, 11, 12), false, {{"100.00", "15.00"}, {"100.00", "0.00"}});
    receive("1001", QDate(2027, 11, 10), "100.00");
    const auto part = [&](const QDate& day, const char* amount) {
        debtors::ReceiptEntry e;
        e.coyCode = 1;
        e.payerCode = "LEE";
        e.invoiceNo = "1002";
        e.account = "200";
        e.narrative = "Part payment";
        e.payDate = day;
        e.amount = cents(amount);
        e.tax = cents("5.00");
        e.payMethod = 3;
        e.rule = debtors::TaxRule::PaymentDialog;
        ASSERT_EQ(debtors::recordReceipt(*connection, e).result, debtors::ReceiptSave::Saved);
    };
    part(QDate(2027, 11, 20), "71.67");
    part(QDate(2027, 12, 5), "71.67");
    part(QDate(2028, 1, 5), "71.66");
    const auto gstOf = [&](const char* invoice) {
        return cents(qPrintable(scalar("SELECT SUM(GSTAMT) FROM TRANJOU WHERE INVOICENO = ?", {invoice}).toString()))
            .plainText()
            + " "
            + cents(qPrintable(scalar("SELECT SUM(GSTAMT) FROM CBACTTR WHERE DESC LIKE ?",
                                      {QString("Invoice No. ") + invoice + "%"})
                                   .toString()))
                  .plainText();
    };
    EXPECT_EQ(gstOf("1001"), "0.00 0.00");
    EXPECT_EQ(gstOf("1002"), "15.00 15.00");

    const auto boxes = [&](const QString& basis, const QDate& from, const QDate& to) {
        const finreports::GstBoxes b = finreports::calculateGstBoxes(*connection, 1, basis, {from, to}, {});
        QStringList texts;
        for (const Money& x : {b.box5, b.box6, b.box7, b.box8})
            texts << x.plainText();
        return texts.join(' ');
    };
    // Invoice basis: both invoices, 100.00 of them zero-rated, 15.00 of GST.
    EXPECT_EQ(boxes("I", kRoadGstStart, kRoadGstEnd), "315.00 100.00 215.00 15.00");
    // Payments basis: the export's 100.00 received, zero-rated, and two parts of 1002 with
    // 10.00 of its GST; the last part and its 5.00 in the next period.
    EXPECT_EQ(boxes("P", kRoadGstStart, kRoadGstEnd), "243.34 100.00 143.34 10.00");
    EXPECT_EQ(boxes("P", QDate(2028, 1, 1), QDate(2028, 2, 29)), "71.66 0.00 71.66 5.00");

    // At the period's end 71.66 of 1002 is owed, 5.00 of it GST: the trial balance and the
    // balance sheet both carry 10.00 received and 5.00 owed as GST on sales.
    const finreports::StatementPeriod year{1, kRoadYearFrom, kRoadGstEnd};
    const finreports::Statement trial = finreports::trialBalance(*connection, year, {});
    EXPECT_EQ(amounts(trial, "Accounts receivable :"), "71.66") << dump(trial);
    EXPECT_EQ(amounts(trial, "G.S.T. on sales/income :"), "15.00") << dump(trial);
    const finreports::Statement sheet = finreports::balanceSheet(*connection, year);
    EXPECT_EQ(amounts(sheet, "Outstanding debtors (minus bad debts written off) :"), "71.66") << dump(sheet);
    EXPECT_EQ(amounts(sheet, "G.S.T. provision :"), "15.00") << dump(sheet);
}

// The revenue statement of a first period with a capital purchase: the purchase (on an account
// outside profit and loss) and the owner's capital are in no profit-and-loss statement, and the
// statement of taxable entries without GST gives the trial balance's accounts and the balance
// sheet's earnings to the cent.
TEST_F(FirstPeriodRoad, TheRevenueStatementLeavesOutTheCapitalPurchase)
{
    // The owner's 10 000.00; invoice 1001 of 102.00 + 15.30 received in full and not yet banked;
    // a bank fee of 15.00; a capital purchase of 2300.00 with 300.00 GST paid from the bank.
    bankEntry(cashbook::BankEntryType::Deposit, 1000001, QDate(2027, 10, 1), "300", "10000.00", "0.00");
    invoice("1001", QDate(2027, 11, 3), {"102.00"});
    receive("1001", QDate(2027, 11, 10), "117.30");
    bankEntry(cashbook::BankEntryType::Fees, 1000003, QDate(2027, 12, 15), "410", "15.00", "0.00");
    bankEntry(cashbook::BankEntryType::Withdrawal, 1000005, QDate(2027, 12, 22), "700", "2300.00", "300.00");
    const finreports::StatementPeriod year{1, kRoadYearFrom, kRoadGstEnd};

    // Every option lists sales and the fee only: 117.30 (102.00 without its GST) less 15.00.
    const struct {
        bool excludeGst, taxableOnly;
        const char *sales, *net;
    } options[] = {{false, false, "117.30", "102.30"},
                   {true, false, "102.00", "87.00"},
                   {false, true, "117.30", "102.30"},
                   {true, true, "102.00", "87.00"}};
    for (const auto& o : options) {
        SCOPED_TRACE(QStringLiteral("excludeGst %1 taxableOnly %2").arg(o.excludeGst).arg(o.taxableOnly).toStdString());
        const finreports::Statement revenue = finreports::revenueStatement(*connection, {year, {}, o.excludeGst, o.taxableOnly});
        EXPECT_EQ(amounts(revenue, "200"), o.sales) << dump(revenue);
        EXPECT_EQ(amounts(revenue, "410"), "15.00") << dump(revenue);
        EXPECT_EQ(revenue.line("300"), nullptr) << dump(revenue);
        EXPECT_EQ(revenue.line("700"), nullptr) << dump(revenue);
        EXPECT_EQ(amounts(revenue, "Total Income :"), o.sales) << dump(revenue);
        EXPECT_EQ(amounts(revenue, "Total Expenses"), "15.00") << dump(revenue);
        EXPECT_EQ(amounts(revenue, "Net revenue : "), o.net) << dump(revenue);
    }

    // The trial balance lists the same two accounts at the same figures and balances: debits
    // the fee 15.00, the bank 10 000.00 - 15.00 - 2300.00, cash on hand 117.30, capital
    // purchases 2000.00 and GST on expenses 300.00; credits sales 102.00, owner's capital and
    // GST on sales 15.30.
    const finreports::Statement trial = finreports::trialBalance(*connection, year, {});
    for (const auto& [line, expected] : std::initializer_list<std::pair<const char*, const char*>>{
             {"200", "102.00"}, {"410", "15.00"}, {"700", "2000.00"}, {"Balances", "10117.30 10117.30"}})
        EXPECT_EQ(amounts(trial, line), expected) << line << "\n" << dump(trial);

    // The balance sheet's earnings are the statement's net revenue without GST: 102.00 - 15.00.
    // Assets: the bank 7685.00, cash 117.30, capital purchases 2000.00; the G.S.T. provision
    // 15.30 - 300.00.
    const finreports::Statement sheet = finreports::balanceSheet(*connection, year);
    for (const auto& [line, expected] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Total cash and bank accounts :", "7802.30"},
             {"700", "2000.00"},
             {"Total Assets :", "9802.30"},
             {"G.S.T. provision :", "(284.70)"},
             {"Current year earnings :", "87.00"},
             {"Other equity", "0.00"},
             {"Total liabilities & equity", "9802.30"}})
        EXPECT_EQ(amounts(sheet, line), expected) << line << "\n" << dump(sheet);
}

} // namespace
} // namespace finreports_tests
