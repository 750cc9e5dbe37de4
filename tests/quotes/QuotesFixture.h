// The quote tests' data, on the invoicing tests' helpers: a company charging GST at 15 percent
// whose last invoice number is 1042, an open and a closed customer, and stock items: two plain
// items, a package of three of one, an item sold by its bar code, an item with a discount limit
// and an anode at 115.00. Helpers add quotes as the quote form does and open the quote form on
// the test's data folder.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QVariantMap>

#include "invoicing/InvoiceRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "quotes/QuickQuoteForm.h"
#include "quotes/QuickQuotes.h"
#include "support/TestFolders.h"
#include "tests/invoicing/InvoicingFixture.h"

namespace quotes_tests {

class QuotesTest : public invoicing_tests::InvoicingTest {
protected:
    void SetUp() override
    {
        makeFolder();
        connection->exec("DELETE FROM CBCNTRL");
        addRow("CBCNTRL", {{"COYCODE", 1}, {"BUSNAME", "Harbour Marine Services"}, {"BUSCODE", "HM"},
                           {"COYDESC", "Outboard and sterndrive specialists"}, {"ADDRESS1", "12 Wharf Road"},
                           {"ADDRESS2", "Port Chalmers"}, {"ADDRESS3", "Dunedin"}, {"PHONENO", "03 472 1000"},
                           {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}, {"GSTEXCL", 0}, {"LASTINV", 1042}});
        addCustomer("SMI01", "John Smith");
        addCustomer("BRO02", "Anne Brown", 0);
        connection->exec("UPDATE CLIWIP SET POSTADDR3 = 'Dunedin'");
        addItem("A", 3.00, 100);
        addItem("B", 5.00, 100);
        addItem("PACK", 11.00, 20, {{"SUBGROUP", "PACKAGE"}});
        addRow("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "PACK"}, {"ITEMCOY", "PACKAGE"}, {"EDITION", "PACK"},
                            {"ITEMCODE", "A"}, {"ITEMSTKD", 3.0}, {"SOLD", 1}});
        addItem("SCAN", 23.00, 30, {{"BARCODE", "9400000000017"}});
        addItem("PROP", 50.00, 10, {{"DISCLIMIT", 5.0}});
        addItem("ANODE", 115.00, 40);
    }

    // A line sold by the each, as the line editor stores a stock line.
    static quotes::QuoteLine line(const QString& stockNo, double units, double amount, double gst,
                                  const QString& desc = "Line")
    {
        quotes::QuoteLine l = InvoicingTest::line(stockNo, units, amount, gst, desc);
        l.unitText = "Ea";
        return l;
    }

    // The counter's day: a month end of a leap year, so that "in 30 days" lands on 1 March.
    sys::FixedClock clock{QDate(2028, 1, 31), QTime(10, 0)};

    QString text(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toString().trimmed(); }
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
};

} // namespace quotes_tests
