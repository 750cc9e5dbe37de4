// The GST tests' data: company 1 "Harbour Marine" (GST 15 %, two-monthly returns) with the
// period 1 July to 31 August 2027 full of what a return counts and what it must leave alone:
// cash-journal lines of business, part-private, wholly private and non-GST accounts, zero-rated
// lines, lines outside the period and a line an earlier return locked; invoices billed ("B")
// and entered on the invoice form ("U"), one zero-rated; customer and supplier notes; a supplier
// refund beside a customer receipt; whole and part-private supplier charges and one of a supplier
// not registered for GST; write-offs with and without an invoice; and company 2's rows, which
// never count.
#pragma once

#include <QDate>

#include "platform/db/Connection.h"
#include "support/DataFixture.h"
#include "support/Rows.h"

namespace finreports_tests {

inline const QDate kStart{2027, 7, 1};
inline const QDate kEnd{2027, 8, 31};
inline const QDate kInPeriod{2027, 7, 15};
inline const QDate kEarlierEnd{2027, 6, 30};

class GstTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        twoCompanies();
        setTerms("P", 2, 15);
        connection->exec("UPDATE CBCNTRL SET GSTENABLED = 1, GSTNUMBER = '123-456-789', "
                         "ADDRESS1 = '12 Wharf Road', ADDRESS2 = 'Port Chalmers', ADDRESS3 = 'Dunedin 9023', "
                         "PHONENO = '03 472 8100' WHERE COYCODE = 1");
        connection->exec("UPDATE CBCNTRL SET GSTENABLED = 1, GSTPERCENT = 15 WHERE COYCODE = 2");
        account("4000", "INC", 1, 0);
        account("4100", "INC", 1, 50);
        account("6100", "EXP", 1, 0);
        account("6200", "EXP", 1, 40);
        account("6300", "EXP", 1, 100);
        account("6400", "EXP", 0, 0);

        line("4000", kInPeriod, 115, 15);                    // sales
        line("4000", kInPeriod, 50, 0, 1, 1);                // zero-rated sales
        line("4000", kInPeriod, 23, 3, 0);                   // no GST on the line
        line("4100", kInPeriod, 57.5, 7.5);                  // part-private income
        line("6100", kInPeriod, 230.05, 30.01);              // an expense
        line("6100", kInPeriod, 100, 0, 1, 1);               // a zero-rated expense
        line("6200", kInPeriod, 69, 9);                      // part private: the adjustment
        line("6300", kInPeriod, 46, 6);                      // wholly private
        line("6400", kInPeriod, 40, 0, 0);                   // an account without GST
        line("6100", QDate(2027, 9, 1), 1000, 130);          // after the period
        line("6100", kInPeriod, 11.5, 1.5, 1, 0, 1);         // locked by an earlier return
        insert("CBACTTR", {{"COYCODE", "2"}, {"ACCTCODE", "4000"}, {"FULLCODE", "0-4000"}, {"TRANDATE", kInPeriod},
                           {"BUSAMT", 999.0}, {"AMOUNT", 999.0}, {"GSTAMT", 99.0}, {"HASGST", 1}});

        invoice("I1", "B", 230, 30);
        invoice("I2", "U", 115, 15);
        invoice("I3", "U", 80, 0, 1);
        invoice("I4", "B", 999, 99, 0, 1);
        invoice("I5", "B", 500, 50, 0, 0, QDate(2027, 9, 2));
        note("CLICODE", "LEE", "DR", 23, 3);
        note("CLICODE", "LEE", "CR", 11.5, 1.5);
        note("SUPPCODE", "ACME", "DR", 46, 6);
        note("SUPPCODE", "ACME", "CR", 34.5, 4.5);
        insert("TRANJOU", {{"COYCODE", "1"}, {"SUPPCOY", "1-ACME"}, {"INVOICENO", "A7"}, {"NARRATIVE", "Refund"},
                           {"PAY_DATE", kInPeriod}, {"AMOUNT", 69.0}, {"GSTAMT", 9.0}, {"GSTCALC", 0}});
        insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", "LEE"}, {"INVOICENO", "I1"}, {"NARRATIVE", "Receipt"},
                           {"PAY_DATE", kInPeriod}, {"AMOUNT", 115.0}, {"GSTAMT", 15.0}, {"GSTCALC", 0}});
        rows().supplier("ACME").name("Acme Chandlery").add();
        rows().supplier("KAURI").name("Kauri Timber").registered(false).add();
        charge("ACME", "C1", "6100", 460);                   // 60.00 GST
        charge("ACME", "C2", "6200", 115);                   // 40 % private: 69.00 with 9.00 GST
        charge("KAURI", "C3", "6400", 50);                   // a supplier not registered for GST
        writeOff("I1", 23, 3);
        writeOff("", 10, 1);
        insert("CBCHHDR", {{"COYCODE", "1"}, {"CHEQUENO", "100"}, {"CHQDATE", kInPeriod}, {"AMOUNT", 0.0}, {"GSTCALC", 0}});
        insert("CBCHHDR", {{"COYCODE", "1"}, {"CHEQUENO", "101"}, {"CHQDATE", kInPeriod}, {"AMOUNT", 46.0}, {"GSTCALC", 0}});
        insert("CBCHQDET", {{"COYCODE", 1}, {"CHEQUENO", "100"}, {"CHQDATE", kInPeriod}, {"TOT_AMT", 0.0}, {"GSTCALC", 0}});
    }

    void setTerms(const QString& basis, int months, double rate)
    {
        connection->exec("UPDATE CBCNTRL SET GSTTYPE = ?, GSTPERIOD = ?, GSTPERCENT = ? WHERE COYCODE = 1",
                         {basis, months, rate});
    }
    void account(const QString& code, const QString& type, int gst, int allocPer)
    {
        rows().ledgerAccount(code).type(type).gst(gst == 1).share(allocPer).add();
    }
    void line(const QString& code, const QDate& day, double busAmt, double gst, int hasGst = 1, int zeroRated = 0,
              int gstCalc = 0)
    {
        insert("CBACTTR", {{"COYCODE", "1"}, {"ACCTCODE", code}, {"FULLCODE", "0-" + code}, {"TRANDATE", day},
                           {"DESC", "Line " + code}, {"AMOUNT", busAmt}, {"BUSAMT", busAmt}, {"GSTAMT", gst},
                           {"HASGST", hasGst}, {"ZERORATED", zeroRated}, {"GSTCALC", gstCalc},
                           {"GSTDATE", gstCalc ? QVariant(kEarlierEnd) : QVariant(QDate())}});
    }
    void invoice(const QString& number, const QString& status, double amount, double gst, int zeroRated = 0,
                 int gstCalc = 0, const QDate& day = kInPeriod)
    {
        insert("CBINVOICE", {{"COYCODE", "1"}, {"INVOICENO", number}, {"INVCLICOY", number + "-LEE-1"}, {"INVDATE", day},
                             {"INVAMOUNT", amount}, {"INVGST", gst}, {"STATUS", status}, {"ZERORATED", zeroRated},
                             {"GSTCALC", gstCalc}, {"DESC", "Invoice " + number}});
    }
    void note(const QString& party, const QString& code, const QString& crdr, double amount, double gst)
    {
        insert("CBNOTES", {{"COYCODE", "1"}, {party, code}, {"CRDR", crdr}, {"CRDR_DATE", kInPeriod},
                           {"CRDRAMOUNT", amount}, {"GSTAMT", gst}, {"GSTCALC", 0}, {"INVCODLINE", code + "-" + crdr},
                           {"DESC", "Note " + crdr}});
    }
    // A charge of one line of `amount` (GST included) on `account`, entered in the period.
    void charge(const QString& suppCode, const QString& number, const QString& account, double amount)
    {
        rows().supplierCharge(suppCode, number).description("Charge " + number).entered(kInPeriod)
            .line(account, amount).add();
    }
    testing_support::Rows rows() { return testing_support::Rows(*connection); }
    void writeOff(const QString& invoiceNo, double amount, double gst)
    {
        insert("WRITEOFF", {{"COYCODE", "1"}, {"INVOICENO", invoiceNo}, {"ENT_DATE", kInPeriod}, {"AMOUNT", amount},
                            {"GSTAMT", gst}, {"GSTCALC", 0}, {"NARRATIVE", "Bad debt"}});
    }
    void savedReturn(const QDate& start, const QDate& end)
    {
        insert("CBGST", {{"COYNO", 1}, {"GSTBEGDATE", start}, {"GSTENDDATE", end}, {"GSTAMOUNT", 10.0}});
    }
};

} // namespace finreports_tests
