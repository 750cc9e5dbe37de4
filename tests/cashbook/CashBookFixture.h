// The cash-book tests' data: company 1 "Harbour Marine" charging GST at 15 percent on the
// payments basis, with the workshop department WS (link 1-1, branch 1); income accounts 400
// (company level, GST), 410 (of WS), 420 (25 percent domestic), 430 (wholly domestic) and 440
// (no GST), expense accounts 6100 (GST) and 6200 (no GST); bank 020100 with the company's
// account 1234567-00 holding 1000.00; customer SMI01 (last receipt 7) with job card SMI01-3 and
// invoices 1042 (230.00, for the job card), 1043 (100.00) and 1044 (115.00); suppliers ACME
// (registered for GST) with charge A77 of 80.00 and NOGST (not registered) with charge N1.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include <QDate>

#include "cashbook/BankRecords.h"
#include "cashbook/CashBook.h"
#include "cashbook/CashLines.h"
#include "cashbook/EntryDetails.h"
#include "company/CompanySettings.h"
#include "debtors/ReceiptPosting.h"
#include "ledger/Journals.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Money.h"
#include "purchasing/Payables.h"
#include "support/Balances.h"
#include "support/DataFixture.h"
#include "support/AccountList.h"
#include "support/Rows.h"

// QString in the failures of these tests.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace cashbook_tests {

// An amount as the tests write it: 230.00 is m(230.00).
inline sys::Money m(double amount)
{
    return sys::Money::fromDouble(amount);
}

inline const QString kAccount = QStringLiteral("1-020100-1234567-00");

class CashBookTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        rows().company().name("Harbour Marine").code("HM").gst(15).set("GSTTYPE", "P").lastInvoice(1044).add();
        department(1, "1-1", "WS", "Workshop");
        addAccount("400", "Sales", "INC");
        addAccount("410", "Workshop sales", "INC", 1, 0, "1-1");
        addAccount("420", "Boat hire", "INC", 1, 25);
        addAccount("430", "Own use", "INC", 1, 100);
        addAccount("440", "Interest", "INC", 0);
        addAccount("6100", "Parts", "EXP");
        addAccount("6200", "Bank fees", "EXP", 0);
        rows().customer("SMI01").fullName("John Smith").payRef(7).add();
        rows().jobCard("SMI01").number("SMI01-3").description("Outboard service").add();
        addInvoice("1042", 230.00, "Outboard service", "SMI01-3");
        addInvoice("1043", 100.00, "Counter sale");
        addInvoice("1044", 115.00, "Hull clean");
        addSupplier("ACME", "Acme Marine Supplies", true);
        addSupplier("NOGST", "Hobby Welding", false);
        addCharge("ACME", "A77", 80.00);
        addCharge("NOGST", "N1", 40.00);
        EXPECT_EQ(cashbook::addBank(*connection, {.code = "020100", .name = "Harbour Bank", .branch = "Quay St"}),
                  cashbook::BankSave::Saved);
        EXPECT_EQ(cashbook::addBankAccount(*connection, 1, {.bankCode = "020100", .acctNo = "1234567-00",
                                                            .description = "Cheque account"})
                      .result,
                  cashbook::AccountSave::Saved);
        setBalance(1000.00);
    }
    // Whatever a test posted, every bank balance and receivable agrees with its rows; a test that
    // leaves them apart on purpose clears `balancesFollowRows` and says why.
    void TearDown() override
    {
        if (balancesFollowRows)
            testing_support::expectStoredBalancesAgree(*connection);
    }
    bool balancesFollowRows = true;

    // The account's balance made `amount` as an opening balance makes it: OPENBAL is the balance
    // before the rows on file, so the balance goes on agreeing with its rows.
    void setBalance(double amount, const QString& bankLink = kAccount)
    {
        const sys::Money rows = sys::Money::fromDouble(
            scalar("SELECT COALESCE(SUM(AMOUNT), 0) FROM CBBNKTR WHERE BANKLINK = ?", {bankLink}).toDouble());
        connection->exec("UPDATE CBBNKACT SET CURRBAL = ?, OPENBAL = ? WHERE BANKLINK = ?",
                         {m(amount).toDouble(), (m(amount) - rows).toDouble(), bankLink});
    }

    testing_support::Rows rows() { return testing_support::Rows(*connection); }

    // The account list button of a cash line as the user works it, the screen entering a line
    // (`choosing`) or browsing: every account of the company offered, the code chosen put into
    // `box` only while entering, the amount typed in `typed` kept (the narrative is
    // the account's to propose), Escape leaving the box as it was.
    void expectAccountButton(QLineEdit* box, QLineEdit* typed, const std::function<void()>& listButton, bool choosing)
    {
        testing_support::AccountListScript& list = accountList_;
        if (!accountListAnswered_)
            list.answerOn(dialogs);  // the scripted dialogs answer a class by its first handler
        accountListAnswered_ = true;
        list.shown = 0;
        const QString before = box->text();
        typed->setText("12.50");
        list.next = "6200";
        listButton();
        EXPECT_EQ(list.shown, 1);
        EXPECT_EQ(list.seen.codes, (QStringList{"6200", "6100", "440", "430", "420", "410", "400"}));
        EXPECT_EQ(list.seen.tranType, "BOTH");
        EXPECT_EQ(list.seen.selectOffered, choosing);
        EXPECT_FALSE(list.seen.newOffered);
        EXPECT_EQ(box->text(), choosing ? "6200" : before);
        EXPECT_EQ(typed->text(), "12.50");
        list.next.clear();
        box->setText("440");
        listButton();
        EXPECT_EQ(box->text(), "440");
    }
    testing_support::AccountListScript accountList_;
    bool accountListAnswered_ = false;

    void addAccount(const QString& code, const QString& desc, const QString& type, int gst = 1, int allocPer = 0,
                    const QString& link = "0")
    {
        testing_support::LedgerAccountRow account = rows().ledgerAccount(code);
        account.description(desc).type(type).gst(gst == 1).share(allocPer);
        if (link != "0")
            account.department(link);
        account.add();
    }

    void addInvoice(const QString& number, double amount, const QString& desc, const QString& jobNo = {})
    {
        rows().invoice("SMI01").number(number).dated(QDate(2028, 2, 1)).due(QDate(2028, 3, 20)).description(desc)
            .total(amount, amount * 3 / 23).job(jobNo).add();
    }

    void addSupplier(const QString& code, const QString& name, bool registered)
    {
        rows().supplier(code).name(name).registered(registered).add();
    }

    // A supplier charge with one line of its whole amount on account 6100.
    void addCharge(const QString& supplier, const QString& invoice, double amount)
    {
        purchasing::ChargeLineEntry line;
        line.account = "6100";
        line.narrative = "Parts";
        line.units = sys::Quantity::whole(1);
        line.lineCharge = line.business = m(amount);
        line.tax = m(amount).gstContent(sys::Percent::whole(15));
        rows().supplierCharge(supplier, invoice).entered(QDate(2028, 2, 10)).due(QDate(2028, 3, 20)).line(line).add();
    }

    // A customer receipt of SMI01 as the receipts screens enter it, its tax proposed.
    debtors::ReceiptEntry receipt(const QString& invoiceNo, double amount, const QString& account = "400")
    {
        debtors::ReceiptEntry e;
        e.coyCode = 1;
        e.payerCode = "SMI01";
        e.invoiceNo = invoiceNo;
        e.account = account;
        e.narrative = "Payment for  test";
        e.payDate = QDate(2028, 2, 28);
        e.amount = m(amount);
        e.tax = debtors::taxProposal(e.amount, *debtors::accountFacts(*connection, 1, account),
                                     company::companySettings(*connection, 1), false);
        e.payMethod = 3;
        e.jobNo = invoiceNo == "1042" ? "SMI01-3" : "";
        return e;
    }
    QString post(const debtors::ReceiptEntry& e)
    {
        const debtors::ReceiptPosted r = debtors::recordReceipt(*connection, e);
        EXPECT_EQ(r.result, debtors::ReceiptSave::Saved);
        return r.ref;
    }

    // A cash line not yet banked; its row identity.
    qint64 cashLine(const QString& account, double amount, const QString& supplier = {}, const QString& invoice = {})
    {
        cashbook::CashLineEntry e;
        e.coyCode = 1;
        e.account = account;
        e.date = QDate(2028, 2, 28);
        e.narrative = "Cash " + account;
        e.amount = m(amount);
        e.gstEnabled = true;
        e.tax = cashbook::cashTaxProposal(e.amount, true, sys::Percent::whole(15));
        e.suppCode = supplier;
        e.invoiceNo = invoice;
        const auto saved = cashbook::addCashLine(*connection, e);
        EXPECT_EQ(saved.result, cashbook::CashLineSave::Saved);
        return saved.id;
    }

    // A journal of `amount` from `debit` to `credit`, posted dated 29 February 2028; the first of
    // the company, it is numbered 100000.
    void postJournal(const QString& credit, const QString& debit, double amount)
    {
        insert("CBJOURNAL", {{"COYCODE", 1}, {"JCODE", "ADJ"}, {"JDESC", "Adjustments"}, {"JCURRBAL", 0},
                             {"JCODECOY", "ADJ-1"}, {"JDEFDRLNK", debit}, {"JDEFCRLNK", credit}});
        const QDate day(2028, 2, 29);
        ASSERT_EQ(ledger::saveAdjustment(*connection, 1, "ADJ", 0, {true, credit, "Adjustment", day, m(amount)}).outcome,
                  ledger::LineSave::Saved);
        ASSERT_EQ(ledger::saveAdjustment(*connection, 1, "ADJ", 0, {false, debit, "Adjustment", day, m(amount)}).outcome,
                  ledger::LineSave::Saved);
        const ledger::PostResult posted = ledger::postJournal(*connection, 1, "ADJ");
        ASSERT_EQ(posted.outcome, ledger::PostResult::Posted);
        ASSERT_EQ(posted.journalNumber, "100000");
    }

    // The entry `ref` of the company's account.
    static cashbook::EntryKey entry(qint64 ref) { return {1, kAccount, ref}; }
    static cashbook::NewEntry deposit(bool isDeposit = true)
    {
        return {.deposit = isDeposit, .date = QDate(2028, 2, 29), .narrative = "Banking", .linkCode = "1"};
    }
    // Posts `change` to entry `ref`, saying Yes to any overdraft question.
    cashbook::EntryPosted post(qint64 ref, const cashbook::EntryChange& change, bool isNew = false, bool isDeposit = true)
    {
        const std::optional<cashbook::NewEntry> fresh = isNew ? std::optional(deposit(isDeposit)) : std::nullopt;
        auto posted = cashbook::postEntryChange(*connection, entry(ref), change, fresh);
        if (posted.result == cashbook::EntryPosting::Question)
            posted = cashbook::postEntryChange(*connection, entry(ref), change, fresh, true);
        return posted;
    }

    double number(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toDouble(); }
    QString text(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toString(); }
    double balance() { return number("SELECT CURRBAL FROM CBBNKACT WHERE BANKLINK = ?", {kAccount}); }
    double paid(const QString& chargeKey) { return number("SELECT AMTPAID FROM CREDITORS WHERE INVSUPCOY = ?", {chargeKey}); }
    double amtPaid(const QString& invoiceNo)
    {
        return number("SELECT AMTPAID FROM DEBTORS WHERE INVCLILNK = ?", {invoiceNo + "-SMI01-1"});
    }
    double customerPaid() { return number("SELECT YTDPAID FROM CLILEDG WHERE CLIENTCOY = 'SMI01-1'"); }
    double jobPaid() { return number("SELECT YTDPAID FROM CLIJOBS WHERE JOBNO = 'SMI01-3'"); }
    double payRef() { return number("SELECT PAYREF FROM CLIENTS WHERE CLIENTCOY = 'SMI01-1'"); }
    QVariant line(qint64 id, const QString& field)
    {
        return scalar(QStringLiteral("SELECT %1 FROM CBACTTR WHERE %2 = ?").arg(field, db::identity()), {id});
    }
    QVariant receiptField(const QString& ref, const QString& field)
    {
        return scalar(QStringLiteral("SELECT %1 FROM TRANJOU WHERE REF = ?").arg(field), {ref});
    }
    QVariant lineOf(const QString& ref, const QString& field)
    {
        return scalar(QStringLiteral("SELECT %1 FROM CBACTTR WHERE SRCHCODE = ?").arg(field), {ref});
    }
    QVariant bankRow(qint64 ref, const QString& field)
    {
        return scalar(QStringLiteral("SELECT %1 FROM CBBNKTR WHERE BNKTRNLNK = ?").arg(field),
                      {"020100-1234567-00-" + QString::number(ref)});
    }
};

} // namespace cashbook_tests
