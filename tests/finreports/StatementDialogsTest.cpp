// The statements' dialogs as the bookkeeper uses them: the financial year's dates at every
// return of focus, one preview at a time, no leaving while it is open, the department and the
// statement chosen on the profit and loss dialog, each dialog within 1024 x 768; and pages of
// each statement as printed (PDF text, and the page images kept for a look when asked).
#include <functional>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "finreports/BalanceDiaForm.h"
#include "finreports/BalanceSheetReport.h"
#include "finreports/BusinessRevenueReport.h"
#include "finreports/ProfitLossDepReport.h"
#include "finreports/ProfitandLostForm.h"
#include "finreports/TrialBalanceForm.h"
#include "finreports/TrialBalanceReport.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "support/ReportFit.h"
#include "support/ScreenFit.h"
#include "tests/finreports/StatementsFixture.h"
#include "tests/finreports/PreviewWindows.h"

namespace finreports_tests {
namespace {

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<report::ReportDialog>()> make;
    QString caption;
    QString previewCaption;
    QString expectedText;  // a text of the year's statement
};

const DialogCase kDialogs[] = {
    {"trial balance", [] { return std::make_unique<finreports::TTrialBalanceForm>(); },
     "Trial balance for : Harbour Marine", "Trial balance", "20753.00"},
    {"balance sheet", [] { return std::make_unique<finreports::TBalanceDiaForm>(); },
     "Balance sheet for : Harbour Marine", "Balance sheet", "15375.50"},
    {"profit and loss", [] { return std::make_unique<finreports::TProfitandLostForm>(); },
     "Revenue statement for : Harbour Marine", "Profit and loss", "-705.00"},
};

class StatementDialogsTest : public StatementsTest {};

TEST_F(StatementDialogsTest, DefaultsAtEveryFocusOnePreviewAndNoLeavingWhileItIsOpen)
{
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        std::unique_ptr<report::ReportDialog> form = c.make();
        form->iCoyCode = 1;
        form->show();
        focus(form.get());
        EXPECT_EQ(form->windowTitle(), c.caption);
        // Today is 29 February 2028: the financial year began on 1 April 2027.
        EXPECT_EQ(form->Dates->from(), QDate(2027, 4, 1));
        EXPECT_EQ(form->Dates->to(), QDate(2028, 2, 29));
        // The first frame is as the program shows it: within 1024 x 768.
        testing_support::expectFrameFits(*form);
        testing_support::expectNothingOverlaps(*form, c.name);
        testing_support::savePicture(*form, "ZRC_SCREENSHOTS", QString(c.name).replace(' ', '-') + "-dialog.png");

        form->Dates->ToPicker->setDate(kYearEnd);
        form->PreviewBtn->click();
        report::PreviewWindow* preview = openPreview(c.previewCaption);
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->document().texts().contains(c.expectedText));

        form->PreviewBtn->click();
        EXPECT_TRUE(dialogs.saw("The preview is already active.  Reselect it."));
        EXPECT_EQ(dialogs.beeps(), 2);
        form->ExitBtn->click();
        EXPECT_TRUE(dialogs.saw("The preview is still active.  Close it."));
        EXPECT_TRUE(form->isVisible());

        // Back from the preview, the dates are the defaults again.
        preview->close();
        focus(form.get());
        EXPECT_EQ(form->Dates->to(), QDate(2028, 2, 29));
        form->ExitBtn->click();
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(StatementDialogsTest, TrialBalanceCarriesTheResultOfEarlierYearsForward)
{
    finreports::TTrialBalanceForm form;
    form.iCoyCode = 1;
    form.show();
    focus(&form);
    EXPECT_EQ(form.sLoanCode, "2500");
    form.Dates->ToPicker->setDate(kYearEnd);
    const report::Document doc = form.build();
    EXPECT_EQ(form.dPLCFwd, sys::Money::fromCents(-494500));
    EXPECT_TRUE(doc.texts().contains("7555.00"));
}

TEST_F(StatementDialogsTest, AStatementWithNothingToShowSaysSo)
{
    // Without profit-and-loss income accounts the income statement has no page: the button says
    // so rather than do nothing.
    connection->exec("UPDATE CBACCDET SET INCLPL = 0 WHERE TYPECODE = 'INC'");
    finreports::TProfitandLostForm form;
    form.iCoyCode = 1;
    form.show();
    focus(&form);
    form.IncomeCheck->setChecked(true);
    form.PreviewBtn->click();
    EXPECT_TRUE(dialogs.saw(report::NothingToPrintText));
    EXPECT_EQ(openPreview(finreports::ProfitAndLossCaption), nullptr);
    form.ExitBtn->click();
}

TEST_F(StatementDialogsTest, ProfitAndLossDepartmentAndStatementChoice)
{
    finreports::TProfitandLostForm form;
    form.iCoyCode = 1;
    form.show();
    focus(&form);
    form.Dates->ToPicker->setDate(kYearEnd);
    EXPECT_FALSE(form.Dept->CodeBox->isVisible());

    form.Dept->SelectCheck->setChecked(true);
    EXPECT_TRUE(form.Dept->CodeBox->isVisible());
    EXPECT_EQ(form.Dept->code(), "EX");
    EXPECT_EQ(form.Dept->NameLabel->text(), "Export");
    EXPECT_EQ(form.sLinkCode, "1-2");
    EXPECT_TRUE(form.bValidDept);
    EXPECT_TRUE(form.build().texts().contains("Revenue Statement for :  Harbour Marine and :  Export"));

    form.Dept->CodeBox->setText("ZZ");
    EXPECT_EQ(form.Dept->NameLabel->text(), "Cannot find this department.");
    EXPECT_FALSE(form.bValidDept);
    // An unknown department gives the whole company.
    EXPECT_TRUE(form.build().texts().contains("Revenue Statement for :  Harbour Marine"));

    form.Dept->SelectCheck->setChecked(true);
    form.Dept->CodeBox->setText("WS");
    form.IncomeCheck->setChecked(true);
    EXPECT_FALSE(form.Dept->SelectCheck->isChecked());
    const QStringList texts = form.build().texts();
    EXPECT_TRUE(texts.contains("Income Statement for :  Harbour Marine"));
    EXPECT_TRUE(texts.contains("-4540.00"));

    // The statement options keep their state over a return of focus; the department does not.
    form.ExclGSTCheck->setChecked(true);
    form.Dept->SelectCheck->setChecked(true);
    form.FormActivate();
    EXPECT_TRUE(form.ExclGSTCheck->isChecked());
    EXPECT_TRUE(form.IncomeCheck->isChecked());
    EXPECT_FALSE(form.Dept->SelectCheck->isChecked());
    EXPECT_TRUE(form.sLinkCode.isEmpty());
}

TEST_F(StatementDialogsTest, PagesAsPrinted)
{
    const finreports::StatementPeriod year{1, kYearStart, kYearEnd};
    const struct {
        const char* name;
        report::Document doc;
        QStringList texts;
    } pages[] = {
        {"trial-balance",
         finreports::TTrialBalanceReport::build(*connection, year, sys::Money::fromCents(-494500)),
         {"Trial Balance for :  Harbour Marine", "Debits", "Credits", "Printed on :", "Page No:", "Balances"}},
        {"balance-sheet",
         finreports::TBalanceSheetReport::build(*connection, year),
         {"Balance sheet for  Harbour Marine", "Total Assets :", "Total liabilities & equity"}},
        {"revenue-statement",
         finreports::TBusinessRevenueReport::build(*connection, {year, {}, false, false}),
         {"Revenue Statement for :  Harbour Marine", "Revenue statement", "Net revenue :"}},
        {"income-statement",
         finreports::TProfitLossDepReport::build(*connection, year),
         {"Income Statement for :  Harbour Marine", "Credit sales - unpaid", "Purchases - to pay :"}},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(p.doc.pageCount(), 1);
        EXPECT_TRUE(testing_support::textsWiderThanTheirBox(p.doc, {report::BandKind::Detail, report::BandKind::Title,
                                                                    report::BandKind::PageHeader})
                        .isEmpty());
        const QString pdf = folders.path(QString(p.name) + ".pdf");
        report::exportPdf(p.doc, pdf);
        // The text tool runs blanks together.
        const QString text = testing_support::pdfText(pdf, true).simplified();
        for (const QString& t : p.texts)
            EXPECT_TRUE(text.contains(t.simplified())) << t.toStdString();
        if (const QString folder = qEnvironmentVariable("ZRC_SCREENSHOTS"); !folder.isEmpty())
            QFile::copy(testing_support::pageImage(pdf), QDir(folder).filePath(QString(p.name) + ".png"));
    }
    // The trial balance's totals side by side on one line, as the columns stand.
    const QString text = testing_support::pdfText(folders.path("trial-balance.pdf"), true);
    EXPECT_TRUE(text.contains(QRegularExpression("Balances\\s+20753\\.00\\s+16490\\.00")));
}

TEST_F(StatementDialogsTest, ALongTrialBalanceRunsOnWithItsHeadingsOnEveryPage)
{
    for (int i = 0; i < 80; ++i) {
        const QString code = QString("45%1").arg(i, 2, 10, QLatin1Char('0'));
        account(code, "INC", 1, 0, "Sales line " + code + " with a description far too long to fit beside its amount");
        line(code, QDate(2027, 8, 1), 11.5, 11.5, 1.5);
    }
    const report::Document doc =
        finreports::TTrialBalanceReport::build(*connection, {1, kYearStart, kYearEnd}, sys::Money::fromCents(-494500));
    ASSERT_EQ(doc.pageCount(), 3);
    for (int page = 0; page < doc.pageCount(); ++page) {
        EXPECT_TRUE(doc.texts(report::BandKind::ColumnHeader, page).contains("Debits")) << page;
        EXPECT_TRUE(doc.texts(report::BandKind::PageHeader, page).contains(QString("Page No:  %1").arg(page + 1))) << page;
    }
    EXPECT_EQ(doc.texts(report::BandKind::Title).size(), 2);  // the title and the period, on the first page
    EXPECT_TRUE(doc.texts(report::BandKind::Detail, 2).contains("17410.00"));  // 80 x 10.00 more sales and 80 x 1.50 of GST
    EXPECT_TRUE(testing_support::textsWiderThanTheirBox(doc, {report::BandKind::Detail}).isEmpty());
}

} // namespace
} // namespace finreports_tests
