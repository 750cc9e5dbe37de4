// The invoicing tests' data: a company charging GST at 15 percent, a customer with a job card,
// and stock items: two plain items, a package of them, a combo, a non-stock item and an item
// sold by its bar code.
#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QVariantMap>

#include "invoicing/InvoicePosting.h"
#include "invoicing/InvoiceRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "support/Balances.h"
#include "support/DataFixture.h"
#include "support/Rows.h"
#include "support/TestFolders.h"

namespace invoicing_tests {

// An amount written as the tests write it: 68.00 is m(68.00).
inline sys::Money m(double amount)
{
    return sys::Money::fromDouble(amount);
}

class InvoicingTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        rows().company().name("Harbour Marine").code("HM").gst(15).lastInvoice(1041).set("NOMINUTES", 15).add();
        addCustomer("SMI01", "John Smith");
        rows().jobCard("SMI01").number("SMI01-3").barCode("2000000000018").description("Outboard service")
            .set("ITEMID", "77").add();
        addItem("A", 3.00, 100);
        addItem("B", 5.00, 100);
        addItem("PACK", 11.00, 20, {{"SUBGROUP", "PACKAGE"}});
        addRow("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "PACK"}, {"ITEMCOY", "PACKAGE"}, {"EDITION", "PACK"},
                            {"ITEMCODE", "A"}, {"ITEMSTKD", 2.0}, {"SOLD", 1}});
        addRow("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "PACK"}, {"ITEMCOY", "PACKAGE"}, {"EDITION", "PACK"},
                            {"ITEMCODE", "B"}, {"ITEMSTKD", 1.0}, {"SOLD", 2}});
        addItem("DEAL", 7.00, 10, {{"SUBGROUP", "COMBO"}});
        addItem("C", 4.00, 50, {{"SUBGROUP", "COMBO"}});
        addRow("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "DEAL"}, {"ITEMCOY", "COMBO"}, {"EDITION", "COMBO"},
                            {"ITEMCODE", "C"}, {"ITEMSTKD", 1.0}, {"ITEMBUY", 3.5}, {"SOLD", 1}});
        addItem("SERVICE", 50.00, 0, {{"NONSTOCK", 1}});
        addItem("SCAN", 23.00, 30, {{"BARCODE", "9400000000017"}});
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

    void addRow(const QString& table, const QVariantMap& fields)
    {
        db::Table t(*connection, table);
        t.open();
        t.append();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            t.setValue(it.key(), it.value());
        t.post();
    }

    // A customer known by one name, with a postal address.
    void addCustomer(const QString& code, const QString& name, int canBill = 1)
    {
        testing_support::CustomerRow customer = rows().customer(code);
        customer.fullName(name).postal("PO Box 9", "Port Chalmers", {}, "9023");
        if (!canBill)
            customer.closed();
        customer.add();
    }

    // A stock item sold by the each, with the fields given.
    void addItem(const QString& code, double retail, double onHand, const QVariantMap& more = {})
    {
        testing_support::StockItemRow item = rows().stockItem(code);
        item.retail(retail).onHand(onHand).units("Ea");
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            item.set(it.key(), it.value());
        item.add();
    }

    void setExclusive(bool exclusive)
    {
        connection->exec("UPDATE CBCNTRL SET GSTEXCL = ? WHERE COYCODE = 1", {exclusive ? 1 : 0});
    }

    double number(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toDouble(); }

    double onHand(const QString& code) { return number("SELECT NOITEMS FROM MATERIALS WHERE MATCODE = ?", {code}); }
    double sold(const QString& code) { return number("SELECT ITEMSOLD FROM MATERIALS WHERE MATCODE = ?", {code}); }
    double invAmount(const invoicing::InvoiceRef& r)
    {
        return number("SELECT INVAMOUNT FROM CBINVOICE WHERE INVCLICOY = ?", {r.linkKey()});
    }
    double invGst(const invoicing::InvoiceRef& r)
    {
        return number("SELECT INVGST FROM CBINVOICE WHERE INVCLICOY = ?", {r.linkKey()});
    }

    // Takes a number and saves a new header for SMI01, as "Add F2" and "Save F4" do.
    invoicing::InvoiceRef newInvoice(const QString& orderNo = {}, bool job = false)
    {
        invoicing::InvoiceRef r{1, "SMI01", invoicing::takeInvoiceNumber(*connection, 1)};
        invoicing::HeaderEntry h;
        h.billingDate = QDate(2026, 3, 2);
        h.dueDate = QDate(2026, 4, 20);
        h.description = "Outboard service";
        h.orderNo = orderNo;
        h.jobInvoice = job;
        h.jobCosting = true;
        EXPECT_EQ(invoicing::saveHeader(*connection, r, h, true), invoicing::HeaderSave::Saved);
        return r;
    }

    static invoicing::LineEntry line(const QString& stockNo, double units, double amount, double gst,
                                     const QString& desc = "Line")
    {
        invoicing::LineEntry l;
        l.description = desc;
        l.stockNo = stockNo;
        l.units = sys::Quantity::fromDouble(units);
        l.amount = sys::Money::fromDouble(amount);
        l.gst = sys::Money::fromDouble(gst);
        l.unitPrice = l.amount.per(l.units);
        return l;
    }

    void failWrites(const QString& table, const QString& op) { testing_support::failWrites(*connection, table, op); }
    void allowWrites(const QString& table, const QString& op) { testing_support::allowWrites(*connection, table, op); }
};

} // namespace invoicing_tests
