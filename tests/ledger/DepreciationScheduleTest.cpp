// The depreciation schedule: its figures for every asset or one, every year or one (a year
// holds the shorter first period of an asset entered after the years it was bought in, so the
// year's total agrees with the yearly total kept for it), the printed PDF with its bands and
// totals, and the dialog as opened from the depreciation control screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "ledger/AllAssetsReport.h"
#include "ledger/AssetListForm.h"
#include "ledger/AssetRegister.h"
#include "ledger/DepSchedForm.h"
#include "ledger/Depreciation.h"
#include "ledger/DepreciationSchedule.h"
#include "ledger/Depreciation_Control_Form.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/RecordNavigator.h"
#include "support/DataFixture.h"
#include "support/OpenPreview.h"
#include "support/ReportFit.h"
#include "support/Rows.h"
#include "support/ScreenFit.h"
#include "tests/ledger/AssetsCompany.h"

namespace depreciation_schedule_tests {
namespace {

using namespace ledger;
using sys::Money;

// Turns a literal or a figure read from the database into Money, so amounts are compared as money
// and not as raw doubles.
Money m(double value)
{
    return Money::fromDouble(value);
}

// The keys run lathe, forklift, trailer, while the purchases run forklift (2013), trailer (2014),
// lathe (2015). The dialog's navigator goes by key and the schedule prints in the second order, so
// the two orders can't be mistaken for each other in the checks below.
const QString Lathe = "1-700-101-1";
const QString Forklift = "1-700-102-1";
const QString Trailer = "1-700-103-1";

// Three assets of Harbour Marine (1 April to 31 March years): a forklift bought on 10 June 2013
// and entered with its two earlier years filled in, a trailer sold without ever being
// depreciated, and a lathe bought on 15 June 2015; the yearly runs of 2015/2016 and 2016/2017.
// A second company has an asset with the lathe's key and a row of its own.
class DepreciationScheduleTest : public testing_support::DataFixture {
protected:
    // The order matters: the base fixture comes first because everything after it uses the
    // connection, and the three assets of company 1 must exist before the yearly runs that
    // depreciate them.
    void SetUp() override
    {
        DataFixture::SetUp();
        ledger_tests::assetsCompany(*connection, "2015/2016");
        // Sold for 500 against a value still at the full price of 600, hence the loss of 100. The
        // sale falls within 2015/2016, and the runs add no rows for this asset, so it stands for
        // an asset that is listed with a zero total.
        asset(1, Trailer, "Trailer", {2014, 8, 1}, 600, "SL",
              {{"DISPOSED", 1}, {"DIS_DATE", QDate(2016, 1, 20)}, {"DIS_PRICE", 500.0}, {"GLDISPOSAL", -100.0}});
        asset(1, Lathe, "Lathe", {2015, 6, 15}, 1200, "SL");
        // Given here by its short code 102; the later checks find it under the full key
        // 1-700-102-1.
        const EarlierAsset forklift{"102", "Forklift", {2013, 6, 10}, m(1000), "DV", sys::Percent::fromDouble(20), {}, {}};
        // The entry date lies in 2015/2016, so the two years before it, 2013/2014 and 2014/2015,
        // are filled in at this point and the runs below carry on from a value of 666.66.
        EXPECT_EQ(addEarlierAsset(*connection, 1, forklift, QDate(2016, 1, 1)), EarlierAssetResult::Saved);
        for (const QString year : {"2015/2016", "2016/2017"})
            EXPECT_TRUE(ledger::runYear(*connection, 1, year, QDate(2017, 5, 1)).completed) << year.toStdString();
        // The same key under company 2, with a depreciation of 999.00 that can appear in company
        // 1's figures only if a query leaves out the company code.
        asset(2, Lathe, "Other company's lathe", {2015, 6, 15}, 5000, "SL");
        insert("DEPDETAILS", {{"COYCODE", 2}, {"SRCHCODE", Lathe}, {"PER_BEG", QDate(2015, 4, 1)},
                              {"PER_END", QDate(2016, 3, 31)}, {"DEP_AMOUNT", 999.0}, {"CUR_VALUE", 4001.0}});
    }
    // Inserts an asset that starts undepreciated, with its current value equal to its price, at a
    // rate of 20. Entries in more replace the defaults of the same name, which is how the
    // trailer's DISPOSED becomes 1.
    void asset(int coy, const QString& key, const QString& description, QDate purchased, double price,
               const QString& method, const QVariantMap& more = {})
    {
        QVariantMap row{{"COYCODE", coy}, {"SRCHCODE", key},     {"ITEMDESC", description}, {"PUR_DATE", purchased},
                        {"PUR_PRICE", price}, {"CUR_VALUE", price}, {"DEP_RATE", 20},       {"DEPMETHOD", method},
                        {"DOM_PER", 0},       {"DISPOSED", 0},      {"POOLED", 0}};
        row.insert(more);
        insert("DEPITEM", row);
    }
    // Reads the yearly total of company 1 from DEPYRS, a separate record from the DEPDETAILS rows,
    // so comparing the two shows that they agree.
    Money yearTotal(const QString& key)
    {
        return m(scalar("SELECT TOTDEP FROM DEPYRS WHERE COYCODE = 1 AND DEPYEAR = ?", {key}).toDouble());
    }
    // Builds the report afresh and writes it into the test's own folder, returning the path for
    // the text extraction. The report is taken by reference because build also fills in its
    // fields, such as the total.
    QString pdf(TAllAssetsReport& report, const QString& name)
    {
        const QString path = QDir(folder).filePath(name);
        report::exportPdf(report.build(*connection), path);
        return path;
    }
};

TEST_F(DepreciationScheduleTest, FiguresForEveryAssetOrOneAndEveryYearOrOne)
{
    // Forklift: 166.67 for ten months of 2013/2014, then 20 % of 833.33, 666.66 and 533.33;
    // lathe: ten months of 1200 at 20 %, then a whole year.
    struct Case {
        const char* name;
        // An empty year means every year and an empty asset means every asset.
        QString year, asset;
        QStringList assets;
        // Number of depreciation rows for each asset, in step with assets; totals follows the same
        // positions.
        QList<int> lines;
        QList<double> totals;
        double total;
    };
    // An asset without rows in the chosen year is still listed with a zero total, whereas an
    // unknown asset code gives no assets at all. Example for 2016/2017: the forklift's 20 % of
    // 533.33 is 106.67 and the lathe's 20 % of 1200 is 240, together 346.67. A year text that
    // yields no dates must match nothing rather than fall back to every year.
    const Case cases[] = {
        {"every asset, every year", "", "", {Forklift, Trailer, Lathe}, {4, 0, 2}, {573.34, 0, 440}, 1013.34},
        {"the year an earlier asset was bought in", "2013/2014", "", {Forklift, Trailer, Lathe}, {1, 0, 0}, {166.67, 0, 0}, 166.67},
        {"a year of the runs", "2016/2017", "", {Forklift, Trailer, Lathe}, {1, 0, 1}, {106.67, 0, 240}, 346.67},
        {"one asset, every year", "", Lathe, {Lathe}, {2}, {440}, 440},
        {"one asset, one year", "2015/2016", Lathe, {Lathe}, {1}, {200}, 200},
        {"a year without rows", "2020/2021", "", {Forklift, Trailer, Lathe}, {0, 0, 0}, {0, 0, 0}, 0},
        {"a year text without dates", "2015", "", {Forklift, Trailer, Lathe}, {0, 0, 0}, {0, 0, 0}, 0},
        {"a code of no asset", "", "1-700-999-1", {}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Schedule s = depreciationSchedule(*connection, {1, c.year, c.asset});
        EXPECT_EQ(s.busName, "Harbour Marine");
        QStringList codes;
        QList<int> lines;
        QList<double> totals;
        for (const ScheduleAsset& a : s.assets) {
            codes << a.code;
            lines << int(a.lines.size());
            totals << a.total.toDouble();
            // Adds up the rows independently, so an asset's total is checked against what is
            // listed under it as well as against the expected figure.
            Money sum;
            for (const ScheduleLine& line : a.lines)
                sum += line.amount;
            EXPECT_EQ(sum, a.total) << a.code.toStdString();
        }
        // Compares the order as well as the content: earliest purchase first.
        EXPECT_EQ(codes, c.assets);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(totals, c.totals);
        EXPECT_EQ(s.total, m(c.total));
    }

    // Every year the list offers prints the total kept for it.
    const QStringList years = scheduleYears(*connection, 1);
    // The first two years come from the forklift's filled-in history and the last two from the
    // runs.
    EXPECT_EQ(years, (QStringList{"2013/2014", "2014/2015", "2015/2016", "2016/2017"}));
    for (const QString& year : years)
        EXPECT_EQ(depreciationSchedule(*connection, {1, year, {}}).total, yearTotal(year)) << year.toStdString();

    // The rows' own figures and the sale.
    const Schedule all = depreciationSchedule(*connection, {1, {}, {}});
    // Index 0 is the forklift and index 1 the trailer, as established by the order checked above.
    // The forklift's first period begins on its purchase date, not on 1 April, and leaves 1000 -
    // 166.67 = 833.33.
    const ScheduleLine& first = all.assets[0].lines[0];
    EXPECT_EQ(first.begin, QDate(2013, 6, 10));
    EXPECT_EQ(first.end, QDate(2014, 3, 31));
    EXPECT_EQ(first.value, m(833.33));
    EXPECT_EQ(all.assets[0].lines[3].value, m(426.66));
    // An unsold asset carries an invalid date, which the printed report turns into a blank.
    EXPECT_FALSE(all.assets[0].disposedOn.isValid());
    EXPECT_EQ(all.assets[1].disposedOn, QDate(2016, 1, 20));
    EXPECT_EQ(all.assets[1].salePrice, m(500));
    EXPECT_EQ(all.assets[1].gainOrLoss, m(-100));

    // A July year takes the rows that end on 30 June.
    connection->exec("UPDATE CBDEPCNTR SET FINYRBEG_M = 7, FINYREND_D = 30, FINYREND_M = 6");
    // The trailer gets the one row that fits a July to June year. The rows of the forklift and the
    // lathe end on 31 March and so drop out, leaving a total of exactly 120 for 2015/2016.
    insert("DEPDETAILS", {{"COYCODE", 1}, {"SRCHCODE", Trailer}, {"PER_BEG", QDate(2015, 7, 1)},
                          {"PER_END", QDate(2016, 6, 30)}, {"DEP_AMOUNT", 120.0}, {"CUR_VALUE", 480.0}});
    const Schedule july = depreciationSchedule(*connection, {1, "2015/2016", {}});
    EXPECT_EQ(july.yearBegin, QDate(2015, 7, 1));
    EXPECT_EQ(july.total, m(120));
}

TEST_F(DepreciationScheduleTest, ThePrintedScheduleShowsItsBandsAndTotals)
{
    TAllAssetsReport all;
    all.iCoyCode = 1;
    const report::Document doc = all.build(*connection);
    // The total is a field that build fills in, so it can be read only after the call above.
    EXPECT_EQ(all.dTotDep, m(1013.34));
    EXPECT_TRUE(all.sBegDate.isEmpty());
    const QStringList texts = doc.texts();
    // These are compared with whole text items exactly as the report holds them, double spaces and
    // trailing blanks included. The PDF checks further down use single spaces because simplified()
    // collapses the runs.
    for (const QString text : {"Depreciation schedule for:  Harbour Marine", "All assets", "Asset", "Purchased :",
                               "Purchase price :", "Disposed of :", "Disposal price :", "Gain/Loss on disposal :",
                               "Year begins", "Year ends", "Depreciation amount", "Adjusted tax value",
                               "Total depreciation for this asset :", "Page :", "Printed on : ",
                               "Total Depreciation : "})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    EXPECT_EQ(testing_support::textsWiderThanTheirBox(doc, {report::BandKind::Title, report::BandKind::GroupHeader,
                                                            report::BandKind::Detail, report::BandKind::GroupFooter,
                                                            report::BandKind::Summary, report::BandKind::PageFooter}),
              QStringList());

    // Reads the text back from a real PDF file, so the export is tested along with the document in
    // memory.
    const QString text = testing_support::pdfText(pdf(all, "schedule-all.pdf"), true).simplified();
    // Keeps a copy for viewing when the environment variable names a folder; otherwise nothing is
    // written outside the test folder.
    if (const QString keep = qEnvironmentVariable("LEDGER_SCREENSHOTS"); !keep.isEmpty())
        report::exportPdf(doc, QDir(keep).filePath("schedule-all.pdf"));
    // In print order: the forklift with its four rows, the trailer's sale and no rows, the lathe.
    for (const QString& band : {
             // Each string spans neighbouring items, so it also checks that they follow one
             // another. The heading "Adjusted tax value" directly followed by a total of 0.00
             // shows that the trailer has no rows in between.
             QStringLiteral("Depreciation schedule for: Harbour Marine All assets"),
             QStringLiteral("Asset Forklift Purchased : 10 June 2013 Purchase price : 1000.00"),
             QStringLiteral("10 June 2013 31 March 2014 166.67 833.33"),
             QStringLiteral("1 April 2016 31 March 2017 106.67 426.66"),
             QStringLiteral("Total depreciation for this asset : 573.34"),
             QStringLiteral("Disposed of : 20 January 2016 Disposal price : 500.00 Gain/Loss on disposal : -100.00"),
             QStringLiteral("Adjusted tax value Total depreciation for this asset : 0.00"),
             QStringLiteral("1 April 2015 31 March 2016 200.00 1000.00"),
             QStringLiteral("Total depreciation for this asset : 440.00"),
             QStringLiteral("Total Depreciation : 1013.34"),
             QStringLiteral("Printed on : 29 February 2028 Page : 1")}) {
        EXPECT_TRUE(text.contains(band)) << band.toStdString() << "\n" << text.toStdString();
    }
    // An asset not sold shows no sale date and nothing for its price and gain.
    EXPECT_TRUE(text.contains("Disposed of : Disposal price : 0.00")) << text.toStdString();
    // The amount of company 2's row for the same asset key.
    EXPECT_FALSE(text.contains("999.00"));

    struct Case {
        const char* name;
        QString year, asset;
        // Texts that must be absent show that the filter works. In the 2015/2016 case, 166.67
        // would come from either of the forklift's first two years, and "2016 31 March 2017" from
        // a row of the following year. The search is case-sensitive, so hiding "Asset" doesn't
        // clash with "Selected asset."
        QStringList shown, hidden;
    };
    const Case cases[] = {
        {"one year", "2015/2016", "",
         {"All assets", "Total depreciation for this asset : 133.33", "1 April 2015 31 March 2016 200.00 1000.00",
          "Total Depreciation : 333.33"},
         {"166.67", "2016 31 March 2017"}},
        {"one asset", "", Lathe,
         {"Selected asset.", "Asset Lathe", "1 April 2016 31 March 2017 240.00 760.00", "Total Depreciation : 440.00"},
         {"Forklift", "Trailer"}},
        {"one asset, one year", "2016/2017", Lathe,
         {"Selected asset.", "Asset Lathe", "Total depreciation for this asset : 240.00", "Total Depreciation : 240.00"},
         {"1 April 2015", "Forklift"}},
        {"no such asset", "", "1-700-999-1",
         {"Depreciation schedule for: Harbour Marine Selected asset.", "Total Depreciation : 0.00"},
         {"Asset", "Year begins"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TAllAssetsReport report;
        report.iCoyCode = 1;
        report.sYearSelected = c.year;
        report.sAssetCode = c.asset;
        // c refers to an element of the array itself, so the pointer difference is its index and
        // each case gets its own file, schedule-0.pdf to schedule-3.pdf.
        const QString shown = testing_support::pdfText(pdf(report, QString("schedule-%1.pdf").arg(&c - cases)), true).simplified();
        for (const QString& s : c.shown)
            EXPECT_TRUE(shown.contains(s)) << s.toStdString() << "\n" << shown.toStdString();
        for (const QString& s : c.hidden)
            EXPECT_FALSE(shown.contains(s)) << s.toStdString();
    }
}

TEST_F(DepreciationScheduleTest, ManyAssetsRunOverPagesWithTheirNumbers)
{
    // Fourteen repeats of 15 characters make 210, cut to 200. The cut falls right after a "Wheel",
    // so the text has no trailing blank that could upset the exact comparisons below.
    const QString longest = QString("Wheel balancer ").repeated(14).left(200);
    // Keys 1-700-500-1 to 1-700-539-1. They are added after the runs and so have no rows, which
    // leaves the grand total at 1013.34.
    for (int i = 0; i < 40; ++i)
        asset(1, QString("1-700-5%1-1").arg(i, 2, 10, QLatin1Char('0')), longest, {2016, 5, 1}, 100, "SL");
    TAllAssetsReport report;
    report.iCoyCode = 1;
    const report::Document doc = report.build(*connection);
    // An assertion that stops the test, because the second page is indexed directly below.
    ASSERT_GT(doc.pageCount(), 5);
    // The longest description prints whole, on lines of its own above the purchase.
    EXPECT_EQ(doc.texts().count(longest), 40);
    EXPECT_EQ(testing_support::textsWiderThanTheirBox(doc, {report::BandKind::GroupHeader}), QStringList());
    for (const report::Item& item : doc.pages[1].items) {
        if (item.text != longest)
            continue;
        // Purchase labels higher up belong to assets printed before this one and are skipped;
        // those that start lower must begin no higher than the bottom edge of the description.
        for (const report::Item& below : doc.pages[1].items) {
            if (below.text == "Purchased :" && below.rect.top() > item.rect.top()) {
                EXPECT_GE(below.rect.top(), item.rect.bottom());
            }
        }
    }
    if (const QString keep = qEnvironmentVariable("LEDGER_SCREENSHOTS"); !keep.isEmpty())
        report::exportPdf(doc, QDir(keep).filePath("schedule-many.pdf"));
    // Page indexes start at 0 and printed page numbers at 1, so the last page shows the page count
    // itself.
    EXPECT_TRUE(doc.texts(report::BandKind::PageFooter, doc.pageCount() - 1).contains(QString::number(doc.pageCount())));
    EXPECT_TRUE(doc.texts(report::BandKind::Summary, doc.pageCount() - 1).contains("1013.34"));
    // The title is not repeated on the second page.
    EXPECT_TRUE(doc.texts(report::BandKind::Title, 1).isEmpty());
}

TEST_F(DepreciationScheduleTest, TheDialogChoosesTheAssetAndTheYear)
{
    TDepSchedForm form;
    // The company has to be set before the form is shown, since its caption and year list are
    // loaded for that company.
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Depreciation schedule reports for:  Harbour Marine");
    EXPECT_TRUE(form.AssetGroup->isHidden());
    EXPECT_TRUE(form.YearList->isHidden());
    EXPECT_TRUE(form.AllYearsRadio->isChecked());
    EXPECT_EQ(form.YearList->count(), 4);

    // Ticking takes the navigator's asset: the first by key.
    form.AssetCheck->setChecked(true);
    EXPECT_FALSE(form.AssetGroup->isHidden());
    EXPECT_EQ(form.Asset->CodeBox->text(), Lathe);
    EXPECT_EQ(form.Asset->NameLabel->text(), "Lathe");
    EXPECT_EQ(form.PriceLabel->text(), "1200.00");
    // The value after both runs: 1200 - 200 - 240.
    EXPECT_EQ(form.ValueLabel->text(), "760.00");
    form.Asset->Navigator->next();
    EXPECT_EQ(form.sCode, Forklift);
    EXPECT_EQ(form.ValueLabel->text(), "426.66");
    // Setting the text is enough to trigger the lookup. An unknown code gives a message and resets
    // the price instead of leaving the previous asset's figures, while an empty box gives no
    // message.
    form.Asset->CodeBox->setText("1-700-999-1");
    EXPECT_EQ(form.Asset->NameLabel->text(), "Cannot find this asset item.");
    EXPECT_EQ(form.PriceLabel->text(), "0.00");
    form.Asset->CodeBox->clear();
    EXPECT_TRUE(form.Asset->NameLabel->text().isEmpty());
    form.Asset->Navigator->last();
    EXPECT_EQ(form.sCode, Trailer);
    // The list offers every asset; a choice goes into the box, leaving it changes nothing.
    int lists = 0;
    // Answers the list dialog in place of a user: the first opening accepts the forklift, the
    // second is left with an empty code. The empty code must not reach sCode, which is why the
    // forklift is still there after the second click.
    dialogs.onForm<TAssetListForm>([&](TAssetListForm& list) {
        EXPECT_EQ(list.iCoyCode, 1);
        EXPECT_EQ(list.iPooled, 1);
        list.sPoolCode = ++lists == 1 ? Forklift : QString();
        return int(lists == 1 ? QDialog::Accepted : QDialog::Rejected);
    });
    EXPECT_TRUE(form.Asset->ListButton->isEnabled());
    form.Asset->ListButton->click();
    EXPECT_EQ(form.sCode, Forklift);
    form.Asset->ListButton->click();
    EXPECT_EQ(form.sCode, Forklift);
    EXPECT_EQ(lists, 2);
    // Moves on to the trailer, so the preview below must show it and not the lathe.
    form.Asset->Navigator->last();

    form.SelectedYearRadio->setChecked(true);
    EXPECT_FALSE(form.YearList->isHidden());
    form.YearList->setCurrentText("2015/2016");
    EXPECT_EQ(form.sSelectedYear, "2015/2016");

    form.PreviewBtnClick();
    report::PreviewWindow* preview = testing_support::openPreview(AllAssetsReportCaption);
    ASSERT_NE(preview, nullptr);
    const QStringList texts = preview->document().texts();
    EXPECT_TRUE(texts.contains("Selected asset."));
    EXPECT_TRUE(texts.contains("Trailer"));
    EXPECT_FALSE(texts.contains("Lathe"));
    // The preview is still open, so a second report is refused with a message, and neither the
    // exit button nor runClose may close the dialog.
    form.PrintBtnClick();
    EXPECT_TRUE(dialogs.saw("The report is already running.  Reselect it."));
    EXPECT_EQ(dialogs.beeps(), 2);
    form.ExitBtnClick();
    EXPECT_TRUE(dialogs.saw("The assets report is still running.  Close it."));
    EXPECT_FALSE(form.runClose());
    preview->close();
    // Lets the events caused by closing the preview be handled before the form is used again, so
    // that it no longer counts the report as running.
    QApplication::processEvents();

    // The choices start again at every activation; every year and every asset.
    form.runActivate();
    EXPECT_FALSE(form.AssetCheck->isChecked());
    EXPECT_TRUE(form.AllYearsRadio->isChecked());
    EXPECT_TRUE(form.sSelectedYear.isEmpty());
    EXPECT_TRUE(form.sCode.isEmpty());
    // Still four: activation must not add the years a second time.
    EXPECT_EQ(form.YearList->count(), 4);
    form.PreviewBtnClick();
    preview = testing_support::openPreview(AllAssetsReportCaption);
    ASSERT_NE(preview, nullptr);
    // The total for every asset and year shows that neither the trailer nor 2015/2016 was carried
    // over into the new report.
    EXPECT_TRUE(preview->document().texts().contains("1013.34"));
    preview->close();
    QApplication::processEvents();
    EXPECT_TRUE(form.runClose());
}

TEST_F(DepreciationScheduleTest, TheControlScreenOpensTheDialogWhileBrowsing)
{
    TDepreciation_Control_Form control;
    control.iCoyCode = 1;
    control.runShow();
    EXPECT_TRUE(control.ReportsBtn->isEnabled());
    int opened = 0;
    // Takes the place of the schedule dialog, checks that the company was handed over and closes
    // it at once.
    dialogs.onForm<TDepSchedForm>([&](TDepSchedForm& schedule) {
        ++opened;
        EXPECT_EQ(schedule.iCoyCode, 1);
        return int(QDialog::Rejected);
    });
    control.ReportsBtn->click();
    EXPECT_EQ(opened, 1);
    // Reports are unavailable while the record is being edited and come back when the edit is
    // cancelled.
    control.EditBtnClick();
    EXPECT_FALSE(control.ReportsBtn->isEnabled());
    control.CancelBtnClick();
    EXPECT_TRUE(control.ReportsBtn->isEnabled());
}

TEST_F(DepreciationScheduleTest, TheDialogFits1024By768WithTheLongestDescription)
{
    QString longest;
    // Wide letters make the text take more room than ordinary words of the same length. The loop
    // stops at 209 characters, and the update cuts them to 200.
    while (longest.size() < 200)
        longest += "Wheel balancer WWW ";
    // Without a condition, this changes each asset, so whichever one the navigator offers first
    // has the longest text and the large price.
    connection->exec("UPDATE DEPITEM SET ITEMDESC = ?", {longest.left(200)});
    connection->exec("UPDATE DEPITEM SET PUR_PRICE = 99999999.99");
    TDepSchedForm form;
    form.iCoyCode = 1;
    form.show();
    QApplication::processEvents();
    // Ticking the asset and choosing a selected year brings up the two parts that start hidden, so
    // the layout is measured at its fullest. The events are processed afterwards so that it has
    // settled before the checks.
    form.AssetCheck->setChecked(true);
    form.SelectedYearRadio->setChecked(true);
    QApplication::processEvents();
    testing_support::expectFrameFits(form);
    testing_support::expectNothingOverlaps(form, "depreciation-schedule-dialog.png");
    // The dialog must also be able to shrink to this width, not merely happen to open within it.
    EXPECT_LE(form.minimumSizeHint().width(), 1024);
    testing_support::savePicture(form, "LEDGER_SCREENSHOTS", "depreciation-schedule-dialog.png");
    form.runClose();
}

} // namespace
} // namespace depreciation_schedule_tests
