// The quote tests' data: a company charging GST at 15 percent whose last invoice number is
// 1042, an open and a closed customer, and stock items: two plain items, a package of them, an
// item sold by its bar code and an item with a discount limit. Helpers add quotes and lines
// as the quote form does, and open the quote form on the test's data folder.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QVariantMap>

#include "invoicing/InvoiceRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "quotes/QuickQuoteForm.h"
#include "quotes/QuickQuotes.h"
#include "support/TestFolders.h"

namespace quotes_tests {

class QuotesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = temp.makeDataFolder();
        connection = db::Connection::openFolder(folder);
        connection->exec("DELETE FROM CBCNTRL");
        addRow("CBCNTRL", {{"COYCODE", 1}, {"BUSNAME", "Harbour Marine Services"}, {"BUSCODE", "HM"},
                           {"COYDESC", "Outboard and sterndrive specialists"}, {"ADDRESS1", "12 Wharf Road"},
                           {"ADDRESS2", "Port Chalmers"}, {"ADDRESS3", "Dunedin"}, {"PHONENO", "03 472 1000"},
                           {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}, {"GSTEXCL", 0}, {"LASTINV", 1042}});
        addCustomer("SMI01", "John Smith");
        addCustomer("BRO02", "Anne Brown", 0);
        addItem("A", 3.00, 100);
        addItem("B", 5.00, 100);
        addItem("PACK", 11.00, 20, {{"SUBGROUP", "PACKAGE"}});
        addRow("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "PACK"}, {"ITEMCOY", "PACKAGE"}, {"EDITION", "PACK"},
                            {"ITEMCODE", "A"}, {"ITEMSTKD", 3.0}, {"SOLD", 1}});
        addItem("SCAN", 23.00, 30, {{"BARCODE", "9400000000017"}});
        addItem("PROP", 50.00, 10, {{"DISCLIMIT", 5.0}});
        addItem("ANODE", 115.00, 40);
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
                           {"LNAME", name.section(' ', -1)}, {"CANBILL", canBill}});
        addRow("CLIWIP", {{"COYCODE", "1"}, {"CLICODE", code}, {"CLIENTCOY", key}, {"POSTADDR1", "PO Box 9"},
                          {"POSTADDR2", "Port Chalmers"}, {"POSTADDR3", "Dunedin"}, {"POSTZONE", "9023"}});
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
    QString text(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toString().trimmed(); }
    int count(const QString& table, const QString& condition = "1 = 1", const QVariantList& values = {})
    {
        return scalar("SELECT COUNT(*) FROM " + table + " WHERE " + condition, values).toInt();
    }
    double onHand(const QString& code) { return number("SELECT NOITEMS FROM MATERIALS WHERE MATCODE = ?", {code}); }
    double sold(const QString& code) { return number("SELECT ITEMSOLD FROM MATERIALS WHERE MATCODE = ?", {code}); }
    double quoteTotal(const quotes::QuoteRef& q)
    {
        return number("SELECT QUAMOUNT FROM CBQUOTES WHERE CLIQUOTECO = ?", {q.linkKey()});
    }

    // Takes a number and saves a new header for `cliCode`, as "Add F2" and "Save F4" do.
    quotes::QuoteRef newQuote(const QString& cliCode = "SMI01", const QString& orderNo = "PO-77")
    {
        quotes::QuoteRef q{1, cliCode, quotes::takeQuoteNumber(*connection, 1)};
        quotes::QuoteHeader h;
        h.orderNo = orderNo;
        h.date = QDate(2026, 3, 2);
        h.validTo = QDate(2026, 4, 1);
        h.description = "Outboard repower";
        EXPECT_EQ(quotes::saveQuoteHeader(*connection, q, h, true), quotes::QuoteSave::Saved);
        return q;
    }

    static quotes::QuoteLine line(const QString& stockNo, double units, double amount, double gst,
                                  const QString& desc = "Line")
    {
        quotes::QuoteLine l;
        l.description = desc;
        l.stockNo = stockNo;
        l.units = units;
        l.amount = amount;
        l.gst = gst;
        l.unitPrice = units != 0 ? amount / units : 0;
        l.unitText = "Ea";
        return l;
    }

    // Makes every write of `op` ("INSERT", "UPDATE", "DELETE") on `table` fail.
    void failWrites(const QString& table, const QString& op)
    {
        connection->exec(QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                             .arg(table, op));
        connection->schemaChanged();
    }
    void allowWrites(const QString& table, const QString& op)
    {
        connection->exec(QStringLiteral("DROP TRIGGER fail_%1_%2").arg(table, op));
        connection->schemaChanged();
    }

    // The quote form on this data folder, shown (activated) for `cliCode`.
    std::unique_ptr<quotes::TQuickQuoteForm> openForm(const QString& cliCode = "SMI01", const QString& quoteNo = {})
    {
        auto form = std::make_unique<quotes::TQuickQuoteForm>();
        form->iCoyCode = 1;
        form->sClientCode = cliCode;
        form->sInvNum = quoteNo;
        form->runShow();
        return form;
    }

    testing_support::TempFolders temp;
    QString folder;
    std::unique_ptr<db::Connection> connection;
    ui::ScriptedDialogs dialogs;
};

} // namespace quotes_tests
