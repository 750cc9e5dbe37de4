// The financial statements' data: company 1 "Harbour Marine" (GST 15 %) with the year from
// 1 April 2027 to 31 March 2028 and what came before it. Income and expense accounts in and out
// of profit and loss, part-private and wholly private; banked and unbanked lines, some on the
// first and the last day; expense accounts whose latest line is nil; two bank accounts, one
// opened before and one after the year began; a van bought years ago and a lathe bought this
// year, both depreciated, an old computer disposed of, and an asset sale; the control accounts
// (capital purchases 7000, asset sales 4900, loans 2500, prepaid tax 1500); invoices, receipts,
// notes, a refund and write-offs, some on the last day and some after it; supplier charges with
// a debit note, payments and notes. Company 2's rows never count. The figures each statement
// should print were worked out by hand from these rows (see the tests).
#pragma once

#include <QDate>

#include "company/LedgerAccounts.h"
#include "support/DataFixture.h"
#include "support/Rows.h"

namespace finreports_tests {

inline const QDate kYearStart{2027, 4, 1};
inline const QDate kYearEnd{2028, 3, 31};

class StatementsTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        twoCompanies({{"GSTENABLED", 1}, {"GSTPERCENT", 15}});
        insert("CBDEPCNTR", {{"COYCODE", 1}, {"CAPCODE1", "7000"}, {"CAPCODE2", "4900"}, {"CAPCODE3", "2500"},
                             {"CAPCODE4", "1500"}});
        // As the departments screen adds them: link codes 1-1 and 1-2, with GST.
        company::addDepartment(*connection, 1, {.deptCode = "WS", .name = "Workshop"});
        company::addDepartment(*connection, 1, {.deptCode = "EX", .name = "Export"});

        account("2500", "INC", 0, 0, "Loans");
        account("3000", "INC", 0, 0, "Capital introduced");
        account("4000", "INC", 1, 0, "Sales");
        account("4100", "INC", 1, 50, "Export sales, part private", "1-2");
        account("4200", "INC", 1, 100, "Private income");
        account("4900", "INC", 1, 0, "Asset sales");
        account("1200", "EXP", 0, 0, "Deposits paid");
        account("1500", "EXP", 0, 0, "Prepaid tax");
        account("6100", "EXP", 1, 0, "Workshop expenses", "1-1", true);  // the supplier charges' account
        account("6200", "EXP", 1, 40, "Vehicle, part private", "1-2");
        account("6300", "EXP", 1, 100, "Private expenses");
        account("6400", "EXP", 1, 0, "Subscriptions");
        account("7000", "EXP", 1, 0, "Capital purchases");

        // Before the year.
        line("4000", QDate(2027, 3, 10), 230, 230, 30, false);
        line("6100", QDate(2027, 3, 12), 115, 115, 15, false);
        line("6300", QDate(2027, 3, 12), 50, 50, 0, false);
        line("6200", QDate(2027, 3, 20), 100, 60, 6, false);
        line("3000", QDate(2027, 3, 1), 1000, 1000, 0);
        line("2500", QDate(2027, 3, 5), 5000, 5000, 0);
        // The year.
        line("4000", QDate(2027, 5, 15), 1150, 1150, 150);
        line("4000", kYearEnd, 460, 460, 60, false);
        line("4100", QDate(2027, 6, 1), 230, 115, 15);
        line("4200", QDate(2027, 7, 1), 100, 100, 0, false);
        line("4900", QDate(2027, 9, 1), 575, 575, 75);
        line("6100", kYearStart, 345, 345, 45, false);
        line("6200", QDate(2027, 10, 10), 230, 138, 18);
        line("6300", QDate(2027, 10, 11), 115, 115, 15);
        line("6400", QDate(2027, 5, 1), 230, 230, 30);
        line("6400", QDate(2027, 12, 1), 0, 0, 0);
        line("7000", QDate(2027, 6, 15), 2300, 2300, 300);
        line("1200", QDate(2027, 11, 1), 400, 400, 0);
        line("1200", QDate(2028, 1, 5), 0, 0, 0);
        line("1500", QDate(2027, 12, 20), 800, 800, 0);
        line("3000", QDate(2027, 4, 2), 500, 500, 0);
        line("2500", QDate(2027, 6, 1), -1000, -1000, 0);
        // After it, and another company's.
        line("4000", QDate(2028, 4, 1), 999, 999, 99, false);
        insert("CBACTTR", {{"COYCODE", "2"}, {"ACCTCODE", "4000"}, {"TRANDATE", QDate(2027, 5, 15)}, {"AMOUNT", 999.0},
                           {"BUSAMT", 999.0}, {"GSTAMT", 99.0}, {"BNKLINKNO", "0-0-0"}, {"TRANTYPE", "I"}});

        bankAccount("01-0001", "Cheque account", QDate(2026, 1, 1), 1000);
        bankAccount("01-0002", "Savings account", QDate(2027, 6, 1), 200);
        bank("01-0001", QDate(2027, 2, 1), 500);
        bank("01-0001", QDate(2027, 5, 15), 1150);
        bank("01-0001", QDate(2027, 10, 10), -230);
        bank("01-0002", QDate(2027, 3, 1), 50);
        bank("01-0002", QDate(2027, 7, 1), -300);

        asset("VAN", "Service van", QDate(2025, 4, 1), 20000, 0);
        asset("LATHE", "Lathe", QDate(2027, 6, 15), 2000, 0);
        asset("OLDPC", "Old computer", QDate(2024, 1, 1), 1500, 1);
        depreciation("VAN", QDate(2025, 4, 1), 4000);
        depreciation("VAN", QDate(2026, 4, 1), 3200);
        depreciation("VAN", QDate(2027, 4, 1), 2560);
        depreciation("LATHE", QDate(2027, 4, 1), 400);
        depreciation("OLDPC", QDate(2024, 4, 1), 300);

        debtor("I1", QDate(2027, 6, 30), 1150, 150);
        debtor("I2", kYearEnd, 230, 30);
        debtor("I3", QDate(2028, 4, 5), 575, 75);
        note("LEE", "", "CR", kYearEnd, 115, 15);
        note("LEE", "", "DR", QDate(2027, 8, 1), 46, 6);
        note("", "ACME", "DR", QDate(2027, 9, 1), 69, 9);
        note("", "ACME", "CR", QDate(2027, 9, 2), 34.5, 4.5);
        receipt(QDate(2027, 7, 10), 920, 120);
        receipt(kYearEnd, 115, 15);
        insert("CBCHHDR", {{"COYCODE", "1"}, {"CHEQUENO", "200"}, {"CLICODE", "LEE"}, {"CHQDATE", QDate(2027, 9, 10)},
                           {"AMOUNT", 23.0}, {"BUSAMT", 23.0}, {"GSTAMT", 3.0}});
        insert("CBCHHDR", {{"COYCODE", "1"}, {"CHEQUENO", "201"}, {"CLICODE", ""}, {"CHQDATE", QDate(2027, 9, 10)},
                           {"AMOUNT", 500.0}, {"BUSAMT", 500.0}, {"GSTAMT", 0.0}});
        insert("WRITEOFF", {{"COYCODE", "1"}, {"INVOICENO", "I1"}, {"ENT_DATE", QDate(2027, 10, 1)}, {"AMOUNT", 57.5},
                            {"GSTAMT", 7.5}});
        insert("WRITEOFF", {{"COYCODE", "1"}, {"INVOICENO", ""}, {"ENT_DATE", QDate(2027, 10, 1)}, {"AMOUNT", 10.0},
                            {"GSTAMT", 1.0}});
        rows().supplier("ACME").name("Acme Chandlery").add();
        charge("C1", QDate(2027, 5, 1), 1150, 69);  // 150.00 GST
        charge("C2", kYearEnd, 230, 0);              // 30.00 GST
        charge("C3", QDate(2028, 4, 10), 460, 0);    // 60.00 GST
        insert("CBCHQDET", {{"COYCODE", 1}, {"CHEQUENO", "300"}, {"SUPPCODE", "ACME"}, {"INVOICENO", "C1"},
                            {"CHQDATE", QDate(2027, 6, 1)}, {"BUS_AMT", 690.0}, {"GSTAMT", 90.0}});
        insert("CBCHQDET", {{"COYCODE", 1}, {"CHEQUENO", "301"}, {"SUPPCODE", "ACME"}, {"INVOICENO", ""},
                            {"CHQDATE", QDate(2027, 6, 1)}, {"BUS_AMT", 100.0}, {"GSTAMT", 0.0}});
    }

    // An account as the account screen adds it, of the department with link code `link`.
    void account(const QString& code, const QString& type, int inclPl, int allocPer, const QString& descr,
                 const QString& link = "1-1", bool gst = false)
    {
        testing_support::LedgerAccountRow row = rows().ledgerAccount(code);
        row.type(type).description(descr).department(link).share(allocPer).gst(gst);
        if (inclPl == 1)
            row.affectsTax();
        row.add();
    }
    void line(const QString& code, const QDate& day, double amount, double busAmt, double gst, bool banked = true)
    {
        const bool income = code.startsWith('2') || code.startsWith('3') || code.startsWith('4');
        insert("CBACTTR", {{"COYCODE", "1"}, {"ACCTCODE", code}, {"FULLCODE", "1-1-" + code}, {"TRANDATE", day},
                           {"DESC", "Line " + code}, {"AMOUNT", amount}, {"BUSAMT", busAmt}, {"GSTAMT", gst},
                           {"BNKLINKNO", banked ? "1-1-1" : "0-0-0"}, {"TRANTYPE", income ? "I" : "E"}});
    }
    void bank(const QString& acct, const QDate& day, double amount)
    {
        insert("CBBNKTR", {{"COYCODE", 1}, {"BANKACCT", acct}, {"TRANDATE", day}, {"AMOUNT", amount}});
    }
    // A bank account as the bank screen adds it, opened on `opened` with `openingBalance`.
    void bankAccount(const QString& acctNo, const QString& descr, const QDate& opened, double openingBalance)
    {
        rows().bankAccount("010100", acctNo).description(descr).set("STARTDATE", opened)
            .set("OPENBAL", openingBalance).add();
    }
    void asset(const QString& code, const QString& desc, const QDate& bought, double price, int disposed)
    {
        insert("DEPITEM", {{"COYCODE", 1}, {"SRCHCODE", code}, {"ITEMDESC", desc}, {"PUR_DATE", bought},
                           {"PUR_PRICE", price}, {"DISPOSED", disposed}});
    }
    void depreciation(const QString& code, const QDate& yearStart, double amount)
    {
        insert("DEPDETAILS", {{"COYCODE", 1}, {"SRCHCODE", code}, {"PER_BEG", yearStart},
                              {"PER_END", yearStart.addYears(1).addDays(-1)}, {"DEP_AMOUNT", amount}});
    }
    void debtor(const QString& number, const QDate& day, double amount, double gst)
    {
        insert("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", number.mid(1).toInt()}, {"CLICODE", "LEE"}, {"ENTRYDATE", day},
                           {"AMOUNT", amount}, {"GSTAMOUNT", gst}});
    }
    void note(const QString& cliCode, const QString& suppCode, const QString& crdr, const QDate& day, double amount,
              double gst)
    {
        insert("CBNOTES", {{"COYCODE", "1"}, {"CLICODE", cliCode}, {"SUPPCODE", suppCode}, {"CRDR", crdr},
                           {"CRDR_DATE", day}, {"CRDRAMOUNT", amount}, {"GSTAMT", gst}});
    }
    void receipt(const QDate& day, double amount, double gst)
    {
        insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", "LEE"}, {"PAY_DATE", day}, {"AMOUNT", amount}, {"GSTAMT", gst}});
    }
    // A charge of ACME of one line of `amount` (GST included) on the workshop's expenses; `debits`
    // is what its debit notes took off.
    void charge(const QString& number, const QDate& day, double amount, double debits)
    {
        testing_support::SupplierChargeRow row = rows().supplierCharge("ACME", number);
        row.entered(day).line("6100", amount);
        if (debits != 0)
            row.set("TOTDEBIT", debits);
        row.add();
    }
    testing_support::Rows rows() { return testing_support::Rows(*connection); }
};

} // namespace finreports_tests
