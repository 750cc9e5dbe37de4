// The fixture of the layout tests: a fresh data folder with a GST company, a customer with a
// contact, and an invoice with stock, non-stock, credit and text lines; helpers to read a PDF's
// text and to write the document settings files.
#pragma once

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QVariantMap>

#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Money.h"
#include "platform/report/Document.h"
#include "platform/ui/Dialogs.h"
#include "support/DataFixture.h"
#include "tests/platform/report/ReportFixture.h"

namespace layouts_tests {

using report_test::pdfText;
using report_test::runTool;

// Test classes build on this through SetUp, which seeds the rows they share; a test then changes
// rows or settings files, builds a layout and looks at the resulting document. The helpers fall
// into two groups: those that write tables, ini files and images into the data folder, and those
// that search a built document by text and then by band. A test that changes a seeded amount must
// keep invoice, lines and tax in step, as their totals are asserted elsewhere.
class LayoutsTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the statements below already use its connection.
        DataFixture::SetUp();
        // A new data folder starts with the first company's control row.
        connection->exec("DELETE FROM CBCNTRL");
        // Tax is 15 percent and GSTEXCL is 0, so the amounts seeded below include tax. Tests that
        // need the other wording update GSTEXCL in this row.
        addRow("CBCNTRL", {{"COYCODE", 1}, {"BUSNAME", "Harbour Marine Services"}, {"COYDESC", "Outboard and sterndrive specialists"},
                           {"ADDRESS1", "12 Wharf Road"}, {"ADDRESS2", "Port Chalmers"}, {"ADDRESS3", "Dunedin 9023"},
                           {"PHONENO", "03 472 1000"}, {"FAXNO", "03 472 1001"}, {"SIGNAME", "accounts@harbour.test"},
                           {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}, {"GSTEXCL", 0}, {"GSTNUMBER", "98-765-432"}});
        addCustomer("SMITH", "John Smith", 1);
        // The contact's postal address differs from the one addCustomer stores, so printed text
        // shows which of the two was used.
        addRow("CONTACTS", {{"COYCODE", 1}, {"CLIENTCOY", "SMITH-1"}, {"CLICODE", "SMITH"}, {"CONTCODE", "MARY"},
                            {"FIRSTNAME", "Mary"}, {"LASTNAME", "Smith"}, {"HOMEADDR1", "4 Beach Street"},
                            {"POSTADDR1", "PO Box 77"}, {"POSTADDR2", "Mosgiel"}, {"POSTADDR3", "Otago"}, {"POSTZONE", "9024"}});
        addStandardInvoice();
    }

    // Opens the table anew for each row and posts before returning, so the row is there for the
    // next statement. The map hands over its fields in key order, not in the order a caller lists
    // them.
    void addRow(const QString& table, const QVariantMap& fields)
    {
        db::Table t(*connection, table);
        t.open();
        t.append();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            t.setValue(it.key(), it.value());
        t.post();
    }

    // One customer takes two rows, joined by the same CLIENTCOY value: code SMITH in company 1
    // gives "SMITH-1". The same code can therefore be added again for another company.
    void addCustomer(const QString& code, const QString& name, int coy)
    {
        const QString clientCoy = code + "-" + QString::number(coy);
        addRow("CLIENTS", {{"COYCODE", QString::number(coy)}, {"CLICODE", code}, {"CLIENTCOY", clientCoy},
                           {"FULLNAME", name}, {"LNAME", name}, {"CANBILL", 1}, {"OPEN", 1}});
        addRow("CLIWIP", {{"COYCODE", QString::number(coy)}, {"CLICODE", code}, {"CLIENTCOY", clientCoy},
                          {"POSTADDR1", "PO Box 9"}, {"POSTADDR2", "Port Chalmers"}, {"POSTADDR3", "Dunedin"},
                          {"POSTZONE", "9023"}, {"PHONENUM", "021 555 0101"}});
    }

    void addInvoice(const QString& number, const QString& cliCode, int coy, double amount, double gst,
                    const QString& desc, int zeroRated = 0)
    {
        const QString c = QString::number(coy);
        // INVCLICOY joins number, customer and company, as in "512-SMITH-1", which keeps invoice
        // 512 of company 12 apart from it. The amounts are stored as given; nothing here adds up
        // the lines.
        addRow("CBINVOICE", {{"INVOICENO", number}, {"CLICODE", cliCode}, {"COYCODE", c},
                             {"CLIENTCOY", cliCode + "-" + c}, {"INVCLICOY", number + "-" + cliCode + "-" + c},
                             {"CLIJOBNO", "PO-4471"}, {"INVDATE", QDate(2024, 2, 29)}, {"DUEDATE", QDate(2024, 3, 31)},
                             {"DESC", desc}, {"HASDETAILS", 1}, {"INVAMOUNT", amount}, {"INVGST", gst},
                             {"ZERORATED", zeroRated}});
    }

    // The amount is not worked out from units, rate and discount, so the caller must pass figures
    // that agree. The customer code is fixed to SMITH, whichever company is given.
    void addLine(const QString& number, int coy, int lineNo, const QString& stock, const QString& desc, double units,
                 const QString& unit, double rate, double disc, double amount)
    {
        // The tax share of an amount that includes 15 percent is 15/115, or 3/23: 207.00 holds
        // 27.00 of tax.
        addRow("INVDETAIL", {{"INVNUM", number}, {"COYCODE", coy}, {"CLICODE", "SMITH"}, {"INVLINENUM", lineNo},
                             {"STOCKNO", stock}, {"LINEDESC", desc}, {"LINEUNITS", units}, {"LINEITEM", unit},
                             {"UNITCHAR", rate}, {"LINEDISC", disc}, {"LINEAMT", amount}, {"NETAMT", amount},
                             {"LINEGST", sys::Money::fromDouble(amount * 3 / 23).toDouble()}});
    }

    // Invoice 512: a stock line with a discount, a non-stock line, a credit line and a text line.
    void addStandardInvoice()
    {
        // The header agrees with the lines: 207.00 + 135.00 - 20.00 + 0 + 46.00 = 368.00, and
        // 368.00 * 3 / 23 = 48.00.
        addInvoice("512", "SMITH", 1, 368.00, 48.00, "Annual outboard service");
        // Two at 115.00 make 230.00; less 10 percent that is 207.00.
        addLine("512", 1, 1, "OIL-2T", "Two-stroke outboard oil 4 litre", 2, "Ea", 115.00, 10, 207.00);
        addLine("512", 1, 2, "", "Labour: carburettor strip and clean", 1.5, "Hrs", 90.00, 0, 135.00);
        addLine("512", 1, 3, "FILTER", "Returned fuel filter", -1, "Ea", 20.00, 0, -20.00);
        addLine("512", 1, 4, "", "Checked steering cable and trim tab", 0, "", 0, 0, 0);
        addLine("512", 1, 5, "KIT", "Water pump impeller kit", 1, "Kit", 46.00, 0, 46.00);
    }

    QString dataFile(const QString& name) const { return QDir(folder).filePath(name); }

    // The text of one page of a PDF file (pages counted from 1).
    static QString pdfPageText(const QString& pdf, int page)
    {
        // Naming the same page as first and last limits the output to it, and "-" sends the text
        // to standard output instead of a file.
        return runTool("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    }
    // The first text item that reads `text`.
    static std::optional<report::Item> findText(const report::Document& doc, const QString& text, int page = -1)
    {
        // Here pages count from 0, unlike in pdfPageText, and a negative page searches them all.
        // The whole text must match, so a cut or wrapped variant is not found.
        for (int p = 0; p < doc.pageCount(); ++p)
            if (page < 0 || p == page)
                for (const auto& item : doc.pages.at(p).items)
                    if (item.kind == report::ItemKind::Text && item.text == text)
                        return item;
        return std::nullopt;
    }
    // The items of the band print that placed `item`.
    static QList<report::Item> bandOf(const report::Document& doc, const report::Item& item)
    {
        // Items belong together when they carry the same line value. All pages are searched, so
        // parts of a band on a later page are included, and so is the item itself.
        QList<report::Item> out;
        for (const auto& page : doc.pages)
            for (const auto& other : page.items)
                if (other.line == item.line)
                    out << other;
        return out;
    }
    // The height of a band print, from its stretched vertical rules.
    static double ruleHeight(const report::Document& doc, const report::Item& item)
    {
        // A vertical rule is a line item of zero width, and the tallest one counts. A band without
        // such rules gives 0.
        double height = 0;
        for (const auto& other : bandOf(doc, item))
            if (other.kind == report::ItemKind::Line && other.rect.width() == 0)
                height = std::max(height, other.rect.height());
        return height;
    }

    void writeIni(const QString& file, const QString& section, const QString& key, const QString& value)
    {
        // Each call loads the file and saves it again, so several calls build up one file key by
        // key.
        ini::IniFile ini(file);
        ini.writeString(section, key, value);
        ini.save();
    }

    // images/logo.bmp, and the company's Logo entry when `switchOn`.
    void addLogo(bool switchOn, int coy = 1)
    {
        QDir(folder).mkpath("images");
        QImage logo(120, 60, QImage::Format_RGB32);
        logo.fill(QColor(20, 90, 160));
        // 3780 dots per metre is about 96 dots per inch, which makes the 120 by 60 pixels roughly
        // 32 by 16 mm.
        logo.setDotsPerMeterX(3780);
        logo.setDotsPerMeterY(3780);
        // A failed assertion leaves this helper, not the calling test, which goes on without the
        // logo.
        ASSERT_TRUE(logo.save(dataFile("images/logo.bmp"), "BMP"));
        if (switchOn)
            writeIni(dataFile("images/Imageloc.ini"), QString::number(coy), "Logo", dataFile("images/logo.bmp"));
    }
};

} // namespace layouts_tests
