// Address labels as a user prints them: the customer's mailing label and the supplier's courier
// label on the Brother and the Dymo stock, their texts line by line (the fourth line with and
// without the third postal line, the attention line, the delivery address), pages and previews,
// the choosers' own words and guards, and the courier label saved as a PDF from its preview.
// With LABELS_PICTURES set to a folder, the choosers and the courier label are pictured there.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "labels/AddressLabels.h"
#include "labels/CourierSupplierLabelForm.h"
#include "labels/MailChangePrinterForm.h"
#include "labels/RadioGroup.h"
#include "support/Rows.h"
#include "support/TabStops.h"
#include "tests/labels/LabelsFixture.h"

namespace labels_tests {

using namespace labels;

namespace {

// The rotated texts of the page, as placed: line 1 first.
QStringList lines(const report::Document& doc)
{
    // A document without pages gives an empty list here, because value(0) falls back to a default
    // page with no items. A wrong rotation is reported with the text of the line concerned, and
    // the loop goes on to collect the rest.
    QStringList out;
    for (const report::Item& item : doc.pages.value(0).items) {
        EXPECT_EQ(item.rotation, 270) << item.text.toStdString();
        out << item.text;
    }
    return out;
}

} // namespace

// Every test starts with customers of company 1 and suppliers of companies 1 and 2, added afresh
// in SetUp. The tests then open a chooser for one code with open() and either print through
// print() or press its handlers directly, reading the result from the recorded print jobs, the
// open preview and the dialog texts.
class AddressLabels : public LabelsTest {
protected:
    void SetUp() override
    {
        LabelsTest::SetUp();
        addCustomer("LEE", "Ann", "B", "Lee", {"PO Box 12", "Devonport", "Auckland", "0744"});
        // The third postal line is empty on purpose: the fourth label line is made from that line
        // and the post zone, so this customer shows what is left when the first part is absent.
        addCustomer("NGATA", "Rewi", "", "Ngata", {"12 Quay Street", "Russell", "", "0202"});
        addCustomer("NOADDR", "Tom", "", "Noaddr", {});
        addSupplier(1, "ACME", "Acme Marine Supplies", "Ann", "Lee");
        addSupplier(1, "BOLTS", "Bolts Limited", "", "");
        addSupplier(2, "ACME", "Acme of another company", "Someone", "Else");
    }
    // A customer of company 1; without postal lines it has no address row.
    void addCustomer(const QString& code, const QString& first, const QString& initials, const QString& last,
                     const QStringList& postal)
    {
        // The key joins company and code, "1-LEE" for example, and goes into both CLIENTS and
        // CLIWIP so that the two rows belong together.
        const QString key = "1-" + code;
        insert("CLIENTS", {{"COYCODE", "1"}, {"CLICODE", code}, {"CLIENTCOY", key}, {"FNAME", first},
                           {"INITIALS", initials}, {"LNAME", last}, {"FULLNAME", first + " " + last}});
        // The list must be empty or hold at least four entries, the three postal lines and then
        // the post zone, since at() may not read past the end. A blank line is passed as "", as
        // for NGATA.
        if (!postal.isEmpty())
            insert("CLIWIP", {{"COYCODE", "1"}, {"CLICODE", code}, {"CLIENTCOY", key}, {"POSTADDR1", postal.at(0)},
                              {"POSTADDR2", postal.at(1)}, {"POSTADDR3", postal.at(2)}, {"POSTZONE", postal.at(3)}});
    }
    void addSupplier(int coy, const QString& code, const QString& name, const QString& first, const QString& last)
    {
        // Postal and physical addresses share no line, so a label that took the wrong one is seen
        // at once. The contact may be two empty names, as for BOLTS.
        testing_support::Rows(*connection, coy).supplier(code).name(name).contact(first, last)
            .postal("Private Bag 99", "Henderson", "Auckland")
            .set("PHY_ADDR1", "Unit 4, 18 Wharf Road").set("PHY_ADDR2", "Te Atatu").set("PHY_ADDR3", "Auckland 0610")
            .add();
    }
    template <class Chooser>
    std::unique_ptr<Chooser> open(const QString& key)
    {
        auto chooser = std::make_unique<Chooser>();
        chooser->iCoyCode = coy;
        // The two choosers keep their key in differently named fields. With if constexpr the
        // branch not taken is never compiled for that chooser, where its field need not exist; a
        // plain if would not build.
        if constexpr (std::is_same_v<Chooser, TMailChangePrinterForm>)
            chooser->sCliCode = key;
        else
            chooser->sSuppCode = key;
        // The company and the code are set before the form is shown, so whatever it does on
        // showing already has them.
        chooser->runShow();
        return chooser;
    }
    // The label printed on `entry` of the type group: its document (nullopt when nothing printed).
    std::optional<report::Document> print(AddressLabelChooser& chooser, int entry)
    {
        chooser.TypeGroup->button(entry)->click();
        // Earlier jobs are dropped first, so that what is found afterwards comes from this press
        // alone. It also means a test cannot count jobs across two calls of print().
        printers.printed.clear();
        chooser.Button2Click();
        if (printers.printed.isEmpty())
            return std::nullopt;
        // More than one job is reported as a failure, but the first document is still returned so
        // that the caller can go on checking it.
        EXPECT_EQ(printers.printed.size(), 1);
        return printers.printed.first().doc;
    }
};

TEST_F(AddressLabels, EachChooserHasOneGroupOfTypesWithItsOwnWords)
{
    struct Case {
        std::unique_ptr<AddressLabelChooser> chooser;
        const char* heading;
        const char* take;
        bool thistle;
    };
    Case cases[] = {
        {open<TMailChangePrinterForm>("LEE"), "Select printer", "Select F2", false},
        {open<TCourierSupplierLabelForm>("ACME"), "Available printers", "Select printer F2", true},
    };
    // The cases are taken by reference because each owns its chooser through a unique_ptr and
    // cannot be copied.
    for (Case& c : cases) {
        AddressLabelChooser& chooser = *c.chooser;
        SCOPED_TRACE(c.take);
        EXPECT_EQ(chooser.windowTitle(), "Select printer to print mailing label(s)");
        EXPECT_EQ(chooser.Label2->text(), c.heading);
        EXPECT_EQ(chooser.Button1->text(), c.take);
        EXPECT_EQ(chooser.Button2->text(), "Print F7");
        EXPECT_EQ(chooser.Button3->text(), "Preview F8");
        EXPECT_EQ(chooser.BitBtn1->text(), "E&xit");
        EXPECT_EQ(chooser.TypeGroup->title(), "  Label type and size  ");
        ASSERT_EQ(chooser.TypeGroup->count(), 2);
        EXPECT_EQ(chooser.TypeGroup->button(0)->text(), "Brother QL-series (90mm * 29mm)");
        EXPECT_EQ(chooser.TypeGroup->button(1)->text(), "Dymo - 400 series  (89mm * 36mm)");
        EXPECT_EQ(chooser.TypeGroup->itemIndex(), 0);
        EXPECT_TRUE(chooser.TypeGroup->isVisibleTo(&chooser));
        // These four groups exist in the address choosers too but must stay hidden, as TypeGroup
        // does their work. isVisibleTo() tells whether a widget would show with its chooser, so
        // the answer does not depend on the chooser being on screen.
        for (RadioGroup* familyOrSize : {chooser.RadioGroup2, chooser.RadioGroup1, chooser.RadioGroup3, chooser.RadioGroup4})
            EXPECT_FALSE(familyOrSize->isVisibleTo(&chooser));
        EXPECT_EQ(chooser.Label1->text(), "Current default printer is : Brother QL-700");
        EXPECT_EQ(chooser.helpFile(), "REZoda60.riz");
        EXPECT_EQ(chooser.helpContext(), 1890);
        // Tab runs from the printers through the label types to the buttons.
        chooser.show();
        const QList<QWidget*> stops = testing_support::tabStops(chooser.ComboBox1);
        // Stopping here when there are too few stops keeps the at() calls below within the list.
        // The last three are counted from the end, so the number of stops inside the type group
        // does not matter.
        ASSERT_GE(stops.size(), 5);
        EXPECT_EQ(stops.at(1), chooser.Button1);
        EXPECT_TRUE(chooser.TypeGroup->isAncestorOf(stops.at(2)));
        EXPECT_EQ(stops.mid(stops.size() - 3), (QList<QWidget*>{chooser.Button2, chooser.Button3, chooser.BitBtn1}));
        chooser.hide();
        // Comparing the two truth values checks both directions: the courier chooser must have
        // this colour and the mailing chooser must not.
        EXPECT_EQ(chooser.palette().color(QPalette::Window) == QColor(216, 191, 216), c.thistle);
        const QString pictures = qEnvironmentVariable("LABELS_PICTURES");
        if (!pictures.isEmpty()) {
            QDir().mkpath(pictures);
            chooser.grab().save(QDir(pictures).filePath(QString("%1.png").arg(c.thistle ? "courier-chooser" : "mailing-chooser")));
        }
    }
}

TEST_F(AddressLabels, MailingLabelsPrintTheNameAndPostalAddressOnBothStocks)
{
    // The margin is what the page adds to the left and top of each control, and points is the font
    // size of the four address lines.
    struct Case {
        int entry;
        const char* layout;
        QSizeF page;
        double margin;
        double points;
        bool maximised;
    };
    const Case cases[] = {
        {0, "TClientsLabelForm", {29.1, 90.0}, 0, 10, false},
        {1, "TDymoClientsLabelForm", {37.8, 90.0}, 1, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        auto chooser = open<TMailChangePrinterForm>("LEE");
        const std::optional<report::Document> doc = print(*chooser, c.entry);
        ASSERT_TRUE(doc);
        // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare their
        // addresses.
        EXPECT_STREQ(chooser->chosenLayout().className, c.layout);
        EXPECT_EQ(doc->pageSize, c.page);
        EXPECT_EQ(doc->title, "Mailing Labels");
        ASSERT_EQ(doc->pageCount(), 1);
        EXPECT_EQ(lines(*doc), (QStringList{"        Ann B Lee", "       PO Box 12", "       Devonport",
                                            "       Auckland 0744"}));
        // Line 1 lies nearest the label's right edge, line 4 nearest its left; all run down from
        // the top, in bold Arial of the stock's size.
        const QList<report::Item>& items = doc->pages.first().items;
        const QList<Control>& controls = chooser->chosenLayout().controls;
        // Items are matched to the layout's controls by position, so both lists must keep the same
        // order. On the Dymo stock, with margin 1, a control's left of 10 would have to be found
        // at 11.
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(items.at(i).rect.left(), c.margin + controls.at(i).left, 1e-9);
            EXPECT_NEAR(items.at(i).rect.top(), c.margin + controls.at(i).top, 1e-9);
            EXPECT_TRUE(items.at(i).font.bold());
            EXPECT_EQ(items.at(i).font.pointSizeF(), c.points);
            // The mask removes the vertical part of the alignment, which this check leaves open.
            EXPECT_EQ(items.at(i).alignment & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        }
        // With the text turned by 270 degrees the lines stack across the width of the page, so a
        // later line has a smaller left and not a larger top.
        EXPECT_GT(items.at(0).rect.left(), items.at(3).rect.left());
        EXPECT_EQ(chooser->TypeGroup->itemIndex(), c.entry) << "the group keeps its entry after printing";

        // The preview: Dymo maximised, Brother in a window, neither offering a save.
        chooser->Button3Click();
        report::PreviewWindow* preview = openPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(bool(preview->windowState() & Qt::WindowMaximized), c.maximised);
        EXPECT_EQ(preview->options().exports, 0);
        // The preview must show the same texts as the job printed just before, from the same
        // chooser and entry.
        EXPECT_EQ(preview->document().texts(), doc->texts());
        preview->close();
    }

    // Without a third postal line the fourth line is eight blanks and the post zone.
    auto chooser = open<TMailChangePrinterForm>("NGATA");
    const auto doc = print(*chooser, 1);
    ASSERT_TRUE(doc);
    EXPECT_EQ(lines(*doc), (QStringList{"        Rewi Ngata", "       12 Quay Street", "       Russell",
                                        "        0202"}));
}

TEST_F(AddressLabels, CourierLabelsPrintTheDeliveryAddressAndTheContact)
{
    for (int entry : {0, 1}) {
        SCOPED_TRACE(entry);
        auto chooser = open<TCourierSupplierLabelForm>("ACME");
        const auto doc = print(*chooser, entry);
        ASSERT_TRUE(doc);
        EXPECT_STREQ(chooser->chosenLayout().className, entry == 0 ? "TSupplierQLLabelForm" : "TDymoSuppCourierLabelForm");
        EXPECT_EQ(doc->pageSize, entry == 0 ? QSizeF(29.1, 90.0) : QSizeF(37.8, 90.0));
        // Company 1's supplier, its delivery address (never the postal one), and the contact.
        EXPECT_EQ(lines(*doc), (QStringList{"        Acme Marine Supplies", "       Unit 4, 18 Wharf Road",
                                            "       Te Atatu", "       Auckland 0610", "  Attn Ann Lee"}));
        // The attention line starts half-way down, beside line 4, in plain type.
        const report::Item& attention = doc->pages.first().items.at(4);
        const report::Item& line4 = doc->pages.first().items.at(3);
        EXPECT_FALSE(attention.font.bold());
        EXPECT_EQ(attention.font.pointSizeF(), 10);
        // The page is 90 high, so 45 is its middle.
        EXPECT_GT(attention.rect.top(), 45);
        EXPECT_NEAR(attention.rect.left(), line4.rect.left() + (entry == 0 ? 0.0 : 0.2), 1e-9);

        // A supplier without a contact prints no attention text.
        chooser->sSuppCode = "BOLTS";
        const auto bolts = print(*chooser, entry);
        ASSERT_TRUE(bolts);
        EXPECT_EQ(lines(*bolts).value(0), "        Bolts Limited");
        // value(4) gives an empty string both for an item with no text and for no fifth item, so
        // either form of a missing attention line passes.
        EXPECT_EQ(lines(*bolts).value(4), "");
    }
}

TEST_F(AddressLabels, NothingPrintsWithoutTheCustomerOrSupplierOrAnAddressRow)
{
    struct Case {
        const char* name;
        std::unique_ptr<AddressLabelChooser> chooser;
    };
    // The customer cases fail at different points: NOBODY has no CLIENTS row at all, while NOADDR
    // has one but no CLIWIP row to go with it.
    Case cases[] = {
        {"unknown customer", open<TMailChangePrinterForm>("NOBODY")},
        {"customer without an address row", open<TMailChangePrinterForm>("NOADDR")},
        {"no customer code", open<TMailChangePrinterForm>("")},
        {"unknown supplier", open<TCourierSupplierLabelForm>("NOBODY")},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int entry : {0, 1})
            EXPECT_FALSE(print(*c.chooser, entry));
        // Unlike printing, which makes no job, the preview still opens, and it holds a document of
        // no pages.
        c.chooser->Button3Click();
        report::PreviewWindow* preview = openPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->document().pageCount(), 0);
        preview->close();
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
}

TEST_F(AddressLabels, AnOpenPreviewRefusesPrintPreviewAndLeavingInEachChoosersWords)
{
    struct Case {
        std::unique_ptr<AddressLabelChooser> chooser;
        QString busy;
        QString stillOpen;
    };
    Case cases[] = {
        {open<TMailChangePrinterForm>("LEE"), kMailLabelActive, kMailLabelStillActive},
        {open<TCourierSupplierLabelForm>("ACME"), kCourierPreviewActive, kCourierPreviewStillActive},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.busy.toStdString());
        dialogs.clear();
        AddressLabelChooser& chooser = *c.chooser;
        // F8 opens the preview that stays open during the refusals below; the key handler returns
        // true when it has dealt with the key.
        ASSERT_TRUE(chooser.FormKeyDown(Qt::Key_F8));
        ASSERT_NE(openPreview(), nullptr);
        printers.printed.clear();
        chooser.FormKeyDown(Qt::Key_F7);
        chooser.Button3Click();
        EXPECT_FALSE(chooser.runClose());
        EXPECT_TRUE(printers.printed.isEmpty());
        // The order follows the three attempts: F7 and the preview button are each answered with
        // the busy text, and closing with the other one.
        EXPECT_EQ(dialogs.texts(), (QStringList{c.busy, c.busy, c.stillOpen}));
        // Three refusals with two beeps each make six.
        EXPECT_EQ(dialogs.beeps(), 6);
        openPreview()->close();
        // The same key that was refused now prints, which shows that closing the preview is enough
        // to release the chooser.
        EXPECT_TRUE(chooser.FormKeyDown(Qt::Key_F7));
        EXPECT_EQ(printers.printed.size(), 1);
        EXPECT_TRUE(chooser.runClose());
    }
}

TEST_F(AddressLabels, TheDymoCourierLabelIsSavedAsAPdfFromItsPreview)
{
    auto chooser = open<TCourierSupplierLabelForm>("ACME");
    chooser->TypeGroup->button(0)->click();
    chooser->Button3Click();
    ASSERT_NE(openPreview(), nullptr);
    EXPECT_EQ(openPreview()->options().exports, 0) << "the Brother courier label offers no save";
    openPreview()->close();

    chooser->TypeGroup->button(1)->click();
    chooser->Button3Click();
    report::PreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    // The comparison is with the whole value, so PDF must be the one format offered.
    EXPECT_EQ(preview->options().exports, int(report::ExportFormat::Pdf));
    const QString pdf = QDir(pdfs.path()).filePath("courier.pdf");
    ASSERT_TRUE(preview->saveAs(pdf));
    // simplified() turns each run of blanks and line breaks into one blank, so the indents of the
    // label lines do not get in the way of the searches below.
    const QString text = testing_support::pdfText(pdf).simplified();
    for (const char* expected : {"Acme Marine Supplies", "Unit 4, 18 Wharf Road", "Te Atatu", "Auckland 0610", "Attn Ann Lee"})
        EXPECT_TRUE(text.contains(expected)) << expected << " not in: " << text.toStdString();
    // The supplier's postal address starts with these words, so finding them would mean that the
    // wrong address was printed.
    EXPECT_FALSE(text.contains("Private Bag"));

    const QString pictures = qEnvironmentVariable("LABELS_PICTURES");
    if (!pictures.isEmpty()) {
        QDir().mkpath(pictures);
        const QString target = QDir(pictures).filePath("courier-label.png");
        // QFile::copy does not overwrite an existing file, so a picture left by an earlier run has
        // to go first.
        QFile::remove(target);
        QFile::copy(testing_support::pageImage(pdf), target);
    }
}

} // namespace labels_tests
