// The job estimate form and its line editors driven as a user would: an estimate priced from
// rates and stock prices, its total into the job budget, posted once to the job ledgers,
// supplier orders, copy and transfer, and the form's refusals.
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "customers/ClientListForm.h"
#include "customers/NewClientForm.h"
#include "jobs/JobControlForm.h"
#include "jobs/QuickEntryPosting.h"
#include "platform/db/RowById.h"
#include "platform/db/Schema.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "quotes/AddEditQuotesForm.h"
#include "quotes/ClientQuoteForm.h"
#include "quotes/DisQuoteForm.h"
#include "quotes/PltQuoteForm.h"
#include "quotes/TSQuoteForm.h"
#include "quotes/TransQuoteForm.h"
#include "shell/CBCoyOpsForm.h"
#include "shell/QORCoyOpsForm.h"
#include "support/LocaleScope.h"
#include "platform/ui/ScreenRegistry.h"
#include "tests/quotes/EstimatesFixture.h"

namespace quotes_tests {
namespace {

using quotes::TClientQuoteForm;

class EstimateForm : public EstimatesTest {
protected:
    void SetUp() override
    {
        EstimatesTest::SetUp();
        form = std::make_unique<TClientQuoteForm>();
        form->iCoyCode = 1;
    }

    // The description dialog answers Save with `desc`.
    void answerHeader(const QString& desc)
    {
        dialogs.onForm<quotes::TAddEditQuotesForm>([desc](quotes::TAddEditQuotesForm& f) {
            f.setDescription(desc);
            f.SaveBtnClick();
            return f.bSaved ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }

    // Shows `editor` adding lines to estimate `quoteNo` of job card SMITH-3.
    void openEditor(quotes::EstimateLineEditor& editor, const QString& quoteNo)
    {
        editor.iCoyCode = 1;
        editor.ClientCode = "SMITH";
        editor.sJobNo = "SMITH-3";
        editor.sQuoteNum = quoteNo;
        editor.bAdding = true;
        editor.runShow();
    }

    std::unique_ptr<TClientQuoteForm> form;
};

// A job card's open or closed state is one reading of its JOBOPEN: the estimate form shows it as
// quick entry does, whatever the row holds (another program's true is -1).
TEST_F(EstimateForm, AJobCardIsOpenOrClosedAlikeOnEveryScreen)
{
    const struct {
        QVariant jobOpen;
        bool open;
    } cases[] = {{1, true}, {0, false}, {-1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jobOpen.toString().toStdString());
        connection->update("CLIJOBS", {{"JOBOPEN", c.jobOpen}}, "JOBNO = 'SMITH-3'");
        TClientQuoteForm screen;
        screen.iCoyCode = 1;
        screen.runShow();
        ASSERT_GE(screen.JobGrid->findRow("JOBNO", "SMITH-3"), 0);
        EXPECT_EQ(screen.bJobClosed, !c.open);
        const jobs::CardLookup card = jobs::findChargedCard(*connection, 1, "SMITH-3");
        ASSERT_TRUE(card.found);
        EXPECT_EQ(card.open, c.open);
    }
}

// Opened by name as the control panel opens it, the estimate screen says "Job closed" only of a
// closed job card: an open one is not said to be closed.
TEST_F(EstimateForm, JobClosedIsSaidOnlyOfAClosedJobCard)
{
    ui::Form panel(nullptr, QStringLiteral("PanelStandIn"));
    panel.show();
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "closed");
        connection->update("CLIJOBS", {{"JOBOPEN", open ? 1 : 0}}, "JOBNO = 'SMITH-3'");
        bool said = !open;
        dialogs.onForm<TClientQuoteForm>([&](TClientQuoteForm& screen) {
            screen.show();
            QApplication::processEvents();
            EXPECT_GE(screen.JobGrid->findRow("JOBNO", "SMITH-3"), 0);
            QApplication::processEvents();
            said = screen.JobClosedLegend->isVisible();
            screen.runClose();
            return int(QDialog::Rejected);
        });
        ui::ScreenContext context(&panel, 1);
        ui::openScreen(QStringLiteral("Job quotes"), context);
        EXPECT_EQ(said, !open);
    }
}

TEST_F(EstimateForm, AnEstimatePricedFromRatesAndPricesSetsTheBudgetAndPostsOnce)
{
    form->runShow();
    EXPECT_EQ(form->windowTitle(), "Maintain quotes/estimates for :  Harbour Marine Services");
    EXPECT_EQ(form->CustCodeEdit->text(), "SMITH");  // no estimate yet: the first customer
    EXPECT_EQ(form->JobGrid->rowCount(), 2);
    EXPECT_EQ(form->QuoteTotalLabel->text(), "0.00");

    answerHeader("Outboard service estimate");
    form->NewQuoteBtnClick();
    ASSERT_EQ(form->activeQuoteNo(), "SMITH-3-1-0/1");
    // The estimate's own number: its job card's and its sequence, not the stored key.
    EXPECT_EQ(form->QuoteBox->text(), "Quote :SMITH-3/1");

    // Labour: priced at the rate in force today (the later of the two rate rows).
    QString labourCaption;
    dialogs.onForm<quotes::TTSQuoteForm>([&](quotes::TTSQuoteForm& f) {
        labourCaption = f.windowTitle();
        f.runShow();
        f.CodeEdit->setText("BOB");
        f.ActivityEdit->setText("REP");
        EXPECT_EQ(f.DescrMemo->toPlainText(), "Repairs");
        f.UnitsEdit->setText("4");
        EXPECT_EQ(f.CostEdit->text(), "120.00");
        EXPECT_EQ(f.ChargeEdit->text(), "240.00");
        f.SaveBtnClick();
        EXPECT_TRUE(f.ExitBtn->isEnabled());
        f.ExitBtnClick();
        return int(QDialog::Accepted);
    });
    form->NewLabourBtnClick();
    EXPECT_EQ(labourCaption, "Adding labour to quote: Quote :SMITH-3/1 SMITH");

    // Materials: the worked example, retail 115.00 x 2 less 10 % less GST.
    dialogs.onForm<quotes::TDisQuoteForm>([](quotes::TDisQuoteForm& f) {
        f.runShow();
        f.MatCodeEdit->setText("OIL");
        EXPECT_EQ(f.MatDescLabel->text(), "Outboard oil 4L");
        EXPECT_EQ(f.UnitPriceEdit->text(), "115.00");
        f.DiscountEdit->setText("10");
        f.UnitsEdit->setText("2");
        EXPECT_EQ(f.ChargeEdit->text(), "180.00");
        EXPECT_EQ(f.dMatCost, sys::Money::whole(100));
        f.SaveBtnClick();
        EXPECT_FALSE(f.InputPanel->isEnabled());
        f.ExitBtnClick();
        return int(QDialog::Accepted);
    });
    form->NewMaterialBtnClick();

    dialogs.onForm<quotes::TPltQuoteForm>([](quotes::TPltQuoteForm& f) {
        f.runShow();
        f.CodeEdit->setText("CRANE");
        EXPECT_EQ(f.CodeNameLabel->text(), "Boat crane");
        f.ActivityEdit->setText("HAUL");
        f.UnitsEdit->setText("2");
        EXPECT_EQ(f.ChargeEdit->text(), "110.00");
        f.SaveBtnClick();
        f.ExitBtnClick();
        return int(QDialog::Accepted);
    });
    form->NewPlantBtnClick();

    form->runActivate();
    EXPECT_EQ(form->LabourTotalLabel->text(), "240.00");
    EXPECT_EQ(form->MaterialsTotalLabel->text(), "180.00");
    EXPECT_EQ(form->PlantTotalLabel->text(), "110.00");
    EXPECT_EQ(form->QuoteTotalLabel->text(), "530.00");
    EXPECT_EQ(form->LabourGrid->value(0, "EMPFULLNA").toString(), "Bob K Lee");
    EXPECT_EQ(form->LabourGrid->value(0, "JOBDESC").toString(), "Repairs");
    EXPECT_EQ(form->MaterialsGrid->value(0, "MATDESC").toString(), "Outboard oil 4L");

    form->UpdateEstimateBtnClick();
    EXPECT_DOUBLE_EQ(scalar("SELECT BUDGET FROM CLIJOBS WHERE JOBNO = 'SMITH-3'").toDouble(), 530);
    EXPECT_DOUBLE_EQ(scalar("SELECT COALESCE(BUDGET, 0) FROM CLIJOBS WHERE JOBNO = 'SMITH-4'").toDouble(), 0);

    dialogs.clear();
    form->PostBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{quotes::kConfirmPost, quotes::kPostSucceeded}));
    EXPECT_EQ(form->PostBtn->text(), "Copy to Ledgers");
    EXPECT_EQ(count("TSLEDGER", "JOBNO = 'SMITH-3' AND CHARAMT = 240"), 1);
    EXPECT_EQ(count("MATLEDG", "CLIJOBNO = 'SMITH-3' AND MATCHARGE = 180"), 1);
    EXPECT_EQ(count("PLTLEDGER", "JOBNO = 'SMITH-3' AND CHARAMT = 110"), 1);

    dialogs.clear();
    form->PostBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{quotes::kLedgersHaveEntries});
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(count("TSLEDGER") + count("MATLEDG") + count("PLTLEDGER"), 3);

    dialogs.clear();
    form->StockOrderBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{quotes::kConfirmOrders, "Stock orders raised: 42 (ACME)."}));
    EXPECT_EQ(count("STKORDER", "SUPPCODE = 'ACME' AND STATUS = 0"), 1);
    EXPECT_TRUE(form->PageControl->isEnabled());
}

// Another workstation changes the estimate's description while this one's header dialog is open:
// the save says so and writes nothing, and the dialog opens again with what was typed; saved
// again, it replaces the other change.
TEST_F(EstimateForm, TwoDesksEditingOneEstimatesHeaderOverwriteNothingUnseen)
{
    form->runShow();
    QString quoteNo;
    QStringList shownTexts;
    dialogs.onForm<quotes::TAddEditQuotesForm>([&](quotes::TAddEditQuotesForm& f) {
        shownTexts << f.description();
        if (shownTexts.size() == 1) {
            f.setDescription("Outboard service estimate");  // New
        } else if (shownTexts.size() == 2) {
            connection->update("ZRQUOTES", {{"QUDESC", "Outboard service, parts B"}}, "QUOTENO = ?", {quoteNo});
            f.setDescription("Outboard service, parts A");
        }
        f.SaveBtnClick();
        return int(QDialog::Accepted);
    });
    form->NewQuoteBtnClick();
    quoteNo = form->activeQuoteNo();
    ASSERT_FALSE(quoteNo.isEmpty());
    dialogs.clear();

    form->EditQuoteBtnClick();
    // Shown with the stored header, then again with what was typed.
    EXPECT_EQ(shownTexts.mid(1), QStringList({"Outboard service estimate", "Outboard service, parts A"}));
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith(
        "Another workstation changed this quote after this screen showed it:\n"
        "    Description: now \"Outboard service, parts B\" (shown here: \"Outboard service estimate\")\n"))
        << dialogs.texts().first().toStdString();
    EXPECT_EQ(scalar("SELECT QUDESC FROM ZRQUOTES WHERE QUOTENO = ?", {quoteNo}).toString(), "Outboard service, parts A");
}

TEST_F(EstimateForm, TheNavigatorAndTheJobCardChooseTheActiveEstimate)
{
    const QString first = addFullEstimate();
    const QString second = quotes::addEstimate(*connection, job("SMITH", "SMITH-3"), "Smaller job", today());
    quotes::saveLabourLine(*connection, {1, second, "SMITH-3", "SMITH"}, labourLine("BOB", "REP", "Check", "NT", 1, 30, 60));

    form->runShow();
    EXPECT_EQ(form->quoteNumbers(), (QStringList{first, second}));
    EXPECT_EQ(form->QuoteTotalLabel->text(), "700.00");
    form->moveQuote(1);
    EXPECT_EQ(form->activeQuoteNo(), second);
    EXPECT_EQ(form->QuoteDescLabel->text(), "Smaller job");
    EXPECT_EQ(form->QuoteTotalLabel->text(), "60.00");
    EXPECT_EQ(form->LabourGrid->rowCount(), 1);
    EXPECT_EQ(form->MaterialsGrid->rowCount(), 0);

    // A line added now goes to the estimate on show.
    dialogs.onForm<quotes::TPltQuoteForm>([](quotes::TPltQuoteForm& f) {
        EXPECT_EQ(f.sQuoteNum, "SMITH-3-1-0/2");
        f.ExitBtnClick();
        return int(QDialog::Accepted);
    });
    form->NewPlantBtnClick();

    // The other job card has no estimate: zeros everywhere, and no budget to set.
    form->JobGrid->setCurrentRow(1);
    EXPECT_TRUE(form->activeQuoteNo().isEmpty());
    EXPECT_EQ(form->QuoteTotalLabel->text(), "0.00");
    EXPECT_TRUE(form->QuoteBox->text().isEmpty());
    dialogs.clear();
    form->UpdateEstimateBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{quotes::kQuoteNotComplete});

    // Back on the first card its first estimate is active again.
    form->JobGrid->setCurrentRow(0);
    EXPECT_EQ(form->activeQuoteNo(), first);

    // A code that is not a customer keeps the last customer's job cards.
    form->CustCodeEdit->setText("NOBODY");
    EXPECT_EQ(form->CustNameLabel->text(), quotes::kCustomerNotFound);
    EXPECT_EQ(form->JobGrid->rowCount(), 2);

    form->DeleteQuoteBtnClick();
    EXPECT_EQ(form->quoteNumbers(), QStringList{second});
    EXPECT_EQ(count("MATQUOTE"), 0);
}

TEST_F(EstimateForm, RefusalsOfClosedCustomersClosedJobCardsAndMissingEstimates)
{
    addCard("JONES", "JONES-2", "Closed card", 0);
    form->runShow();

    struct Case {
        QString customer;
        int jobRow;
        void (TClientQuoteForm::*click)();
        QString message;
        int beeps;
    } cases[] = {
        {"SHUT", 0, &TClientQuoteForm::NewQuoteBtnClick, quotes::kCustomerClosedForQuote, 1},
        {"JONES", 1, &TClientQuoteForm::NewQuoteBtnClick, quotes::kJobClosedForQuote, 1},
        {"JONES", 0, &TClientQuoteForm::NewLabourBtnClick, quotes::kCreateQuoteFirst, 0},
        {"JONES", 0, &TClientQuoteForm::NewMaterialBtnClick, quotes::kCreateQuoteFirst, 2},
        {"JONES", 0, &TClientQuoteForm::NewPlantBtnClick, quotes::kCreateQuoteFirst, 2},
        {"JONES", 0, &TClientQuoteForm::EditPlantBtnClick, quotes::kCreateEstimateFirst, 1},
    };
    for (const Case& c : cases) {
        form->CustCodeEdit->setText(c.customer);
        form->JobGrid->setCurrentRow(c.jobRow);
        dialogs.clear();
        (form.get()->*c.click)();
        EXPECT_EQ(dialogs.texts(), QStringList{c.message}) << c.customer.toStdString();
        EXPECT_EQ(dialogs.beeps(), c.beeps) << c.message.toStdString();
        EXPECT_TRUE(dialogs.formsShown().isEmpty());
    }
    EXPECT_EQ(count("ZRQUOTES"), 0);

    // A closed customer's estimate still takes material and plant lines, not labour.
    const QString quoteNo = quotes::addEstimate(*connection, job("SHUT", "SHUT-1"), "Before closing", today());
    form->CustCodeEdit->setText("SHUT");
    EXPECT_EQ(form->CustNameLabel->text(), "Closed Account Ltd is closed");
    ASSERT_EQ(form->activeQuoteNo(), quoteNo);
    dialogs.clear();
    form->NewLabourBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{quotes::kCustomerClosedForLabour});
    form->NewMaterialBtnClick();
    form->NewPlantBtnClick();
    EXPECT_EQ(dialogs.formsShown(), (QStringList{"TDisQuoteForm", "TPltQuoteForm"}));

    // Nothing to copy or transfer in an empty estimate.
    dialogs.clear();
    form->CopyBtnClick();
    form->TransferBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{quotes::kNoEntriesToCopy, quotes::kNoEntriesToTransfer}));
}

TEST_F(EstimateForm, CopyAndTransferToAnotherCustomersJobCard)
{
    const QString source = addFullEstimate();
    form->runShow();
    ASSERT_EQ(form->activeQuoteNo(), source);

    QString caption;
    QString destination;
    dialogs.onForm<quotes::TTransQuoteForm>([&](quotes::TTransQuoteForm& f) {
        caption = f.windowTitle();
        f.runShow();
        EXPECT_EQ(f.CustCodeEdit->text(), "SMITH");  // the company's first customer
        f.CustCodeEdit->setText(destination);
        f.TransferBtnClick();
        f.ExitBtnClick();
        return int(QDialog::Accepted);
    });
    const auto transferTo = [&](const QString& customer) { destination = customer; };
    transferTo("JONES");
    form->CopyBtnClick();
    EXPECT_EQ(caption, "Copying from:  Quote :SMITH-3/1 for  SMITH-3");
    EXPECT_DOUBLE_EQ(quotes::estimateTotals(*connection, 1, "JONES-1-1-0/1").total().toDouble(), 700);
    EXPECT_EQ(form->activeQuoteNo(), source);

    // A code that names no customer is no destination.
    dialogs.clear();
    transferTo("NOBODY");
    form->TransferBtnClick();
    EXPECT_TRUE(dialogs.saw(quotes::kNoDestinationClient));
    EXPECT_EQ(form->activeQuoteNo(), source);

    // A transfer whose copy fails keeps the source.
    dialogs.clear();
    failWrites("MATQUOTE", "INSERT");
    transferTo("JONES");
    form->TransferBtnClick();
    healWrites("MATQUOTE", "INSERT");
    EXPECT_TRUE(dialogs.saw(quotes::kTransferNotCompleted));
    EXPECT_EQ(form->activeQuoteNo(), source);
    EXPECT_EQ(count("ZRQUOTES", "CLIJOBLINK = 'JONES-1-1-0'"), 1);

    transferTo("JONES");
    form->TransferBtnClick();
    EXPECT_EQ(caption, "Transfering from:  Quote :SMITH-3/1 for  SMITH-3");
    EXPECT_TRUE(form->activeQuoteNo().isEmpty());
    EXPECT_EQ(count("ZRQUOTES", "QUOTENO = ?", {source}), 0);
    EXPECT_EQ(count("TSQUOTE", "QUOTENO = ?", {source}), 0);
    EXPECT_DOUBLE_EQ(quotes::estimateTotals(*connection, 1, "JONES-1-1-0/2").total().toDouble(), 700);
}

// The estimate form's customer box and the copy dialog's destination box are filled from the
// customer list, opened by its registered name: a customer found there and selected lands in the
// box; the list cancelled leaves what was typed, even a code not yet found.
TEST_F(EstimateForm, TheCustomerListFillsTheCustomerBoxesAndCancelKeepsWhatWasTyped)
{
    bool choose = false;
    dialogs.onForm<customers::TClientListForm>([&](customers::TClientListForm& list) {
        EXPECT_EQ(list.iCoyCode, 1);
        EXPECT_TRUE(list.SelectButton->isEnabled());
        list.runShow();
        list.NameSrchEdit->setText("jones");
        if (choose)
            list.SelectButtonClick();
        else
            list.CloseBitBtnClick();
        return list.result();
    });
    const struct Case {
        const char* name;
        bool choose;
        QString typed;
        QString box;       // the customer box afterwards
        QString customer;  // the name beside it (empty: the form's "not found")
    } cases[] = {
        {"selected", true, "SMI", "JONES", "Mary Jones"},
        {"cancelled over a code not found", false, "JON", "JON", ""},
    };
    const auto pickInto = [&](const Case& c, ui::CodeBox& box, QLabel& label, QToolButton& pick,
                              const QString& notFound) {
        box.setText(c.typed);
        choose = c.choose;
        dialogs.clear();
        pick.click();
        EXPECT_EQ(dialogs.formsShown().count("TClientListForm"), 1);
        EXPECT_EQ(box.text(), c.box);
        EXPECT_EQ(label.text(), c.customer.isEmpty() ? notFound : c.customer);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TClientQuoteForm estimates;
        estimates.iCoyCode = 1;
        estimates.runShow();
        pickInto(c, *estimates.CustCodeEdit, *estimates.CustNameLabel, *estimates.CustPickBtn,
                 quotes::kCustomerNotFound);

        quotes::TTransQuoteForm destination;
        destination.iCoyCode = 1;
        destination.runShow();
        pickInto(c, *destination.CustCodeEdit, *destination.CustNameLabel, *destination.CustPickBtn,
                 QStringLiteral("Not found"));
    }
}

// "New customer" opens the new-customer screen by name: a customer saved there lands in the
// customer box and is looked up; the screen cancelled leaves the box as it was.
TEST_F(EstimateForm, ANewCustomerSavedLandsInTheCustomerBox)
{
    bool save = false;
    dialogs.onForm<customers::TNewClientForm>([&](customers::TNewClientForm& client) {
        EXPECT_EQ(client.iCoyCode, 1);
        EXPECT_TRUE(client.bAdding);
        EXPECT_TRUE(client.sCliCode.isEmpty());
        client.bSaved = save;
        client.sCliCode = "JONES";
        return int(save ? QDialog::Accepted : QDialog::Rejected);
    });
    form->runShow();
    ASSERT_EQ(form->CustCodeEdit->text(), "SMITH");
    form->NewCustBtnClick();
    EXPECT_EQ(form->CustCodeEdit->text(), "SMITH");
    save = true;
    form->NewCustBtnClick();
    EXPECT_EQ(form->CustCodeEdit->text(), "JONES");
    EXPECT_EQ(form->CustNameLabel->text(), "Mary Jones");
    EXPECT_EQ(dialogs.formsShown().count("TNewClientForm"), 2);
}

// Every activation shows "Summary": back from each dialog it opened, the form is on it again.
TEST_F(EstimateForm, BackFromItsDialogsTheFormIsOnSummary)
{
    form->runShow();
    answerHeader("Outboard service estimate");
    form->NewQuoteBtnClick();
    ASSERT_FALSE(form->activeQuoteNo().isEmpty());
    dialogs.onForm<customers::TClientListForm>([](customers::TClientListForm& list) {
        list.runShow();
        list.CloseBitBtnClick();
        return list.result();
    });
    dialogs.onForm<customers::TNewClientForm>([](customers::TNewClientForm&) { return int(QDialog::Rejected); });
    dialogs.onForm<quotes::TTSQuoteForm>([](quotes::TTSQuoteForm& f) {
        f.runShow();
        f.ExitBtnClick();
        return int(QDialog::Rejected);
    });
    const struct {
        const char* dialog;
        int page;
        std::function<void()> open;
    } cases[] = {
        {"TClientListForm", 1, [&] { form->CustPickBtnClick(); }},
        {"TNewClientForm", 2, [&] { form->NewCustBtnClick(); }},
        {"TTSQuoteForm", 1, [&] { form->NewLabourBtnClick(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        dialogs.clear();
        form->PageControl->setCurrentIndex(c.page);
        c.open();
        EXPECT_EQ(dialogs.formsShown().count(c.dialog), 1);
        EXPECT_EQ(form->PageControl->currentIndex(), 0);
    }
    form->PageControl->setCurrentIndex(1);
    form->runActivate();
    EXPECT_EQ(form->PageControl->currentIndex(), 0);
}

TEST_F(EstimateForm, TheLabourEditorPricesAtTheRateInForceForTheTimeType)
{
    const QString quoteNo = quotes::addEstimate(*connection, job("SMITH", "SMITH-3"), "Rates", today());
    addRates("NEW", QDate(2024, 3, 1), 10, 20);  // starts tomorrow, across the month end
    add("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "NEW"}, {"EMPCOY", "NEW-1"}, {"EMPFULLNA", "New Starter"}, {"ACTIVE", 1}});
    add("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "NONE"}, {"EMPCOY", "NONE-1"}, {"EMPFULLNA", "No Rates"}, {"ACTIVE", 1}});

    quotes::TTSQuoteForm f;
    openEditor(f, quoteNo);

    // Overtime chosen before the units: overtime amounts.
    f.CodeEdit->setText("BOB");
    f.ActivityEdit->setText("REP");
    f.TimeTypeList->setCurrentIndex(1);
    f.UnitsEdit->setText("2");
    EXPECT_EQ(f.CostEdit->text(), "90.00");
    EXPECT_EQ(f.ChargeEdit->text(), "180.00");
    // A change of staff member prices at normal time, shown without fixed decimals.
    f.CodeEdit->setText("OLD");
    EXPECT_EQ(f.CodeNameLabel->text(), "Old Timer is inactive.");
    EXPECT_EQ(f.CostEdit->text(), "24");
    EXPECT_EQ(f.ChargeEdit->text(), "48");

    struct Case {
        QString emp;
        QString type;
        QString message;
    } cases[] = {
        {"NEW", "NT", quotes::kRatesStartLater},
        {"NONE", "NT", quotes::kNoRatesForEmployee},
        {"BOB", "DT", quotes::kNoDoubleTimeRates},
    };
    int units = 3;
    for (const Case& c : cases) {
        dialogs.clear();
        f.CodeEdit->setText(c.emp);
        f.TimeTypeList->setCurrentIndex(QStringList{"NT", "OT", "DT"}.indexOf(c.type));
        f.UnitsEdit->setText(QString::number(units++));
        EXPECT_TRUE(dialogs.saw(c.message)) << c.emp.toStdString() << " " << c.type.toStdString();
    }
    // The next morning the new starter's first rate is in force.
    clock.set(QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    dialogs.clear();
    f.CodeEdit->setText("NEW");
    f.TimeTypeList->setCurrentIndex(0);
    f.UnitsEdit->setText("2");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(f.ChargeEdit->text(), "40.00");
    clock.set(QDateTime(QDate(2024, 2, 29), QTime(9, 30)));

    f.CodeEdit->setText("BOB");
    f.TimeTypeList->setCurrentIndex(1);
    f.UnitsEdit->setText("1");
    f.SaveBtnClick();
    EXPECT_EQ(fields("SELECT EMPCODE, TTYPE, COSTAMT, CHARAMT, CLIENTCOY FROM TSQUOTE"),
              "BOB|OT|45|90|SMITH-1");

    // Checks: every one runs and the last failing one speaks.
    f.AnotherBtnClick();
    f.UnitsEdit->setText("0");
    f.SaveBtn->setEnabled(true);
    dialogs.clear();
    f.SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Amount must be greater than zero!"});
    f.UnitsEdit->setText("2");
    f.SaveBtn->setEnabled(true);
    dialogs.clear();
    f.SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Must enter a job code!"});

    // A failing write says so and keeps the entry.
    f.CodeEdit->setText("BOB");
    f.ActivityEdit->setText("REP");
    f.UnitsEdit->setText("2");
    failWrites("TSQUOTE", "INSERT");
    dialogs.clear();
    f.SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{quotes::kSaveFailed});
    EXPECT_EQ(f.CodeEdit->text(), "BOB");
    EXPECT_TRUE(f.bAdding);
    EXPECT_EQ(count("TSQUOTE"), 1);
}

TEST_F(EstimateForm, TheMaterialsEditorsPricesChecksAndEdits)
{
    const QString quoteNo = quotes::addEstimate(*connection, job("SMITH", "SMITH-3"), "Materials", today());
    connection->exec("UPDATE MATERIALS SET MATACTIVE = 0 WHERE MATCODE = 'SEAL'");
    quotes::TDisQuoteForm f;
    openEditor(f, quoteNo);

    f.MatCodeEdit->setText("NOPE");
    EXPECT_EQ(f.MatDescLabel->text(), "Not found!");
    EXPECT_FALSE(f.SaveBtn->isEnabled());

    dialogs.clear();
    f.MatCodeEdit->setText("SEAL");
    EXPECT_EQ(dialogs.texts(), QStringList{quotes::kItemDiscontinued});
    EXPECT_TRUE(f.SaveBtn->isEnabled());

    // Manual: the price is typed and counts at the next change of units or markup.
    f.setCalculation(quotes::TDisQuoteForm::Manual);
    EXPECT_EQ(f.UnitPriceEdit->text(), "0.00");
    f.UnitPriceEdit->setText("23");
    f.UnitsEdit->setText("2");
    EXPECT_EQ(f.ChargeEdit->text(), "40.00");
    f.MarkupEdit->setText("10");
    EXPECT_EQ(f.ChargeEdit->text(), "44.00");

    // Units of 0: no charge is computed and the save is refused twice over.
    f.UnitsEdit->setText("0");
    dialogs.clear();
    f.SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{quotes::kAmountCannotBeZero, quotes::kSaveFailed}));
    EXPECT_EQ(count("MATQUOTE"), 0);

    f.UnitsEdit->setText("2");
    f.SaveBtnClick();
    EXPECT_EQ(fields("SELECT MATCODE, CALCTYPE, MATQUAT, MATCHAR, UNITPRICE, "
                     "MARKUP, MATCOST, SUPPCODE FROM MATQUOTE"),
              "SEAL|M|2|44|23|10|40|BOLTS");

    // GST off: the charge is price x units after discount and markup; the cost is units x buy.
    connection->exec("UPDATE CBCNTRL SET GSTENABLED = 0");
    quotes::TDisQuoteForm plain;
    openEditor(plain, quoteNo);
    plain.MatCodeEdit->setText("FILTER");
    plain.UnitsEdit->setText("3");
    EXPECT_EQ(plain.ChargeEdit->text(), "69.00");
    EXPECT_EQ(plain.dMatCost, sys::Money::fromCents(3450));
}

// A line opened for edit and saved unchanged stays as it was saved: its discount, its typed
// price and its charge (which the supplier order takes its price from).
TEST_F(EstimateForm, AMaterialsLineOpenedAndSavedUnchangedStaysAsItWas)
{
    const QString quoteNo = quotes::addEstimate(*connection, job("SMITH", "SMITH-3"), "Materials", today());
    {
        quotes::TDisQuoteForm f;
        openEditor(f, quoteNo);
        f.MatCodeEdit->setText("OIL");  // 115.00 with GST: 100.00 without
        f.DiscountEdit->setText("10");
        f.UnitsEdit->setText("2");
        EXPECT_EQ(f.ChargeEdit->text(), "180.00");
        f.SaveBtnClick();
        f.AnotherBtnClick();
        f.MatCodeEdit->setText("SEAL");
        f.setCalculation(quotes::TDisQuoteForm::Manual);
        f.UnitPriceEdit->setText("23");
        f.UnitsEdit->setText("2");
        EXPECT_EQ(f.ChargeEdit->text(), "40.00");
        f.SaveBtnClick();
    }
    const QString sql = "SELECT MATCODE, CALCTYPE, MATQUAT, MATCHAR, UNITPRICE, MARKUP, MATDISC, MATCOST FROM MATQUOTE "
                        "WHERE MATCODE = ?";
    for (const auto& [code, saved] : {std::pair{"OIL", "OIL|R|2|180|115|0|10|100"}, {"SEAL", "SEAL|M|2|40|23|0|0|40"}}) {
        ASSERT_EQ(fields(sql, {code}), saved);
        quotes::TDisQuoteForm f;
        f.bEditing = true;
        f.iLineId = scalar("SELECT " + db::identity() + " FROM MATQUOTE WHERE MATCODE = ?", {code}).toLongLong();
        openEditor(f, quoteNo);
        EXPECT_EQ(f.ChargeEdit->text(), QString(saved).section('|', 3, 3) + ".00") << code;
        f.SaveBtnClick();
        EXPECT_EQ(fields(sql, {code}), saved) << code;
    }
}

// An editor left open while another workstation deletes the estimate: the line is refused, and
// the next estimate of the card is not given the number of lines left behind.
TEST_F(EstimateForm, ALineOfAnEstimateDeletedElsewhereIsRefused)
{
    const QString quoteNo = quotes::addEstimate(*connection, job("SMITH", "SMITH-3"), "Gone soon", today());
    quotes::TDisQuoteForm materials;
    openEditor(materials, quoteNo);
    quotes::TTSQuoteForm labour;
    openEditor(labour, quoteNo);
    auto other = db::Connection::openFolder(folder);
    quotes::deleteEstimate(*other, 1, quoteNo);

    materials.MatCodeEdit->setText("OIL");
    materials.UnitsEdit->setText("1");
    dialogs.clear();
    materials.SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{quotes::kEstimateGone});
    EXPECT_EQ(materials.MatCodeEdit->text(), "OIL");
    labour.CodeEdit->setText("BOB");
    labour.ActivityEdit->setText("REP");
    labour.UnitsEdit->setText("2");
    dialogs.clear();
    labour.SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{quotes::kEstimateGone});
    EXPECT_EQ(count("MATQUOTE") + count("TSQUOTE"), 0);
    EXPECT_EQ(quotes::addEstimate(*connection, job("SMITH", "SMITH-3"), "Next", today()), quoteNo);
    EXPECT_EQ(quotes::estimateTotals(*connection, 1, quoteNo).total(), sys::Money());
}

// A company whose stock prices are without GST: an estimate's material line charges what an
// invoice line of the item does.
TEST_F(EstimateForm, MaterialsArePricedByTheCompanysStockPriceSetting)
{
    const QString quoteNo = quotes::addEstimate(*connection, job("SMITH", "SMITH-3"), "Net prices", today());
    for (const auto& [exclude, charge] : {std::pair{0, "60.00"}, {1, "69.00"}}) {
        connection->exec("UPDATE CBCNTRL SET USETABLE1 = ?", {exclude});
        quotes::TDisQuoteForm f;
        openEditor(f, quoteNo);
        f.MatCodeEdit->setText("FILTER");  // 23.00
        f.UnitsEdit->setText("3");
        EXPECT_EQ(f.ChargeEdit->text(), charge) << exclude;
    }
}

// A workstation whose decimal separator is a comma: units typed as "2,5" price the labour and
// plant lines for two and a half units, and are saved so.
TEST_F(EstimateForm, UnitsTypedWithADecimalCommaPriceLabourAndPlant)
{
    const testing_support::LocaleScope comma{QLocale(QLocale::German)};
    const QString quoteNo = quotes::addEstimate(*connection, job("SMITH", "SMITH-3"), "Comma", today());
    quotes::TTSQuoteForm labour;
    quotes::TPltQuoteForm plant;
    const struct {
        quotes::WorkLineEditor* editor;
        const char* code;
        const char* activity;
        const char* cost;
        const char* charge;
    } cases[] = {{&labour, "BOB", "REP", "75,00", "150,00"}, {&plant, "CRANE", "HAUL", "75,00", "137,50"}};
    for (const auto& c : cases) {
        openEditor(*c.editor, quoteNo);
        c.editor->CodeEdit->setText(c.code);
        c.editor->ActivityEdit->setText(c.activity);
        c.editor->UnitsEdit->setText("2");
        c.editor->UnitsEdit->setText("2,5");
        EXPECT_EQ(c.editor->CostEdit->text(), c.cost) << c.code;
        EXPECT_EQ(c.editor->ChargeEdit->text(), c.charge) << c.code;
        c.editor->SaveBtnClick();
    }
    EXPECT_EQ(fields("SELECT UNITS, COSTAMT, CHARAMT FROM TSQUOTE"), "2.5|75|150");
    EXPECT_EQ(fields("SELECT UNITS, COSTAMT, CHARAMT FROM PLTQOTE"), "2.5|75|137.5");
}

// Without the job costing module there are no job cards to estimate: the form says so once, in
// its own words, and offers only "Exit".
TEST_F(EstimateForm, WithoutJobCostingTheFormSaysSoAndOffersOnlyExit)
{
    connection.reset();
    folder = temp.makeDataFolder({.withoutModules = {db::module::JobCosting}}, "nojobs");
    form->runShow();
    EXPECT_EQ(dialogs.texts(), QStringList{quotes::kNoJobCosting});
    EXPECT_FALSE(form->NewQuoteBtn->isEnabled());
    EXPECT_FALSE(form->CustCodeEdit->isEnabled());
    EXPECT_TRUE(form->ExitBtn->isEnabled());
    form->FormActivate();
    EXPECT_EQ(dialogs.texts().size(), 1);
    form->ExitBtnClick();
}

TEST_F(EstimateForm, TheHubsOpenTheEstimateForm)
{
    dialogs.onForm<TClientQuoteForm>([](TClientQuoteForm& f) {
        EXPECT_EQ(f.iCoyCode, 1);
        return int(QDialog::Rejected);
    });
    jobs::TJobControlForm hub;
    hub.iCoyCode = 1;
    EXPECT_TRUE(hub.QuotesBtn->isEnabled());
    hub.QuotesBtnClick();
    shell::TQORCoyOpsForm centre;
    centre.iCoyCode = 1;
    centre.QuotesBtnClick();
    shell::TCBCoyOpsForm panel;
    panel.iCoyCode = 1;
    panel.JobQuotesBtnClick();
    EXPECT_EQ(dialogs.formsShown().count("TClientQuoteForm"), 3);
}

} // namespace
} // namespace quotes_tests
