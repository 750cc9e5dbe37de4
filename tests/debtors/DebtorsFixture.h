// The debtors tests' data: a company charging GST at 15 percent on the payments basis, customer
// SMI01 with two invoices (1042 of 230.00 for job card SMI01-3, 1043 of 100.00), income accounts
// 4000 (GST), 4100 (40 percent domestic), 4200 (wholly domestic) and 4300 (no GST), an expense
// account 6100, and a supplier whose code equals the customer's, with one charge (C77 of 80.00).
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QDate>

#include "debtors/BillInvoicePaymentForm.h"
#include "debtors/ReceiptPosting.h"
#include "platform/system/Money.h"
#include "platform/ui/DataGrid.h"
#include "support/Balances.h"
#include "support/DataFixture.h"
#include "support/Rows.h"

namespace debtors_tests {

// An amount written as the tests write it: 230.00 is m(230.00).
inline sys::Money m(double amount)
{
    return sys::Money::fromDouble(amount);
}

class DebtorsTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        rows().company().name("Harbour Marine").code("HM").gst(15).set("GSTTYPE", "P").lastInvoice(1043).add();
        addCustomer("SMI01", "John Smith", 7);
        rows().jobCard("SMI01").number("SMI01-3").description("Outboard service").add();
        addInvoice("SMI01", "1042", 230.00, "Outboard service", "SMI01-3");
        addInvoice("SMI01", "1043", 100.00, "Counter sale");
        insert("CBCOY", {{"COYCODE", 1}, {"LINKCODE", "1-0"}, {"DEPTCODE", "HO"}, {"BUSNAME", "Head office"},
                         {"GSTENABLED", 1}, {"BRANCH", 2}});
        addAccount("4000", "Sales", 1, 0, 0);
        addAccount("4100", "Boat hire", 1, 1, 40);
        addAccount("4200", "Own use", 1, 1, 100);
        addAccount("4300", "Interest", 0, 0, 0);
        rows().supplier("SMI01").name("Smith Engines").add();
        rows().ledgerAccount("6100").description("Parts").expense().gst().department("1-0").add();
        rows().supplierCharge("SMI01", "C77").description("Pump").entered(QDate(2026, 2, 27)).due(QDate(2026, 3, 31))
            .line("6100", 80.00).add();
    }
    // Whatever a test posted, every receivable and bank balance agrees with its rows; a test that
    // leaves them apart on purpose clears `balancesFollowRows` and says why.
    void TearDown() override
    {
        if (balancesFollowRows)
            testing_support::expectStoredBalancesAgree(*connection);
    }
    bool balancesFollowRows = true;

    testing_support::Rows rows() { return testing_support::Rows(*connection); }

    // A customer known by one name, its last receipt numbered `payRef`.
    void addCustomer(const QString& code, const QString& name, int payRef = 0, int canBill = 1)
    {
        testing_support::CustomerRow customer = rows().customer(code);
        customer.fullName(name).payRef(payRef);
        if (!canBill)
            customer.closed();
        customer.add();
    }

    // An invoice kept without lines, entered 27 February 2026 and due 31 March.
    void addInvoice(const QString& cliCode, const QString& number, double amount, const QString& desc,
                    const QString& jobNo = {})
    {
        rows().invoice(cliCode).number(number).dated(QDate(2026, 2, 27)).due(QDate(2026, 3, 31)).description(desc)
            .total(amount, amount * 3 / 23).job(jobNo).add();
    }

    // Invoice 1044 of 115.00 for job card SMI01-LONGJOB12, whose number the invoice and its
    // receivable keep cut to 10 characters, as older data folders hold it: only the job link
    // finds the card.
    void addLongJobInvoice()
    {
        rows().jobCard("SMI01").number("SMI01-LONGJOB12").description("Hull repaint").add();
        addInvoice("SMI01", "1044", 115.00, "Hull repaint", "SMI01-LONGJOB12");
        connection->exec("UPDATE CBINVOICE SET CLIJOBNO = 'SMI01-LONG' WHERE INVOICENO = '1044'");
        connection->exec("UPDATE DEBTORS SET CLIJOBNO = 'SMI01-LONG' WHERE INVCLILNK = '1044-SMI01-1'");
    }
    double longJob(const char* column)
    {
        return number(QStringLiteral("SELECT %1 FROM CLIJOBS WHERE JOBNO = 'SMI01-LONGJOB12'").arg(column));
    }
    QString longJobLink() { return scalar("SELECT CLIJOBLINK FROM CLIJOBS WHERE JOBNO = 'SMI01-LONGJOB12'").toString(); }

    // An income account of the head office (department 1-0), as the account screen adds one,
    // used privately `allocPer` percent when `domestic`.
    void addAccount(const QString& code, const QString& desc, int gst, int domestic, int allocPer)
    {
        rows().ledgerAccount(code).description(desc).gst(gst == 1).department("1-0").share(domestic ? allocPer : 0).add();
    }

    // A customer receipt of SMI01 as the receipts form enters it.
    static debtors::ReceiptEntry receipt(const QString& invoiceNo, double amount, const QString& account = "4000",
                                         double tax = -1)
    {
        debtors::ReceiptEntry e;
        e.coyCode = 1;
        e.payerCode = "SMI01";
        e.invoiceNo = invoiceNo;
        e.account = account;
        e.narrative = "Payment for  test";
        e.payDate = QDate(2026, 2, 28);
        e.amount = sys::Money::fromDouble(amount);
        e.tax = sys::Money::fromDouble(tax >= 0 ? tax : amount * 3 / 23);
        e.payMethod = 3;
        e.jobNo = invoiceNo == "1042" ? "SMI01-3" : "";
        return e;
    }

    // The invoice payment dialog of the billing form for SMI01's invoice, shown.
    static std::unique_ptr<debtors::TBillInvoicePaymentForm> openPaymentDialog(const QString& invoiceNo)
    {
        auto f = std::make_unique<debtors::TBillInvoicePaymentForm>();
        f->iCoyCode = 1;
        f->sInvoiceNo = invoiceNo;
        f->sClientCode = "SMI01";
        f->sClientName = "John Smith";
        f->runShow();
        return f;
    }

    // The values of one field down a grid, trimmed.
    static QStringList column(ui::DataGrid* grid, const QString& field)
    {
        QStringList values;
        for (int row = 0; row < grid->rowCount(); ++row)
            values << grid->value(row, field).toString().trimmed();
        return values;
    }

    debtors::ReceiptPosted post(const debtors::ReceiptEntry& e)
    {
        const debtors::ReceiptPosted r = debtors::recordReceipt(*connection, e);
        EXPECT_EQ(r.result, debtors::ReceiptSave::Saved);
        return r;
    }

    double number(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toDouble(); }
    double amtPaid(const QString& invoiceNo)
    {
        return number("SELECT AMTPAID FROM DEBTORS WHERE INVCLILNK = ?", {invoiceNo + "-SMI01-1"});
    }
    double customerPaid() { return number("SELECT YTDPAID FROM CLILEDG WHERE CLIENTCOY = 'SMI01-1'"); }
    double jobPaid() { return number("SELECT YTDPAID FROM CLIJOBS WHERE JOBNO = 'SMI01-3'"); }
    double payRef() { return number("SELECT PAYREF FROM CLIENTS WHERE CLIENTCOY = 'SMI01-1'"); }

    // Every running total equals the sum of the customer receipts on file, and every receipt has
    // exactly one cash-journal line.
    void expectTotalsMatchRows()
    {
        for (const QString inv : {"1042", "1043"})
            EXPECT_NEAR(amtPaid(inv),
                        number("SELECT COALESCE(SUM(AMOUNT), 0) FROM TRANJOU WHERE PAYEE = 'C' AND INVOICENO = ? "
                               "AND CLIENTCOY = 'SMI01-1'", {inv}),
                        0.001)
                << qPrintable(inv);
        EXPECT_NEAR(customerPaid(),
                    number("SELECT COALESCE(SUM(AMOUNT), 0) FROM TRANJOU WHERE PAYEE = 'C' AND CLIENTCOY = 'SMI01-1'"),
                    0.001);
        EXPECT_NEAR(jobPaid(), number("SELECT COALESCE(SUM(AMOUNT), 0) FROM TRANJOU WHERE PAYEE = 'C' AND CLIJOBNO = 'SMI01-3'"),
                    0.001);
        EXPECT_EQ(count("TRANJOU T", "(SELECT COUNT(*) FROM CBACTTR L WHERE L.SRCHCODE = T.REF) <> 1"), 0);
        EXPECT_EQ(count("CBACTTR"), count("TRANJOU"));
    }
};

} // namespace debtors_tests
