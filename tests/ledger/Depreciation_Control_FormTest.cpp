// The depreciation control screen as a user works it: the record created with the 1 April to
// 31 March defaults and saved, an impossible day refused, the year's capital purchases loaded
// once, and the yearly run with its confirmation, its rate check and its refusal of a year with
// nothing to depreciate; the screen at 1024 x 768.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "cashbook/BankPosting.h"
#include "cashbook/BankRecords.h"
#include "ledger/Depreciation_Control_Form.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "support/DataFixture.h"
#include "support/Rows.h"
#include "support/TestFolders.h"

namespace {

using namespace ledger;

// Opens the control screen for a company that has a purchase account and a sales account but no
// control record yet. The tests call the screen's click handlers directly. The dialogs object
// answers its questions from a queue and collects the texts shown until it is cleared.
class DepreciationControlFormTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        testing_support::Rows(*connection).company().name("Harbour Marine").code("HM").add();
        // The company is registered for GST at 15 %, the setting under which the purchases below
        // carry GST to be taken off.
        connection->exec("UPDATE CBCNTRL SET GSTENABLED = 1, GSTPERCENT = 15");
        testing_support::Rows(*connection).ledgerAccount("700").description("Plant").expense().gst(true).add();
        testing_support::Rows(*connection).ledgerAccount("450").description("Asset sales").income().add();
        // The screen is made last, when the company and its accounts are in place, and is given
        // its company before runShow.
        form = std::make_unique<TDepreciation_Control_Form>();
        form->iCoyCode = 1;
        form->runShow();
    }
    // Destroys the form while the fixture it works on still exists.
    void TearDown() override { form.reset(); }

    // Creates the record for the 2016/2017 year through the screen.
    void createRecord()
    {
        // New comes first because the setup fields are disabled until then. The days and months
        // are not touched, so the record is saved with 1 April to 31 March.
        form->NewBtnClick();
        form->PurchEdit->setText("700");
        form->SaleEdit->setText("450");
        form->YearCombo->setCurrentText("2016/2017");
        form->SaveBtnClick();
    }
    // Writes a purchase line on account 700 for company 1; the amount includes the GST.
    void purchase(const QString& key, QDate date, double amount, double gst)
    {
        insert("CBACTTR", {{"COYCODE", "1"}, {"SRCHCODE", key}, {"LINKCODE", "0"}, {"ACCTCODE", "700"},
                           {"FULLCODE", "0-700"}, {"TRANDATE", date}, {"DESC", "Lathe"}, {"AMOUNT", amount},
                           {"BUSAMT", amount}, {"GSTAMT", gst}, {"HASGST", gst != 0 ? 1 : 0}});
    }
    QString year() { return scalar("SELECT CURR_YEAR FROM CBDEPCNTR WHERE COYCODE = 1").toString(); }

    std::unique_ptr<TDepreciation_Control_Form> form;
};

TEST_F(DepreciationControlFormTest, TheRecordIsCreatedWithTheDefaultYearAndEdited)
{
    EXPECT_EQ(form->windowTitle(), "No asset configuration created.");
    // isHidden tells whether the button itself was hidden, whereas isVisible would also depend on
    // the windows round it being shown.
    EXPECT_FALSE(form->NewBtn->isHidden());
    EXPECT_TRUE(form->EditBtn->isHidden());
    EXPECT_TRUE(form->RunBtn->isHidden());
    EXPECT_EQ(form->FirstDaySpin->value(), 1);
    EXPECT_EQ(form->FirstMonthSpin->value(), 4);
    EXPECT_EQ(form->LastDaySpin->value(), 31);
    EXPECT_EQ(form->LastMonthSpin->value(), 3);
    EXPECT_FALSE(form->SetupGroup->isEnabled());

    form->NewBtnClick();
    EXPECT_EQ(form->DescEdit->text(), "Asset configuration for: Harbour Marine");
    EXPECT_TRUE(form->SetupGroup->isEnabled());
    EXPECT_FALSE(form->SaveBtn->isEnabled());
    // Save follows the purchase account: it stays disabled while the field is empty or names an
    // unknown account, and opens as soon as the account is found. The sales account is still empty
    // at that point and does not hold it back.
    form->PurchEdit->setText("799");
    EXPECT_EQ(form->PurchLabel->text(), "Cannot find this account!");
    EXPECT_FALSE(form->SaveBtn->isEnabled());
    form->PurchEdit->setText("700");
    EXPECT_EQ(form->PurchLabel->text(), "Plant");
    EXPECT_TRUE(form->SaveBtn->isEnabled());
    // Moving the first month sets the month before it as the last, February counting 28 days.
    form->FirstMonthSpin->setValue(3);
    EXPECT_EQ(form->LastMonthSpin->value(), 2);
    EXPECT_EQ(form->LastDaySpin->value(), 28);
    form->FirstMonthSpin->setValue(7);
    EXPECT_EQ(form->LastMonthSpin->value(), 6);
    EXPECT_EQ(form->LastDaySpin->value(), 30);
    form->YearCombo->setCurrentText("2016/2017");
    form->SaveBtnClick();

    // The account typed as 700 is stored as typed in CAPCODE1 and as the full code 0-700 in
    // DEPCODE, which is the form that purchase lines carry in FULLCODE.
    EXPECT_EQ(count("CBDEPCNTR", "COYCODE = 1 AND DEPCODE = '0-700' AND DEPLINK = '0-700-1' AND LINKCODE = '0' "
                                 "AND CAPCODE1 = '700' AND FINYRBEG_D = 1 AND FINYRBEG_M = 7 AND FINYREND_D = 30 "
                                 "AND FINYREND_M = 6 AND CURR_YEAR = '2016/2017'"),
              1);
    EXPECT_TRUE(form->NewBtn->isHidden());
    EXPECT_FALSE(form->EditBtn->isHidden());
    // Saving also works out the year's dates from the key and the new days: 1 July of the first
    // year to 30 June of the second.
    EXPECT_EQ(form->dtBegDate, QDate(2016, 7, 1));
    EXPECT_EQ(form->dtEndDate, QDate(2017, 6, 30));
    EXPECT_FALSE(form->isEditing());
}

// Each case has one impossible day, at the begin or at the end of the year. The save must show
// that day's fault, keep the entry open and leave the stored record as it was.
TEST_F(DepreciationControlFormTest, ADayItsMonthLacksIsRefusedAndNothingIsWritten)
{
    createRecord();
    struct Case {
        int begDay, begMonth, endDay, endMonth;
        QString fault;
    };
    const QList<Case> cases = {{31, 4, 30, 3, yearDayFault(31, 4)},
                               {1, 3, 29, 2, yearDayFault(29, 2)},
                               {1, 5, 31, 4, yearDayFault(31, 4)}};
    for (const Case& c : cases) {
        form->EditBtnClick();
        // Moving the first month normally sets the last day and month along with it. Blocking its
        // signals keeps that from happening while a case enters its own four values; the block
        // lasts to the end of the pass.
        const QSignalBlocker block(form->FirstMonthSpin);
        form->FirstDaySpin->setValue(c.begDay);
        form->FirstMonthSpin->setValue(c.begMonth);
        form->LastDaySpin->setValue(c.endDay);
        form->LastMonthSpin->setValue(c.endMonth);
        dialogs.clear();
        form->SaveBtnClick();
        // An empty fault would mean that the day is allowed after all, and the case would test
        // nothing.
        ASSERT_FALSE(c.fault.isEmpty());
        EXPECT_EQ(dialogs.texts(), QStringList{c.fault});
        EXPECT_TRUE(form->isEditing()) << "entry stays open to mend the day";
        // The stored record still has the days from createRecord, whatever the screen shows.
        EXPECT_EQ(count("CBDEPCNTR", "FINYRBEG_D = 1 AND FINYRBEG_M = 4 AND FINYREND_D = 31 AND FINYREND_M = 3"), 1);
        form->CancelBtnClick();
    }
    // The last pass had set month 5; Cancel has put the stored 4 back on the screen.
    EXPECT_EQ(form->FirstMonthSpin->value(), 4);
}

TEST_F(DepreciationControlFormTest, TwoWorkstationsCreatingTheRecordStoreOne)
{
    // The second screen opens and presses New before any record exists, so both screens believe
    // they are creating it. The save that comes second must then change the existing row and not
    // add another.
    TDepreciation_Control_Form other;
    other.iCoyCode = 1;
    other.runShow();
    other.NewBtnClick();
    other.PurchEdit->setText("700");
    other.SaleEdit->setText("450");
    other.YearCombo->setCurrentText("2017/2018");
    createRecord();
    other.SaveBtnClick();
    EXPECT_EQ(count("CBDEPCNTR", "COYCODE = 1"), 1);
    EXPECT_EQ(year(), "2017/2018") << "the later save is the record";
}

TEST_F(DepreciationControlFormTest, CapitalPurchasesLoadOnce)
{
    createRecord();
    dialogs.clear();
    form->LoadBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"No capital items to load from journal transactions."});

    // One line with GST (1150 - 150 = 1000), one without (230 stays 230), and one dated the day
    // after the year's end, which must stay out.
    purchase("1-700-51-1", {2016, 6, 15}, 1150.00, 150.00);
    purchase("1-700-52-1", {2017, 3, 31}, 230.00, 0);  // bought without GST
    purchase("1-700-53-1", {2017, 4, 1}, 500.00, 65.22);  // next year

    // A register that cannot be written says so, and nothing is loaded.
    testing_support::failWrites(*connection, "DEPITEM", "INSERT");
    dialogs.clear();
    form->LoadBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{CouldNotLoadText});
    EXPECT_EQ(count("DEPITEM"), 0);
    // Writing is allowed again before the next load, which has to find both lines still waiting:
    // the failed load must not have marked them as done.
    testing_support::allowWrites(*connection, "DEPITEM", "INSERT");

    dialogs.clear();
    // Two loads in a row with no clearing between them, so the texts show the first load's count
    // followed by nothing left to load.
    form->LoadBtnClick();
    form->LoadBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"2 items successfully loaded. Enter depreciation rates next.",
                                            "No capital items to load from journal transactions."}));
    // The value starts equal to the price. The months rule depends on this: an asset whose price
    // and value agree is charged from its purchase month in its first year.
    EXPECT_EQ(count("DEPITEM", "SRCHCODE = '1-700-51-1' AND PUR_PRICE = 1000 AND CUR_VALUE = 1000"), 1);
    EXPECT_EQ(count("DEPITEM", "SRCHCODE = '1-700-52-1' AND PUR_PRICE = 230 AND CUR_VALUE = 230"), 1);
    EXPECT_EQ(count("DEPITEM"), 2);
}

// A capital purchase paid straight from the bank is a line of the purchase account by its full
// code (one form for every writer); a line written before in the company-code form ("1-700") is
// still found. Saving the new record takes the caption of a company that has one.
TEST_F(DepreciationControlFormTest, APurchasePaidFromTheBankLoadsAndTheCaptionFollowsSave)
{
    createRecord();
    EXPECT_EQ(form->windowTitle(), "Maintaining asset configuration for : Harbour Marine");
    // The bank, its account and the entry build on one another, so a failure at any step ends the
    // test there instead of showing up later as a wrong count.
    ASSERT_EQ(cashbook::addBank(*connection, {.code = "020100", .name = "Harbour Bank"}), cashbook::BankSave::Saved);
    ASSERT_EQ(cashbook::addBankAccount(*connection, 1, {.bankCode = "020100", .acctNo = "1234567-00"}).result,
              cashbook::AccountSave::Saved);
    // 2300 with 300 of tax in it must become an asset priced at 2000. The reference 1000001
    // returns as the last part of the asset's key.
    const cashbook::BankEntry lathe{.type = cashbook::BankEntryType::Withdrawal, .ref = 1000001,
                                    .date = QDate(2016, 9, 30), .purpose = "700", .amount = sys::Money::whole(2300),
                                    .tax = sys::Money::whole(300), .narrative = "Lathe", .source = "Misc"};
    ASSERT_EQ(cashbook::saveBankEntry(*connection, 1, "1-020100-1234567-00", lathe, std::nullopt,
                                      {.overdraftAccepted = true})
                  .result,
              cashbook::BankPosting::Saved);
    // The older form of the line: full code 1-700 with link code 1. It sets no BUSAMT or HASGST,
    // yet its GST is still taken off: 460 - 60 = 400.
    insert("CBACTTR", {{"COYCODE", "1"}, {"SRCHCODE", "1-700-41"}, {"LINKCODE", "1"}, {"ACCTCODE", "700"},
                       {"FULLCODE", "1-700"}, {"TRANDATE", QDate(2016, 10, 3)}, {"DESC", "Drill press"},
                       {"AMOUNT", 460.00}, {"GSTAMT", 60.00}});
    dialogs.clear();
    form->LoadBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"2 items successfully loaded. Enter depreciation rates next."});
    EXPECT_EQ(count("DEPITEM", "SRCHCODE = '1-700-1000001' AND PUR_PRICE = 2000 AND DEPCODE = '700'"), 1);
    EXPECT_EQ(count("DEPITEM", "SRCHCODE = '1-700-41' AND PUR_PRICE = 400"), 1);
}

TEST_F(DepreciationControlFormTest, TheYearlyRunAsksChecksRatesAndAdvancesTheYear)
{
    createRecord();
    // 1380 less 180 of GST loads as an asset of 1200, the amount behind the figures below.
    purchase("1-700-51-1", {2016, 6, 15}, 1380.00, 180.00);
    form->LoadBtnClick();

    // "No" ends; a loaded asset has no rate yet, so the run is refused.
    dialogs.clear();
    // An answer is queued just before the click that uses it. "No" ends the first click after one
    // question; "Yes" takes the second one on to the rate check, so there are three texts in all.
    dialogs.answer(ui::Answer::No);
    form->RunBtnClick();
    dialogs.answer(ui::Answer::Yes);
    form->RunBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Confirm you wish to calculate depreciation for the  2016/2017 year.",
                                            "Confirm you wish to calculate depreciation for the  2016/2017 year.",
                                            "Some assets do not have depreciation rates set."}));
    EXPECT_EQ(count("DEPDETAILS"), 0);

    // Price 1200 at 20 % straight line bought on 15 June: ten months, 200.00.
    connection->exec("UPDATE DEPITEM SET DEP_RATE = 20, DEPMETHOD = 'SL'");
    dialogs.clear();
    dialogs.answer(ui::Answer::Yes);
    form->RunBtnClick();
    // Text 0 is the confirmation and text 1 the outcome. value() gives an empty string if there is
    // no second text, so the check fails instead of reading past the end of the list.
    EXPECT_EQ(dialogs.texts().value(1), "Depreciation run completed.");
    EXPECT_EQ(year(), "2017/2018");
    EXPECT_EQ(form->YearCombo->currentText(), "2017/2018");
    EXPECT_EQ(count("DEPDETAILS", "DEP_AMOUNT = 200 AND CUR_VALUE = 1000"), 1);
    // The open screen moves on with the record: its year and its dates are already those of
    // 2017/2018.
    EXPECT_EQ(form->dtBegDate, QDate(2017, 4, 1));

    // Nothing left to depreciate: the year stays.
    connection->exec("UPDATE DEPITEM SET DISPOSED = 1");
    // The only asset is now disposed of, so the run is confirmed but has nothing to charge.
    // Neither the year nor the number of detail rows may change.
    dialogs.clear();
    dialogs.answer(ui::Answer::Yes);
    form->RunBtnClick();
    EXPECT_EQ(dialogs.texts().value(1), "Depreciation run did not complete.  Please check the schedule report.");
    EXPECT_EQ(year(), "2017/2018");
    EXPECT_EQ(count("DEPDETAILS"), 1);
}

// Run in December, the year 1 April to 31 March has not ended: the run asks before it moves the
// register on, and "No" leaves everything as it was.
TEST_F(DepreciationControlFormTest, ARunBeforeTheYearEndAsksFirst)
{
    // Makes 15 December 2016 today's date for the whole test, three and a half months before the
    // year ends.
    sys::FixedClock december{QDate(2016, 12, 15)};
    createRecord();
    purchase("1-700-51-1", {2016, 6, 15}, 1380.00, 180.00);
    form->LoadBtnClick();
    connection->exec("UPDATE DEPITEM SET DEP_RATE = 20, DEPMETHOD = 'SL'");
    const QString confirm = "Confirm you wish to calculate depreciation for the  2016/2017 year.";
    // The date is formatted by the same function that the program has for short dates, so the test
    // does not fix a date format of its own.
    const QString early = "The 2016/2017 year ends on " + sys::shortDateText(QDate(2017, 3, 31))
                          + " and has not ended yet.  Calculate its depreciation now and move the asset register on "
                            "to the 2017/2018 year?";

    dialogs.clear();
    // The answers are used in the order they are queued: the first for the usual confirmation, the
    // second for the question about the early run.
    dialogs.answer(ui::Answer::Yes);
    dialogs.answer(ui::Answer::No);
    form->RunBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{confirm, early}));
    EXPECT_EQ(year(), "2016/2017");
    EXPECT_EQ(count("DEPDETAILS"), 0);

    dialogs.clear();
    dialogs.answer(ui::Answer::Yes);
    dialogs.answer(ui::Answer::Yes);
    form->RunBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{confirm, early, "Depreciation run completed."}));
    EXPECT_EQ(year(), "2017/2018");
    // The charge is the same 200 as after the year's end: ten months up to 31 March. Counting only
    // to December would give seven months, 140.
    EXPECT_EQ(count("DEPDETAILS", "DEP_AMOUNT = 200 AND CUR_VALUE = 1000"), 1);
}

// The record is created first, since the screen looks different without one: New is shown, and
// Edit and Run are hidden.
TEST_F(DepreciationControlFormTest, TheScreenFits1024By768)
{
    createRecord();
    form->resize(1024, 768);
    form->show();
    EXPECT_TRUE(form->MaintainBtn->isEnabled());
    EXPECT_TRUE(form->ReportsBtn->isEnabled());
    // Pictures are saved only when the environment variable names a folder; an ordinary run skips
    // this block.
    if (const QString folder = qEnvironmentVariable("ZRC_SCREENSHOTS"); !folder.isEmpty()) {
        form->grab().save(QDir(folder).filePath("depreciation-control.png"));
        form->EditBtnClick();
        form->grab().save(QDir(folder).filePath("depreciation-control-edit.png"));
    }
    // Checks the least size that the layout asks for, because the size set by resize says nothing
    // about whether the contents fit in it.
    EXPECT_LE(form->minimumSizeHint().width(), 1024);
    EXPECT_LE(form->minimumSizeHint().height(), 768);
}

} // namespace
