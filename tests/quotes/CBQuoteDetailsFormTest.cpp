// The quote line editor driven through the quote form: lines priced as invoice lines are (both
// tax modes, tax added to stock prices, discounts, chain price breaks), stored with the quote's
// total, changed, looked up by bar code or left as free lines, and the item's discount limit
// refusing a save by button and by key.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/Controls.h"
#include "quotes/CBQuoteDetailsForm.h"
#include "stock/FerrowickBarCodeForm.h"
#include "tests/quotes/QuotesFixture.h"

namespace quotes_tests {
namespace {

using quotes::QuoteRef;
using quotes::TCBQuoteDetailsForm;

// Each test puts its typing into `steps`, then presses a line button on the quote form. The editor
// that opens is run through those steps before the button call returns, so what was stored can be
// checked on the next line.
class QuoteLineEditor : public QuotesTest {
protected:
    // Opens the quote form on a new quote and answers its line editor with `steps`.
    void SetUp() override
    {
        QuotesTest::SetUp();
        // The answer is registered once and captures the fixture, not `steps` itself. It reads
        // `steps` when an editor opens, so a test can assign new steps between two button presses.
        dialogs.onForm<TCBQuoteDetailsForm>([this](TCBQuoteDetailsForm& editor) {
            editor.runShow();
            steps(editor);
            return editor.result();
        });
    }

    // Starts a fresh quote and replaces the form on show. Call it before `stored`, which finds its
    // rows by the key of the quote held here.
    void openQuote()
    {
        quote = newQuote();
        form = openForm("SMI01", quote.quoteNo);
    }

    // Types `text` into `box` as keys, after selecting what it holds.
    static void type(QLineEdit* box, const QString& text)
    {
        // Selecting first makes the keys replace the old content. An empty text has no keys to
        // send, so Backspace is what removes the selection.
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, text);
    }

    QVariant stored(const char* field, int lineNo = 1)
    {
        return scalar(QStringLiteral("SELECT %1 FROM QUOTEDET WHERE QUOCLICOY = ? AND QUOLINENUM = ?").arg(field),
                      {quote.linkKey(), lineNo});
    }

    // Starts as a function that does nothing, since calling an empty std::function would throw.
    std::function<void(TCBQuoteDetailsForm&)> steps = [](TCBQuoteDetailsForm&) {};
    QuoteRef quote;
    std::unique_ptr<quotes::TQuickQuoteForm> form;
};

TEST_F(QuoteLineEditor, LinesArePricedAsInvoiceLinesAre)
{
    addItem("HUNDRED", 100.00, 10);
    struct Case {
        const char* name;
        bool exclusive;
        bool addTax;
        const char* code;   // empty: a free line
        const char* price;  // typed, for a free line
        const char* units;
        const char* discount;
        const char* charge, *tax;
        double amount, gst, unitChar, total;
    };
    // Tax is 15 % on top of a net amount, or 3/23 of an amount that includes it. Inclusive: 50.00
    // x 2 less 10 % is 90.00, of which 11.74 is tax, and the quote total stays 90.00. Exclusive:
    // 50.00 x 2 is 100.00, tax 15.00 is added, and the total is 115.00. The unit charge is the one
    // before discount.
    const Case cases[] = {
        {"free line, inclusive", false, false, "", "11.50", "2", "", "23.00", "3.00", 23.00, 3.00, 11.50, 23.00},
        // A company that adds GST shows every charge without it.
        {"stock, exclusive", true, false, "ANODE", nullptr, nullptr, "", "100.00", "15.00", 100.00, 15.00, 100.00, 115.00},
        {"stock with tax added, exclusive", true, true, "HUNDRED", nullptr, "2", "", "200.00", "30.00", 200.00, 30.00,
         100.00, 230.00},
        {"free line with discount", false, false, "", "50.00", "2", "10", "90.00", "11.74", 90.00, 11.74, 50.00, 90.00},
        {"stock, inclusive, discount", false, false, "SCAN", nullptr, "2", "10", "41.40", "5.40", 41.40, 5.40, 23.00, 41.40},
        {"free line, exclusive", true, false, "", "50.00", "2", "", "100.00", "15.00", 100.00, 15.00, 50.00, 115.00},
    };
    for (const Case& c : cases) {
        // Both settings are written on each pass, because the tax setting of the third case would
        // otherwise carry over into the fourth.
        setExclusive(c.exclusive);
        connection->exec("UPDATE CBCNTRL SET USETABLE1 = ? WHERE COYCODE = 1", {c.addTax ? 1 : 0});
        openQuote();
        // Holding `c` by reference is sound because these steps run inside AddLineBtnClick below,
        // within the same pass of the loop.
        steps = [&c](TCBQuoteDetailsForm& editor) {
            EXPECT_EQ(editor.DetailsGroup->title(), " Adding ");
            EXPECT_EQ(editor.windowTitle(), "Quote details maintenance for : HM Harbour Marine Services");
            EXPECT_EQ(editor.ChargeTitle->text(), c.exclusive ? "Charge (excl. tax) : " : "Charge (incl. tax) : ");
            type(editor.DescEdit, "Line");
            if (*c.code)
                type(editor.CodeEdit, c.code);
            // A null price or units leaves that box as the editor filled it, while code and
            // discount use an empty string for "not typed".
            if (c.price)
                type(editor.UnitPriceEdit, c.price);
            if (c.units)
                type(editor.UnitsEdit, c.units);
            if (*c.discount)
                type(editor.DiscountEdit, c.discount);
            // Checked before the save key, so these are the figures worked out while typing, not
            // ones read back from the stored line.
            EXPECT_EQ(editor.ChargeEdit->text(), c.charge) << c.name;
            EXPECT_EQ(editor.TaxEdit->text(), c.tax) << c.name;
            QTest::keyClick(editor.DescEdit, Qt::Key_F2);
        };
        form->AddLineBtnClick();
        EXPECT_DOUBLE_EQ(stored("LINEAMT").toDouble(), c.amount) << c.name;
        EXPECT_DOUBLE_EQ(stored("NETAMT").toDouble(), c.amount) << c.name;
        EXPECT_DOUBLE_EQ(stored("LINEGST").toDouble(), c.gst) << c.name;
        // Half a cent of tolerance, as the unit charge may be held unrounded.
        EXPECT_NEAR(stored("UNITCHAR").toDouble(), c.unitChar, 0.005) << c.name;
        EXPECT_EQ(stored("STOCKNO").toString(), QString::fromLatin1(c.code)) << c.name;
        EXPECT_DOUBLE_EQ(quoteTotal(quote), c.total) << c.name;
        EXPECT_EQ(form->TotalEdit->text(), sys::Money::fromDouble(c.total).text()) << c.name;
        EXPECT_TRUE(dialogs.texts().isEmpty()) << c.name << dialogs.texts().join("|").toStdString();
        // Clearing drops the recorded messages only; the editor's registered answer stays, and the
        // next pass depends on it.
        dialogs.clear();
    }
}

// PROP sells at 50.00 with a limit of $5.00, so 45.00 is the lowest price accepted: 44 is 6.00 off
// and refused, 45 is exactly 5.00 off and saved.
TEST_F(QuoteLineEditor, TheDiscountLimitRefusesASaveByButtonAndByKey)
{
    openQuote();
    steps = [this](TCBQuoteDetailsForm& editor) {
        type(editor.CodeEdit, "PROP");
        EXPECT_EQ(editor.UnitPriceEdit->text(), "50.00");
        EXPECT_EQ(editor.ChargeEdit->text(), "50.00");
        dialogs.clear();
        type(editor.UnitPriceEdit, "44");
        // The price arrives key by key and is "4" before it is "44", so just the last three log
        // entries are compared.
        EXPECT_EQ(dialogs.log().mid(dialogs.log().size() - 3),
                  (QStringList{"<beep>", "<beep>", "The discount exceeds the item discount limit of $5.00"}));
        EXPECT_FALSE(editor.SaveBtn->isEnabled());
        dialogs.clear();
        QTest::keyClick(editor.UnitPriceEdit, Qt::Key_F2);
        editor.SaveBtn->click();
        // A click on a disabled button does nothing, so the handler is also called directly to
        // show that it refuses by itself. The empty log below shows that these refusals add no
        // further beep or message.
        editor.SaveBtnClick();
        EXPECT_EQ(count("QUOTEDET"), 0) << "neither the key nor the button saves";
        EXPECT_TRUE(dialogs.log().isEmpty());
        type(editor.UnitPriceEdit, "45");
        EXPECT_TRUE(editor.SaveBtn->isEnabled());
        EXPECT_EQ(editor.ChargeEdit->text(), "45.00");
        QTest::keyClick(editor.UnitPriceEdit, Qt::Key_F2);
    };
    form->AddLineBtnClick();
    EXPECT_EQ(count("QUOTEDET"), 1);
    EXPECT_DOUBLE_EQ(stored("LINEAMT").toDouble(), 45.00);
}

TEST_F(QuoteLineEditor, CodesFoundByBarCodeOrNotAtAll)
{
    openQuote();
    steps = [](TCBQuoteDetailsForm& editor) {
        type(editor.CodeEdit, "9400000000017");
        EXPECT_TRUE(editor.isStockLine());
        EXPECT_EQ(editor.DescEdit->text(), "SCAN item");
        EXPECT_EQ(editor.RetailLabel->text(), "23.00");
        EXPECT_EQ(editor.UnitTextEdit->text(), "Ea");
        EXPECT_EQ(editor.UnitsEdit->text(), "1.00");
        EXPECT_EQ(editor.ChargeEdit->text(), "23.00");
        editor.SaveBtnClick();
    };
    form->AddLineBtnClick();
    EXPECT_EQ(stored("STOCKNO").toString(), "SCAN") << "the item's own code, not the bar code scanned";

    // The second line goes onto the same quote, hence line number 2 in the checks below.
    steps = [this](TCBQuoteDetailsForm& editor) {
        type(editor.CodeEdit, "NOSUCH-PART");
        EXPECT_FALSE(editor.isStockLine());
        EXPECT_EQ(editor.StatusLabel->text(), "Non-stock item!");
        EXPECT_EQ(editor.RetailLabel->text(), "0.00");
        type(editor.DescEdit, "Special order impeller");
        // Units before a unit price ask for one; a charge alone is enough to save.
        type(editor.UnitsEdit, "1");
        EXPECT_TRUE(dialogs.saw(quotes::kUnitPriceNeeded));
        // A charge of 0 is refused and the editor stays open, so the same entry can be corrected
        // to 40 and saved. The tax in 40.00 is 40 x 3/23 = 5.22.
        type(editor.ChargeEdit, "0");
        editor.SaveBtnClick();
        EXPECT_TRUE(dialogs.saw(quotes::kEnterLineAmount));
        type(editor.ChargeEdit, "40");
        EXPECT_EQ(editor.TaxEdit->text(), "5.22");
        editor.SaveBtnClick();
    };
    form->AddLineBtnClick();
    EXPECT_EQ(stored("STOCKNO", 2).toString(), "NOSUCH-PART");
    EXPECT_DOUBLE_EQ(stored("LINEAMT", 2).toDouble(), 40.00);
    // 23.00 for the scanned item plus 40.00 for the free line.
    EXPECT_DOUBLE_EQ(quoteTotal(quote), 63.00);
}

TEST_F(QuoteLineEditor, ChangingALineMovesTheTotalByTheDifference)
{
    setExclusive(true);
    openQuote();
    steps = [](TCBQuoteDetailsForm& editor) {
        type(editor.CodeEdit, "ANODE");
        type(editor.UnitsEdit, "2");
        editor.SaveBtnClick();
    };
    form->AddLineBtnClick();
    // Stops the test here if the starting total is wrong, since the checks after the edit build on
    // it: 2 x 100.00 plus 30.00 tax.
    ASSERT_DOUBLE_EQ(quoteTotal(quote), 230.00);
    steps = [](TCBQuoteDetailsForm& editor) {
        EXPECT_EQ(editor.DetailsGroup->title(), " Editing ");
        EXPECT_EQ(editor.CodeEdit->text(), "ANODE");
        EXPECT_EQ(editor.UnitPriceEdit->text(), "115.00") << "shown with its tax, as typed";
        EXPECT_EQ(editor.UnitsEdit->text(), "2.00");
        EXPECT_EQ(editor.ChargeEdit->text(), "200.00");
        EXPECT_EQ(editor.TaxEdit->text(), "30.00");
        type(editor.UnitsEdit, "3");
        EXPECT_EQ(editor.ChargeEdit->text(), "300.00");
        QTest::keyClick(editor.UnitsEdit, Qt::Key_F2);
    };
    form->EditLineBtnClick();
    EXPECT_DOUBLE_EQ(stored("LINEAMT").toDouble(), 300.00);
    EXPECT_DOUBLE_EQ(stored("LINEGST").toDouble(), 45.00);
    // The third unit adds 100.00 and 15.00 tax to 230.00. Adding the whole changed line again
    // would give 575.00.
    EXPECT_DOUBLE_EQ(quoteTotal(quote), 345.00);
    EXPECT_EQ(count("QUOTEDET"), 1);

    // Cancel (F5) writes nothing.
    steps = [](TCBQuoteDetailsForm& editor) {
        type(editor.UnitsEdit, "9");
        QTest::keyClick(editor.UnitsEdit, Qt::Key_F5);
    };
    form->EditLineBtnClick();
    EXPECT_DOUBLE_EQ(quoteTotal(quote), 345.00);
}

TEST_F(QuoteLineEditor, ChainItemsTakeTheirPriceBreaks)
{
    addItem("ROPE", 6.00, 500, {{"SUPPCODE", "FERROWICK"}});
    // A break is the quantity from which the next price applies: PRICE1 below 10, PRICE2 from 10,
    // PRICE3 from 50.
    addRow("FERROWICKPL", {{"COYCODE", 1}, {"PRODCODE", "ROPE"}, {"PRICE1", 5.00}, {"BREAK1", 10}, {"PRICE2", 4.50},
                           {"BREAK2", 50}, {"PRICE3", 4.00}, {"AUTOORDER", 0}});
    openQuote();
    dialogs.onForm<stock::TFerrowickBarCodeForm>([](stock::TFerrowickBarCodeForm& prompt) {
        prompt.sBarCode = "9400000000024";
        return int(QDialog::Accepted);
    });
    steps = [](TCBQuoteDetailsForm& editor) {
        type(editor.CodeEdit, "ROPE");
        EXPECT_TRUE(editor.isChainItem());
        // isVisibleTo asks whether the widget would show inside the editor, so the answer does not
        // depend on the editor being on screen.
        EXPECT_TRUE(editor.BreaksGroup->isVisibleTo(&editor));
        EXPECT_FALSE(editor.RetailLabel->isVisibleTo(&editor));
        EXPECT_EQ(editor.Break1Label->text(), "1 + : 5.00");
        EXPECT_EQ(editor.Break2Label->text(), "10 + : 4.50");
        EXPECT_EQ(editor.Break3Label->text(), "50 + : 4.00");
        // The rows run in order on one editor. A single unit takes the item's own 6.00, 9 units
        // take 5.00 each and 10 take 4.50, both making 45.00. At 0.5 the price becomes 0.00 and
        // the charge keeps the 200.00 of the row before. Inside this lambda the array hides the
        // fixture's member of the same name.
        const struct {
            const char* units;
            const char* price;
            const char* charge;
        } steps[] = {{"1", "6.00", "6.00"}, {"9", "5.00", "45.00"}, {"10", "4.50", "45.00"}, {"50", "4.00", "200.00"},
                     {"0.5", "0.00", "200.00"}};
        for (const auto& s : steps) {
            type(editor.UnitsEdit, s.units);
            EXPECT_EQ(editor.UnitPriceEdit->text(), s.price) << s.units;
            EXPECT_EQ(editor.ChargeEdit->text(), s.charge) << s.units;
        }
        type(editor.UnitsEdit, "100");
        type(editor.DiscountEdit, "1");
        // 100 x 4.00 is 400.00, less 1 %.
        EXPECT_EQ(editor.ChargeEdit->text(), "396.00");
        editor.SaveBtnClick();
    };
    form->AddLineBtnClick();
    EXPECT_DOUBLE_EQ(stored("LINEAMT").toDouble(), 396.00);
    EXPECT_EQ(dialogs.formsShown().count("TFerrowickBarCodeForm"), 1);
    EXPECT_EQ(text("SELECT BARCODE FROM MATERIALS WHERE MATCODE = 'ROPE'"), "9400000000024");

    // Another supplier's item with volume discounts takes its breaks, is not asked for a bar
    // code and, once its code is typed whole, is no "Non-stock item!".
    addItem("CHAIN10", 12.00, 100, {{"SUPPCODE", "TOLVANE"}});
    addRow("FERROWICKPL", {{"COYCODE", 1}, {"PRODCODE", "CHAIN10"}, {"PRICE1", 12.00}, {"BREAK1", 10}, {"PRICE2", 10.00},
                           {"AUTOORDER", 0}});
    steps = [](TCBQuoteDetailsForm& editor) {
        type(editor.CodeEdit, "CHAIN10");
        EXPECT_TRUE(editor.isStockLine());
        EXPECT_TRUE(editor.isChainItem());
        EXPECT_EQ(editor.StatusLabel->text(), "");
        type(editor.UnitsEdit, "10");
        // Ten units reach the break, so the price is 10.00 each; at PRICE1 the charge would be
        // 120.00.
        EXPECT_EQ(editor.ChargeEdit->text(), "100.00");
        editor.SaveBtnClick();
    };
    form->AddLineBtnClick();
    // The log has not been cleared since ROPE, so a count still at 1 means that CHAIN10 opened no
    // prompt.
    EXPECT_EQ(dialogs.formsShown().count("TFerrowickBarCodeForm"), 1);
    EXPECT_EQ(text("SELECT BARCODE FROM MATERIALS WHERE MATCODE = 'CHAIN10'"), "");
}

TEST_F(QuoteLineEditor, NumberBoxesTakeOnlyNumbersAndADiscountUpToAHundred)
{
    openQuote();
    steps = [this](TCBQuoteDetailsForm& editor) {
        type(editor.UnitPriceEdit, "1a");
        EXPECT_EQ(editor.UnitPriceEdit->text(), "1");
        EXPECT_TRUE(dialogs.saw(ui::NotANumberPartText));
        type(editor.DiscountEdit, "150");
        // The box passes through 1 and 15 before 150 goes over the limit. It then falls back to 0,
        // not to the last accepted 15.
        EXPECT_EQ(editor.DiscountEdit->text(), "0");
        EXPECT_TRUE(dialogs.saw("Discount cannot exceed 100 percent!"));
        editor.CancelBtnClick();
    };
    form->AddLineBtnClick();
    EXPECT_EQ(count("QUOTEDET"), 0);
}

} // namespace
} // namespace quotes_tests
