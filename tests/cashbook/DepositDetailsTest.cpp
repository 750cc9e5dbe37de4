// The deposit details and the line editor: lines taken out of an entry and edited, each posted at
// once with the entry's amount and the account's balance; receipts' lines kept as the receipts
// have them; GST-locked lines and reconciled entries kept as they were counted.
#include <functional>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "cashbook/CBCshEditForm.h"
#include "cashbook/DepositDetailsForm.h"
#include "platform/db/GstLock.h"
#include "platform/db/RowById.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "tests/cashbook/CashBookFixture.h"
#include "tests/cashbook/LineAmountCases.h"

namespace cashbook_tests {
namespace {

using cashbook::TCBCshEditForm;
using cashbook::TDepositDetailsForm;

// Tests that post bank entry 1000001 from receipts and cash lines, change it through the details
// form, the line editor or a direct post, and read the result back from the database. bank() has
// to come before open(), because the form is bound to that one entry by its link. inEditor() then
// runs a script inside the editor that the details form opens. A change shows in up to four places
// that must agree: the ledger line, the bank row, the account balance and, where there is one, the
// receipt or supplier charge. Balances are worked from an opening 1000.00.
class DepositDetails : public CashBookTest {
protected:
    // Deposit 1000001 of the given receipts and lines, posted.
    void bank(const QStringList& receipts, const QList<qint64>& lines = {}, bool isDeposit = true)
    {
        cashbook::EntryChange change;
        change.receipts = receipts;
        change.lines = lines;
        // A fatal assertion needs a function that returns void. When it fails it ends this helper,
        // and the calling test still runs on.
        ASSERT_EQ(post(1000001, change, true, isDeposit).result, cashbook::EntryPosting::Posted);
    }
    // The flag is told to the form only. A test about a reconciled entry must also set RECONCILED
    // on the CBBNKTR row, which is what posting goes by.
    std::unique_ptr<TDepositDetailsForm> open(bool reconciled = false)
    {
        auto f = std::make_unique<TDepositDetailsForm>();
        // The line editor takes over this title, and a test below compares it word for word.
        f->setWindowTitle("Details for : 020100-1234567-00 Transaction no : 1000001");
        f->iCoyCode = 1;
        // This is the value that posted lines carry in BNKLINKNO, without the further "-1" that
        // their BNKTRNLNK ends in.
        f->sBnkTrnLnk = "020100-1234567-00-1000001";
        f->sBnkLinkNo = kAccount;
        f->bReconciled = reconciled;
        f->bGSTEnabled = true;
        f->runShow();
        return f;
    }
    // Opens the line editor on the details' current line and lets `edit` work in it.
    void inEditor(TDepositDetailsForm& details, std::function<void(TCBCshEditForm&)> edit)
    {
        // Registered once per test, as GoogleTest builds a new fixture object for each one. Later
        // calls only swap the script.
        if (!editorAnswered_) {
            // The scripted dialogs answer a form class by its first handler: one that runs the
            // script of the moment.
            dialogs.onForm<TCBCshEditForm>([this](TCBCshEditForm& editor) {
                // Stands in for the user's whole visit: show the editor, run the script, leave by
                // its exit button and hand its result back to the details form.
                editor.runShow();
                editorScript_(editor);
                editor.ExitBtnClick();
                return editor.result();
            });
            editorAnswered_ = true;
        }
        // Stored before the click, because the handler runs inside EditBtnClick and reads the
        // member at that moment.
        editorScript_ = std::move(edit);
        details.EditBtnClick();
    }

private:
    std::function<void(TCBCshEditForm&)> editorScript_;
    bool editorAnswered_ = false;
};

TEST_F(DepositDetails, ReceiptsTakenOutOfADepositDownToNoLine)
{
    // post() of a receipt gives back the key its ledger line holds in SRCHCODE, so the same string
    // finds both the receipt and its line.
    const QString hundred = post(receipt("1043", 100.00));
    const QString fifty = post(receipt("1042", 50.00));
    bank({hundred, fifty});
    EXPECT_DOUBLE_EQ(balance(), 1150.00);
    auto f = open();
    EXPECT_EQ(f->rowCount(), 2);
    EXPECT_EQ(f->TotalLabel->text(), "150.00");
    EXPECT_EQ(f->DBGrid1->value(0, "LINEKIND").toString(), "Income");
    EXPECT_TRUE(f->RemoveBtn->isEnabled());
    // Row 0 is the 100.00 receipt: taking it out leaves 150.00 - 100.00 = 50.00 in the entry, and
    // the balance falls from 1150.00 to 1050.00.
    f->moveTo(0);
    f->RemoveBtnClick();
    EXPECT_TRUE(f->bRemoved);
    EXPECT_EQ(f->dTranAmt, m(50.00));
    EXPECT_EQ(f->TotalLabel->text(), "50.00");
    EXPECT_DOUBLE_EQ(bankRow(1000001, "AMOUNT").toDouble(), 50.00);
    EXPECT_DOUBLE_EQ(balance(), 1050.00);
    // The receipt and its ledger line are released together. "0-0-0" is the link of anything not
    // banked, and the line's TRANNUM and REF, which named the entry, go back to 0.
    EXPECT_EQ(receiptField(hundred, "DEPOSITED").toInt(), 0);
    EXPECT_EQ(receiptField(hundred, "BANKLINK").toString(), "0-0-0");
    EXPECT_EQ(receiptField(hundred, "BNKTRNLNK").toString(), "0-0-0");
    EXPECT_EQ(lineOf(hundred, "HASBNKACCT").toInt(), 0);
    EXPECT_EQ(lineOf(hundred, "BNKLINKNO").toString(), "0-0-0");
    EXPECT_EQ(lineOf(hundred, "TRANNUM").toInt(), 0);
    EXPECT_EQ(lineOf(hundred, "REF").toString(), "0");
    EXPECT_EQ(count("CBACTTR", "SRCHCODE = ?", {hundred}), 1);  // its search key stays
    // The receipt waits to be deposited again, and can be.
    EXPECT_EQ(debtors::receiptState(*connection, 1, hundred).deposited, false);

    // No row is chosen this time: after the first removal the grid stands on the line that is
    // left. The balance returns to 1050.00 - 50.00 = 1000.00.
    f->RemoveBtnClick();
    EXPECT_EQ(f->rowCount(), 0);
    EXPECT_EQ(f->TotalLabel->text(), "0.00");
    EXPECT_EQ(bankRow(1000001, "CSHACCDET").toInt(), 0);
    EXPECT_DOUBLE_EQ(bankRow(1000001, "AMOUNT").toDouble(), 0);
    EXPECT_DOUBLE_EQ(balance(), 1000.00);
    f->RemoveBtnClick();  // nothing left: nothing happens
    EXPECT_DOUBLE_EQ(balance(), 1000.00);
}

TEST_F(DepositDetails, AnExpenseLineCountsAgainstTheEntryAndACashLineLeavesReceiptsAlone)
{
    const QString hundred = post(receipt("1043", 100.00));
    const qint64 expense = cashLine("6100", 20.00);
    bank({hundred}, {expense});
    auto f = open();
    EXPECT_EQ(f->TotalLabel->text(), "80.00");
    // The tax in an amount at 15% is amount x 15 / 115: 13.04 in the 100.00 receipt and 2.61 in
    // the 20.00 expense. The expense's tax is taken off, leaving 10.43.
    EXPECT_EQ(f->dGSTAmt, m(13.04 - 2.61));
    // Finding the row also makes it current, and both the kind read next and the removal work on
    // the current row.
    ASSERT_GE(f->DBGrid1->findRow("LINEID", expense), 0);
    EXPECT_EQ(f->DBGrid1->currentValue("LINEKIND").toString(), "Expense");
    f->RemoveBtnClick();
    EXPECT_EQ(f->TotalLabel->text(), "100.00");
    EXPECT_EQ(receiptField(hundred, "DEPOSITED").toInt(), 1);
    EXPECT_EQ(line(expense, "BNKLINKNO").toString(), "0-0-0");
    // The entry stood at 100.00 - 20.00 = 80.00, so releasing the expense raises the balance from
    // 1080.00 to 1100.00.
    EXPECT_DOUBLE_EQ(balance(), 1100.00);
}

TEST_F(DepositDetails, AReconciledEntryListsItsLinesButKeepsThem)
{
    const QString hundred = post(receipt("1043", 100.00));
    bank({hundred});
    connection->exec("UPDATE CBBNKTR SET RECONCILED = 1");
    auto f = open(true);
    EXPECT_EQ(f->rowCount(), 1);
    EXPECT_FALSE(f->RemoveBtn->isEnabled());
    // Called directly although the button is disabled, so the handler itself has to leave the line
    // alone. The post below shows that the posting code refuses the removal as well.
    f->RemoveBtnClick();
    cashbook::EntryChange out;
    out.removed = {f->currentLineId()};
    EXPECT_EQ(post(1000001, out).result, cashbook::EntryPosting::Reconciled);
    EXPECT_EQ(receiptField(hundred, "DEPOSITED").toInt(), 1);
    // A cash line of it keeps its amount and tax in the editor.
    const qint64 cash = cashLine("400", 10.00);
    // A reconciled entry takes no change, so the mark is lifted while the cash line is posted into
    // it and then put back.
    connection->exec("UPDATE CBBNKTR SET RECONCILED = 0");
    cashbook::EntryChange in;
    in.lines = {cash};
    ASSERT_EQ(post(1000001, in).result, cashbook::EntryPosting::Posted);
    connection->exec("UPDATE CBBNKTR SET RECONCILED = 1");
    auto again = open(true);
    again->DBGrid1->findRow("LINEID", cash);
    // Shows that the script ran. If the editor never opened, the expectations inside it would be
    // skipped and the test would pass without them.
    bool checked = false;
    inEditor(*again, [&checked](TCBCshEditForm& editor) {
        editor.EditBtnClick();
        EXPECT_TRUE(editor.editing());
        EXPECT_FALSE(editor.AmountEdit->isEnabled());
        EXPECT_FALSE(editor.TaxEdit->isEnabled());
        EXPECT_TRUE(editor.NarrativeEdit->isEnabled());
        editor.CancelBtnClick();
        checked = true;
    });
    EXPECT_TRUE(checked);
}

TEST_F(DepositDetails, TheLineEditorChangesAnAmountWithTheEntryAndOnlyANarrativeWithout)
{
    const qint64 sale = cashLine("400", 115.00);
    bank({}, {sale});
    EXPECT_DOUBLE_EQ(balance(), 1115.00);
    auto f = open();
    inEditor(*f, [](TCBCshEditForm& editor) {
        EXPECT_EQ(editor.windowTitle(), "Details for : 020100-1234567-00 Transaction no : 1000001");
        EXPECT_EQ(editor.PurposeEdit->text(), "400");
        EXPECT_EQ(editor.TaxEdit->text(), "15.00");
        EXPECT_EQ(editor.GstLabel->text(), "G.S.T. not calculated.");
        // F2 starts editing in this form, while in the cash lines form F2 adds a line and F3 edits
        // one.
        QTest::keyClick(&editor, Qt::Key_F2);
        ASSERT_TRUE(editor.editing());
        editor.NarrativeEdit->setText("Sale of oars");
        QTest::keyClick(&editor, Qt::Key_F4);
        EXPECT_FALSE(editor.editing());
        EXPECT_FALSE(editor.bAmtChanged);
    });
    // A narrative alone must not raise the amount flags, in the editor or in the details form, and
    // the balance stays at 1115.00.
    EXPECT_FALSE(f->bNewAmt);
    EXPECT_EQ(line(sale, "DESC").toString(), "Sale of oars");
    EXPECT_DOUBLE_EQ(balance(), 1115.00);

    inEditor(*f, [](TCBCshEditForm& editor) {
        editor.EditBtnClick();
        editor.AmountEdit->setText("230.00");
        // Typing the amount works the tax out again before anything is saved: 230.00 x 15 / 115 =
        // 30.00.
        EXPECT_EQ(editor.TaxEdit->text(), "30.00");
        editor.SaveBtnClick();
        EXPECT_TRUE(editor.bAmtChanged);
    });
    EXPECT_TRUE(f->bNewAmt);
    EXPECT_EQ(f->dTranAmt, m(230.00));
    EXPECT_DOUBLE_EQ(line(sale, "AMOUNT").toDouble(), 230.00);
    EXPECT_DOUBLE_EQ(line(sale, "BUSAMT").toDouble(), 230.00);
    EXPECT_DOUBLE_EQ(line(sale, "GSTAMT").toDouble(), 30.00);
    EXPECT_DOUBLE_EQ(bankRow(1000001, "AMOUNT").toDouble(), 230.00);
    EXPECT_DOUBLE_EQ(balance(), 1230.00);

    // A new account takes its department's link, and the line's search key names it.
    inEditor(*f, [](TCBCshEditForm& editor) {
        editor.EditBtnClick();
        editor.PurposeEdit->setText("410");
        // Entering an account puts its name in the narrative, replacing the "Sale of oars" saved
        // earlier.
        EXPECT_EQ(editor.NarrativeEdit->text(), "Workshop sales");
        editor.SaveBtnClick();
    });
    EXPECT_EQ(line(sale, "LINKCODE").toString(), "1-1");
    EXPECT_EQ(line(sale, "BRANCH").toInt(), 1);
    EXPECT_EQ(line(sale, "FULLCODE").toString(), "1-1-410");
    // The key is rebuilt with the new account, but its middle part stays the line's own number 1
    // and does not become the entry's 1000001, although banking wrote that into REF.
    EXPECT_EQ(line(sale, "SRCHCODE").toString(), "410-1-1");
    EXPECT_EQ(line(sale, "REASON").toString(), "CSH");
}

TEST_F(DepositDetails, OnAGstLockedLineOnlyTheNarrativeChanges)
{
    const qint64 sale = cashLine("400", 115.00);
    bank({}, {sale});
    connection->exec("UPDATE CBACTTR SET GSTCALC = 1");
    auto f = open();
    inEditor(*f, [](TCBCshEditForm& editor) {
        EXPECT_EQ(editor.GstLabel->text(), "G.S.T. calculated.");
        editor.EditBtnClick();
        EXPECT_FALSE(editor.PurposeEdit->isEnabled());
        EXPECT_FALSE(editor.DateEdit->isEnabled());
        EXPECT_FALSE(editor.AmountEdit->isEnabled());
        EXPECT_FALSE(editor.TaxEdit->isEnabled());
        EXPECT_TRUE(editor.NarrativeEdit->isEnabled());
        editor.NarrativeEdit->setText("Counted sale");
        editor.SaveBtnClick();
        EXPECT_FALSE(editor.editing());
    });
    EXPECT_EQ(line(sale, "DESC").toString(), "Counted sale");
    EXPECT_EQ(line(sale, "GSTCALC").toInt(), 1);
    EXPECT_EQ(line(sale, "ACCTCODE").toString(), "400");
    // Posted directly, another account is refused.
    cashbook::EntryChange change;
    // Goes round the editor and its disabled fields, to show that the lock is also kept where the
    // entry is posted. Amount and tax are as saved, so the account is the locked value that
    // differs.
    change.edit = cashbook::LineEdit{.lineId = sale, .account = "410", .date = QDate(2028, 2, 28), .narrative = "x",
                                     .amount = m(115.00), .tax = m(15.00), .gstEnabled = true};
    EXPECT_EQ(post(1000001, change).result, cashbook::EntryPosting::Locked);
    EXPECT_EQ(line(sale, "ACCTCODE").toString(), "400");
}

// A line dated inside a finalised GST return's period keeps its account, date and amounts even
// when the return did not count it, and no line moves into such a period; a narrative still
// changes.
TEST_F(DepositDetails, ALineInAFinalisedPeriodKeepsItsAccountDateAndAmounts)
{
    const qint64 sale = cashLine("400", 115.00);
    const qint64 later = cashLine("400", 46.00);
    bank({}, {sale, later});
    // Moved to 2 March while no return covers either date. Once the return to 29 February is on
    // file, this line lies outside its period and the other inside.
    connection->exec("UPDATE CBACTTR SET TRANDATE = ? WHERE " + db::identity() + " = ?", {QDate(2028, 3, 2), later});
    insert("CBGST", {{"COYNO", 1}, {"GSTBEGDATE", QDate(2028, 1, 1)}, {"GSTENDDATE", QDate(2028, 2, 29)}});
    const QString final = "The G.S.T. return for 1 January 2028 to 29 February 2028 is final: nothing dated in that "
                          "period can be entered, changed or deleted.";
    const auto edited = [&](qint64 id, const QString& account, const QDate& day, double amount, const QString& narrative) {
        cashbook::EntryChange change;
        // The tax follows from the amount passed in, so a case that keeps 115.00 also keeps the
        // saved tax of 15.00 and changes only what it means to change.
        change.edit = cashbook::LineEdit{.lineId = id, .account = account, .date = day, .narrative = narrative,
                                         .amount = m(amount), .tax = cashbook::cashTaxProposal(m(amount), true, sys::Percent::whole(15)),
                                         .gstEnabled = true};
        // A finalised period is reported by an exception, other refusals by the result. "refused"
        // keeps the two apart, so the cases below prove that it was the period that stopped the
        // change.
        try {
            return post(1000001, change).result == cashbook::EntryPosting::Posted ? QString("posted") : QString("refused");
        } catch (const db::GstLockedError& e) {
            return e.message();
        }
    };
    EXPECT_EQ(edited(sale, "400", QDate(2028, 2, 28), 230.00, "Cash 400"), final);
    EXPECT_EQ(edited(sale, "410", QDate(2028, 2, 28), 115.00, "Cash 400"), final);
    // Both dates count. This line may not leave the period, though its new date is free, and the
    // next may not enter it, 29 February being the period's last day.
    EXPECT_EQ(edited(sale, "400", QDate(2028, 3, 1), 115.00, "Cash 400"), final);
    EXPECT_EQ(edited(later, "400", QDate(2028, 2, 29), 46.00, "Cash 400"), final);
    EXPECT_EQ(edited(sale, "400", QDate(2028, 2, 28), 115.00, "Till float"), "posted");
    // Date and amount may both change here, because the old date and the new one lie after the
    // period.
    EXPECT_EQ(edited(later, "400", QDate(2028, 3, 3), 50.00, "Cash 400"), "posted");
    EXPECT_EQ(line(sale, "DESC").toString(), "Till float");
    EXPECT_DOUBLE_EQ(line(sale, "AMOUNT").toDouble(), 115.00);
    EXPECT_EQ(line(sale, "TRANDATE").toDate(), QDate(2028, 2, 28));
    EXPECT_EQ(line(sale, "ACCTCODE").toString(), "400");
}

TEST_F(DepositDetails, AReceiptsLineIsShownNotChanged)
{
    const QString hundred = post(receipt("1043", 100.00));
    bank({hundred});
    auto f = open();
    inEditor(*f, [this](TCBCshEditForm& editor) {
        dialogs.clear();
        editor.EditBtnClick();
        EXPECT_FALSE(editor.editing());
        EXPECT_EQ(dialogs.texts(), QStringList{cashbook::ReceiptLineText});
    });
    cashbook::EntryChange change;
    // The tax fits the amount, 90.00 x 15 / 115 = 11.74, and the refusal comes from the line
    // belonging to a receipt. REASON tells them apart: "PAY" here, "CSH" on a cash line.
    change.edit = cashbook::LineEdit{.lineId = f->currentLineId(), .account = "400", .date = QDate(2028, 2, 28),
                                     .narrative = "x", .amount = m(90.00), .tax = m(11.74), .gstEnabled = true};
    EXPECT_EQ(post(1000001, change).result, cashbook::EntryPosting::ReceiptLine);
    EXPECT_EQ(lineOf(hundred, "REASON").toString(), "PAY");
    EXPECT_DOUBLE_EQ(lineOf(hundred, "AMOUNT").toDouble(), 100.00);
}

TEST_F(DepositDetails, ASupplierPaymentsAmountChangedInTheEditorMovesItsCharge)
{
    const qint64 pay = cashLine("6100", 50.00, "ACME", "A77");
    // Posted as a withdrawal, so the bank row holds a negative amount and the balance drops to
    // 950.00. Ten more on the line makes them -60.00 and 940.00.
    bank({}, {pay}, false);
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 50.00);
    EXPECT_DOUBLE_EQ(balance(), 950.00);
    auto f = open();
    inEditor(*f, [](TCBCshEditForm& editor) {
        editor.EditBtnClick();
        editor.AmountEdit->setText("60.00");
        editor.SaveBtnClick();
    });
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 60.00);
    EXPECT_DOUBLE_EQ(bankRow(1000001, "AMOUNT").toDouble(), -60.00);
    EXPECT_DOUBLE_EQ(balance(), 940.00);
    // Taken out of the withdrawal it still pays its charge, and is deleted with it.
    f->RemoveBtnClick();
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 60.00);
    // Deletion is possible only because the removal cleared the bank link: a line still in an
    // entry is answered with Banked.
    EXPECT_EQ(cashbook::deleteCashLine(*connection, 1, pay), cashbook::CashLineDeletion::Deleted);
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 0);
}

// The shared table of cases: a line of the entry edited to 115.00 on each account.
TEST_F(DepositDetails, TheBusinessShareAndGstOfALineTheEditorSaves)
{
    // One line serves all the cases, each edit starting from what the case before it saved.
    const qint64 id = cashLine("6100", 10.00);
    bank({}, {id});
    for (const LineAmountCase& c : kLineAmountCases) {
        SCOPED_TRACE(c.what);
        applyCase(*connection, c);
        auto f = open();
        // Set after open(), which turns GST on, and before the editor is opened from the form.
        f->bGSTEnabled = c.gstOn;
        inEditor(*f, [&c](TCBCshEditForm& editor) {
            editor.EditBtnClick();
            editor.PurposeEdit->setText(c.account);
            editor.AmountEdit->setText("115.00");
            // The box still shows the previous case's choice, so it is clicked only when this case
            // needs the other state.
            if (editor.ZeroRatedCheck->isChecked() != c.zeroRated)
                editor.ZeroRatedCheck->click();
            editor.SaveBtnClick();
            EXPECT_FALSE(editor.editing());
        });
        EXPECT_DOUBLE_EQ(line(id, "GSTAMT").toDouble(), c.cashTax);
        EXPECT_EQ(line(id, "HASGST").toInt(), c.cashHasGst);
        EXPECT_DOUBLE_EQ(line(id, "BUSAMT").toDouble(), 115.00);
        EXPECT_EQ(line(id, "ZERORATED").toInt(), c.zeroRated ? 1 : 0);
        // The line began on expense account 6100, whose lines are of type "E", so the type has to
        // follow the new account when the line is saved.
        EXPECT_EQ(line(id, "TRANTYPE").toString(), "I");
        f->runClose();
    }
}

// The line editor's purpose list button: looked at until "Edit", chosen from after it.
TEST_F(DepositDetails, ThePurposeListFillsThePurposeOnlyWhileEditing)
{
    bank({}, {cashLine("400", 115.00)});
    auto f = open();
    inEditor(*f, [this](TCBCshEditForm& editor) {
        ASSERT_FALSE(editor.editing());
        // The last argument says whether an account picked from the list should reach the purpose
        // field: not before editing has started, and then yes.
        expectAccountButton(editor.PurposeEdit, editor.AmountEdit, [&] { editor.PurposeListBtnClick(); }, false);
        editor.EditBtnClick();
        ASSERT_TRUE(editor.editing());
        expectAccountButton(editor.PurposeEdit, editor.AmountEdit, [&] { editor.PurposeListBtnClick(); }, true);
        editor.CancelBtnClick();
    });
}

} // namespace
} // namespace cashbook_tests
