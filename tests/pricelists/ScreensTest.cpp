// The screens around the runs: the stock hub's buttons that open them, the load and update
// screens keeping what the user chose across the pickers, the file picker's contract, the
// percentage change (all or nothing), a run cancelled or watched from a second workstation, and
// the screens fitting a 1024 x 768 display (PRICELIST_SCREENSHOTS=<folder> keeps their pictures).
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "PriceListFixture.h"
#include "platform/ui/CodeChoice.h"
#include "platform/ui/Controls.h"
#include "pricelists/LoadSupplierListFile.h"
#include "pricelists/LoadpricesForm.h"
#include "pricelists/MaterialsPriceUpdateForm.h"
#include "pricelists/PriceListRun.h"
#include "pricelists/UpdatePricesForm.h"
#include "stock/MaterialsForm.h"

using namespace pricelists;
using pricelists_tests::PriceListTest;

namespace {

class Screens : public PriceListTest {
protected:
    // The company is set before runShow(), as the hub lists the items of that company when it
    // opens.
    std::unique_ptr<stock::TMaterialsForm> openHub()
    {
        auto hub = std::make_unique<stock::TMaterialsForm>();
        hub->iCoyCode = 1;
        hub->runShow();
        return hub;
    }
    // The percentage change of the hub's company, answered Yes.
    void changePricesBy(const QString& percent, QRadioButton* TUpdatePricesForm::*coverage)
    {
        // `coverage` is a pointer to the member holding the radio button to check, so a test names
        // the choice without having the form. The Yes has to be in place before ProceedBtnClick(),
        // which asks its question while it runs.
        TUpdatePricesForm form;
        form.iCoyCode = 1;
        form.runShow();
        form.PercentEdit->setText(percent);
        (form.*coverage)->setChecked(true);
        dialogs.answer(ui::Answer::Yes);
        form.ProceedBtnClick();
        form.runClose();
    }
    // An item or column that does not exist reads as 0.
    double price(const QString& code, const char* column) { return item(code).value(column).toDouble(); }
};

// Does nothing unless the variable names a folder. The folder is created when needed, and the
// suffix of `name` decides the picture's format.
void keepPicture(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("PRICELIST_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget.grab().save(QDir(folder).filePath(name));
}

} // namespace

TEST_F(Screens, TheHubOpensTheThreeScreens)
{
    auto hub = openHub();
    for (const char* caption : {"Load from file", "Update from file", "Update prices"})
        EXPECT_TRUE(hub->button(caption)->isEnabled()) << caption;

    // The handler stands in for the load screen: it stores an item and sets bLoaded, as a real
    // load would, so that the hub has something new to read when the screen closes.
    dialogs.onForm<TLoadpricesForm>([this](TLoadpricesForm& load) {
        EXPECT_EQ(load.iCoyCode, 1);
        addItem("LOADED");  // what a load stores
        load.bLoaded = true;
        return int(QDialog::Accepted);
    });
    hub->button("Load from file")->click();
    EXPECT_EQ(hub->currentCode(), "LOADED");  // the hub re-read its list

    // Over existing items the hub refuses the first load.
    dialogs.clear();
    // The item stored by the step above is what makes the hub refuse. The exact log shows that the
    // beep and the message are all that happens.
    hub->button("Load from file")->click();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", stock::kNoLoadOverItems}));

    // Closed with Rejected: only the company handed over and the opening of the screen matter
    // here, and the same goes for the percentage change below.
    dialogs.onForm<TMaterialsPriceUpdateForm>([](TMaterialsPriceUpdateForm& update) {
        EXPECT_EQ(update.iCoyCode, 1);
        return int(QDialog::Rejected);
    });
    hub->button("Update from file")->click();
    EXPECT_TRUE(dialogs.formsShown().contains("TMaterialsPriceUpdateForm"));

    dialogs.onForm<TUpdatePricesForm>([](TUpdatePricesForm& change) {
        EXPECT_EQ(change.iCoyCode, 1);
        return int(QDialog::Rejected);
    });
    hub->button("Update prices")->click();
    EXPECT_TRUE(dialogs.formsShown().contains("TUpdatePricesForm"));
}

// The steps build on each other: each change starts from the prices the one before it left, so
// moving or removing a step alters the figures expected further down.
TEST_F(Screens, ThePercentageChangeWorksOnTheHubsCompany)
{
    addCompany(2, "Second Shop");
    addItem("A", {{"MATBUY", 5}, {"MATCOST", 8}, {"MATPRICE", 12}, {"RETURNED", 0}});
    addItem("B", {{"MATBUY", 4}, {"MATCOST", 6}, {"MATPRICE", 9.99}, {"RETURNED", 7}});
    // The same code in company 2 shows that the change is limited by company and not by item code
    // alone.
    addItem("A", {{"MATBUY", 5}, {"MATPRICE", 12}}, 2);
    auto hub = openHub();

    changePricesBy("10", &TUpdatePricesForm::AllPricesRadio);
    EXPECT_EQ(dialogs.texts(), QStringList({"This will update stock prices by 10%. Proceed?", kPriceUpdateDone}));
    EXPECT_EQ(dialogs.beeps(), 2);
    // Each column is raised on its own: 5 x 1.1 = 5.5, 8 x 1.1 = 8.8, 12 x 1.1 = 13.2, and a
    // RETURNED of 0 stays 0.
    expectColumns(item("A"), {{"MATBUY", 5.5}, {"MATCOST", 8.8}, {"MATPRICE", 13.2}, {"RETURNED", 0}}, "10 %");
    expectColumns(item("B"), {{"MATPRICE", 10.99}, {"RETURNED", 7.7}}, "to the cent");  // 10.989 is 10.99
    expectColumns(item("A", 2), {{"MATBUY", 5}, {"MATPRICE", 12}}, "the other company");

    // At -100 % the retail price falls to 0, while the buying price and the cost keep the values
    // of the 10 % step.
    changePricesBy("-100", &TUpdatePricesForm::RetailOnlyRadio);
    expectColumns(item("A"), {{"MATBUY", 5.5}, {"MATCOST", 8.8}, {"MATPRICE", 0}}, "-100 % retail only");

    // 0 asks nothing; a text that is no number says so.
    dialogs.clear();
    changePricesBy("0.00", &TUpdatePricesForm::AllPricesRadio);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    changePricesBy("-", &TUpdatePricesForm::AllPricesRadio);
    EXPECT_EQ(dialogs.texts(), QStringList{"'-' is not a valid number."});

    // A row that cannot be stored leaves every price as it was.
    dialogs.clear();
    // Only the update of item B is made to fail. Item A would stand at 8.8 x 1.5 = 13.2 if its own
    // update were kept, so finding 8.8 shows the whole change was undone.
    testing_support::failWrites(*connection, "MATERIALS", "UPDATE", "NEW.MATCODE = 'B'");
    changePricesBy("50", &TUpdatePricesForm::NotBuyRadio);
    EXPECT_TRUE(dialogs.texts().last().startsWith(kPriceUpdateFailed + "\n\n"));
    EXPECT_DOUBLE_EQ(price("A", "MATCOST"), 8.8);
    testing_support::allowWrites(*connection, "MATERIALS", "UPDATE");
}

TEST_F(Screens, TheScreensKeepWhatTheUserChoseAcrossThePickers)
{
    // The source, its options and the supplier are chosen first, then the file.
    TLoadpricesForm load;
    load.iCoyCode = 1;
    load.runShow();
    EXPECT_EQ(load.windowTitle(), "Import stock lists for:  Harbour Marine");
    EXPECT_EQ(load.FileLabel->text(), "No file selected");
    EXPECT_FALSE(load.LoadBtn->isEnabled());
    // A position counts in the list of the screen at hand; the load and update screens have
    // separate lists, so a position from one does not carry over to the other.
    load.SourceCombo->setCurrentIndex(1);
    load.SourceComboChange();
    EXPECT_TRUE(load.CartersBox->isVisibleTo(&load));
    load.GstCheck->setChecked(true);
    load.Supplier->setCode("PLACE");
    EXPECT_EQ(load.Supplier->NameLabel->text(), "Placemakers Trade");
    // Written under the next number by hand, because this test drives the form itself instead of
    // going through loadOnScreen(), and the picker answers by that number.
    writeFile(QStringLiteral("list%1.txt").arg(++fileCount), "C1,Screw,EA,L,G,1.00,2.00\r\n");
    load.GetListBtnClick();
    EXPECT_EQ(load.SourceCombo->currentIndex(), 1);
    EXPECT_TRUE(load.GstCheck->isChecked());
    EXPECT_EQ(load.Supplier->code(), "PLACE");
    EXPECT_TRUE(load.LoadBtn->isEnabled());
    EXPECT_TRUE(load.FileLabel->text().startsWith("Loading stock list from:  "));
    load.LoadBtnClick();
    EXPECT_TRUE(load.bLoaded);
    // The listed 2.00 plus 15 % GST is 2.30, so the GST box ticked before the picker opened was
    // still in force during the load.
    EXPECT_DOUBLE_EQ(price("C1", "MATPRICE"), 2.3);
    // One picked file serves one load: the button stays off after it until a list is picked again.
    EXPECT_FALSE(load.LoadBtn->isEnabled());
    // A later failed load leaves bLoaded set.
    load.SourceCombo->setCurrentIndex(8);
    load.SourceComboChange();
    EXPECT_EQ(load.FileLabel->text(), kKlbGoldHint);
    dialogs.clear();
    // `fileCount` has not moved, so the picker answers with the same file, written for the source
    // at position 1, and the load under this other source fails.
    load.GetListBtnClick();
    load.LoadBtnClick();
    EXPECT_EQ(dialogs.texts().first().section('\n', 0, 0), kLoadDidNotComplete);
    // bLoaded says that some load on this screen succeeded, not that the last one did. The hub
    // depends on it to know that its list has to be read again.
    EXPECT_TRUE(load.bLoaded);
    EXPECT_TRUE(load.runClose());

    TMaterialsPriceUpdateForm update;
    update.iCoyCode = 1;
    update.runShow();
    update.SourceCombo->setCurrentIndex(9);
    update.SourceComboChange();
    EXPECT_TRUE(update.StockLevelsCheck->isVisibleTo(&update));
    EXPECT_FALSE(update.GstCheck->isVisibleTo(&update));  // the own inventory never takes GST
    update.StockLevelsCheck->setChecked(true);
    update.GetListBtnClick();
    EXPECT_EQ(update.SourceCombo->currentIndex(), 9);
    EXPECT_TRUE(update.StockLevelsCheck->isChecked());
    // Moving to another source hides the stock-levels box even though it was ticked a moment ago.
    update.SourceCombo->setCurrentIndex(6);
    update.SourceComboChange();
    EXPECT_TRUE(update.ChainBox->isVisibleTo(&update));
    EXPECT_EQ(update.MultiplierEdit->text(), "0.00");
    EXPECT_FALSE(update.StockLevelsCheck->isVisibleTo(&update));
}

TEST_F(Screens, TheFilePickersContract)
{
    const QString lists = folders.path("Lists");
    QDir().mkpath(lists + "/Old");
    // Opening the temporary QFile for writing creates an empty file, which is closed again at the
    // end of the statement.
    QFile(lists + "/PRICES.CSV").open(QIODevice::WriteOnly);

    TLoadSupplierListFile picker;
    EXPECT_FALSE(picker.bFileSel);
    picker.runShow();
    EXPECT_EQ(picker.windowTitle(), "Loading supplier's price list");
    EXPECT_GT(picker.DriveBox->count(), 0);
    picker.showFolder(lists);
    EXPECT_EQ(picker.FolderList->count(), 2);  // ".." and "Old"
    ASSERT_EQ(picker.FileList->count(), 1);
    // Confirmed right after choosing a folder, the folder's path is the answer.
    picker.ConfirmBtnClick();
    // The picker takes any path that is not blank, a folder included; whether it can be read as a
    // list is found out by the run, as the end of this test shows.
    EXPECT_TRUE(picker.bFileSel);
    EXPECT_EQ(picker.sFileLoc, QDir::toNativeSeparators(lists));

    picker.FileList->setCurrentRow(0);
    EXPECT_EQ(picker.PathEdit->text(), QDir::toNativeSeparators(lists + "/PRICES.CSV"));
    // "&Browse" keeps the file name's case: here another case names another file.
    dialogs.answerFile(lists + "/PRICES.CSV");
    picker.BrowseBtnClick();
    EXPECT_EQ(picker.PathEdit->text(), QDir::toNativeSeparators(lists + "/PRICES.CSV"));

    picker.PathEdit->setText("   ");
    // The earlier confirm left bFileSel true, so finding it false shows that a refused confirm
    // clears it.
    picker.ConfirmBtnClick();
    EXPECT_FALSE(picker.bFileSel);
    EXPECT_EQ(dialogs.texts(), QStringList{kNoFileSelected});
    // Set by hand because the refused confirm cleared it. Cancel leaves the flag as it finds it,
    // so the flag alone does not tell a cancelled picker from a confirmed one.
    picker.bFileSel = true;
    picker.CancelBtnClick();
    EXPECT_TRUE(picker.bFileSel);

    // A folder confirmed as the list fails when the run opens it, and nothing is stored.
    const RunResult result =
        runPriceList(*connection, {Source::CartersPlain, Mode::Load, lists, 1, RunOptions{.supplierCode = "PLACE"}});
    EXPECT_EQ(result.outcome, RunResult::Failed);
    EXPECT_FALSE(result.stopReason.isEmpty());
}

TEST_F(Screens, ACancelledRunUndoesItselfAndOthersSeeNothingMeanwhile)
{
    QByteArray list;
    // 500 lines with different codes: enough for the run to be stopped at 256 with lines still to
    // come, and for the full run to store 500 separate items.
    for (int i = 1; i <= 500; ++i)
        list += "C" + QByteArray::number(i) + ",Item,EA,1.00,2.00\r\n";
    const QString path = writeFile("long.csv", list);
    auto other = db::Connection::openFolder(folder);  // a second workstation
    // Starts at -1, a count the query cannot give, so the 0 expected later also proves that the
    // callback got as far as looking.
    int seenByOther = -1;
    const RunRequest request{Source::CartersPlain, Mode::Load, path, 1, RunOptions{.supplierCode = "PLACE"}};
    RunResult result = runPriceList(*connection, request, [&](const RunProgress& p) {
        // Returning false cancels the run. The count is taken just before that, through the second
        // connection, while the run is still open and its 256 lines are not yet visible to others.
        if (p.handled >= 256) {
            seenByOther = other->scalar("SELECT COUNT(*) FROM MATERIALS").toInt();
            return false;
        }
        return true;
    });
    EXPECT_EQ(result.outcome, RunResult::Cancelled);
    EXPECT_EQ(seenByOther, 0);
    EXPECT_EQ(items(), 0);
    EXPECT_EQ(runSummary(result, Mode::Load), "Cancelled after 256 line(s).\nNothing was stored: the stock file is as it was.");

    // The same request again, without a progress callback: it completes as if the cancelled run
    // had never been, and the connection opened earlier now sees all 500 items.
    result = runPriceList(*connection, request);
    EXPECT_EQ(result.outcome, RunResult::Completed);
    EXPECT_EQ(result.itemsStored, 500);
    EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM MATERIALS").toInt(), 500);
}

TEST_F(Screens, TheScreensFitTheDisplay)
{
    // The minimum size hint is the smallest size the layout allows, and hidden widgets do not
    // count in it. The source and its options must therefore be chosen before this is called, or
    // the form is measured without them.
    const auto check = [](QWidget& form, const QString& name) {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_LE(form.minimumSizeHint().width(), 1024) << name.toStdString();
        EXPECT_LE(form.minimumSizeHint().height(), 740) << name.toStdString();
        keepPicture(form, name + ".png");
        form.hide();
    };
    TLoadpricesForm load;
    load.iCoyCode = 1;
    load.runShow();
    load.SourceCombo->setCurrentIndex(3);  // MasterTrade: the largest set of options
    load.SourceComboChange();
    check(load, "load-mastertrade");
    load.SourceCombo->setCurrentIndex(7);
    load.SourceComboChange();
    check(load, "load-chain");
    TMaterialsPriceUpdateForm update;
    update.iCoyCode = 1;
    update.runShow();
    update.SourceCombo->setCurrentIndex(9);
    update.SourceComboChange();
    // setChecked() only sets the box, so its click handler is called as well, as a user's click
    // would do, before the form is measured.
    update.CreateNewCheck->setChecked(true);
    update.CreateNewCheckClick();
    check(update, "update-own-inventory");
    TUpdatePricesForm change;
    change.runShow();
    check(change, "price-change");
    TLoadSupplierListFile picker;
    picker.runShow();
    check(picker, "file-picker");
}
