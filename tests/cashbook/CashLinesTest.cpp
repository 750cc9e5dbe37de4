// Cash lines and the details dialog of a bank entry: lines entered, paying supplier charges and
// changed with them, chosen into a deposit or a withdrawal by the selection rule, and posted with
// the entry.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "cashbook/CBCshTrnForm.h"
#include "cashbook/CashEntries.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "purchasing/SelectSuppCharges.h"
#include "support/LongList.h"
#include "tests/cashbook/CashBookFixture.h"
#include "tests/cashbook/LineAmountCases.h"

namespace cashbook_tests {
namespace {

using cashbook::TCBCshTrnForm;

class CashLines : public CashBookTest {
protected:
    std::unique_ptr<TCBCshTrnForm> open(const QString& type = "DEP", double total = 0, qint64 ref = 1000001)
    {
        auto f = std::make_unique<TCBCshTrnForm>();
        f->sActCoy = "1";
        f->iTranNum = f->iRefNo = ref;
        f->sBankAcct = "1234567-00";
        f->sLinkCode = "1";
        f->sTranType = type;
        f->dCurrTot = m(total);
        f->sBankLink = "020100-1234567-00-" + QString::number(ref);
        f->sBnkTrnLnk = f->sBankLink + "-1";
        f->bGSTEnabled = true;
        f->dGSTPercent = sys::Percent::whole(15);
        f->runShow();
        return f;
    }
    // Picks charge `invoice` of the supplier in the charge list, as the user would.
    void answerChargeList(const QString& invoice)
    {
        dialogs.onForm<purchasing::TSelectSuppCharges>([this, invoice](purchasing::TSelectSuppCharges& list) {
            list.sInvoiceNo = invoice;
            list.sAcctNo = "6100";
            list.sInvSupLine = text("SELECT INVSUPLINE FROM CBCRDET WHERE INVOICENO = ?", {invoice});
            return int(QDialog::Accepted);
        });
    }
    void selectLine(TCBCshTrnForm& f, qint64 id)
    {
        ASSERT_GE(f.DBGrid1->findRecordId(id), 0);
        QTest::keyClick(&f, Qt::Key_F2, Qt::AltModifier);
    }
};

// The shared table of cases: a cash line of 115.00 on the accounts of the receipts.
TEST_F(CashLines, TheBusinessShareAndGstOfACashLine)
{
    for (const LineAmountCase& c : kLineAmountCases) {
        SCOPED_TRACE(c.what);
        applyCase(*connection, c);
        const auto company = company::companySettings(*connection, 1);
        cashbook::CashLineEntry e{.coyCode = 1, .account = c.account, .date = QDate(2028, 2, 29), .narrative = "Cash",
                                  .amount = m(115.00), .zeroRated = c.zeroRated, .gstEnabled = company.gstEnabled};
        e.tax = cashbook::cashTaxProposal(e.amount, cashbook::lineTakesGst(e.gstEnabled, cashbook::ledgerAccount(*connection, 1, c.account)),
                                          company.rate);
        const auto saved = cashbook::addCashLine(*connection, e);
        ASSERT_EQ(saved.result, cashbook::CashLineSave::Saved);
        EXPECT_DOUBLE_EQ(line(saved.id, "GSTAMT").toDouble(), c.cashTax);
        EXPECT_EQ(line(saved.id, "HASGST").toInt(), c.cashHasGst);
        EXPECT_DOUBLE_EQ(line(saved.id, "BUSAMT").toDouble(), 115.00);
        EXPECT_EQ(line(saved.id, "GSTCALC").toInt(), 0);
        EXPECT_EQ(line(saved.id, "ZERORATED").toInt(), c.zeroRated ? 1 : 0);
    }
}

TEST_F(CashLines, AMiscellaneousLineAddedToAnEmptyList)
{
    auto f = open();
    EXPECT_EQ(f->rowCount(), 0);
    EXPECT_EQ(f->SelectedLabel->text(), "0.00");
    QTest::keyClick(f.get(), Qt::Key_F2);
    ASSERT_FALSE(f->browsing());
    EXPECT_EQ(f->LineNoLabel->text(), "1");
    EXPECT_EQ(f->DateEdit->date(), sys::today());
    EXPECT_FALSE(f->SaveBtn->isEnabled());
    f->PurposeEdit->setText("999");
    EXPECT_EQ(f->PurposeDescLabel->text(), "Cannot find account!");
    f->PurposeEdit->setText("6100");
    EXPECT_EQ(f->PurposeDescLabel->text(), "Parts");
    EXPECT_EQ(f->NarrativeEdit->text(), "Parts");
    EXPECT_EQ(f->DeptLabel->text(), "Company level account");
    f->AmountEdit->setText("0");
    dialogs.clear();
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "You must enter a transaction amount greater than zero."}));
    f->AmountEdit->setText("46.00");
    EXPECT_EQ(f->TaxEdit->text(), "6.00");
    QTest::keyClick(f.get(), Qt::Key_F4);
    ASSERT_TRUE(f->browsing());
    const qint64 id = f->currentLineId();
    EXPECT_EQ(line(id, "REASON").toString(), "CSH");
    EXPECT_EQ(line(id, "LINENO").toInt(), 1);
    EXPECT_EQ(line(id, "REF").toString(), "1");
    EXPECT_EQ(line(id, "SRCHCODE").toString(), "6100-1-1");
    EXPECT_EQ(line(id, "FULLCODE").toString(), "0-6100");
    EXPECT_EQ(line(id, "TRANTYPE").toString(), "E");
    EXPECT_EQ(line(id, "BNKLINKNO").toString(), "0-0-0");
    EXPECT_EQ(line(id, "HASBNKACCT").toInt(), 0);
    EXPECT_DOUBLE_EQ(line(id, "GSTAMT").toDouble(), 6.00);
    EXPECT_EQ(f->TotalLabel->text(), "-46.00");
    // The next line is numbered after it.
    f->AddBtnClick();
    EXPECT_EQ(f->LineNoLabel->text(), "2");
    f->CancelBtnClick();
    // Customer receipts are not cash lines: they stay out of the list.
    post(receipt("1043", 10.00));
    f->runClose();
    f = open();
    EXPECT_EQ(f->rowCount(), 1);
}

// A non-bank cash entry listed here keeps its number when it is edited, and the lines entered
// after it take numbers of their own: entries and lines share one counter, so no two have one
// search key.
TEST_F(CashLines, ACashEntryKeepsItsNumberAndTheNextLineIsNumberedAfterIt)
{
    const auto entry = cashbook::addCashEntry(*connection, {.coyCode = 1, .account = "6100", .date = QDate(2028, 2, 29),
                                                           .narrative = "Fuel", .amount = m(23.00)});
    ASSERT_EQ(entry.result, cashbook::CashLineSave::Saved);
    ASSERT_EQ(entry.number, 1);
    auto f = open();
    ASSERT_GE(f->DBGrid1->findRecordId(entry.id), 0);
    QTest::keyClick(f.get(), Qt::Key_F3);
    f->AmountEdit->setText("25.00");
    QTest::keyClick(f.get(), Qt::Key_F4);
    ASSERT_TRUE(f->browsing());
    EXPECT_DOUBLE_EQ(line(entry.id, "AMOUNT").toDouble(), 25.00);
    EXPECT_EQ(line(entry.id, "REF").toString(), "1");
    EXPECT_EQ(line(entry.id, "SRCHCODE").toString(), "6100-1-1");
    EXPECT_EQ(line(entry.id, "TRANNUM").toInt(), 1);

    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(f->LineNoLabel->text(), "2");
    f->PurposeEdit->setText("6100");
    f->AmountEdit->setText("10.00");
    QTest::keyClick(f.get(), Qt::Key_F4);
    ASSERT_TRUE(f->browsing());
    const qint64 id = f->currentLineId();
    EXPECT_EQ(line(id, "LINENO").toInt(), 2);
    EXPECT_EQ(line(id, "REF").toString(), "2");
    EXPECT_EQ(line(id, "SRCHCODE").toString(), "6100-2-1");
    const auto next = cashbook::addCashEntry(*connection, {.coyCode = 1, .account = "6100", .date = QDate(2028, 2, 29),
                                                          .narrative = "Fuel", .amount = m(5.00)});
    EXPECT_EQ(next.number, 3);
    EXPECT_EQ(number("SELECT COUNT(DISTINCT SRCHCODE) FROM CBACTTR"), 3);
}

TEST_F(CashLines, ASupplierPaymentLineAndItsChargeChangeTogether)
{
    auto f = open();
    f->AddBtnClick();
    f->SupplierRadio->click();
    EXPECT_TRUE(f->SupplierEdit->isVisibleTo(f.get()));
    dialogs.clear();
    f->InvoiceListBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Please select a supplier."});
    f->SupplierEdit->setText("ACME");
    EXPECT_EQ(f->SupplierNameLabel->text(), "Acme Marine Supplies");
    answerChargeList("A77");
    f->InvoiceListBtnClick();
    EXPECT_EQ(f->InvoiceEdit->text(), "A77");
    EXPECT_EQ(f->PurposeEdit->text(), "6100");
    EXPECT_EQ(f->AmountEdit->text(), "80.00");  // the charge line's amount
    EXPECT_EQ(f->InvoiceDescLabel->text(), "Parts for A77  Total due : 80.00");
    f->AmountEdit->setText("50.00");
    f->SaveBtnClick();
    const qint64 id = f->currentLineId();
    EXPECT_EQ(line(id, "SUPPCODE").toString(), "ACME");
    EXPECT_EQ(line(id, "REF").toString(), "A77");
    EXPECT_EQ(line(id, "SRCHCODE").toString(), "6100-A77-1");
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 50.00);

    QTest::keyClick(f.get(), Qt::Key_F3);
    f->AmountEdit->setText("60.00");
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 60.00);
    // Made miscellaneous, the line no longer pays the charge.
    f->EditBtnClick();
    f->MiscRadio->click();
    f->SaveBtnClick();
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 0);
    EXPECT_EQ(line(id, "SUPPCODE").toString(), "");
    f->EditBtnClick();
    f->SupplierRadio->click();
    f->SupplierEdit->setText("ACME");
    f->InvoiceEdit->setText("A77");
    f->AmountEdit->setText("60.00");
    f->SaveBtnClick();
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 60.00);
    dialogs.clear();
    QTest::keyClick(f.get(), Qt::Key_F6);
    EXPECT_EQ(dialogs.texts(), QStringList{"Confirm deletion of this entry?"});
    EXPECT_EQ(count("CBACTTR"), 0);
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 0);
}

TEST_F(CashLines, TwoSuppliersWithOneInvoiceNumberAndALineNoRegisteredSupplierPays)
{
    addCharge("NOGST", "A77", 30.00);
    cashLine("6100", 20.00, "ACME", "A77");
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 20.00);
    EXPECT_DOUBLE_EQ(paid("A77-NOGST-1"), 0);
    // A supplier not registered for GST: the line carries none.
    const qint64 id = cashLine("6100", 23.00, "NOGST", "N1");
    EXPECT_DOUBLE_EQ(line(id, "GSTAMT").toDouble(), 0);
    EXPECT_EQ(line(id, "HASGST").toInt(), 0);
    // An unknown charge or supplier saves nothing.
    cashbook::CashLineEntry e{.coyCode = 1, .account = "6100", .amount = m(5.00), .suppCode = "ACME", .invoiceNo = "N1"};
    EXPECT_EQ(cashbook::addCashLine(*connection, e).result, cashbook::CashLineSave::UnknownCharge);
    e.suppCode = "NOBODY";
    EXPECT_EQ(cashbook::addCashLine(*connection, e).result, cashbook::CashLineSave::UnknownSupplier);
    EXPECT_EQ(count("CBACTTR"), 2);
}

TEST_F(CashLines, ALineAGstReturnCountedIsNeitherEditedNorDeleted)
{
    const qint64 id = cashLine("6100", 20.00, "ACME", "A77");
    connection->exec("UPDATE CBACTTR SET GSTCALC = 1");
    auto f = open();
    EXPECT_EQ(f->GstLabel->text(), "G.S.T. calculated.");
    EXPECT_FALSE(f->EditBtn->isEnabled());
    EXPECT_FALSE(f->DeleteBtn->isEnabled());
    dialogs.clear();
    f->EditBtnClick();
    f->DeleteBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Cannot edit... G.S.T. has been calculated.", "<beep>",
                                          "Cannot delete, G.S.T. has been calculated."}));
    EXPECT_EQ(cashbook::deleteCashLine(*connection, 1, id), cashbook::CashLineDeletion::Locked);
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 20.00);
}

// The rule that accepts a line into an entry: one table.
TEST_F(CashLines, TheSelectionRule)
{
    struct Case {
        bool deposit;
        const char* type;
        double total, amount;
        bool accepted;
        double after;
        QString refusal;
    } cases[] = {
        {true, "EXP", 0, 40, true, -40, {}},
        {true, "EXP", 100, 40, true, 60, {}},
        {true, "EXP", 40, 40, false, 40, cashbook::NegativeDepositText},
        {true, "EXP", 30, 40, false, 30, cashbook::NegativeDepositText},
        {true, "INC", -40, 100, true, 60, {}},
        {false, "INC", 0, 30, true, 30, {}},
        {false, "INC", -100, 30, true, -70, {}},
        {false, "INC", -100, 120, false, -100, cashbook::PositiveWithdrawalText},
        {false, "EXP", -70, 50, true, -120, {}},
    };
    for (const Case& c : cases) {
        const auto s = cashbook::selectLine(c.deposit, c.type, m(c.total), m(c.amount));
        SCOPED_TRACE(QString("%1 %2 %3 %4").arg(c.deposit).arg(c.type).arg(c.total).arg(c.amount).toStdString());
        EXPECT_EQ(s.accepted, c.accepted);
        EXPECT_EQ(s.total, m(c.after));
        EXPECT_EQ(s.refusal, c.refusal);
    }
}

TEST_F(CashLines, LinesChosenIntoADepositArePostedWithIt)
{
    const qint64 expense = cashLine("6100", 40.00);
    const qint64 income = cashLine("400", 100.00);
    auto f = open();
    selectLine(*f, expense);
    EXPECT_EQ(f->dCurrTot, m(-40.00));
    EXPECT_EQ(f->rowCount(), 1);  // the chosen line leaves the list
    dialogs.clear();
    f->ExitBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "You cannot exit. The value of the transaction is negative. It is a deposit."}));
    EXPECT_NE(f->result(), QDialog::Accepted);
    selectLine(*f, income);
    EXPECT_EQ(f->dCurrTot, m(60.00));
    EXPECT_EQ(f->SelectedLabel->text(), "60.00");
    EXPECT_EQ(f->dIncAmt, m(100.00));
    EXPECT_EQ(f->dExpAmt, m(40.00));
    f->ExitBtnClick();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_TRUE(f->bSelected);
    // Nothing is linked until the entry posts.
    EXPECT_EQ(line(income, "BNKLINKNO").toString(), "0-0-0");

    cashbook::EntryChange change;
    change.lines = f->SelectedLines;
    ASSERT_EQ(post(1000001, change, true).result, cashbook::EntryPosting::Posted);
    EXPECT_DOUBLE_EQ(bankRow(1000001, "AMOUNT").toDouble(), 60.00);
    EXPECT_DOUBLE_EQ(balance(), 1060.00);
    for (qint64 id : {expense, income}) {
        EXPECT_EQ(line(id, "REF").toString(), "1000001");
        EXPECT_EQ(line(id, "TRANNUM").toInt(), 1000001);
        EXPECT_EQ(line(id, "BANKACCT").toString(), "1234567-00");
        EXPECT_EQ(line(id, "HASBNKACCT").toInt(), 1);
        EXPECT_EQ(line(id, "BNKLINKNO").toString(), "020100-1234567-00-1000001");
        EXPECT_EQ(line(id, "BNKTRNLNK").toString(), "020100-1234567-00-1000001-1");
    }
    // A banked line is no cash line to change here any more.
    EXPECT_EQ(cashbook::deleteCashLine(*connection, 1, income), cashbook::CashLineDeletion::Banked);
}

TEST_F(CashLines, AWithdrawalTakesExpenseLinesAndAsksBeforeAnOverdraft)
{
    const qint64 fees = cashLine("6100", 1100.00);
    const qint64 refund = cashLine("400", 30.00);
    const qint64 big = cashLine("400", 1200.00);
    cashbook::EntryChange first;
    first.lines = {fees};
    // 1000.00 less 1100.00 goes below 0 without an overdraft: asked first, nothing written.
    const auto asked = cashbook::postEntryChange(*connection, entry(1000001), first, deposit(false));
    EXPECT_EQ(asked.result, cashbook::EntryPosting::Question);
    EXPECT_EQ(asked.question, "Overdraft not permitted...proceed anyway?");
    EXPECT_EQ(count("CBBNKTR"), 0);
    EXPECT_EQ(line(fees, "BNKLINKNO").toString(), "0-0-0");
    EXPECT_DOUBLE_EQ(balance(), 1000.00);
    ASSERT_EQ(cashbook::postEntryChange(*connection, entry(1000001), first, deposit(false), true).result,
              cashbook::EntryPosting::Posted);
    EXPECT_DOUBLE_EQ(bankRow(1000001, "AMOUNT").toDouble(), -1100.00);
    EXPECT_EQ(bankRow(1000001, "TRANTYPE").toString(), "WD");
    EXPECT_DOUBLE_EQ(balance(), -100.00);

    // Opened on that withdrawal: an income line may lessen it, not turn it positive.
    auto f = open("WD", -1100.00);
    selectLine(*f, refund);
    EXPECT_EQ(f->dCurrTot, m(-1070.00));
    dialogs.clear();
    selectLine(*f, big);
    EXPECT_EQ(dialogs.texts(),
              QStringList{"This transaction will result in a positive amount.  Select an expense transaction."});
    EXPECT_EQ(f->dCurrTot, m(-1070.00));
    f->ExitBtnClick();
    cashbook::EntryChange more;
    more.lines = f->SelectedLines;
    const auto posted = post(1000001, more);
    ASSERT_EQ(posted.result, cashbook::EntryPosting::Posted);
    EXPECT_EQ(posted.after, m(-1070.00));
    EXPECT_DOUBLE_EQ(balance(), -70.00);
}

TEST_F(CashLines, ALineAnotherWorkstationTookIsRefusedAndNothingPosts)
{
    const qint64 a = cashLine("400", 10.00);
    const qint64 b = cashLine("400", 20.00);
    auto f = open();
    selectLine(*f, a);
    selectLine(*f, b);
    f->ExitBtnClick();
    // Meanwhile another entry took the first line.
    cashbook::EntryChange other;
    other.lines = {a};
    ASSERT_EQ(post(1000009, other, true).result, cashbook::EntryPosting::Posted);
    cashbook::EntryChange change;
    change.lines = f->SelectedLines;
    EXPECT_EQ(post(1000001, change, true).result, cashbook::EntryPosting::LineGone);
    EXPECT_EQ(line(b, "BNKLINKNO").toString(), "0-0-0");
    EXPECT_EQ(count("CBBNKTR"), 1);
    EXPECT_DOUBLE_EQ(balance(), 1010.00);
}

// The purpose list button: looked at while browsing, chosen from while entering a line.
TEST_F(CashLines, ThePurposeListFillsThePurposeOnlyWhileEntering)
{
    auto f = open();
    ASSERT_TRUE(f->browsing());
    expectAccountButton(f->PurposeEdit, f->AmountEdit, [&] { f->PurposeListBtnClick(); }, false);
    f->AddBtnClick();
    ASSERT_FALSE(f->browsing());
    expectAccountButton(f->PurposeEdit, f->AmountEdit, [&] { f->PurposeListBtnClick(); }, true);
}

// A company with a few thousand lines waiting to be banked, among another company's lines and
// lines banked already: the journal opens on its last line reading a window, keeps a line
// changed in the middle by a seek, and after a delete shows the line after it (the one before at
// the end). Each line once, in entry order, read on from there both ways.
TEST_F(CashLines, ALongJournalKeepsItsLineByASeek)
{
    const qint64 seed = cashLine("6100", 1.00);
    // Copies of the seed: every fifth another company's, every fifth after it banked.
    const auto copies = [&] {
        connection->exec("INSERT INTO CBACTTR (COYCODE, LINKCODE, ACCTCODE, FULLCODE, SRCHCODE, REF, LINENO, TRANDATE, "
                         "AMOUNT, BUSAMT, GSTAMT, HASGST, ZERORATED, GSTCALC, TRANTYPE, REASON, BNKLINKNO) "
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1800) "
                         "SELECT CASE WHEN n.i % 5 = 0 THEN '2' ELSE T.COYCODE END, T.LINKCODE, T.ACCTCODE, T.FULLCODE, "
                         "T.SRCHCODE, T.REF, T.LINENO, T.TRANDATE, T.AMOUNT + n.i % 7, T.BUSAMT, T.GSTAMT, T.HASGST, "
                         "T.ZERORATED, T.GSTCALC, T.TRANTYPE, T.REASON, "
                         "CASE WHEN n.i % 5 = 1 THEN 'BANKED' ELSE T.BNKLINKNO END FROM CBACTTR T, n WHERE T."
                         + db::identity() + " = " + QString::number(seed));
    };
    copies();
    const qint64 kept = cashLine("6100", 20.00);  // the line changed, in the middle
    copies();
    const auto onFile = [&] {
        return testing_support::recordIdsOnFile(
            *connection, "SELECT * FROM CBACTTR WHERE COYCODE = '1' AND BNKLINKNO = '0-0-0' ORDER BY " + db::identity());
    };
    const QList<qint64> all = onFile();
    ASSERT_EQ(all.size(), 2 + 2 * 1800 * 3 / 5);
    const qsizetype place = all.indexOf(kept);
    ASSERT_GT(place, 1000);

    auto f = open();
    f->resize(1024, 768);
    f->show();
    QCoreApplication::processEvents();  // shown and active
    ui::DataGrid* grid = f->DBGrid1;
    EXPECT_EQ(f->currentLineId(), all.last());
    EXPECT_LT(grid->model()->rowCount(), 300) << "opening at the last line reads a window, not the journal";

    ASSERT_GE(grid->findRecordId(kept), 0);
    f->EditBtnClick();
    ASSERT_FALSE(f->browsing());
    f->AmountEdit->setText("25.00");
    f->SaveBtnClick();
    ASSERT_TRUE(f->browsing());
    EXPECT_DOUBLE_EQ(line(kept, "AMOUNT").toDouble(), 25.00);
    EXPECT_EQ(f->currentLineId(), kept);
    EXPECT_EQ(f->AmountEdit->text(), "25.00");
    EXPECT_LT(grid->model()->rowCount(), 300) << "the changed line is found by a seek";
    testing_support::expectRowInViewAmong(grid, all, place);

    // Read on to both ends from there: every line once, in order, the selection still on its line.
    EXPECT_EQ(testing_support::recordIdsShown(grid), all);
    EXPECT_EQ(f->currentLineId(), kept);

    // Deleted: the line after it is shown, found by a seek.
    f->runClose();
    f = open();
    grid = f->DBGrid1;
    ASSERT_GE(grid->findRecordId(kept), 0);
    f->DeleteBtnClick();
    EXPECT_EQ(count("CBACTTR", db::identity() + " = ?", {kept}), 0);
    EXPECT_EQ(f->currentLineId(), all.value(place + 1));
    EXPECT_LT(grid->model()->rowCount(), 300);

    // The last one deleted: the one before it is shown.
    grid->selectLast();
    ASSERT_EQ(f->currentLineId(), all.last());
    f->DeleteBtnClick();
    EXPECT_EQ(count("CBACTTR", db::identity() + " = ?", {all.last()}), 0);
    EXPECT_EQ(f->currentLineId(), all.value(all.size() - 2));
    EXPECT_LT(grid->model()->rowCount(), 300);
}

} // namespace
} // namespace cashbook_tests
