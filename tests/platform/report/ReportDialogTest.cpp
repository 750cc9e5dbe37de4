// The report dialog as a report's dialog uses it: the runs and their guard by the preview's
// caption, leaving refused while the preview is open, refusals and failures, Print on a
// computer with and without a printer, the defaults of each activation, the date range and the
// code choice whose navigator seeks over the company's codes as they are now.
#include <stdexcept>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/Error.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDialog.h"
#include "platform/system/Clock.h"
#include "platform/ui/RecordNavigator.h"
#include "support/DataFixture.h"

namespace {

// Runs a small customer report dialog against a test database, with scripted message boxes, fake
// printers and a fixed date. The dialog derived here makes its document from a plain list of codes
// and counts its builds and finished runs, so a test can see how far a run got before it stopped.
// The fixture fills the tables with two companies, opens the dialog for company 1 and closes
// leftover previews. All dialogs share this one caption, so a preview left open by one of them
// blocks the runs of the next.
const QString kCaption = QStringLiteral("Customers");

// A report of the company's customers from the first code chosen on, with the dates and the
// choices a report dialog has.
class CustomersDialog : public report::ReportDialog {
public:
    explicit CustomersDialog(const Setup& setup) : report::ReportDialog(nullptr, setup)
    {
        // With an optional start date, the label before the end date reads "and :" once the start
        // is ticked and "&To" while it is not.
        addDateRange({.toTextWithFrom = QStringLiteral("and :"), .optionalFrom = true});
        Customer = addCodeChoice({QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"), QStringLiteral("FULLNAME"),
                                  QStringLiteral("COYCODE"), QStringLiteral("Customer code :"), {}},
                                 ui::CodeChoice::BoxKind::Capitals, QStringLiteral("Select customer"));
        // Runs when the chosen code changes: it looks up the name and shows it or "Not found!". An
        // empty result means the code is not on file, and that is what makes the choice invalid.
        Customer->changed = [this] { bValid = !Customer->showFound(QStringLiteral("Not found!")).isEmpty(); };
        Notes = new QCheckBox(QStringLiteral("Include notes"), this);
        addRow(Notes);
    }

    report::Document build() override
    {
        // Counted before any failure is raised, so a build that throws still counts as one, and a
        // count of 0 proves that the run was stopped earlier.
        ++builds;
        if (failWith == 1)
            throw db::Error(QStringLiteral("The customers could not be read."));
        if (failWith == 2)
            throw report::Cancelled();
        // The rows come from the list of codes and not from the database, so a test can empty the
        // report by emptying the list.
        report::RowSet rows({QStringLiteral("NAME")});
        for (const QString& code : codes)
            rows.add({code});
        report::Report r;
        r.setTitle(kCaption);
        r.setSource(rows);
        r.detail().setHeight(6).field(QStringLiteral("NAME"), 0, 0, 80, 5);
        return r.build();
    }

    ui::CodeChoice* Customer = nullptr;
    QCheckBox* Notes = nullptr;
    bool bValid = false;
    bool refuse = false;
    // Selects how the build fails: 0 not at all, 1 with a database error, 2 as if the user had
    // cancelled.
    int failWith = 0;
    int builds = 0;
    // Counts the calls of runDone, which follow a run that was allowed to start, whether or not it
    // made a document.
    int done = 0;
    QStringList codes = {QStringLiteral("ANN"), QStringLiteral("BOB")};
    QList<QStringList> mailed;

protected:
    // Without a refusal the run is allowed at once. Otherwise the message is shown and the result
    // of ui::refuse stops the run before the build.
    bool mayRun(Run) override { return !refuse || ui::refuse(QStringLiteral("Choose a customer first.")); }
    void email(const report::Document& doc) override { mailed << doc.texts(); }
    void runDone() override { ++done; }
    // Puts back the choices of this dialog only; the date range is not touched here. The code
    // returns to the first one on file.
    void resetChoices() override
    {
        Notes->setChecked(false);
        Customer->SelectCheck->setChecked(false);
        Customer->setCode(Customer->first());
    }
};

class ReportDialogTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the inserts below go through its connection.
        DataFixture::SetUp();
        connection->exec("DELETE FROM CBCNTRL");
        insert("CBCNTRL", {{"COYCODE", 1}, {"BUSNAME", "Harbour Marine"}});
        // Entered out of order on purpose: the sorted order is ANN, B10, B2, ZED, so a navigator
        // that followed the order of entry would be noticed.
        for (const char* code : {"B2", "B10", "ANN", "ZED"})
            customer(code);
        // This code sorts before all those of company 1, so a lookup that ignored the company
        // would land on it first.
        insert("CLIENTS", {{"COYCODE", "2"}, {"CLICODE", "AAA"}, {"FULLNAME", "Other company"}});
    }
    void customer(const QString& code)
    {
        insert("CLIENTS", {{"COYCODE", "1"}, {"CLICODE", code}, {"FULLNAME", "Name of " + code}});
    }
    // The caller sets only the options its test is about. The prefix, the caption and the e-mail
    // text are overwritten here for all tests.
    std::unique_ptr<CustomersDialog> open(report::ReportDialog::Setup setup = {})
    {
        setup.titlePrefix = QStringLiteral("Customers of  ");
        setup.previewCaption = kCaption;
        setup.emailText = QStringLiteral("E-mail");
        auto dialog = std::make_unique<CustomersDialog>(setup);
        // The company has to be set before the dialog is shown, because the title and the first
        // customer code are taken from it.
        dialog->iCoyCode = 1;
        dialog->runShow();
        return dialog;
    }
    static void closePreviews()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<report::PreviewWindow*>(w) && w->isVisible())
                w->close();
    }
    // A preview left open would keep the shared caption in use and make the next test's runs be
    // refused.
    void TearDown() override { closePreviews(); }

    // Today is a leap day, which puts the proposed start date to the test: the year ending on 29
    // February 2024 starts on 1 March 2023.
    sys::FixedClock clock{QDateTime(QDate(2024, 2, 29), QTime(9, 0))};
};

TEST_F(ReportDialogTest, PreviewGuardsTheReportAndTheWayOut)
{
    auto d = open();
    EXPECT_EQ(d->windowTitle(), "Customers of  Harbour Marine");
    d->PreviewBtnClick();
    ASSERT_TRUE(report::Preview::isOpen(kCaption));
    EXPECT_EQ(d->builds, 1);
    dialogs.clear();
    d->PreviewBtnClick();
    d->PrintBtnClick();
    d->EmailBtnClick();
    d->ExitBtnClick();
    // Preview, Print and E-mail are each refused with the same text; Exit has a text of its own.
    // Each refusal beeps twice first.
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", report::PreviewAlreadyActiveText, "<beep>", "<beep>",
                                          report::PreviewAlreadyActiveText, "<beep>", "<beep>",
                                          report::PreviewAlreadyActiveText, "<beep>", "<beep>",
                                          report::PreviewStillActiveText}));
    // The guard acts before the build, so three refused runs have not made the document again.
    EXPECT_EQ(d->builds, 1);
    EXPECT_FALSE(d->runClose());
    closePreviews();
    // The refused close above has logged its own beeps and text, which would spoil the check for a
    // silent exit.
    dialogs.clear();
    d->ExitBtnClick();
    EXPECT_TRUE(dialogs.log().isEmpty());
    EXPECT_FALSE(d->isVisible());

    // A dialog whose leaving is never refused, and one that says so and leaves all the same.
    auto free = open({.stillActiveText = {}});
    free->PreviewBtnClick();
    dialogs.clear();
    EXPECT_TRUE(free->runClose());
    EXPECT_TRUE(dialogs.log().isEmpty());
    closePreviews();
    // The preview of the dialog before had to be closed first: with the same caption still in use,
    // this dialog's own preview would be refused.
    auto saying = open({.leaveWhilePreviewOpen = true});
    saying->PreviewBtnClick();
    dialogs.clear();
    EXPECT_TRUE(saying->runClose());
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", report::PreviewStillActiveText}));
}

TEST_F(ReportDialogTest, RefusalsFailuresAndEmptyReportsShowNothing)
{
    auto d = open();
    // One way for a run to end without output: the state that brings it about, the messages
    // expected and the number of builds expected.
    struct Case {
        const char* name;
        bool refuse;
        int failWith;
        QStringList codes;
        QStringList said;
        int builds;
    };
    const Case cases[] = {
        {"refused before the build", true, 0, {"ANN"}, {"Choose a customer first."}, 0},
        {"data that cannot be read", false, 1, {"ANN"}, {"The report was not made: The customers could not be read."}, 1},
        {"stopped by the user", false, 2, {"ANN"}, {}, 1},
        {"no rows: no page, and the user is told", false, 0, {}, {report::NothingToPrintText}, 1},
    };
    // With a printer present, Print has no reason to fall back to a preview, so the check that no
    // form was shown holds for it too.
    report::TestPrinters office({"Office laser"});
    for (const Case& c : cases) {
        // Goes through the three ways to run a report by pointer to member, as all of them must
        // treat each case alike.
        for (void (report::ReportDialog::*run)() : {&report::ReportDialog::PreviewBtnClick, &report::ReportDialog::PrintBtnClick,
                                                &report::ReportDialog::EmailBtnClick}) {
            // The same dialog serves all the runs, so its state and counters are set anew each
            // time.
            d->refuse = c.refuse;
            d->failWith = c.failWith;
            d->codes = c.codes;
            d->builds = 0;
            d->done = 0;
            dialogs.clear();
            (d.get()->*run)();
            EXPECT_EQ(dialogs.texts(), c.said) << c.name;
            EXPECT_EQ(d->builds, c.builds) << c.name;
            // The closing step also follows a failed, cancelled or empty run; only a refused run
            // goes without it.
            EXPECT_EQ(d->done, c.refuse ? 0 : 1) << c.name;
            EXPECT_FALSE(report::Preview::isOpen(kCaption)) << c.name;
        }
    }
    EXPECT_TRUE(office.printed.isEmpty());
    EXPECT_TRUE(d->mailed.isEmpty());
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
}

TEST_F(ReportDialogTest, PrintGoesToThePrinterOrWithoutOneToThePreview)
{
    auto d = open({.closeAfterPrint = true});
    QStringList previewed;
    QString caption;
    // Registered before the first run, so the empty list checked after printing proves that no
    // preview was opened while there was a printer.
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow& preview) {
        previewed = preview.document().texts();
        caption = preview.windowTitle();
        return int(QDialog::Rejected);
    });
    {
        report::TestPrinters office({"Office laser", "Label printer"});
        d->PrintBtnClick();
        ASSERT_EQ(office.printed.size(), 1);
        EXPECT_EQ(office.printed.first().printer, "Office laser");
        EXPECT_EQ(office.printed.first().doc.texts(), QStringList({"ANN", "BOB"}));
        EXPECT_TRUE(previewed.isEmpty());
    }
    // The dialog is set to close after printing, so it is shown again before the next run.
    d->runShow();
    d->EmailBtnClick();
    EXPECT_EQ(d->mailed, QList<QStringList>({{"ANN", "BOB"}}));
    {
        report::TestPrinters none;
        d->PrintBtnClick();
        EXPECT_EQ(previewed, QStringList({"ANN", "BOB"}));
        EXPECT_EQ(caption, kCaption);
        // Falling back to the preview is not reported as an error: the dialog opens it without any
        // message.
        EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join("|"));
    }
}

TEST_F(ReportDialogTest, EachActivationPutsTheChoicesBackUnlessTheDialogKeepsThem)
{
    // The same steps run with and without keeping the choices, and the flag itself serves as the
    // expected value further down.
    for (bool keep : {false, true}) {
        auto d = open({.keepChoices = keep});
        ui::DateRange& dates = *d->Dates;
        EXPECT_FALSE(dates.FromCheck->isChecked());
        EXPECT_TRUE(dates.FromPicker->isHidden());
        // With the start unticked the range begins on 1 January 1900, so in practice it has no
        // lower limit.
        EXPECT_EQ(dates.from(), QDate(1900, 1, 1));
        EXPECT_EQ(dates.to(), QDate(2024, 2, 29));
        EXPECT_EQ(dates.ToLabel->text(), "&To");
        // Ticking the start shows its picker, proposes a date one year back and changes the label
        // before the end date.
        dates.FromCheck->click();
        EXPECT_FALSE(dates.FromPicker->isHidden());
        EXPECT_EQ(dates.from(), QDate(2023, 3, 1));
        EXPECT_EQ(dates.ToLabel->text(), "and :");
        // Each choice is moved off its default, so that a reset and a kept value can be told
        // apart.
        dates.FromPicker->setDate(QDate(2024, 1, 31));
        d->Notes->setChecked(true);
        d->Customer->SelectCheck->setChecked(true);
        d->Customer->CodeBox->setText("ZED");

        // Activates the dialog a second time, as when the user comes back to it.
        d->runActivate();
        EXPECT_EQ(dates.FromCheck->isChecked(), keep);
        EXPECT_EQ(dates.from(), keep ? QDate(2024, 1, 31) : QDate(1900, 1, 1));
        EXPECT_EQ(d->Notes->isChecked(), keep);
        EXPECT_EQ(d->Customer->selected(), keep);
        EXPECT_EQ(d->Customer->code(), keep ? "ZED" : "ANN");
        // The box for the code shows only while the choice is ticked, so its visibility follows
        // the tick that was kept or reset.
        EXPECT_EQ(d->Customer->CodeBox->isHidden(), !keep);
    }
}

TEST_F(ReportDialogTest, TheNavigatorSeeksOverTheCompanysCodesAsTheyAreNow)
{
    auto d = open();
    ui::CodeChoice& c = *d->Customer;
    EXPECT_EQ(c.code(), "ANN");  // the company's first
    EXPECT_EQ(c.NameLabel->text(), "Name of ANN");
    // Byte order, as the codes are keyed: "B10" before "B2".
    QStringList visited;
    // Four codes and five steps from the first: the last one is reached at the third step, and
    // further steps stay on it.
    for (int i = 0; i < 5; ++i) {
        c.Navigator->next();
        visited << c.code();
    }
    EXPECT_EQ(visited, QStringList({"B10", "B2", "ZED", "ZED", "ZED"}));
    c.Navigator->prior();
    EXPECT_EQ(c.code(), "B2");
    // A customer added by another workstation shows at the next step.
    customer("C1");
    // From B2 the next code is now C1, which sorts before ZED. The step finds it without the
    // dialog being opened again, so the codes are not a list read once.
    c.Navigator->next();
    EXPECT_EQ(c.code(), "C1");
    c.Navigator->first();
    EXPECT_EQ(c.code(), "ANN");
    c.Navigator->prior();
    EXPECT_EQ(c.code(), "ANN");  // never another company's "AAA"
    // From a code not on file the steps go on from where it would stand.
    c.CodeBox->setText("BZZ");
    EXPECT_EQ(c.NameLabel->text(), "Not found!");
    EXPECT_FALSE(d->bValid);
    // BZZ would stand between B2 and C1, so the next step lands on C1, and finding it makes the
    // choice valid again.
    c.Navigator->next();
    EXPECT_EQ(c.code(), "C1");
    EXPECT_TRUE(d->bValid);
    c.CodeBox->clear();
    // An empty box sorts before every code, so the next step goes to the first one.
    c.Navigator->next();
    EXPECT_EQ(c.code(), "ANN");
    c.CodeBox->clear();
    c.Navigator->last();
    EXPECT_EQ(c.code(), "ZED");
    // A box that holds the code already looks it up again.
    c.NameLabel->clear();
    // QLineEdit sends no change signal when it is given the text it already holds, so the lookup
    // must not depend on that signal alone. The label was cleared to show that the name is fetched
    // again.
    c.setCode("ZED");
    EXPECT_EQ(c.NameLabel->text(), "Name of ZED");
}

TEST_F(ReportDialogTest, TabStartsOnTheFirstChoiceAndEndsOnTheButtons)
{
    auto d = open();
    d->show();
    // The walk below starts at the widget with the focus, so this has to be the first choice for
    // the positions to be counted from there.
    ASSERT_EQ(d->focusWidget(), d->Dates->FromCheck);
    // The ring of what Tab visits, from the widget that has the focus.
    QList<QWidget*> ring;
    // The focus chain is circular. The test for an empty ring lets the walk leave its starting
    // widget, and coming back to that widget ends it. Widgets that are hidden or do not take Tab
    // are passed over.
    for (QWidget* w = d->focusWidget(); ring.isEmpty() || w != d->focusWidget(); w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(d.get()) && !ring.contains(w))
            ring << w;
    const auto at = [&](QWidget* w) { return ring.indexOf(w); };
    EXPECT_LT(at(d->Dates->FromCheck), at(d->Dates->ToPicker));
    EXPECT_LT(at(d->Dates->ToPicker), at(d->Customer->SelectCheck));
    EXPECT_LT(at(d->Customer->SelectCheck), at(d->Notes));
    // The buttons close the ring in the order Print, Preview, E-mail, Exit, so the next Tab
    // returns to the first choice.
    EXPECT_EQ(ring.mid(ring.size() - 4), (QList<QWidget*>{d->PrintBtn, d->PreviewBtn, d->EmailBtn, d->ExitBtn}));
    d->ExitBtnClick();
}

} // namespace
