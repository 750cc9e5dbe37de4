// Non-bank cash entries: numbered within the company and never twice, entered as the journal hub
// opens the form, paying a supplier charge with its AMTPAID moving alongside, GST judged for each
// entry, and lines a GST return counted kept as they were.
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "cashbook/CBCashTranForm.h"
#include "cashbook/CashEntries.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "purchasing/SelectSuppCharges.h"
#include "support/LocaleScope.h"
#include "tests/cashbook/CashBookFixture.h"
#include "tests/cashbook/LineAmountCases.h"

namespace cashbook_tests {
namespace {

using cashbook::TCBCashTranForm;

// Drives non-bank cash entries both ways, through the form and by calling the save and delete
// routines directly, and then checks the stored CBACTTR rows. Tests that use the form type into
// its controls and read the saved row through currentLineId. Dialog answers are registered in
// advance on the dialogs member, so each handler has to be in place before the click or call that
// opens its dialog.
class CashEntries : public CashBookTest {
protected:
    // The form as the journal hub leaves it after its activation.
    std::unique_ptr<TCBCashTranForm> open(int coyCode = 1)
    {
        auto f = std::make_unique<TCBCashTranForm>();
        // The company is set before runShow, the order the hub uses, so the form has its company
        // when it is first shown. The caller owns the form. Tests that reopen it call runClose
        // first.
        f->iCoyCode = coyCode;
        f->runShow();
        return f;
    }
    // Saves an entry without the form and leaves its tax unset. The check is EXPECT because ASSERT
    // can only be used in a function returning void, so a caller still receives the result of a
    // failed save.
    cashbook::CashEntrySaved add(const QString& account, double amount, int coyCode = 1)
    {
        cashbook::CashLineEntry e{.coyCode = coyCode, .account = account, .date = QDate(2028, 2, 29),
                                  .narrative = "Cash " + account, .amount = m(amount)};
        const auto saved = cashbook::addCashEntry(*connection, e);
        EXPECT_EQ(saved.result, cashbook::CashLineSave::Saved);
        return saved;
    }
    // Picks charge `invoice` of ACME in the charge list, as the user would.
    void answerChargeList(const QString& invoice)
    {
        // The handler runs later, when the form opens the charge list, so the invoice is captured
        // by value: the parameter is gone by then. It fills in what a user's pick would leave in
        // the list and returns Accepted.
        dialogs.onForm<purchasing::TSelectSuppCharges>([this, invoice](purchasing::TSelectSuppCharges& list) {
            captions << list.windowTitle();
            list.sInvoiceNo = invoice;
            list.sAcctNo = "6100";
            // The charge line is looked up by invoice, supplier and company together, for example
            // A77-ACME-1. The invoice number alone would not do, because one test gives a second
            // supplier a charge numbered A77.
            list.sInvSupLine = text("SELECT INVSUPLINE FROM CBCRDET WHERE INVSUPCOY = ?", {invoice + "-ACME-1"});
            return int(QDialog::Accepted);
        });
    }
    QStringList captions;
};

// The shared table of a line of 115.00 on each kind of account, with the company's GST judged by
// the routine itself; then a department that records no GST beside one that does.
TEST_F(CashEntries, TheBusinessShareAndGstOfAnEntry)
{
    for (const LineAmountCase& c : kLineAmountCases) {
        SCOPED_TRACE(c.what);
        applyCase(*connection, c);
        // Read again on every pass, after applyCase, so that the tax proposal works from the
        // settings of the case just applied.
        const auto company = company::companySettings(*connection, 1);
        cashbook::CashLineEntry e{.coyCode = 1, .account = c.account, .date = QDate(2028, 2, 29), .narrative = "Cash",
                                  .amount = m(115.00), .zeroRated = c.zeroRated};
        // The proposal is not told whether the line is zero-rated. In such a case its amount goes
        // in with the entry, and the stored GSTAMT and HASGST show what addCashEntry makes of it.
        e.tax = cashbook::cashTaxProposal(e.amount, cashbook::lineTakesGst(company.gstEnabled,
                                                                                 cashbook::ledgerAccount(*connection, 1, c.account)),
                                          company.rate);
        const auto saved = cashbook::addCashEntry(*connection, e);
        ASSERT_EQ(saved.result, cashbook::CashLineSave::Saved);
        EXPECT_DOUBLE_EQ(line(saved.id, "GSTAMT").toDouble(), c.cashTax);
        EXPECT_EQ(line(saved.id, "HASGST").toInt(), c.cashHasGst);
        // A cash entry keeps the whole 115.00 as its business amount in every case of the table;
        // no domestic share is taken off it.
        EXPECT_DOUBLE_EQ(line(saved.id, "BUSAMT").toDouble(), 115.00);
        EXPECT_EQ(line(saved.id, "ZERORATED").toInt(), c.zeroRated ? 1 : 0);
    }
    // Company GST is switched on again whatever the last case left, since the pass with a
    // department that records GST expects 15.00 to be stored.
    connection->exec("UPDATE CBCNTRL SET GSTENABLED = 1");
    for (const int deptGst : {0, 1}) {
        SCOPED_TRACE(deptGst);
        connection->exec("UPDATE CBCOY SET GSTENABLED = ?", {deptGst});
        // The tax a careless caller leaves in the box is not stored where the department has no GST.
        cashbook::CashLineEntry e{.coyCode = 1, .account = "410", .date = QDate(2028, 2, 29), .narrative = "Cash",
                                  .amount = m(115.00), .tax = m(15.00)};
        const auto saved = cashbook::addCashEntry(*connection, e);
        EXPECT_DOUBLE_EQ(line(saved.id, "GSTAMT").toDouble(), deptGst ? 15.00 : 0);
        EXPECT_EQ(line(saved.id, "HASGST").toInt(), deptGst);
        // The department's keys are the same in both passes: link 1-1, branch 1 and full code
        // 1-1-410. A company level account has link 1 and a full code starting with 0, such as
        // 0-400.
        EXPECT_EQ(line(saved.id, "LINKCODE").toString(), "1-1");
        EXPECT_EQ(line(saved.id, "BRANCH").toInt(), 1);
        EXPECT_EQ(line(saved.id, "FULLCODE").toString(), "1-1-410");
    }
}

// Opened the way the journal hub opens it: company set, shown modally, freed on return.
TEST_F(CashEntries, AMiscEntryAsTheJournalHubOpensTheForm)
{
    // A QPointer turns null when its object is destroyed, which is how the check after the modal
    // call can tell that the form was freed and not just closed.
    QPointer<TCBCashTranForm> shown;
    // Everything in this handler happens inside openCashTransactions below, so it has to be
    // registered before that call. The stored rows are checked only after the form has gone.
    dialogs.onForm<TCBCashTranForm>([&](TCBCashTranForm& f) {
        shown = &f;
        f.runShow();
        EXPECT_EQ(f.windowTitle(), "Cash transaction (non-bank) maintenance for: Harbour Marine");
        EXPECT_EQ(f.NumberEdit->text(), "0");
        EXPECT_EQ(f.StatusPanel->text(), "Browsing transactions.");
        // isVisibleTo asks whether the panel would show if the form did, so the answer does not
        // depend on the form really being on screen.
        EXPECT_FALSE(f.EntryPanel->isVisibleTo(&f));
        dialogs.clear();
        f.EditBtnClick();
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "No record to edit... click Add."}));

        // The keys do the work of the buttons: F2 adds and F4 saves here, and the supplier test
        // uses F3 to edit and F6 to delete.
        QTest::keyClick(&f, Qt::Key_F2);
        EXPECT_EQ(f.StatusPanel->text(), "Creating new transaction.");
        EXPECT_TRUE(f.EntryPanel->isVisibleTo(&f));
        EXPECT_EQ(f.NumberEdit->text(), "1");
        EXPECT_EQ(f.DateEdit->date(), sys::today());
        EXPECT_FALSE(f.SaveBtn->isEnabled());
        f.AccountEdit->setText("999");
        EXPECT_EQ(f.AccountDescLabel->text(), "Cannot find account!");
        EXPECT_FALSE(f.SaveBtn->isEnabled());
        f.AccountEdit->setText("6100");
        // An account that is found fills in the narrative and enables Save although no amount has
        // been typed. The amount is only checked on saving, which is why the empty one below is
        // refused with a message.
        EXPECT_EQ(f.NarrativeEdit->text(), "Parts");
        EXPECT_EQ(f.DeptLabel->text(), "Company level account.");
        EXPECT_TRUE(f.SaveBtn->isEnabled());
        f.AmountEdit->setText("");
        dialogs.clear();
        QTest::keyClick(&f, Qt::Key_F4);
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "You must enter a transaction amount greater than zero."}));
        // Closing is refused while a new entry is open.
        dialogs.clear();
        EXPECT_FALSE(f.runClose());
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Must save or cancel before exiting!"}));
        f.AmountEdit->setText("23.00");
        // The GST is the part inside the amount: 23.00 x 15 / 115 = 3.00.
        EXPECT_EQ(f.TaxEdit->text(), "3.00");
        QTest::keyClick(&f, Qt::Key_F4);
        EXPECT_TRUE(f.browsing());

        // An income entry next, numbered after it.
        f.AddBtnClick();
        EXPECT_EQ(f.NumberEdit->text(), "2");
        f.AccountEdit->setText("400");
        f.AmountEdit->setText("11.50");
        f.SaveBtnClick();
        EXPECT_TRUE(f.runClose());
        return int(QDialog::Accepted);
    });
    cashbook::openCashTransactions(nullptr, 1);
    EXPECT_TRUE(shown.isNull());

    struct Expected {
        int number;
        const char* account;
        const char* type;
        double amount, gst;
    };
    for (const Expected& x : {Expected{1, "6100", "E", 23.00, 3.00}, Expected{2, "400", "I", 11.50, 1.50}}) {
        SCOPED_TRACE(x.number);
        // The search code is account, number and company, so the two entries are found as 6100-1-1
        // and 400-2-1.
        const QString search = QString(x.account) + "-" + QString::number(x.number) + "-1";
        EXPECT_EQ(lineOf(search, "TRANNUM").toInt(), x.number);
        EXPECT_EQ(lineOf(search, "REF").toString(), QString::number(x.number));
        EXPECT_EQ(lineOf(search, "FULLCODE").toString(), "0-" + QString(x.account));
        EXPECT_EQ(lineOf(search, "LINKCODE").toString(), "1");
        EXPECT_EQ(lineOf(search, "BRANCH").toInt(), 0);
        EXPECT_EQ(lineOf(search, "TRANTYPE").toString(), x.type);
        EXPECT_EQ(lineOf(search, "REASON").toString(), "CSH");
        EXPECT_EQ(lineOf(search, "GSTTYPE").toString(), "N");
        // A line that belongs to no bank entry holds 0-0-0 as its bank link, with HASBNKACCT 0.
        // Rows inserted by hand in later tests follow the same convention.
        EXPECT_EQ(lineOf(search, "BNKLINKNO").toString(), "0-0-0");
        EXPECT_EQ(lineOf(search, "HASBNKACCT").toInt(), 0);
        EXPECT_DOUBLE_EQ(lineOf(search, "AMOUNT").toDouble(), x.amount);
        EXPECT_DOUBLE_EQ(lineOf(search, "BUSAMT").toDouble(), x.amount);
        EXPECT_DOUBLE_EQ(lineOf(search, "GSTAMT").toDouble(), x.gst);
    }
}

// The tick belongs to one line. If it carried over to the next new entry, that entry would be
// saved without its GST, so both the box and the stored rows are checked.
TEST_F(CashEntries, ZeroRatedIsShownFromTheLineAndClearedForANewEntry)
{
    auto f = open();
    f->AddBtnClick();
    f->AccountEdit->setText("6100");
    f->AmountEdit->setText("46.00");
    EXPECT_EQ(f->TaxEdit->text(), "6.00");
    f->ZeroRatedCheck->click();
    EXPECT_EQ(f->TaxEdit->text(), "00.00");
    f->SaveBtnClick();
    // After a save the form stands on the line just written, so its id can be taken here for the
    // later checks.
    const qint64 zeroRated = f->currentLineId();
    f->AddBtnClick();
    EXPECT_FALSE(f->ZeroRatedCheck->isChecked());
    f->AccountEdit->setText("6100");
    f->AmountEdit->setText("23.00");
    f->SaveBtnClick();
    const qint64 taxed = f->currentLineId();
    EXPECT_EQ(line(zeroRated, "ZERORATED").toInt(), 1);
    EXPECT_EQ(line(zeroRated, "HASGST").toInt(), 0);
    EXPECT_DOUBLE_EQ(line(zeroRated, "GSTAMT").toDouble(), 0);
    EXPECT_EQ(line(taxed, "ZERORATED").toInt(), 0);
    EXPECT_DOUBLE_EQ(line(taxed, "GSTAMT").toDouble(), 3.00);
    // Moving through the list shows each line's own box, and an edit saves it unchanged.
    f->DBGrid1->findRecordId(zeroRated);
    EXPECT_TRUE(f->ZeroRatedCheck->isChecked());
    f->DBGrid1->findRecordId(taxed);
    EXPECT_FALSE(f->ZeroRatedCheck->isChecked());
    f->EditBtnClick();
    f->NarrativeEdit->setText("Fuel");
    f->SaveBtnClick();
    EXPECT_EQ(line(taxed, "ZERORATED").toInt(), 0);
    EXPECT_EQ(line(taxed, "DESC").toString(), "Fuel");
}

// A department without GST does not switch GST off for the entries after it.
TEST_F(CashEntries, GstIsJudgedForEachEntryFromItsDepartment)
{
    // There is no WHERE, so every department row stops recording GST while the company still does.
    connection->exec("UPDATE CBCOY SET GSTENABLED = 0");
    auto f = open();
    f->AddBtnClick();
    f->AccountEdit->setText("410");
    EXPECT_EQ(f->DeptLabel->text(), "WS Workshop");
    f->AmountEdit->setText("23.00");
    EXPECT_EQ(f->TaxEdit->text(), "0.00");
    EXPECT_FALSE(f->TaxEdit->isEnabled());
    f->SaveBtnClick();
    EXPECT_DOUBLE_EQ(line(f->currentLineId(), "GSTAMT").toDouble(), 0);
    f->AddBtnClick();
    f->AccountEdit->setText("400");
    f->AmountEdit->setText("23.00");
    // Account 400 is at company level, so the departments' setting does not reach it. Both the
    // amount and the enabled box must come back after the entry on 410 turned them off.
    EXPECT_EQ(f->TaxEdit->text(), "3.00");
    EXPECT_TRUE(f->TaxEdit->isEnabled());
    f->SaveBtnClick();
    EXPECT_DOUBLE_EQ(line(f->currentLineId(), "GSTAMT").toDouble(), 3.00);
    EXPECT_EQ(line(f->currentLineId(), "HASGST").toInt(), 1);
}

// A workstation with a decimal comma types and reads amounts with it; the line holds the cents.
TEST_F(CashEntries, ADecimalCommaWorkstation)
{
    // Declared before the form, so the form is created and destroyed within the lifetime of the
    // German locale.
    testing_support::LocaleScope comma(QLocale(QLocale::German));
    auto f = open();
    f->AddBtnClick();
    f->AccountEdit->setText("6100");
    f->AmountEdit->setText("115,05");
    // 115.05 x 15 / 115 = 15.0065, which rounds to 15.01 and is shown with a comma.
    EXPECT_EQ(f->TaxEdit->text(), "15,01");
    f->SaveBtnClick();
    ASSERT_TRUE(f->browsing());
    EXPECT_DOUBLE_EQ(line(f->currentLineId(), "AMOUNT").toDouble(), 115.05);
    EXPECT_DOUBLE_EQ(line(f->currentLineId(), "GSTAMT").toDouble(), 15.01);
    EXPECT_EQ(f->AmountEdit->text(), "115,05");
}

// AMTPAID 20.00 -> 70.00 -> 50.00 -> 20.00, and another supplier's charge of the same invoice
// number is never touched.
TEST_F(CashEntries, ASupplierPaymentAndTheChargeItPaysChangeTogether)
{
    addCharge("NOGST", "A77", 30.00);
    balancesFollowRows = false;  // the charges' earlier payments are set here without their rows
    connection->exec("UPDATE CREDITORS SET AMTPAID = 20 WHERE INVSUPCOY = 'A77-ACME-1'");
    connection->exec("UPDATE CREDITORS SET AMTPAID = 5 WHERE INVSUPCOY = 'A77-NOGST-1'");
    auto f = open();
    f->AddBtnClick();
    f->SupplierRadio->click();
    EXPECT_TRUE(f->SupplierEdit->isVisibleTo(f.get()));
    dialogs.clear();
    f->InvoiceListBtnClick();
    // Without a supplier the button only gives this message and opens no list, so no answer for
    // the list has been registered yet.
    EXPECT_EQ(dialogs.texts(), QStringList{"Please select a supplier."});
    f->SupplierEdit->setText("NOGST");
    EXPECT_EQ(f->SupplierNameLabel->text(), "Hobby Welding is not registered for sales tax.");
    f->SupplierEdit->setText("ACME");
    EXPECT_EQ(f->SupplierNameLabel->text(), "Acme Marine Supplies");
    answerChargeList("A77");
    f->InvoiceListBtnClick();
    EXPECT_EQ(captions, QStringList{"Select Acme Marine Supplies charges for payment."});
    EXPECT_EQ(f->InvoiceEdit->text(), "A77");
    EXPECT_EQ(f->AccountEdit->text(), "6100");
    EXPECT_EQ(f->AmountEdit->text(), "80.00");  // the charge line's amount
    // The total due is the charge less what is already paid: 80.00 - 20.00 = 60.00. The amount box
    // above it still starts from the full 80.00.
    EXPECT_EQ(f->InvoiceDescLabel->text(), "Parts for A77  Total due : 60.00");
    f->AmountEdit->setText("50.00");
    f->SaveBtnClick();
    const qint64 id = f->currentLineId();
    EXPECT_EQ(line(id, "SUPPCODE").toString(), "ACME");
    EXPECT_EQ(line(id, "REF").toString(), "A77");
    // A supplier payment carries the invoice number in REF and in its search code, where a plain
    // entry has its own number: 6100-A77-1 as against 6100-1-1.
    EXPECT_EQ(line(id, "SRCHCODE").toString(), "6100-A77-1");
    EXPECT_EQ(f->SupplierRadio->isChecked(), true);
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 70.00);

    QTest::keyClick(f.get(), Qt::Key_F3);
    f->AmountEdit->setText("30.00");
    QTest::keyClick(f.get(), Qt::Key_F4);
    // An edit takes the line's old amount off the charge and puts the new one on: 70.00 - 50.00 +
    // 30.00 = 50.00.
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 50.00);

    dialogs.clear();
    QTest::keyClick(f.get(), Qt::Key_F6);
    EXPECT_EQ(dialogs.texts(), QStringList{"Confirm deletion of this entry?"});
    EXPECT_EQ(count("CBACTTR"), 0);
    // Deleting gives back the 30.00 the line holds now, not the 50.00 it was first saved with, so
    // the charge returns to its opening 20.00.
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 20.00);
    EXPECT_DOUBLE_EQ(paid("A77-NOGST-1"), 5.00);
    EXPECT_EQ(f->NumberEdit->text(), "0");
}

TEST_F(CashEntries, ALineAGstReturnCountedIsNeitherEditedNorDeleted)
{
    balancesFollowRows = false;  // the charge's earlier payment is set here without its row
    connection->exec("UPDATE CREDITORS SET AMTPAID = 20 WHERE INVSUPCOY = 'A77-ACME-1'");
    cashbook::CashLineEntry e{.coyCode = 1, .account = "6100", .date = QDate(2028, 2, 29), .narrative = "Paid",
                              .amount = m(50.00), .suppCode = "ACME", .invoiceNo = "A77"};
    const qint64 id = cashbook::addCashEntry(*connection, e).id;
    // Set straight on the row once the entry is saved and before the form opens, so the form loads
    // a line that is already counted.
    connection->exec("UPDATE CBACTTR SET GSTCALC = 1");
    auto f = open();
    EXPECT_EQ(f->GstLabel->text(), "Sales tax calculated.");
    dialogs.clear();
    f->EditBtnClick();
    f->DeleteBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Cannot edit... sales imputation has been run.", "<beep>",
                                          "Cannot delete... sales imputation has been run."}));
    EXPECT_TRUE(f->browsing());
    e.amount = m(10.00);
    // The routines refuse by themselves as well, so a caller that bypasses the form's buttons
    // cannot change the line either.
    EXPECT_EQ(cashbook::saveCashEntry(*connection, id, e).result, cashbook::CashLineSave::Locked);
    EXPECT_EQ(cashbook::deleteCashEntry(*connection, 1, id), cashbook::CashLineDeletion::Locked);
    EXPECT_EQ(count("CBACTTR"), 1);
    // Still 20.00 + 50.00. Had the refused edit gone through it would be 30.00, and after the
    // deletion 20.00.
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 70.00);

    // The domestic part of another posting is neither edited nor deleted here.
    connection->exec("UPDATE CBACTTR SET GSTCALC = 0, SPLITSOURC = '6100'");
    // The form is closed and opened again to load the changed row. GSTCALC was cleared with the
    // same update, so the refusal below comes from SPLITSOURC and not from the GST lock.
    f->runClose();
    f = open();
    EXPECT_FALSE(f->EditBtn->isEnabled());
    EXPECT_FALSE(f->DeleteBtn->isEnabled());
    EXPECT_EQ(cashbook::deleteCashEntry(*connection, 1, id), cashbook::CashLineDeletion::NotCash);
}

// The counter moves only up: a deleted entry's number is not given again, a folder with entries
// written before the counter starts above them, and each company counts its own.
TEST_F(CashEntries, NumbersNeverRepeatWithinACompany)
{
    // Written directly to the table, so the company has an entry numbered 41 that the counter
    // never gave out.
    insert("CBACTTR", {{"COYCODE", "1"}, {"ACCTCODE", "6100"}, {"REASON", "CSH"}, {"TRANNUM", 41},
                       {"BNKLINKNO", "0-0-0"}, {"HASBNKACCT", 0}, {"AMOUNT", 5.0}, {"BUSAMT", 5.0}});
    auto f = open();
    f->AddBtnClick();
    EXPECT_EQ(f->NumberEdit->text(), "42");
    f->CancelBtnClick();
    // Cancelling returns to the existing line. The 42 shown was only a proposal, and the next
    // entry saved still receives it.
    EXPECT_EQ(f->NumberEdit->text(), "41");
    const auto first = add("6100", 10.00);
    EXPECT_EQ(first.number, 42);
    EXPECT_EQ(cashbook::deleteCashEntry(*connection, 1, first.id), cashbook::CashLineDeletion::Deleted);
    // With 42 deleted the highest number left in the table is 41, so a number worked out from the
    // rows alone would be 42 again. 43 shows that the counter remembers.
    EXPECT_EQ(add("6100", 10.00).number, 43);

    insert("CBCNTRL", {{"COYCODE", 2}, {"BUSNAME", "Slipway Services"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}});
    insert("CBACCDET", {{"COYCODE", "2"}, {"ACCTCODE", "500"}, {"TYPECODE", "EXP"}, {"DESCR", "Rent"},
                        {"LINKCODE", "0"}, {"BRANCH", "0"}, {"GSTAPPLIES", 1}, {"ACTACTIVE", 1}});
    const auto other = add("500", 23.00, 2);
    EXPECT_EQ(other.number, 1);
    EXPECT_EQ(line(other.id, "COYCODE").toString(), "2");
    // The account row has link 0, but the line stores its company's number, 2, as the link. The
    // full code keeps the account's own form, 0-500.
    EXPECT_EQ(line(other.id, "LINKCODE").toString(), "2");
    EXPECT_EQ(line(other.id, "BRANCH").toInt(), 0);
    EXPECT_EQ(line(other.id, "FULLCODE").toString(), "0-500");
    EXPECT_EQ(line(other.id, "SRCHCODE").toString(), "500-1-2");
    EXPECT_EQ(line(other.id, "HASGST").toInt(), 1);
    // Each company's form lists its own.
    f->runClose();
    f = open(2);
    EXPECT_EQ(f->windowTitle(), "Cash transaction (non-bank) maintenance for: Slipway Services");
    EXPECT_EQ(f->DBGrid1->rowCount(), 1);
    EXPECT_EQ(f->NumberEdit->text(), "1");
}

// A domestic account: one line of the whole amount naming its domestic account; deleting it takes
// a domestic cash line of it along, never a payment's domestic line with the same key.
TEST_F(CashEntries, ADomesticAccountKeepsOneLineNamingItsDomesticAccount)
{
    connection->exec("UPDATE CBACCDET SET DOMLINK = '1', DOMACCT = '900' WHERE ACCTCODE = '420'");
    auto f = open();
    f->AddBtnClick();
    f->AccountEdit->setText("420");
    EXPECT_EQ(f->AccountDescLabel->text(), "Boat hire 25 percent is domestic.");
    f->AmountEdit->setText("115.00");
    f->SaveBtnClick();
    const qint64 id = f->currentLineId();
    // The domestic share is only named on the line through SPLITDEST. No second row is written,
    // and the amount and GST stay whole.
    EXPECT_EQ(count("CBACTTR"), 1);
    EXPECT_DOUBLE_EQ(line(id, "BUSAMT").toDouble(), 115.00);
    EXPECT_DOUBLE_EQ(line(id, "GSTAMT").toDouble(), 15.00);
    EXPECT_EQ(line(id, "SPLITDEST").toString(), "900");
    // Two domestic lines with the same split link, 1-900-1, made of company link, domestic account
    // and entry number. Only the reason and the bank fields tell the cash line from the payment's
    // line.
    for (const char* reasonCode : {"CSH", "CHQ"})
        insert("CBACTTR", {{"COYCODE", "1"}, {"ACCTCODE", "900"}, {"REASON", reasonCode}, {"SPLITLINK", "1-900-1"},
                           {"SPLITSOURC", "420"}, {"BNKLINKNO", reasonCode == QString("CSH") ? "0-0-0" : "020100-1234567-00-1"},
                           {"HASBNKACCT", reasonCode == QString("CSH") ? 0 : 1}, {"AMOUNT", 5.0}});
    // Puts the form back on the entry itself, since the rows just inserted did not come through it
    // and the delete acts on the current line.
    f->DBGrid1->findRecordId(id);
    f->DeleteBtnClick();
    // Neither the entry nor its domestic cash line is left, while the payment's line remains
    // although its key is the same.
    EXPECT_EQ(count("CBACTTR", "REASON = 'CSH'"), 0);
    EXPECT_EQ(count("CBACTTR", "REASON = 'CHQ'"), 1);
    connection->exec("UPDATE CBACCDET SET ALLOCPER = 100 WHERE ACCTCODE = '420'");
    f->AddBtnClick();
    f->AccountEdit->setText("420");
    // At 100 percent the label drops the share and calls the whole account domestic; at 25 percent
    // it named the figure.
    EXPECT_EQ(f->AccountDescLabel->text(), "Boat hire is a domestic account.");
}

} // namespace
} // namespace cashbook_tests
