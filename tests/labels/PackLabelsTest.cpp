// Quantity and weight labels as the counter staff make them on the touch set-up forms: the item
// loaded, the number of units or the weight typed (on the keypad too), the total, the options,
// the dates and the long description, and the label printed or previewed on the chosen stock.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "labels/PrintQuantityLabelsForm.h"
#include "labels/PrintWeightLabelsForm.h"
#include "labels/RadioGroup.h"
#include "platform/ui/Controls.h"
#include "platform/ui/NumericKeypad.h"
#include "stock/LongDescriptions.h"
#include "stock/MaterialsForm.h"
#include "tests/labels/LabelsFixture.h"

namespace labels_tests {

using namespace labels;

namespace {

// Works the quantity and weight set-up forms as a user would and compares the texts, pages and
// bars of the resulting labels with expected lists. The fixture stores items whose specials, bar
// codes and long descriptions each cover one case; `open` shows a form, `fill` enters an item and
// an amount, and `printLabel` returns the recorded document. Empty texts are dropped before
// comparing, so a position in a list counts only texts that can be seen. The fixed date of 29
// February 2024 decides which specials apply and which dates print, so the expected values depend
// on it.
QStringList shown(const report::Document& doc)
{
    QStringList texts = doc.texts();
    texts.removeAll(QString());
    return texts;
}

} // namespace

// Holds the items, the long descriptions and the helpers for the set-up forms. The fixture's
// TearDown closes previews captioned "Label", while these forms caption theirs "Labels", so a test
// here has to close any preview it opens.
class PackLabels : public LabelsTest {
protected:
    void SetUp() override
    {
        LabelsTest::SetUp();
        // The base set-up has already inserted the company row, so the address and phone number
        // are added by an update. `address` below is the single line that labels make from them.
        connection->exec("UPDATE CBCNTRL SET BUSNAME = 'Harbour Marine', ADDRESS1 = '12 Wharf Road', ADDRESS2 = 'Nelson', PHONENO = '03 548 1234'");
        // Today is 29 February 2024: a special that finishes today is still on.
        addItem("APPLES", {{"MATDESC", "Apples, Braeburn"}, {"MATPRICE", 10.0}, {"BARCODE", "9300675024228"}});
        // WARNPER 1 marks a special, MATNUM is the percentage off, and ITEMDATE and LAST_ORD are
        // its first and last days. At 20 % off, 10.00 becomes 8.00.
        addItem("HONEY", {{"MATDESC", "Manuka honey"}, {"MATPRICE", 10.0}, {"BARCODE", "9400000000023"},
                          {"WARNPER", 1}, {"MATNUM", 20}, {"ITEMDATE", QDate(2024, 2, 1)}, {"LAST_ORD", QDate(2024, 2, 29)}});
        // The same special, but its last day was yesterday, so the full 10.00 applies.
        addItem("ENDED", {{"MATDESC", "Ended special"}, {"MATPRICE", 10.0}, {"BARCODE", "9300675024228"},
                          {"WARNPER", 1}, {"MATNUM", 20}, {"ITEMDATE", QDate(2024, 2, 1)}, {"LAST_ORD", QDate(2024, 2, 28)}});
        // A current special with no percentage: the label still says "Was" and "now", with 10.00
        // in both places.
        addItem("SAME", {{"MATDESC", "Special of nothing"}, {"MATPRICE", 10.0}, {"BARCODE", "9300675024228"},
                         {"WARNPER", 1}, {"ITEMDATE", QDate(2024, 2, 1)}, {"LAST_ORD", QDate(2024, 3, 1)}});
        addItem("BEEF", {{"MATDESC", "Beef mince"}, {"MATPRICE", 12.0}, {"BARCODE", "9300675024228"}});
        // This special starts today, which tests the first day as HONEY tests the last. 12.00 less
        // 20 % is 9.60.
        addItem("CHEESE", {{"MATDESC", "Cheese"}, {"MATPRICE", 12.0}, {"BARCODE", "9300675024228"},
                           {"WARNPER", 1}, {"MATNUM", 20}, {"ITEMDATE", QDate(2024, 2, 29)}, {"LAST_ORD", QDate(2024, 3, 31)}});
        addItem("NOBARS", {{"MATDESC", "No bar code"}, {"MATPRICE", 5.0}});
        // Twelve characters, one short of the 13 that the form expects.
        addItem("SHORT", {{"MATDESC", "Short code"}, {"MATPRICE", 5.0}, {"BARCODE", "940000000002"}});
        // Ten lines are more than the labels below print, so the cut at four or five lines can be
        // seen.
        QStringList ten;
        for (int n = 1; n <= 10; ++n)
            ten << QString("Line %1").arg(n);
        stock::writeLongDescription(connection->path(), coy, "BEEF", ten);
        // Appending keeps the section just written for BEEF and adds one for APPLES in the older
        // form, a single Desc entry. The file is closed when `old` goes out of scope.
        QFile old(QDir(connection->path()).filePath("LongDesc.ini"));
        ASSERT_TRUE(old.open(QIODevice::Append));
        old.write("\r\n[APPLES]\r\nDesc=Crisp and sweet\r\n");
    }
    template <class Form>
    std::unique_ptr<Form> open()
    {
        // The company must be set before the form is shown, because opening loads that company's
        // first item. Messages from opening are cleared so that a test sees only those it causes
        // itself.
        auto form = std::make_unique<Form>();
        form->iCoyCode = coy;
        form->runShow();
        dialogs.clear();
        return form;
    }
    // Loads `code` as the user types it, then types `amount`.
    void fill(PackLabelsForm& form, const QString& code, const QString& amount)
    {
        // The code is typed key by key after the box is emptied, so the form also sees the
        // unfinished codes on the way, such as HON for HONEY. Those match no item and leave the
        // loaded one alone.
        form.edMatCode->clear();
        QTest::keyClicks(form.edMatCode, code);
        form.edWeight->setText(amount);
    }
    const report::Document& printLabel(PackLabelsForm& form)
    {
        // The returned reference points into the recorded list, so it is valid only until the list
        // is next cleared, which the next call does. Copy whatever is needed for longer.
        printers.printed.clear();
        form.Button2->click();
        if (printers.printed.size() != 1) {
            ADD_FAILURE() << "no label printed: " << dialogs.texts().join(" | ").toStdString();
            // The function must return a reference even after a failure, so an empty document that
            // outlives the call stands in and the test goes on.
            static const report::Document none;
            return none;
        }
        return printers.printed.first().doc;
    }

    const QString busName = "Harbour Marine";
    const QString address = "12 Wharf Road, Nelson, PH 03 548 1234";
};

TEST_F(PackLabels, QuantityLabelsPrintWhatTheSetUpSays)
{
    struct Case {
        const char* name;
        const char* code;
        const char* units;
        bool dates = false;
        bool noPrice = false;
        bool longDesc = false;
        int labelType = 0;
        QStringList texts;
    };
    const QString caption = "Price $/unit";
    // Amounts print as typed, "3.0" and "03" included, while the total is calculated: 3 at 8.00
    // gives 24.00. Hiding the price also removes its caption and both total price texts. Best
    // before is seven days after packing, so 29 02 24 gives 07 03 24. The Dymo label takes five of
    // the ten description lines.
    const Case cases[] = {
        {"20 % off 10.00, 3 units", "HONEY", "3", false, false, false, 0,
         {"Was  $10.00 now $8.00", "Manuka honey", caption, "Total Qty.", "TOTAL PRICE $", "3", "24.00", busName, address}},
        {"a special that has ended", "ENDED", "3", false, false, false, 1,
         {"$10.00", "Ended special", caption, "Total Qty.", "TOTAL PRICE $", "3", "30.00", busName, address}},
        {"a special of nothing", "SAME", "2", false, false, false, 0,
         {"Was  $10.00 now $10.00", "Special of nothing", caption, "Total Qty.", "TOTAL PRICE $", "2", "20.00", busName,
          address}},
        {"no price", "HONEY", "3", false, true, false, 0, {"Manuka honey", "Total Qty.", "3", busName, address}},
        {"dates on", "APPLES", "3.0", true, false, false, 0,
         {"$10.00", "Apples, Braeburn", caption, "Total Qty.", "TOTAL PRICE $", "3.0", "30.00", "Packed on",
          "Best before", "29 02 24", "07 03 24", busName, address}},
        {"units typed 03", "APPLES", "03", false, false, false, 1,
         {"$10.00", "Apples, Braeburn", caption, "Total Qty.", "TOTAL PRICE $", "03", "30.00", busName, address}},
        {"an older one-line long description", "APPLES", "1", false, false, true, 0,
         {"$10.00", "Apples, Braeburn", caption, "Total Qty.", "TOTAL PRICE $", "1", "10.00", busName, address,
          "Crisp and sweet"}},
        {"a ten-line long description, Dymo", "BEEF", "2", false, false, true, 1,
         {"$12.00", "Beef mince", caption, "Total Qty.", "TOTAL PRICE $", "2", "24.00", busName, address, "Line 1",
          "Line 2", "Line 3", "Line 4", "Line 5"}},
    };
    auto form = open<TPrintQuantityLabelsForm>();
    EXPECT_EQ(form->windowTitle(), "Set up contents of quantity labels - select printer to use and label type.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One form serves all cases, so each option is set every time, or the previous case's
        // choice would carry over.
        form->CheckBox1->setChecked(c.dates);
        // setChecked() does not emit clicked(), so the click handler has to be called directly.
        form->CheckBox1Click();
        form->CheckBox2->setChecked(c.noPrice);
        form->CheckBox3->setChecked(c.longDesc);
        form->RadioGroup4->button(c.labelType)->click();
        fill(*form, c.code, c.units);
        const report::Document& label = printLabel(*form);
        EXPECT_EQ(shown(label), c.texts);
        // Label type 0 is the Brother stock and 1 the Dymo. The long description changes the
        // layout but not the page size.
        EXPECT_EQ(label.pageSize, c.labelType == 0 ? QSizeF(51.0, 102.1) : QSizeF(54.0, 102.0));
        EXPECT_STREQ(form->chosenLayout().className,
                     c.labelType == 0 ? (c.longDesc ? "TQL51100QuantityLDForm" : "TQL51100QuantityForm")
                                      : (c.longDesc ? "TDymo54102QuantityLDForm" : "TDymo54102QuantityForm"));
        // Every text reads along the label's length.
        for (const report::Item& item : label.pages.value(0).items) {
            if (item.kind == report::ItemKind::Text) {
                EXPECT_EQ(item.rotation, 270) << item.text.toStdString();
            }
        }
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    }
}

TEST_F(PackLabels, WeightLabelsPrintWhatTheSetUpSays)
{
    struct Case {
        const char* name;
        const char* code;
        const char* weight;
        bool longDesc = false;
        int labelType = 0;
        QStringList texts;
    };
    const QString caption = "Price $/kg";
    // Unlike the quantity form, this one prints the dates without an option being ticked, so they
    // are part of every expected list.
    const QStringList dates = {"Packed on", "Best before", "29 02 24", "07 03 24"};
    // The totals are weight times price: 1.25 at 12.00 gives 15.00, and 0.5 at the special price
    // of 9.60 gives 4.80. Of BEEF's ten description lines the Brother label takes five and the
    // Dymo four.
    const Case cases[] = {
        {"1.25 kg at 12.00", "BEEF", "1.25", false, 0,
         QStringList{"$12.00", "Beef mince", caption, "NET WT. kg", "TOTAL PRICE $", "1.25", "15.00"} + dates
             + QStringList{busName, address}},
        {"0.5 kg on special", "CHEESE", "0.5", false, 1,
         QStringList{"Was  $12.00 now $9.60", "Cheese", caption, "NET WT. kg", "TOTAL PRICE $", "0.5", "4.80"} + dates
             + QStringList{busName, address}},
        {"Brother long description: five lines", "BEEF", "1", true, 0,
         QStringList{"$12.00", "Beef mince", caption, "NET WT. kg", "TOTAL PRICE $", "1", "12.00"} + dates
             + QStringList{busName, address, "Line 1", "Line 2", "Line 3", "Line 4", "Line 5"}},
        {"Dymo long description: four lines", "BEEF", "1", true, 1,
         QStringList{"$12.00", "Beef mince", caption, "NET WT. kg", "TOTAL PRICE $", "1", "12.00"} + dates
             + QStringList{busName, address, "Line 1", "Line 2", "Line 3", "Line 4"}},
    };
    auto form = open<TPrintWeightLabelsForm>();
    EXPECT_EQ(form->windowTitle(), "Set up contents of weight labels - select printer to use and label type.");
    EXPECT_EQ(form->Label2->text(), "Select printer");
    EXPECT_EQ(form->Label7->text(), "Total weight :");
    EXPECT_TRUE(form->DateTimePicker1->isVisibleTo(form.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check boxes differ between the forms: here CheckBox2 is the long description and
        // CheckBox1 hides the prices, while on the quantity form CheckBox1 is the dates, CheckBox2
        // hides the prices and CheckBox3 is the long description.
        form->CheckBox2->setChecked(c.longDesc);
        form->RadioGroup4->button(c.labelType)->click();
        fill(*form, c.code, c.weight);
        EXPECT_EQ(shown(printLabel(*form)), c.texts);
    }
    // Without prices the weight and the dates still print.
    form->CheckBox1->setChecked(true);
    // The last case left the long description ticked, so it is switched off before the label
    // without prices is compared.
    form->CheckBox2->setChecked(false);
    fill(*form, "BEEF", "1.25");
    EXPECT_EQ(shown(printLabel(*form)), QStringList({"Beef mince", "NET WT. kg", "1.25"}) + dates
                                            + QStringList({busName, address}));
}

TEST_F(PackLabels, TheTotalFollowsTheItemAndTheKeypad)
{
    auto form = open<TPrintQuantityLabelsForm>();
    // The company's first item is loaded on opening.
    EXPECT_EQ(form->edMatCode->text(), "APPLES");
    EXPECT_EQ(form->Label8->text(), "Unit price:  10.00");
    EXPECT_EQ(form->edWeight->text(), "0.00");
    EXPECT_EQ(form->Label10->text(), "0.00");
    // The box is emptied first, so that the keys make up the whole number, and given the focus,
    // since the key presses name no box themselves.
    form->edWeight->clear();
    form->edWeight->setFocus();
    for (const char* key : {"3", ".", "5"})
        form->AdvSmoothTouchKeyBoard1->press(key);
    EXPECT_EQ(form->edWeight->text(), "3.5");
    // 3.5 units at 10.00; the total is updated by the key presses alone, with no button clicked.
    EXPECT_EQ(form->Label10->text(), "35.00");

    // Another item chosen after the number: the total is worked out again for it.
    form->edMatCode->clear();
    QTest::keyClicks(form->edMatCode, "HONEY");
    EXPECT_EQ(form->Label6->text(), "Manuka honey is on special.");
    // The amount is still 3.5, now at the special price of 8.00, which gives 28.00.
    EXPECT_EQ(form->sCharge, "28.00");
    EXPECT_EQ(form->Label10->text(), "28.00");
    // Index 6 is the total: it follows the price, description, caption, the two total headings and
    // the quantity.
    EXPECT_EQ(shown(printLabel(*form)).value(6), "28.00");
    // Back to an item not on special: plain description and price.
    form->edMatCode->clear();
    QTest::keyClicks(form->edMatCode, "APPLES");
    EXPECT_EQ(form->Label6->text(), "Apples, Braeburn");
    EXPECT_EQ(form->sCharge, "35.00");
    // A code of no item leaves the loaded one.
    QTest::keyClicks(form->edMatCode, "X");
    EXPECT_EQ(form->edMatCode->text(), "APPLESX");
    EXPECT_EQ(form->Label6->text(), "Apples, Braeburn");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();

    // A decimal comma where the workstation writes one.
    LocaleScope german{QLocale(QLocale::German)};
    // The form was opened under the New Zealand locale, so the locale has to be read when the
    // amount is worked out. 1,5 units at 10.00 give 15,00, and the earlier locale returns when the
    // test ends.
    form->edWeight->setText("1,5");
    EXPECT_EQ(form->Label10->text(), "15,00");
}

TEST_F(PackLabels, RefusalsWarningsGuardsAndThePrinter)
{
    auto form = open<TPrintQuantityLabelsForm>();
    // The initial 0.00, an emptied box and a text that is no number print nothing.
    for (const char* amount : {"0.00", "", "abc"}) {
        // Each amount is tried with both print and preview, so three amounts give six messages.
        form->edWeight->setText(amount);
        printers.printed.clear();
        form->Button2->click();
        form->Button3->click();
        EXPECT_TRUE(printers.printed.isEmpty());
        EXPECT_EQ(openPreview("Labels"), nullptr);
    }
    // The log also records beeps, which texts() leaves out: two beeps come before the first
    // message.
    EXPECT_EQ(dialogs.log().mid(0, 3), QStringList({"<beep>", "<beep>", "Please enter the number of units."}));
    // Four messages come from 0.00 and the empty box, two each. The fifth is the first one for
    // "abc", which has its own wording.
    EXPECT_EQ(dialogs.texts().mid(0, 4), QStringList(4, "Please enter the number of units."));
    EXPECT_EQ(dialogs.texts().value(4), "'abc' is not a valid number.");

    // An item without a bar code cannot print; one of another length only warns.
    dialogs.clear();
    fill(*form, "NOBARS", "2");
    // A missing bar code disables both buttons, and the next item, with a short code, has to
    // enable them again.
    EXPECT_FALSE(form->Button2->isEnabled());
    EXPECT_FALSE(form->Button3->isEnabled());
    fill(*form, "SHORT", "2");
    EXPECT_TRUE(form->Button2->isEnabled());
    EXPECT_EQ(dialogs.texts(), QStringList({"There is no barcode for this stock item.  Cannot print a label.",
                                            "The barcode may not be valid. It does not have 13 characters."}));

    // Before "Use printer" labels go to the default printer the status line names.
    fill(*form, "APPLES", "2");
    EXPECT_EQ(form->Label1->text(), "Current default printer is : Brother QL-700");
    printLabel(*form);
    EXPECT_EQ(printers.printed.value(0).printer, kDefaultPrinter);
    // Index 3 is the Dymo. Selecting it is followed by a click on Button1, which takes it as the
    // form's printer.
    form->ComboBox1->setCurrentIndex(3);
    form->Button1->click();
    EXPECT_EQ(form->Label1->text(), "Current printer is:  Dymo LabelWriter 450");
    printLabel(*form);
    EXPECT_EQ(printers.printed.value(0).printer, "Dymo LabelWriter 450");

    // A preview open refuses another label and leaving.
    dialogs.clear();
    form->Button3->click();
    report::PreviewWindow* preview = openPreview("Labels");
    // The test stops here without a preview, as the following lines dereference it.
    ASSERT_NE(preview, nullptr);
    // The preview carries the printer taken on the form, not the default one.
    EXPECT_EQ(preview->options().printer->resolve(), "Dymo LabelWriter 450");
    printers.printed.clear();
    // Printing and leaving are both tried with the preview open, and each must add one message and
    // print nothing.
    form->Button2->click();
    form->BitBtn1->click();
    EXPECT_TRUE(printers.printed.isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList({"The preview is already active.  Reselect it.",
                                            "The preview is still active.  Close it."}));
    preview->close();
    EXPECT_TRUE(form->FormCloseQuery());
    // The Dymo was the form's own choice: once leaving is allowed, the current printer is the
    // default again.
    EXPECT_EQ(report::currentPrinter(), kDefaultPrinter);
}

// Each form refuses Back while its labels preview is open in its own words.
TEST_F(PackLabels, BackIsRefusedInEachFormsWords)
{
    // Returns the messages given when `form` is asked to close while its preview is open.
    const auto refusal = [this](PackLabelsForm& form) {
        dialogs.clear();
        fill(form, "APPLES", "2");
        form.Button3->click();
        report::PreviewWindow* preview = openPreview("Labels");
        EXPECT_NE(preview, nullptr);
        // Cleared again after the preview opens, so that only the refusal to close is returned.
        dialogs.clear();
        const bool left = form.FormCloseQuery();
        // The preview is closed before the result is checked, because both forms use the caption
        // "Labels" and the next call's search could otherwise find this one.
        if (preview)
            preview->close();
        EXPECT_FALSE(left);
        return dialogs.texts();
    };
    auto quantity = open<TPrintQuantityLabelsForm>();
    EXPECT_EQ(refusal(*quantity), QStringList{"The preview is still active.  Close it."});
    auto weight = open<TPrintWeightLabelsForm>();
    EXPECT_EQ(refusal(*weight), QStringList{"The labels preview is still active.  Close it."});
}

TEST_F(PackLabels, TheHubOpensBothForms)
{
    int quantity = 0;
    int weight = 0;
    // The handlers answer the two dialogs, so each click returns at once. They count the openings
    // and check that the hub passes its company on.
    dialogs.onForm<TPrintQuantityLabelsForm>([&](TPrintQuantityLabelsForm& f) {
        ++quantity;
        EXPECT_EQ(f.iCoyCode, coy);
        return int(QDialog::Rejected);
    });
    dialogs.onForm<TPrintWeightLabelsForm>([&](TPrintWeightLabelsForm& f) {
        ++weight;
        EXPECT_EQ(f.iCoyCode, coy);
        return int(QDialog::Rejected);
    });
    stock::TMaterialsForm hub;
    hub.iCoyCode = coy;
    hub.runShow();
    // The hub's buttons are found by their captions, so a changed caption breaks this test.
    hub.button("Quantity labels")->click();
    hub.button("Weight labels")->click();
    EXPECT_EQ(quantity, 1);
    EXPECT_EQ(weight, 1);
}

TEST_F(PackLabels, PrintedLabelsReadAndScan)
{
    auto quantity = open<TPrintQuantityLabelsForm>();
    fill(*quantity, "HONEY", "3");
    printLabel(*quantity);
    // The path is copied because the next printLabel() clears the recorded jobs.
    const QString quantityPdf = printers.printed.value(0).pdf;
    auto weight = open<TPrintWeightLabelsForm>();
    weight->RadioGroup4->button(1)->click();
    fill(*weight, "BEEF", "1.25");
    printLabel(*weight);
    const QString weightPdf = printers.printed.value(0).pdf;
    for (const auto& [pdf, texts] : {std::pair{quantityPdf, QStringList{"Manuka honey", "Total Qty.", "24.00"}},
                                     std::pair{weightPdf, QStringList{"Beef mince", "NET WT. kg", "15.00"}}}) {
        // simplified() turns line breaks and runs of spaces into single spaces, so a phrase is
        // found even where the PDF text splits it.
        const QString text = testing_support::pdfText(pdf).simplified();
        for (const QString& expected : texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in: " << text.toStdString();
    }
    // Each label must scan as its own item's code, so a mix-up between the two files would show.
    EXPECT_EQ(testing_support::scannedCodes(quantityPdf), QStringList({"9400000000023"}));
    EXPECT_EQ(testing_support::scannedCodes(weightPdf), QStringList({"9300675024228"}));
    // With LABELS_PICTURES set to an existing folder, the labels and a picture of the form are
    // saved there to look at. Otherwise this step is skipped and the checks above are the whole
    // test.
    if (const QByteArray folder = qgetenv("LABELS_PICTURES"); !folder.isEmpty()) {
        // QFile::copy() does not replace an existing file, so an empty folder is needed to get new
        // PDFs.
        QFile::copy(quantityPdf, QDir(folder).filePath("quantity.pdf"));
        QFile::copy(weightPdf, QDir(folder).filePath("weight.pdf"));
        quantity->resize(1024, 768);
        quantity->grab().save(QDir(folder).filePath("quantity-form.png"));
    }
}

} // namespace labels_tests
