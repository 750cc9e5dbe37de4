// The invoicing tests' data: a company charging GST at 15 percent, a customer with a job card,
// and stock items: two plain items, a package of them, a combo, a non-stock item and an item
// sold by its bar code.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QDate>
#include <QVariantMap>

#include "invoicing/InvoicePosting.h"
#include "invoicing/InvoiceRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "support/TestFolders.h"

namespace invoicing_tests {

class InvoicingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = temp.makeDataFolder();
        connection = db::Connection::openFolder(folder);
        if (count("CBCNTRL", "COYCODE = 1") == 0)
            addRow("CBCNTRL", {{"COYCODE", 1}});
        connection->exec("UPDATE CBCNTRL SET BUSNAME = 'Harbour Marine', BUSCODE = 'HM', GSTENABLED = 1, "
                         "GSTPERCENT = 15, GSTEXCL = 0, LASTINV = 1041, NOMINUTES = 15 WHERE COYCODE = 1");
        addCustomer("SMI01", "John Smith");
        addRow("CLIJOBS", {{"COYCODE", "1"}, {"JOBNO", "SMI01-3"}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-1"},
                           {"LINKCODE", "1-0"}, {"CLIJOBLINK", "SMI01-3-1-0"}, {"CLIJOBNO", "2000000000018"},
                           {"DESC", "Outboard service"}, {"ITEMID", "77"}, {"JOBOPEN", 1}});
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

    void addRow(const QString& table, const QVariantMap& fields)
    {
        db::Table t(*connection, table);
        t.open();
        t.append();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            t.setValue(it.key(), it.value());
        t.post();
    }

    void addCustomer(const QString& code, const QString& name, int canBill = 1)
    {
        const QString key = code + "-1";
        addRow("CLIENTS", {{"COYCODE", "1"}, {"CLICODE", code}, {"CLIENTCOY", key}, {"FULLNAME", name},
                           {"LNAME", name}, {"CANBILL", canBill}});
        addRow("CLIWIP", {{"COYCODE", "1"}, {"CLICODE", code}, {"CLIENTCOY", key}, {"POSTADDR1", "PO Box 9"},
                          {"POSTADDR2", "Port Chalmers"}, {"POSTZONE", "9023"}});
        addRow("CLILEDG", {{"COYCODE", "1"}, {"CLICODE", code}, {"CLIENTCOY", key}});
    }

    void addItem(const QString& code, double retail, double onHand, const QVariantMap& more = {})
    {
        QVariantMap fields{{"COYCODE", 1}, {"MATCODE", code}, {"MATCODECOY", code + "-1"}, {"MATDESC", code + " item"},
                           {"MATPRICE", retail}, {"MATACTIVE", 1}, {"NOITEMS", onHand}, {"UNITS", "Ea"}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            fields.insert(it.key(), it.value());
        addRow("MATERIALS", fields);
    }

    void setExclusive(bool exclusive)
    {
        connection->exec("UPDATE CBCNTRL SET GSTEXCL = ? WHERE COYCODE = 1", {exclusive ? 1 : 0});
    }

    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return connection->scalar(sql, values); }
    double number(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toDouble(); }
    int count(const QString& table, const QString& condition = "1 = 1", const QVariantList& values = {})
    {
        return scalar("SELECT COUNT(*) FROM " + table + " WHERE " + condition, values).toInt();
    }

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

    testing_support::TempFolders temp;
    QString folder;
    std::unique_ptr<db::Connection> connection;
    ui::ScriptedDialogs dialogs;
};

} // namespace invoicing_tests
