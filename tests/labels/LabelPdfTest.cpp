// Tickets as the printer receives them: each kind printed to the test printers' PDF files, read
// back as text (pdftotext), and the bars rendered (pdftoppm) and read by a scanner (zbarimg).
#include <QDir>

#include "labels/ItemChangePrinterForm.h"
#include "labels/MatBarChangePrinterForm.h"
#include "labels/MatBarNPChangePrinterForm.h"
#include "labels/MatChangePrinterForm.h"
#include "labels/RadioGroup.h"
#include "tests/labels/LabelsFixture.h"

namespace labels_tests {

using namespace labels;

using testing_support::scannedCodes;

// Drives a chooser as a user would, from the code to the family and size buttons to printing, and
// hands the resulting PDF to outside tools. One test compares the text found in it, the other the
// codes scanned from its bars, so a layout is judged by its output and not by the document it was
// built from.
class LabelPdf : public LabelsTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the rows below are added through it.
        LabelsTest::SetUp();
        addItem("ANCHOR5", {{"MATDESC", "Anchor 5 kg"}, {"MATPRICE", 80.0}, {"BARCODE", "9300675024228"}});
        addItem("ROPE", {{"MATDESC", "Rope"}});
        addDetail("ROPE", "ROPE-RED", "9400000000017", "Rope red", 12.5);
    }
    // Prints on `family` and `size` from `chooser`; returns the PDF the printer was sent.
    QString print(LabelChooser& chooser, const QString& code, int family, int size)
    {
        // Company and code are set before the form is shown, in the order the stock screens use.
        chooser.iCoyCode = coy;
        chooser.sMatCode = code;
        chooser.runShow();
        // The family comes first, since each family has its own group of sizes. The number serves
        // both as button index and as Family value: 0 is Brother, 1 Zebra and 2 Dymo, as the case
        // names show.
        chooser.RadioGroup2->button(family)->click();
        chooser.sizeGroup(Family(family))->button(size)->click();
        // Leaves only this call's job in the list, so first() cannot return a PDF from an earlier
        // case.
        printers.printed.clear();
        chooser.Button2Click();
        // ASSERT macros need a function returning void, so the failure is recorded by hand and an
        // empty path returned.
        if (printers.printed.size() != 1) {
            ADD_FAILURE() << "nothing printed";
            return {};
        }
        return printers.printed.first().pdf;
    }
};

TEST_F(LabelPdf, EachTicketKindPrintsItsCodeDescriptionAndPrice)
{
    struct Case {
        const char* name;
        // Held by base pointer because the cases use different chooser classes.
        std::unique_ptr<LabelChooser> chooser;
        QString code;
        // Button positions counted from 0: family 1 with size 0 is the first Zebra size, 40 x 28.
        int family;
        int size;
        QStringList texts;
        bool priced;
    };
    Case cases[] = {
        {"price, Zebra 40 x 28", std::make_unique<TMatChangePrinterForm>(), "ANCHOR5", 1, 0,
         {"ANCHOR5", "Anchor 5 kg", "$80.00"}, true},
        {"price, Brother 29 x 30.5 rotated", std::make_unique<TMatChangePrinterForm>(), "ANCHOR5", 0, 0,
         {"ANCHOR5", "Anchor 5 kg", "$80.00"}, true},
        {"price, Dymo 36 x 89 rotated", std::make_unique<TMatChangePrinterForm>(), "ANCHOR5", 2, 1,
         {"ANCHOR5", "Anchor 5 kg", "$80.00"}, true},
        {"bar code, Zebra 61 x 36", std::make_unique<TMatBarChangePrinterForm>(), "ANCHOR5", 1, 1,
         {"ANCHOR5", "Anchor 5 kg", "$80.00"}, true},
        {"no price, Dymo 32 x 57", std::make_unique<TMatBarNPChangePrinterForm>(), "ANCHOR5", 2, 0,
         {"ANCHOR5", "Anchor 5 kg"}, false},
        {"item, Brother 62 x 30.5", std::make_unique<TItemChangePrinterForm>(), "9400000000017", 0, 1,
         {"ROPE-RED", "Rope red", "$12.50"}, true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = print(*c.chooser, c.code, c.family, c.size);
        // Folds line breaks and runs of blanks into single blanks, so a description still matches
        // when pdftotext splits it or pads it.
        const QString text = testing_support::pdfText(pdf).simplified();
        for (const QString& expected : c.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in: " << text.toStdString();
        // Works both ways: a priced ticket must hold a dollar sign, and the no-price one must not
        // hold any.
        EXPECT_EQ(text.contains('$'), c.priced) << text.toStdString();
    }
}

TEST_F(LabelPdf, PrintedBarsScanAsTheStoredCode)
{
    struct Case {
        const char* name;
        std::unique_ptr<LabelChooser> chooser;
        int family;
        int size;
    };
    // Covers upright bars, bars turned to run down the label, and bars printed without blank
    // margins.
    Case cases[] = {
        {"bar code, Zebra 61 x 36", std::make_unique<TMatBarChangePrinterForm>(), 1, 1},
        {"bar code, Dymo 36 x 89, bars top to bottom", std::make_unique<TMatBarChangePrinterForm>(), 2, 1},
        {"no price, Brother 29 x 30.5, no quiet zones", std::make_unique<TMatBarNPChangePrinterForm>(), 0, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole list is compared, so an unread bar code, a misread one or a second one on the
        // label fails alike.
        EXPECT_EQ(scannedCodes(print(*c.chooser, "ANCHOR5", c.family, c.size)), QStringList({"9300675024228"}));
    }
}

} // namespace labels_tests
