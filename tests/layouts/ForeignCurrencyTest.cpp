// Invoices in a foreign currency: the currency form that sets or removes it on an invoice,
// and the two layouts that convert the amounts with its rate, refusing an invoice without one.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "invoicing/ForeignCurrenyForm.h"
#include "layouts/FCInvoiceForm.h"
#include "layouts/FCInvoiceNoDiscount.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "tests/layouts/LayoutsFixture.h"

namespace layouts_tests {
namespace {

class ForeignCurrency : public LayoutsTest {
protected:
    static void setUp(layouts::InvoiceLayout& layout, const QString& number = "512")
    {
        layout.iCoyCode = 1;
        layout.sInvoiceNo = number;
        layout.sCliCode = "SMITH";
    }
    QVariantList currencyOf(const QString& number = "512")
    {
        return {connection->scalar("SELECT FORCURR FROM CBINVOICE WHERE INVOICENO = ?", {number}).toString(),
                connection->scalar("SELECT FCEXRATE FROM CBINVOICE WHERE INVOICENO = ?", {number}).toDouble()};
    }
    static QString after(const QStringList& texts, const QString& caption)
    {
        const int at = int(texts.indexOf(caption));
        return at >= 0 && at + 1 < texts.size() ? texts.at(at + 1) : QStringLiteral("<none>");
    }
};

TEST_F(ForeignCurrency, AmountsConvertedWithTheRate)
{
    addInvoice("700", "SMITH", 1, 10.00, 1.30, "Export order");
    addLine("700", 1, 1, "SHACKLE", "Stainless shackle", 2.5, "Ea", 4.00, 0, 10.00);
    addLine("700", 1, 2, "", "Packing", 1, "", 0, 0, 0);
    connection->exec("UPDATE CBINVOICE SET FORCURR = 'USD', FCEXRATE = 2.5 WHERE INVOICENO = '700'");
    layouts::TFCInvoiceForm layout;
    setUp(layout, "700");
    layout.bPaid = true;
    const report::Document doc = layout.build();
    const QStringList detail = doc.texts(report::BandKind::Detail);
    EXPECT_EQ(detail.mid(0, 7), QStringList({"SHACKLE", "Stainless shackle", "2.50", "0.00", "Ea", "10.00", "25.00"}));
    EXPECT_EQ(detail.mid(7, 7), QStringList({"", "Packing", "1.00", "0.00", "", "0.00", "0.00"}))
        << "a zero rate prints 0.00";
    const QStringList texts = doc.texts();
    for (const char* expected : {"Invoice.", "Unit rate  (USD)", "Total", "Discount", "Unit", "Total amount due  (USD):",
                                 "PAID", "Invoice Number :", "Order No./Job Card :", "Date :", "Payment due by : "})
        EXPECT_TRUE(texts.contains(expected)) << expected;
    EXPECT_EQ(after(doc.texts(report::BandKind::GroupFooter), "Total amount due  (USD):"), "25.00");
    EXPECT_EQ(layout.dInvTot, sys::Money::whole(25));
    for (const char* absent : {"G.S.T. Number :", "98-765-432", "Includes Sales Tax of :", "1.30", "Tax Invoice."})
        EXPECT_FALSE(texts.contains(absent)) << absent;
    // The blank strip under the lines of a taxed invoice, with its rule and no text.
    bool strip = false;
    for (const auto& item : doc.pages[0].items)
        strip = strip || (item.band == report::BandKind::GroupFooter && item.kind == report::ItemKind::Line
                          && item.rect.height() == 0 && item.rect.top() < findText(doc, "Total amount due  (USD):")->rect.top());
    EXPECT_TRUE(strip);
}

TEST_F(ForeignCurrency, TotalIsTheSumOfThePrintedLinesAndNoGstTakesNetAmounts)
{
    // Each line is converted and rounded to the currency's cents once: three lines of 0.33 at
    // 1.5 print 0.50 each (0.495) and a total of 1.50, not the 1.49 of the unrounded sum.
    addInvoice("701", "SMITH", 1, 0.99, 0, "Thirds");
    for (int i = 1; i <= 3; ++i)
        addLine("701", 1, i, "", "A third", 1, "", 0.33, 0, 0.33);
    connection->exec("UPDATE CBINVOICE SET FORCURR = 'FIJI', FCEXRATE = 1.5 WHERE INVOICENO = '701'");
    connection->exec("UPDATE INVDETAIL SET NETAMT = 0.5 WHERE INVNUM = '701'");
    layouts::TFCInvoiceNoDiscount layout;
    setUp(layout, "701");
    report::Document doc = layout.build();
    EXPECT_EQ(doc.texts(report::BandKind::Detail).count("0.50"), 6);  // rate and total of each line
    EXPECT_EQ(after(doc.texts(report::BandKind::GroupFooter), "Total amount due  (FIJI):"), "1.50");
    EXPECT_FALSE(doc.texts().contains("Discount"));
    // A company without GST: line totals from the net amounts, "INVOICE", no blank strip.
    connection->exec("UPDATE CBCNTRL SET GSTENABLED = 0");
    doc = layout.build();
    EXPECT_EQ(doc.texts(report::BandKind::Detail).count("0.75"), 3);
    EXPECT_EQ(after(doc.texts(report::BandKind::GroupFooter), "Total amount due  (FIJI):"), "2.25");
    EXPECT_TRUE(doc.texts().contains("INVOICE"));
    int footerLines = 0;
    for (const auto& item : doc.pages[0].items)
        footerLines += item.band == report::BandKind::GroupFooter && item.kind == report::ItemKind::Line;
    EXPECT_EQ(footerLines, 1) << "only the closing band's rule";
}

TEST_F(ForeignCurrency, InvoiceWithoutACurrencyIsRefused)
{
    for (auto* layout : std::initializer_list<layouts::InvoiceLayout*>{new layouts::TFCInvoiceForm, new layouts::TFCInvoiceNoDiscount}) {
        std::unique_ptr<layouts::InvoiceLayout> owned(layout);
        setUp(*layout);
        try {
            layout->exportPdf(folders.path("fc.pdf"));
            ADD_FAILURE() << "printed without a currency";
        } catch (const report::Error& e) {
            EXPECT_EQ(e.message(), layouts::NoForeignCurrencyText);
        }
        EXPECT_FALSE(QFile::exists(folders.path("fc.pdf")));
    }
    // A currency without a rate is no currency either.
    connection->exec("UPDATE CBINVOICE SET FORCURR = 'AUD', FCEXRATE = 0");
    layouts::TFCInvoiceForm layout;
    setUp(layout);
    EXPECT_THROW(layout.build(), report::Error);
}

TEST_F(ForeignCurrency, LetterheadPaperHidesTheLogoAndPaidShowsOnAZeroRatedInvoice)
{
    addLogo(true);
    connection->exec("UPDATE CBINVOICE SET FORCURR = 'EUR', FCEXRATE = 0.55, ZERORATED = 1");
    layouts::TFCInvoiceForm layout;
    setUp(layout);
    layout.bLetterhead = true;
    layout.bPaid = true;
    const report::Document doc = layout.build();
    for (const auto& item : doc.pages[0].items)
        EXPECT_NE(item.kind, report::ItemKind::Image);
    EXPECT_TRUE(doc.texts().contains("PAID"));
    EXPECT_TRUE(doc.texts().contains("INVOICE"));
}

TEST_F(ForeignCurrency, CurrencyFormSetsAndRemovesTheCurrency)
{
    const auto open = [this](const std::function<void(invoicing::TForeignCurrenyForm&)>& act) {
        invoicing::TForeignCurrenyForm form;
        form.iCoyCode = 1;
        form.sCliCode = "SMITH";
        form.sInvoiceNo = "512";
        form.runShow();
        act(form);
        return form.bSaved;
    };
    // No currency yet: the first entry and a rate of 0.00.
    EXPECT_TRUE(open([](invoicing::TForeignCurrenyForm& form) {
        EXPECT_EQ(form.CurrencyList->currentItem()->text(), "Australian dollars");
        EXPECT_EQ(form.RateEdit->text(), "0.00");
        form.CurrencyList->setCurrentRow(9);
        form.RateEdit->setText("1.23456");
        form.SaveBtnClick();
    }));
    EXPECT_EQ(currencyOf(), QVariantList({"FIJI", 1.23456})) << "stored as typed";
    // Shown again: the stored code selected, the rate with two decimals.
    open([](invoicing::TForeignCurrenyForm& form) {
        EXPECT_EQ(form.CurrencyList->currentItem()->text(), "Fijian dollars");
        EXPECT_EQ(form.RateEdit->text(), "1.23");
        form.CancelBtnClick();
    });
    EXPECT_EQ(currencyOf(), QVariantList({"FIJI", 1.23456})) << "Cancel writes nothing";
    // A rate that is not a number is refused and nothing is written.
    EXPECT_FALSE(open([](invoicing::TForeignCurrenyForm& form) {
        form.RateEdit->setText("1.2.3");
        form.SaveBtnClick();
    }));
    EXPECT_EQ(dialogs.texts(), QStringList({invoicing::notANumberText("1.2.3")}));
    EXPECT_EQ(currencyOf(), QVariantList({"FIJI", 1.23456}));
    // A rate of 0 removes the currency; so does an empty box.
    EXPECT_TRUE(open([](invoicing::TForeignCurrenyForm& form) {
        form.RateEdit->setText("0");
        form.SaveBtnClick();
    }));
    EXPECT_EQ(currencyOf(), QVariantList({"", 0.0}));
    connection->exec("UPDATE CBINVOICE SET FORCURR = 'XYZ', FCEXRATE = 3");
    EXPECT_TRUE(open([](invoicing::TForeignCurrenyForm& form) {
        EXPECT_EQ(form.RateEdit->text(), "3.00");
        form.RateEdit->clear();
        form.SaveBtnClick();
    }));
    EXPECT_EQ(currencyOf(), QVariantList({"", 0.0}));
}

} // namespace
} // namespace layouts_tests
