// Job billing as a user does it: labour, stock and plant charged through quick entry and billed
// from there or from the manual billing form, with the billing dialog's dates and adjustments;
// the job-card and project invoices as PDF files; the ledger detail reports.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "invoicing/ClientBillingForm.h"
#include "invoicing/InvoiceDetailsForm.h"
#include "invoicing/JobBilling.h"
#include "invoicing/LedgerDetailReports.h"
#include "invoicing/SetBillingForm.h"
#include "jobs/ScreenDetails.h"
#include "jobs/YUXQuickEntryForm.h"
#include "layouts/InvoiceLayouts.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/ScreenRegistry.h"
#include "tests/jobs/JobCardFixture.h"

namespace invoicing_tests {
namespace {

using invoicing::TSetBillingForm;

// The job's link key. The helpers below write it to LNKCLIJOB of their ledger rows, and the tests
// find the job card by the same text in CLIJOBLINK; if the two differed, the rows would not belong
// to the job being billed.
const QString kLink = "SMITH-3-1-0";

// Fixture for billing job SMITH-3. The helpers put unbilled rows straight into the three ledgers,
// so a test can choose dates, charges and costs without driving the entry screens; job() and
// number() then read back what a billing wrote.
class JobBillingForms : public jobs_tests::JobCardTest {
protected:
    // Adds a timesheet row still to be billed (BILLED = 0). The charge and cost are stored as
    // given, not worked out from the units, so labour("BOB", date, 4, 100.00) charges 100.00 in
    // total, not 400.00.
    void labour(const QString& emp, const QDate& date, double units, double charge, double cost = 0)
    {
        addRow("TSLEDGER", {{"COYCODE", 1}, {"JOBNO", "SMITH-3"}, {"LNKCLIJOB", kLink}, {"CLICODE", "SMITH"},
                            {"CLIENTCOY", "SMITH-1"}, {"EMPCODE", emp}, {"JOBCODE", "REP"}, {"ENTRYDATE", date},
                            {"UNITS", units}, {"CHARAMT", charge}, {"COSTAMT", cost}, {"DESCR", "Repairs"},
                            {"BILLED", 0}});
    }
    // Stock has column names of its own: the billed flag is MATBILLED, the job is CLIJOBNO and the
    // company is given as text. A query on TSLEDGER or PLTLEDGER therefore can't be reused here by
    // changing the table name.
    void material(const QString& code, const QDate& date, double units, double charge, double cost)
    {
        addRow("MATLEDG", {{"COYCODE", "1"}, {"CLIJOBNO", "SMITH-3"}, {"LNKCLIJOB", kLink}, {"CLICODE", "SMITH"},
                           {"MATCODE", code}, {"MATDATE", date}, {"MATUNITS", units}, {"MATCHARGE", charge},
                           {"MATCOST", cost}, {"MATBILLED", 0}});
    }
    // As for labour, units do not multiply the charge. The flag is BILLED, and a plant row has a
    // description where a stock row has none.
    void plant(const QString& code, const QDate& date, double units, double charge, double cost)
    {
        addRow("PLTLEDGER", {{"COYCODE", 1}, {"JOBNO", "SMITH-3"}, {"LNKCLIJOB", kLink}, {"CLICODE", "SMITH"},
                             {"PLTCODE", code}, {"JOBCODE", "REP"}, {"ENTRYDATE", date}, {"UNITS", units},
                             {"CHARAMT", charge}, {"COSTAMT", cost}, {"DESCR", "Lift out"}, {"BILLED", 0}});
    }
    // The field name is joined into the SQL, so pass a plain column name; just the link is bound.
    // A null reads as 0, so an expected 0 does not tell an empty column from a stored zero.
    double job(const QString& field) { return scalar("SELECT " + field + " FROM CLIJOBS WHERE CLIJOBLINK = ?", {kLink}).toDouble(); }
    double number(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toDouble(); }
    // Reads the lines in line-number order with no filter on the invoice, so the list means
    // something just while a single invoice is on file.
    QStringList lineTexts()
    {
        db::Query q(*connection);
        q.setSql("SELECT LINEDESC FROM INVDETAIL ORDER BY INVLINENUM");
        q.open();
        QStringList texts;
        for (; !q.eof(); q.next())
            texts << q.asString("LINEDESC");
        return texts;
    }
    // The billing dialog answered by `act` (which ends with a click of a closing button).
    void onBilling(std::function<void(TSetBillingForm&)> act)
    {
        // The handler runs later, inside the click that opens the dialog, so whatever `act`
        // captures by reference must still exist then. runShow comes first so that `act` sees the
        // fields filled in.
        dialogs.onForm<TSetBillingForm>([act](TSetBillingForm& f) {
            f.runShow();
            act(f);
            // If `act` left the dialog open, OK is clicked for it. A result of 0 also counts as
            // unanswered, so a test that wants to cancel registers its own handler with
            // dialogs.onForm instead of using this helper.
            if (f.isVisible() || f.result() == 0)
                f.OkBitBtnClick();
            return f.result();
        });
    }
    // Today is held at 15 December 2026, the date the billing dialog opens with as its bill-to
    // date. Rows dated the 10th to the 12th fall inside it and those of the 20th fall after it;
    // moving this date changes which rows are billed.
    sys::FixedClock clock{QDate(2026, 12, 15)};
};

// The amount to bill reaches the billing dialog to the cent: a credit, a cent, and amounts past
// what a double holds to the cent.
TEST_F(JobBillingForms, TheAmountToBillReachesTheDialogToTheCent)
{
    // 9,007,199,254,740,993 is 2^53 + 1, the first whole number a double cannot hold: it would
    // come back ending in 992. The 18 nines would become 10^18. A conversion through double
    // anywhere on the way shows up as a wrong cent.
    for (const qint64 cents : {qint64(-5), qint64(1), qint64(9'007'199'254'740'993), qint64(999'999'999'999'999'999)}) {
        SCOPED_TRACE(cents);
        const sys::Money amount = sys::Money::fromCents(cents);
        sys::Money given;
        QString shown;
        // Registered again on each pass because it captures `given` and `shown`, which live for
        // one pass only. It reads them and cancels, so no billing follows.
        dialogs.onForm<TSetBillingForm>([&](TSetBillingForm& f) {
            f.runShow();
            given = f.dToBill;
            shown = f.Total->text();
            f.CancelBitBtnClick();
            return f.result();
        });
        ui::ScreenContext context(nullptr, 1);
        // The amount goes to the screen in its context, without the quick entry form, so the check
        // covers just the handover to the dialog and not the adding up of ledger rows.
        context.details = jobs::CardBilling{{"SMITH-1", "SMITH-3"}, amount};
        ui::openScreen("Bill job card", context);
        EXPECT_EQ(given, amount);
        EXPECT_EQ(shown, amount.text());
    }
}

TEST_F(JobBillingForms, QuickEntryChargesAndBillsTheJobUpToTheBillToDate)
{
    // One charge is entered on each tab through the form's own fields: 4 units of labour, which
    // come to 80.00, one stock item with a markup, and 2 units of plant, which come to 110.00.
    auto form = std::make_unique<jobs::TYUXQuickEntryForm>();
    form->iCoyCode = 1;
    form->runShow();
    form->AddBtnClick();
    form->EmpCodeEdit->setText("BOB");
    form->ActivityEdit->setText("REP");
    form->StaffDateEdit->setDate(QDate(2026, 12, 10));
    form->UnitsEdit->setText("4");
    form->SaveBtnClick();
    form->setTab(jobs::TYUXQuickEntryForm::StockTab);
    form->AddBtnClick();
    form->MatCodeEdit->setText("OIL");
    form->MarkupEdit->setText("10");
    form->QuantityEdit->setText("1");
    form->SaveBtnClick();
    form->setTab(jobs::TYUXQuickEntryForm::PlantTab);
    form->AddBtnClick();
    form->PltCodeEdit->setText("CRANE");
    form->PltActivityEdit->setText("REP");
    form->PltUnitsEdit->setText("2");
    form->SaveBtnClick();
    // Stops here if a save was refused; the dialog texts then say why, where the later sums would
    // just be wrong.
    ASSERT_EQ(count("TSLEDGER") + count("MATLEDG") + count("PLTLEDGER"), 3) << dialogs.texts().join('|').toStdString();
    // The stock charge depends on the item's price and the markup typed, so it is read back and
    // used in the sums below, not written as a fixed amount.
    const double stock = number("SELECT MATCHARGE FROM MATLEDG");
    labour("BOB", QDate(2026, 12, 20), 1, 20.00);  // after the bill-to date
    // The row just added went straight to the table, behind the form's back, so the form is told
    // of a card change before it is asked to bill.
    form->CardEditChange();

    QString caption;
    sys::Money toBill;
    // These checks run inside BillBtn->click() below. The caption and amount are copied out
    // because the dialog should not be relied on after the click returns.
    onBilling([&](TSetBillingForm& f) {
        caption = f.windowTitle();
        toBill = f.dToBill;
        EXPECT_EQ(f.BillToDatePicker->date(), QDate(2026, 12, 15));
        // Due as every invoice is: the 20th of the next month.
        EXPECT_EQ(f.DueDatePicker->date(), QDate(2027, 1, 20));
        // The label counts charges up to the bill-to date, so the 20.00 of 20 December is left
        // out, while dToBill, checked further down, still includes it. The two amounts differ by
        // exactly that row.
        EXPECT_EQ(f.AmountLabel->text(), sys::moneyText(80.00 + stock + 110.00));
        // Unticked, the dialog bills in summary: one line for each kind of charge, which is why
        // three fixed texts are expected on the invoice.
        f.CheckBox1->setChecked(false);
    });
    // Answers are queued before the click because the whole billing runs within it. The order
    // matters: the first is for the message that the invoice was made, the second for the print
    // question.
    dialogs.answer(ui::Answer::Ok);
    dialogs.answer(ui::Answer::No);  // "Print invoice now?"
    form->BillBtn->click();
    EXPECT_EQ(caption, "Billing job card : SMITH-3 Outboard service");
    EXPECT_EQ(toBill, sys::Money::fromDouble(80.00 + stock + 110.00 + 20.00));
    EXPECT_TRUE(dialogs.saw("Client Invoice generated - invoice no. 1")) << dialogs.texts().join('|').toStdString();

    EXPECT_EQ(lineTexts(), (QStringList{"Labour charges.", "Material/stock items.", "Plant items - including rentals."}));
    const double total = 80.00 + stock + 110.00;
    EXPECT_NEAR(number("SELECT INVAMOUNT FROM CBINVOICE"), total, 0.001) << "the charges hold their GST";
    // At 15 percent, the tax inside an amount that already holds it is 15/115, or 3/23: 80.00
    // holds 10.43 and 110.00 holds 14.35. The tolerance of 0.02 leaves room for rounding line by
    // line.
    EXPECT_NEAR(number("SELECT INVGST FROM CBINVOICE"), 80.00 * 3 / 23 + stock * 3 / 23 + 110.00 * 3 / 23, 0.02);
    // An invoice billed from quick entry carries status B; the one made from the manual billing
    // form, tested further down, has an empty status.
    EXPECT_EQ(scalar("SELECT STATUS FROM CBINVOICE").toString(), "B");
    EXPECT_EQ(count("DEBTORS"), 1) << "one receivable per invoice";
    EXPECT_NEAR(number("SELECT AMOUNT FROM DEBTORS"), total, 0.001);
    // Only the row inside the bill-to date is marked. The one of 20 December stays unbilled, and
    // is the 20.00 the form still shows to bill at the end.
    EXPECT_EQ(count("TSLEDGER", "BILLED = 1"), 1);
    EXPECT_EQ(count("TSLEDGER", "BILLED = 0"), 1);
    EXPECT_EQ(count("MATLEDG", "MATBILLED = 1"), 1);
    EXPECT_EQ(count("PLTLEDGER", "BILLED = 1"), 1);
    EXPECT_NEAR(job("CURRDUE"), total, 0.001);
    EXPECT_NEAR(job("TOTALBILL"), total, 0.001);
    EXPECT_NEAR(job("YTDTSCHA"), 80.00, 0.001) << "no GST added to charges that hold it";
    EXPECT_NEAR(job("C_TSCOST"), 40.00, 0.001);
    // The form shows what is left to bill.
    EXPECT_EQ(form->StaffToBillLabel->text(), "20.00");
    EXPECT_EQ(form->StaffBilledLabel->text(), "80.00");
}

TEST_F(JobBillingForms, QuickEntryWithNothingToBillOpensNoDialog)
{
    auto form = std::make_unique<jobs::TYUXQuickEntryForm>();
    form->iCoyCode = 1;
    form->runShow();
    // The button stays enabled with nothing to bill; the refusal comes on the click, as a message,
    // before a dialog is opened.
    ASSERT_TRUE(form->BillBtn->isEnabled());
    form->BillBtn->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Nothing to bill!"});
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
}

TEST_F(JobBillingForms, DialogAdjustmentsSurviveTheDetailsAndADecreaseIsBilledOnce)
{
    labour("BOB", QDate(2026, 12, 10), 4, 100.00);
    // An amount of 30.00 withheld earlier is waiting on the card. The dialog adds it to the labour
    // when it opens, so 100.00 shows as 130.00.
    connection->exec("UPDATE CLIJOBS SET WITHHELD = 30 WHERE CLIJOBLINK = ?", {kLink});
    auto form = std::make_unique<jobs::TYUXQuickEntryForm>();
    form->iCoyCode = 1;
    form->runShow();
    // This dialog opens from within the billing dialog, on the Details click below, so its handler
    // must be in place first. The end date it receives is the bill-to date changed there, not the
    // date of the fixed clock.
    dialogs.onForm<invoicing::TInvoiceDetailsForm>([](invoicing::TInvoiceDetailsForm& d) {
        EXPECT_EQ(d.dtEndDate, QDate(2028, 1, 31));
        EXPECT_EQ(d.sJobNo, "SMITH-3");
        EXPECT_EQ(d.windowTitle(), "Ledger details reports for : Billing job card : SMITH-3 Outboard service");
        return int(QDialog::Rejected);
    });
    onBilling([&](TSetBillingForm& f) {
        EXPECT_EQ(f.Label2->text(), "30.00");
        EXPECT_EQ(f.ToChargeEdit->text(), "30.00");
        EXPECT_EQ(f.AmountLabel->text(), "130.00");
        // The due date follows the bill-to date: billed on 31 January, due on 20 February.
        f.BillToDatePicker->setDate(QDate(2028, 1, 31));
        EXPECT_EQ(f.DueDatePicker->date(), QDate(2028, 2, 20));
        f.CheckBox1->setChecked(false);
        f.DecreaseRadio->click();
        EXPECT_TRUE(f.Panel1->isVisibleTo(&f));
        EXPECT_EQ(f.Label5->text(), "Decrease Billing by :");
        // The typed 20 replaces the 30.00 carried from the card; it is not taken off it. The
        // invoice comes to 100.00 - 20.00 = 80.00, not 110.00.
        f.ToChargeEdit->setText("20");
        EXPECT_EQ(f.Edit2->text(), "20.00");
        f.BitBtn3->click();  // Details, and back
        EXPECT_EQ(f.BillToDatePicker->date(), QDate(2028, 1, 31));
        EXPECT_TRUE(f.bDecrease);
        // While the dialog is open a decrease is a positive amount with bDecrease set. OK gives it
        // its sign, so the same field reads -20 afterwards.
        EXPECT_EQ(f.WithHeldAmt, sys::Money::whole(20));
        // OK is clicked here and not left to onBilling, so that the fields can be checked after
        // it. onBilling then finds the dialog closed with a result and does not click again.
        f.OkBitBtnClick();
        EXPECT_TRUE(f.bUpDated);
        EXPECT_EQ(f.WithHeldAmt, sys::Money::whole(-20));
    });
    dialogs.answer(ui::Answer::Ok);
    dialogs.answer(ui::Answer::No);
    form->BillBtn->click();
    EXPECT_EQ(lineTexts(), (QStringList{"Labour charges.", "One off adjustment."})) << dialogs.texts().join('|').toStdString();
    // The adjustment is an invoice line of its own with a negative amount, so the lines still add
    // up to the invoice total.
    EXPECT_NEAR(number("SELECT LINEAMT FROM INVDETAIL WHERE LINEDESC = 'One off adjustment.'"), -20.00, 0.001);
    EXPECT_NEAR(number("SELECT INVAMOUNT FROM CBINVOICE"), 80.00, 0.001);
    EXPECT_NEAR(job("TOTALBILL"), 80.00, 0.001);
    EXPECT_EQ(job("WITHHELD"), 0) << "the decrease is not carried to the next billing";
}

TEST_F(JobBillingForms, ACancelledBillingKeepsTheChosenAdjustmentOnTheCard)
{
    labour("BOB", QDate(2026, 12, 10), 4, 100.00);
    auto form = std::make_unique<jobs::TYUXQuickEntryForm>();
    form->iCoyCode = 1;
    form->runShow();
    // A handler of its own, since onBilling would press OK on a dialog left with a result of 0.
    dialogs.onForm<TSetBillingForm>([](TSetBillingForm& f) {
        f.runShow();
        f.DecreaseRadio->click();
        f.ToChargeEdit->setText("15");
        f.CancelBitBtnClick();
        return f.result();
    });
    form->BillBtn->click();
    EXPECT_EQ(count("CBINVOICE"), 0);
    EXPECT_EQ(count("TSLEDGER", "BILLED = 0"), 1);
    // Cancelling makes no invoice and leaves the labour unbilled, yet the typed amount is saved to
    // the card. It is typed as 15 and must be stored as -15: without the sign the next billing
    // would add it.
    EXPECT_NEAR(job("WITHHELD"), -15.00, 0.001) << "a decrease kept for later stays a decrease";
}

// A choice clicked and the dialog cancelled leave the job's withheld amount as it was: only an
// amount typed is kept, and a click never turns the carried amount into a decrease.
TEST_F(JobBillingForms, ACancelledBillingKeepsOnlyAnAmountTyped)
{
    labour("BOB", QDate(2026, 12, 10), 4, 100.00);
    connection->exec("UPDATE CLIJOBS SET WITHHELD = 30 WHERE CLIJOBLINK = ?", {kLink});
    auto form = std::make_unique<jobs::TYUXQuickEntryForm>();
    form->iCoyCode = 1;
    form->runShow();
    // Clicks alone, with nothing typed. The three run one after another on the same job, so each
    // one starts from what the one before left in WITHHELD.
    const std::pair<const char*, std::function<void(TSetBillingForm&)>> choices[] = {
        {"Decrease", [](TSetBillingForm& f) { f.DecreaseRadio->click(); }},
        {"Increase", [](TSetBillingForm& f) { f.IncreaseRadio->click(); }},
        {"Decrease, then No change", [](TSetBillingForm& f) {
             f.DecreaseRadio->click();
             f.NoChangeRadio->click();
         }},
    };
    std::function<void(TSetBillingForm&)> script;
    // One handler serves the whole test. It calls whatever `script` holds at that moment, so
    // `script` must be set before each click of the bill button.
    dialogs.onForm<TSetBillingForm>([&script](TSetBillingForm& f) {
        f.runShow();
        script(f);
        return f.result();
    });
    for (const auto& [name, click] : choices) {
        SCOPED_TRACE(name);
        // A structured binding cannot be captured by name before C++20, hence the capture with an
        // initialiser. It refers to an element of `choices`, which outlives the calls.
        script = [&click = click](TSetBillingForm& f) {
            click(f);
            f.CancelBitBtnClick();
        };
        form->BillBtn->click();
        EXPECT_NEAR(job("WITHHELD"), 30.00, 0.001);
    }
    // The next billing adds the amount withheld.
    script = [](TSetBillingForm& f) {
        // 100.00 of labour plus the untouched 30.00 gives the 130.00 expected below. Had a
        // cancelled Decrease been kept, the total would be 70.00.
        f.CheckBox1->setChecked(false);
        f.OkBitBtnClick();
    };
    dialogs.answer(ui::Answer::Ok);
    dialogs.answer(ui::Answer::No);
    form->BillBtn->click();
    EXPECT_NEAR(number("SELECT INVAMOUNT FROM CBINVOICE"), 130.00, 0.001);
}

// The amount the dialog shows to charge, after any choice, Calculate or Clear, is the amount
// "Generate invoice" then bills.
TEST_F(JobBillingForms, WhatTheDialogShowsToChargeIsWhatItBills)
{
    auto form = std::make_unique<jobs::TYUXQuickEntryForm>();
    form->iCoyCode = 1;
    form->runShow();
    // Each case is one way of leaving the amount as the user last sees it. The expected figure is
    // not written down, because the rule tested is that the shown and billed amounts agree,
    // whatever they are.
    const std::pair<const char*, std::function<void(TSetBillingForm&)>> cases[] = {
        {"as opened", [](TSetBillingForm&) {}},
        {"No change, then Calculate", [](TSetBillingForm& f) {
             f.NoChangeRadio->click();
             f.BitBtn2->click();
         }},
        {"No change, then Clear", [](TSetBillingForm& f) {
             f.NoChangeRadio->click();
             f.BitBtn1->click();
         }},
        {"Decrease, then Calculate", [](TSetBillingForm& f) {
             f.DecreaseRadio->click();
             f.BitBtn2->click();
         }},
        {"Increase, then Calculate", [](TSetBillingForm& f) {
             f.IncreaseRadio->click();
             f.BitBtn2->click();
         }},
        {"summary billing, then Calculate", [](TSetBillingForm& f) {
             f.CheckBox1->setChecked(false);
             f.BitBtn2->click();
         }},
    };
    std::function<void(TSetBillingForm&)> act;
    QString shown;
    QString invoiceNo;
    dialogs.onForm<TSetBillingForm>([&](TSetBillingForm& f) {
        f.runShow();
        act(f);
        // The label is read before OK, as the user sees it, and the invoice number after OK, since
        // the number exists only once the billing has run.
        shown = f.AmountLabel->text();
        f.OkBitBtnClick();
        invoiceNo = f.sInvoiceNo;
        return f.result();
    });
    for (const auto& [name, choice] : cases) {
        SCOPED_TRACE(name);
        // Each round needs fresh charges: the row of the round before is billed by now. The
        // withheld and written-off amounts are set again too, because a billing may change them.
        labour("BOB", QDate(2026, 12, 10), 4, 100.00);
        connection->exec("UPDATE CLIJOBS SET WITHHELD = 30, C_WROFF = 10 WHERE CLIJOBLINK = ?", {kLink});
        act = choice;
        // Cleared so that a round which bills nothing fails on the check below and does not pass
        // with the number of the round before.
        invoiceNo.clear();
        dialogs.answer(ui::Answer::Ok);
        dialogs.answer(ui::Answer::No);
        form->BillBtn->click();
        ASSERT_FALSE(invoiceNo.isEmpty()) << dialogs.texts().join('|').toStdString();
        // Invoices pile up over the rounds, so the sum is limited to this one. It goes through
        // Money so that both sides are written in the same format.
        EXPECT_EQ(shown, sys::Money::fromDouble(number("SELECT SUM(LINEAMT) FROM INVDETAIL WHERE INVNUM = ?", {invoiceNo}))
                             .text());
    }
}

TEST_F(JobBillingForms, ManualBillingFormShowsTheJobAndBillsIt)
{
    connection->exec("UPDATE CBCNTRL SET WARNON = 1, WARNLEVEL = 80 WHERE COYCODE = 1");
    connection->exec("UPDATE CLIJOBS SET PRIORITY = 2, BAYNO = 4, BUDGET = 1000 WHERE CLIJOBLINK = ?", {kLink});
    // Labour of 700.00 and stock of 100.00 fall within the bill-to date and make the 800.00
    // invoiced below. The plant row of 55.00 does not, but still counts towards the budget
    // warning.
    labour("BOB", QDate(2026, 12, 10), 4, 700.00, 300.00);
    material("OIL", QDate(2026, 12, 11), 1, 100.00, 60.00);
    plant("CRANE", QDate(2026, 12, 20), 1, 55.00, 30.00);  // after the bill-to date
    invoicing::TClientBillingForm form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Client jobs progress for Harbour Marine");
    // The first customer is closed.
    EXPECT_EQ(form.ClientCodeEdit->text(), "SHUT");
    EXPECT_EQ(form.ClientFullNameLabel->text(), "Closed Account Ltd is closed.");
    // Empties the log so that the comparison below sees just the beep and the refusal.
    dialogs.clear();
    // The handler is called directly. The refusal of a closed customer is made inside it, while an
    // unknown code, tried next, disables the button itself.
    form.BitBtn3Click();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "You cannot bill a closed customer."}));

    form.ClientCodeEdit->setText("NOBODY");
    EXPECT_EQ(form.ClientFullNameLabel->text(), "Not found.");
    EXPECT_FALSE(form.BitBtn3->isEnabled());
    EXPECT_FALSE(form.AdvSmoothButton4->isEnabled());
    EXPECT_TRUE(form.AdvSmoothButton2->isEnabled());

    form.ClientCodeEdit->setText("SMITH");
    EXPECT_EQ(form.currentJobNo(), "SMITH-3");
    EXPECT_EQ(form.Label19->text(), "High priority");
    EXPECT_TRUE(form.Label19->font().bold());
    EXPECT_EQ(form.Label20->text(), "At bay no. 4");
    EXPECT_EQ(form.Label21->text(), "Job start:  Tuesday, December 1, 2026");
    EXPECT_EQ(form.BudgetWarningLabel->text(), "Warning!");  // 855 of 1000 at 80 %
    EXPECT_EQ(form.MatCost->text(), "60.00");
    EXPECT_EQ(form.MatCharge->text(), "100.00");
    EXPECT_EQ(form.LabourCost->text(), "300.00");
    EXPECT_EQ(form.LabourCFwd->text(), "700.00");
    EXPECT_EQ(form.TSLedgerGrid->currentValue("sEmployee").toString(), "Bob K Lee");
    dialogs.clear();
    form.AdvSmoothButton4->click();
    EXPECT_EQ(dialogs.formsShown(), QStringList{"TPaymentsForm"});
    EXPECT_EQ(form.currentJobNo(), "SMITH-3") << "the job stays chosen after the receipts";

    // Checks that the dialog knows it was not opened from quick entry, then leaves OK to
    // onBilling.
    onBilling([](TSetBillingForm& f) { EXPECT_FALSE(f.bFrmQEnt); });
    dialogs.answer(ui::Answer::Ok);
    dialogs.answer(ui::Answer::No);
    form.BitBtn3->click();
    EXPECT_EQ(count("CBINVOICE"), 1);
    EXPECT_TRUE(scalar("SELECT STATUS FROM CBINVOICE").toString().isEmpty());
    EXPECT_EQ(form.DebtorsGrid->rowCount(), 1) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(form.InvoicedLabel->text(), "800.00");
    EXPECT_EQ(form.BalanceLabel->text(), "800.00");
    EXPECT_EQ(form.LabourBilled->text(), "700.00");
    EXPECT_EQ(form.PltCFwd->text(), "55.00") << "the later plant row is carried forward";
    EXPECT_TRUE(form.runClose());
}

// The customer navigator walks the company's customers in code order (none of another company's),
// stops at either end, and from a code that is no customer's starts at the first.
TEST_F(JobBillingForms, TheCustomerNavigatorStepsThroughTheCompanysCustomersByCode)
{
    rows().customer("MIDDLE").fullName("Middle Ltd").add();
    // MIDDLE0 sorts directly after MIDDLE but belongs to company 2, so a navigator that ignored
    // the company would stop on it in the walk below.
    connection->exec("INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, FULLNAME) VALUES ('MIDDLE0', '2', 'MIDDLE0-2', 'Other')");
    QStringList codes;
    db::Query q(*connection);
    // The expected order comes from the table itself, so customers added to the shared fixture
    // later do not break the test.
    q.setSql("SELECT CLICODE FROM CLIENTS WHERE COYCODE = '1' ORDER BY CLICODE");
    for (q.open(); !q.eof(); q.next())
        codes << q.asString("CLICODE");
    ASSERT_GE(codes.size(), 3);
    invoicing::TClientBillingForm form;
    form.iCoyCode = 1;
    form.runShow();
    ui::RecordNavigator* steps = form.ClientDBNavigator;
    EXPECT_EQ(form.ClientCodeEdit->text(), codes.first());
    QStringList walked{form.ClientCodeEdit->text()};
    // Takes one step more than it needs to reach the end. With three customers the walk holds four
    // codes, the last one twice, which shows that next() stays there.
    for (int i = 1; i <= codes.size(); ++i) {
        steps->next();
        walked << form.ClientCodeEdit->text();
    }
    EXPECT_EQ(walked, codes + QStringList{codes.last()}) << "the last one stays";
    steps->prior();
    EXPECT_EQ(form.ClientCodeEdit->text(), codes.at(codes.size() - 2));
    steps->first();
    steps->prior();
    EXPECT_EQ(form.ClientCodeEdit->text(), codes.first()) << "the first one stays";
    // The code typed before each step exists in CLIENTS, but for the other company, so it gives no
    // place to step from. Both next() and prior() then go to the first customer, and last() goes
    // to the last as usual.
    struct {
        void (ui::RecordNavigator::*step)();
        QString shown;
    } fromNoCustomer[] = {{&ui::RecordNavigator::next, codes.first()},
                          {&ui::RecordNavigator::prior, codes.first()},
                          {&ui::RecordNavigator::last, codes.last()}};
    for (const auto& c : fromNoCustomer) {
        form.ClientCodeEdit->setText("MIDDLE0");
        (steps->*c.step)();
        EXPECT_EQ(form.ClientCodeEdit->text(), c.shown);
    }
    form.runClose();
}

TEST_F(JobBillingForms, BudgetWarningAtTheLevel)
{
    connection->exec("UPDATE CBCNTRL SET WARNON = 1, WARNLEVEL = 80 WHERE COYCODE = 1");
    // 80 percent of 1000 is 800.00: a charge of exactly that warns and one a cent lower does not.
    // A budget of 0 means no warning, although 800.00 is above 80 percent of nothing.
    struct Case {
        double budget;
        double charge;
        const char* shown;
    } cases[] = {{1000, 800.00, "Warning!"}, {1000, 799.99, "Within budget."}, {0, 800.00, "Within budget."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charge);
        // Removes the charge of the case before; otherwise the second case would be measured at
        // 1599.99 and warn.
        connection->exec("DELETE FROM TSLEDGER");
        connection->exec("UPDATE CLIJOBS SET BUDGET = ? WHERE CLIJOBLINK = ?", {c.budget, kLink});
        labour("BOB", QDate(2026, 12, 10), 1, c.charge);
        invoicing::TClientBillingForm form;
        form.iCoyCode = 1;
        form.runShow();
        form.ClientCodeEdit->setText("SMITH");
        EXPECT_EQ(form.BudgetWarningLabel->text(), c.shown);
        form.runClose();
    }
}

TEST_F(JobBillingForms, JobCardAndProjectInvoicesAsPdf)
{
    labour("BOB", QDate(2026, 12, 10), 4, 80.00);
    // A row with units but no charge, which must not disturb the 80.00 total.
    plant("FREE", QDate(2026, 12, 11), 3, 0.00, 0.00);
    connection->exec("UPDATE CBCNTRL SET PHONENO = '03 472 8000', FAXNO = '03 472 8001', GSTNUMBER = '12-345-678' "
                     "WHERE COYCODE = 1");
    // Bills through billJob directly, without a dialog. The due date is therefore the one given
    // here, 14 January, and not the 20th that the dialog would work out; the PDF must print it as
    // given.
    invoicing::JobBillingRequest r;
    r.coyCode = 1;
    r.clientCoy = "SMITH-1";
    r.jobNo = "SMITH-3";
    r.billTo = QDate(2026, 12, 15);
    r.dueDate = QDate(2027, 1, 14);
    // Itemised billing prints a line for the row, so the PDF shows "BOB Repairs" where a summary
    // would show "Labour charges."
    r.itemised = true;
    const auto billed = invoicing::billJob(*connection, r);
    ASSERT_EQ(billed.status, invoicing::JobBillingResult::Status::Billed);
    // A customer without a job card still gets the postal address.
    connection->exec("UPDATE CLIJOBS SET CLICODE = 'GONE', CLIENTCOY = 'GONE-1' WHERE CLIJOBLINK = ?", {kLink});

    const QString pdf = folders.path("job.pdf");
    {
        auto layout = layouts::createInvoiceLayout("TJobInvoice");
        layout->iCoyCode = 1;
        layout->sInvoiceNo = billed.invoiceNo;
        layout->sCliCode = "SMITH";
        ASSERT_TRUE(layout->exportPdf(pdf));
    }
    // Runs of white space are reduced to single blanks, so the phrases below match however the PDF
    // spaces or breaks its lines. The three layouts write to one path, so the text has to be read
    // again after each export.
    QString text = testing_support::pdfText(pdf).simplified();
    for (const char* want : {"Tax Invoice.", "Job Card :", "SMITH-3", "Payment due :", "14 January 2027", "Description",
                             "BOB Repairs", "Includes tax of :", "Total Payable :", "80.00", "PO Box 9",
                             "Phone : 03 472 8000 Fax : 03 472 8001"})
        EXPECT_TRUE(text.contains(want)) << want << "\n" << text.toStdString();

    // Without GST no tax footer, but the PAID mark stays.
    connection->exec("UPDATE CBCNTRL SET GSTENABLED = 0 WHERE COYCODE = 1");
    {
        auto layout = layouts::createInvoiceLayout("TJobInvoice");
        layout->iCoyCode = 1;
        layout->sInvoiceNo = billed.invoiceNo;
        layout->sCliCode = "SMITH";
        // The caller sets the mark. The next layout prints the same invoice without setting it,
        // and PAID must be absent there.
        layout->bPaid = true;
        ASSERT_TRUE(layout->exportPdf(pdf));
    }
    text = testing_support::pdfText(pdf).simplified();
    EXPECT_TRUE(text.contains("INVOICE"));
    EXPECT_TRUE(text.contains("PAID"));
    EXPECT_FALSE(text.contains("Includes tax of"));
    // Tax is switched back on because the project layout below is expected to print its tax texts.
    connection->exec("UPDATE CBCNTRL SET GSTENABLED = 1 WHERE COYCODE = 1");

    {
        auto layout = layouts::createInvoiceLayout("TClientProjInvoice");
        layout->iCoyCode = 1;
        layout->sInvoiceNo = billed.invoiceNo;
        layout->sCliCode = "SMITH";
        ASSERT_TRUE(layout->exportPdf(pdf));
    }
    text = testing_support::pdfText(pdf).simplified();
    for (const char* want : {"Quantity", "Description of goods and services", "Discount (%)", "Unit rate - incl G.S.T.",
                             "Total - incl G.S.T.", "Order No/Job Card :", "Payment due by :", "Yard trolley",
                             "Includes Goods and Services Tax of :", "Total Amount Due :", "Phone No. :03 472 8000Fax No.: 03 472 8001"})
        EXPECT_TRUE(text.contains(want)) << want << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("PAID"));
}

TEST_F(JobBillingForms, LedgerDetailReportsListTheUnbilledRowsUpToTheDate)
{
    labour("BOB", QDate(2026, 12, 10), 4, 80.00);
    labour("BOB", QDate(2026, 12, 11), 1, 20.00);
    labour("ANN", QDate(2026, 12, 12), 2, 40.00);
    labour("ANN", QDate(2026, 12, 20), 2, 99.00);  // after the date
    material("OIL", QDate(2026, 12, 11), 1, 30.00, 20.00);
    plant("CRANE", QDate(2026, 12, 12), 1, 55.00, 30.00);
    // Picks the row by its charge, so no other timesheet row in this test may charge 20.
    connection->exec("UPDATE TSLEDGER SET BILLED = 1 WHERE CHARAMT = 20");  // already billed
    const invoicing::LedgerDetailsRequest r{1, "SMITH-3", "Outboard service", QDate(2026, 12, 15)};

    const report::Document all = invoicing::buildLedgerDetails(*connection, invoicing::LedgerDetails::All, r);
    const QStringList texts = all.texts();
    EXPECT_TRUE(texts.contains("All details to charge for:  SMITH-3 Outboard service"));
    EXPECT_TRUE(texts.contains("Labour charges"));
    // One subtotal for each employee with rows to charge, BOB and ANN; filter() matches part of a
    // text, so the amounts beside it do not matter.
    EXPECT_EQ(texts.filter("Employee total chargeable :").size(), 2);
    EXPECT_TRUE(texts.contains("OIL item"));
    EXPECT_TRUE(texts.contains("Stock item total : "));
    EXPECT_TRUE(texts.contains("Plant item total "));
    EXPECT_TRUE(texts.contains("Total to charge (exclusive of G.S.T.) :"));
    EXPECT_TRUE(texts.contains("205.00")) << texts.join('|').toStdString();  // 80 + 40 + 30 + 55
    EXPECT_FALSE(texts.contains("99.00"));
    // contains() on a list compares whole texts, so 120.00 would not match. The check covers both
    // the billed labour row and the stock row's cost of 20.00, neither of which may be printed.
    EXPECT_FALSE(texts.contains("20.00"));

    const report::Document labourOnly = invoicing::buildLedgerDetails(*connection, invoicing::LedgerDetails::Labour, r);
    const QStringList labourTexts = labourOnly.texts();
    EXPECT_TRUE(labourTexts.contains("Timesheet/vehicle details for:  SMITH-3 Outboard service"));
    EXPECT_TRUE(labourTexts.contains("Totals (G.S.T. exclusive) :"));
    // 80.00 + 40.00: the billed row and the one after the date are left out here as well.
    EXPECT_TRUE(labourTexts.contains("120.00"));

    // A job without such rows: the single ledger prints nothing, all details a total of 0.00.
    const invoicing::LedgerDetailsRequest early{1, "SMITH-3", "Outboard service", QDate(2026, 12, 1)};
    EXPECT_EQ(invoicing::buildLedgerDetails(*connection, invoicing::LedgerDetails::Plant, early).pageCount(), 0);
    const report::Document none = invoicing::buildLedgerDetails(*connection, invoicing::LedgerDetails::All, early);
    ASSERT_EQ(none.pageCount(), 1);
    EXPECT_TRUE(none.texts().contains("0.00"));

    // The dialog returns to "All" after a run.
    invoicing::TInvoiceDetailsForm form;
    form.iCoyCode = 1;
    form.sJobNo = "SMITH-3";
    form.dtEndDate = QDate(2026, 12, 1);
    form.runShow();
    // Starts from a choice other than 0, so that the return to 0 after the run is a real change.
    // The end date of 1 December is before the rows of this test, so the run has nothing to list.
    form.setChoice(3);
    form.BitBtn2Click();
    EXPECT_EQ(form.choice(), 0);
}

} // namespace
} // namespace invoicing_tests
