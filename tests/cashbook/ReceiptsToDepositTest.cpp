// Customer receipts to deposit as the office uses the dialog: receipts recorded, changed and
// deleted on the spot with the totals they move, receipts chosen into a deposit and posted with
// it, supplier refunds that leave the charge alone, and the search.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "debtors/CBClientPaytoDepositForm.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "support/LocaleScope.h"
#include "tests/cashbook/CashBookFixture.h"
#include "tests/cashbook/LineAmountCases.h"

namespace cashbook_tests {
namespace {

using debtors::TCBClientPaytoDepositForm;

class ReceiptsToDeposit : public CashBookTest {
protected:
    std::unique_ptr<TCBClientPaytoDepositForm> open()
    {
        auto f = std::make_unique<TCBClientPaytoDepositForm>();
        f->setWindowTitle("Adding payments to deposit for : 020100-1234567-00");
        f->iCoyCode = 1;
        f->sTranNum = "1000001";
        f->sAcctNo = "1234567-00";
        f->sBnkLinkNo = kAccount;
        f->sBnkTrnLnk = "020100-1234567-00-1000001-1";
        f->runShow();
        return f;
    }
    // Types a receipt of SMI01 into the panel, as a user would, and saves it.
    void enter(TCBClientPaytoDepositForm& f, const QString& invoice, const QString& amount, const QString& account = "400",
               bool supplier = false, const QString& payer = "SMI01")
    {
        f.AddBtnClick();
        if (supplier)
            f.SupplierRadio->click();
        f.PayerEdit->setText(payer);
        f.InvoiceEdit->setText(invoice);
        f.InvoiceEditExit();
        f.AccountEdit->setText(account);
        f.AmountEdit->setText(amount);
    }
};

// A deposit among a few thousand receipts still to bank: a receipt deleted deep in the list
// leaves the dialog on the receipt after it, the last one deleted on the one before it, each
// found by a seek, not by reading every receipt.
TEST_F(ReceiptsToDeposit, AReceiptDeletedDeepInALongListLeavesTheRowAfterIt)
{
    balancesFollowRows = false;  // the receipts around it are rows the list reads, not posted
    const QString deleted = post(receipt("1043", 30.00));
    // 1 000 receipts the day before it and 1 000 the day after, copies of it by their own references.
    for (const auto& [prefix, paid] : {std::pair{"A", QDate(2028, 2, 27)}, std::pair{"B", QDate(2028, 2, 29)}})
        connection->exec(QStringLiteral("INSERT INTO TRANJOU (COYCODE, CLICODE, CLIENTCOY, PAYEE, INVOICENO, REF, ACCTCODE, "
                                        "PAY_DATE, AMOUNT, BANKLINK) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                        "SELECT i + 1 FROM n WHERE i < 1000) SELECT T.COYCODE, T.CLICODE, T.CLIENTCOY, "
                                        "T.PAYEE, T.INVOICENO, '%1' || n.i, T.ACCTCODE, ?, T.AMOUNT, T.BANKLINK "
                                        "FROM TRANJOU T, n WHERE T.REF = ?")
                             .arg(QLatin1String(prefix)),
                         {paid, deleted});
    const auto onFile = [&] {
        QStringList refs;
        db::Query q(*connection);
        q.setSql("SELECT REF FROM TRANJOU WHERE COYCODE = '1' AND BANKLINK = :link ORDER BY PAY_DATE, " + db::identity());
        q.bind("link", cashbook::NotBanked);
        q.open();
        for (; !q.eof(); q.next())
            refs.append(q.asString("REF").trimmed());
        return refs;
    };
    const QStringList before = onFile();
    ASSERT_EQ(before.size(), 2001);
    ASSERT_EQ(before.indexOf(deleted), 1000);

    auto f = open();
    ui::DataGrid* grid = f->DBGrid1;
    ASSERT_GE(grid->findRow("REF", deleted), 0);
    QTest::keyClick(f.get(), Qt::Key_F6);
    EXPECT_EQ(count("TRANJOU", "REF = ?", {deleted}), 0);
    EXPECT_EQ(f->currentRef(), before.value(1001));
    EXPECT_LT(grid->model()->rowCount(), 300) << "the receipt after it is found by a seek";
    const int row = grid->currentRow();
    const QStringList after = onFile();
    for (int k = -10; k <= 10; ++k)
        EXPECT_EQ(grid->value(row + k, "REF").toString().trimmed(), after.value(1000 + k)) << k;

    // The last one deleted: the one before it.
    auto late = receipt("1044", 10.00);
    late.payDate = QDate(2028, 3, 1);
    const QString last = post(late);
    f->runClose();
    f = open();
    grid = f->DBGrid1;
    ASSERT_EQ(f->currentRef(), last);
    QTest::keyClick(f.get(), Qt::Key_F6);
    EXPECT_EQ(count("TRANJOU", "REF = ?", {last}), 0);
    EXPECT_EQ(f->currentRef(), after.last());
    EXPECT_LT(grid->model()->rowCount(), 300);
    f->runClose();
}

// The shared table of cases: a receipt of 115.00 typed into the dialog.
TEST_F(ReceiptsToDeposit, TheBusinessShareAndGstOfAReceipt)
{
    int invoice = 2000;
    for (const LineAmountCase& c : kLineAmountCases) {
        SCOPED_TRACE(c.what);
        applyCase(*connection, c);
        // An invoice of its own for each receipt: a receipt takes no more GST than its invoice
        // has left.
        addInvoice(QString::number(++invoice), 115.00, "Hull clean");
        auto f = open();
        enter(*f, QString::number(invoice), "115.00", c.account);
        if (c.zeroRated)
            f->ZeroRatedCheck->click();
        EXPECT_EQ(f->TaxEdit->money(), m(c.receiptTax));
        QTest::keyClick(f.get(), Qt::Key_F4);
        ASSERT_TRUE(f->browsing());
        const QString ref = f->currentRef();
        EXPECT_DOUBLE_EQ(receiptField(ref, "GSTAMT").toDouble(), c.receiptTax);
        EXPECT_EQ(receiptField(ref, "ZERORATED").toInt(), c.zeroRated ? 1 : 0);
        EXPECT_EQ(receiptField(ref, "GSTCALC").toInt(), 0);
        EXPECT_DOUBLE_EQ(lineOf(ref, "GSTAMT").toDouble(), c.receiptTax);
        EXPECT_DOUBLE_EQ(lineOf(ref, "BUSAMT").toDouble(), c.receiptBusAmt);
        EXPECT_EQ(lineOf(ref, "HASGST").toInt(), c.receiptHasGst);
        EXPECT_EQ(lineOf(ref, "GSTCALC").toInt(), c.receiptGstCalc);
        EXPECT_EQ(lineOf(ref, "ZERORATED").toInt(), c.zeroRated ? 1 : 0);
        f->runClose();
    }
}

TEST_F(ReceiptsToDeposit, AReceiptAddedEditedAndDeletedMovesTheTotalsItRaised)
{
    auto f = open();
    enter(*f, "1042", "80.00");
    EXPECT_TRUE(f->JobGroup->isVisibleTo(f.get()));
    EXPECT_EQ(f->NotesEdit->text(), "Payment for  Outboard service");
    EXPECT_EQ(f->PayableEdit->text(), "230.00");
    f->AmountEdit->setText("80.00");
    f->SaveBtnClick();
    const QString added = f->currentRef();
    EXPECT_EQ(added, "SMI01-400-1042-8");
    EXPECT_EQ(lineOf(added, "TRANNUM").toInt(), 8);
    EXPECT_EQ(lineOf(added, "DESC").toString(), "Invoice No. 1042 Payment for  Outboard service");
    // The receipt finds its job card by the card's own link, as the job reports do.
    EXPECT_EQ(receiptField(added, "CLIJOBLINK").toString(), text("SELECT CLIJOBLINK FROM CLIJOBS WHERE JOBNO = 'SMI01-3'"));
    EXPECT_EQ(lineOf(added, "CLIJOBNO").toString(), "SMI01-SMI01-3");
    EXPECT_EQ(payRef(), 8);
    EXPECT_DOUBLE_EQ(amtPaid("1042"), 80.00);
    EXPECT_DOUBLE_EQ(customerPaid(), 80.00);
    EXPECT_DOUBLE_EQ(jobPaid(), 80.00);
    EXPECT_EQ(f->TotalPaymentsLabel->text(), "80.00");

    // Every save takes a new number, in the receipt and its line.
    QTest::keyClick(f.get(), Qt::Key_F3);
    ASSERT_FALSE(f->browsing());
    EXPECT_FALSE(f->PayerEdit->isEnabled());
    f->AmountEdit->setText("60.00");
    QTest::keyClick(f.get(), Qt::Key_F4);
    const QString edited = f->currentRef();
    EXPECT_EQ(edited, "SMI01-400-1042-9");
    EXPECT_EQ(count("TRANJOU"), 1);
    EXPECT_EQ(lineOf(edited, "TRANNUM").toInt(), 9);
    EXPECT_EQ(lineOf(edited, "REF").toString(), "9");
    EXPECT_EQ(receiptField(edited, "TRANNO").toInt(), 9);
    EXPECT_EQ(payRef(), 9);
    EXPECT_DOUBLE_EQ(amtPaid("1042"), 60.00);
    EXPECT_DOUBLE_EQ(customerPaid(), 60.00);
    EXPECT_DOUBLE_EQ(jobPaid(), 60.00);

    // Deleting takes exactly its own rows and totals away.
    const QString other = post(receipt("1043", 30.00));
    f->runClose();
    f = open();
    ASSERT_TRUE(f->DBGrid1->findRow("REF", edited) >= 0);
    dialogs.clear();
    QTest::keyClick(f.get(), Qt::Key_F6);
    EXPECT_EQ(dialogs.texts(), QStringList{"Delete this payment?"});
    EXPECT_EQ(count("TRANJOU", "REF = ?", {edited}), 0);
    EXPECT_EQ(count("CBACTTR", "SRCHCODE = ?", {edited}), 0);
    EXPECT_EQ(count("TRANJOU", "REF = ?", {other}), 1);
    EXPECT_DOUBLE_EQ(amtPaid("1042"), 0);
    EXPECT_DOUBLE_EQ(customerPaid(), 30.00);
    EXPECT_DOUBLE_EQ(jobPaid(), 0);
}

TEST_F(ReceiptsToDeposit, TwoReceiptsDepositedAndPostedWithTheDeposit)
{
    const QString hundred = post(receipt("1043", 100.00));
    const QString fifty = post(receipt("1042", 50.00));
    auto f = open();
    EXPECT_EQ(f->currentRef(), fifty);  // opened on the last receipt
    EXPECT_EQ(f->TotalDepositLabel->text(), "0.00");
    QTest::keyClick(f.get(), Qt::Key_F2, Qt::AltModifier);
    QTest::keyClick(f.get(), Qt::Key_F2, Qt::AltModifier);  // once only
    f->moveTo(0);
    f->DepositBtnClick();
    EXPECT_TRUE(f->browsing());
    EXPECT_EQ(f->TotalDepositLabel->text(), "150.00");
    EXPECT_EQ(f->dTotalGST, m(19.56));
    EXPECT_EQ(f->sDepositRefs, (QStringList{fifty, hundred}));
    // A receipt chosen for the deposit is not deleted; nothing is written until the deposit posts.
    dialogs.clear();
    f->DeleteBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Cannot delete...has been deposited!"});
    EXPECT_EQ(receiptField(hundred, "DEPOSITED").toInt(), 0);
    f->FinishedBtnClick();
    EXPECT_EQ(f->result(), QDialog::Accepted);

    cashbook::EntryChange change;
    change.receipts = f->sDepositRefs;
    const auto posted = post(1000001, change, true);
    ASSERT_EQ(posted.result, cashbook::EntryPosting::Posted);
    EXPECT_EQ(posted.after, m(150.00));
    for (const QString& ref : {hundred, fifty}) {
        EXPECT_EQ(receiptField(ref, "DEPOSITED").toInt(), 1);
        EXPECT_EQ(receiptField(ref, "BANKLINK").toString(), kAccount);
        EXPECT_EQ(receiptField(ref, "BNKTRNLNK").toString(), "020100-1234567-00-1000001-1");
        EXPECT_EQ(lineOf(ref, "BNKLINKNO").toString(), kAccount);
        EXPECT_EQ(lineOf(ref, "BNKTRNLNK").toString(), "020100-1234567-00-1000001-1");
        EXPECT_EQ(lineOf(ref, "HASBNKACCT").toInt(), 1);
        EXPECT_EQ(lineOf(ref, "REF").toString(), "1000001");
        EXPECT_EQ(lineOf(ref, "BANKACCT").toString(), "1234567-00");
    }
    EXPECT_EQ(lineOf(hundred, "TRANNUM").toInt(), 8);  // the receipt keeps its number
    EXPECT_DOUBLE_EQ(bankRow(1000001, "AMOUNT").toDouble(), 150.00);
    EXPECT_EQ(bankRow(1000001, "CSHACCDET").toInt(), 1);
    EXPECT_EQ(bankRow(1000001, "SOURCE").toString(), "DETAILS");
    EXPECT_EQ(bankRow(1000001, "TRANTYPE").toString(), "DEP");
    EXPECT_EQ(bankRow(1000001, "FULLLINK").toString(), "020100-1234567-00-1");
    EXPECT_DOUBLE_EQ(balance(), 1150.00);
    EXPECT_EQ(number("SELECT LASTREFNO FROM CBBNKACT"), 1000001);

    // A second deposit of the same receipts is refused whole.
    EXPECT_EQ(post(1000002, change, true).result, cashbook::EntryPosting::ReceiptGone);
    EXPECT_EQ(count("CBBNKTR"), 1);
    EXPECT_DOUBLE_EQ(balance(), 1150.00);

    // Closing without a deposit gives Cancel.
    auto none = open();
    none->FinishedBtnClick();
    EXPECT_EQ(none->result(), QDialog::Rejected);
    EXPECT_TRUE(none->sDepositRefs.isEmpty());
}

TEST_F(ReceiptsToDeposit, AFullyPaidInvoiceAsksAndNoClearsTheEntry)
{
    post(receipt("1043", 100.00));
    auto f = open();
    dialogs.answer(ui::Answer::No);
    enter(*f, "1043", "10.00");
    EXPECT_TRUE(dialogs.saw("Invoice 1043 is fully paid. Continue?"));
    EXPECT_TRUE(f->InvoiceEdit->text().isEmpty());
    EXPECT_TRUE(f->PayerEdit->text().isEmpty());
    // An unknown invoice and a missing code.
    f->AmountEdit->clear();
    f->PayerEdit->setText("SMI01");
    f->InvoiceEdit->setText("999");
    f->InvoiceEditExit();
    EXPECT_EQ(f->InvoiceDescLabel->text(), "Cannot find this invoice!");
    dialogs.clear();
    f->SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Must enter a payment amount!"});
    f->AmountEdit->setText("0");
    dialogs.clear();
    f->SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Payment amount cannot be 0!"});
    f->InvoiceEdit->clear();
    dialogs.clear();
    f->SaveBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "An invoice number is required."}));
    f->PayerEdit->setText("NOBODY");
    EXPECT_EQ(f->PayerNameLabel->text(), "Not found!");
    EXPECT_FALSE(f->SaveBtn->isEnabled());
    dialogs.clear();
    EXPECT_FALSE(f->runClose());
    EXPECT_EQ(dialogs.texts(), QStringList{"Complete edits, or Cancel!"});
    f->CancelBtnClick();
}

// An invoice typed before the payer is refused for want of the payer, and looked up as the
// payer's once the payer is in (the payer's box left); the number stays as typed.
TEST_F(ReceiptsToDeposit, AnInvoiceTypedBeforeThePayerIsLookedUpOnceThePayerIsIn)
{
    addInvoice("2001", 115.00, "Hull clean");
    auto f = open();
    f->AddBtnClick();
    f->InvoiceEdit->setText("2001");
    emit f->InvoiceEdit->editingFinished();
    EXPECT_EQ(dialogs.texts(), QStringList{"Enter a client/supplier code."});
    f->PayerEdit->setText("SMI01");
    dialogs.clear();
    emit f->PayerEdit->editingFinished();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(f->InvoiceEdit->text(), "2001");
    EXPECT_EQ(f->InvoiceDescLabel->text(), "Hull clean");
    EXPECT_EQ(f->AmountEdit->money(), m(115.00));
    f->AccountEdit->setText("400");
    QTest::keyClick(f.get(), Qt::Key_F4);
    ASSERT_TRUE(f->browsing());
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(receiptField(f->currentRef(), "INVOICENO").toString().trimmed(), "2001");
    f->runClose();
}

TEST_F(ReceiptsToDeposit, ASupplierRefundSavedEditedAndDeletedLeavesTheChargeAsItWas)
{
    auto f = open();
    enter(*f, "A77", "20.00", "400", true, "ACME");
    EXPECT_EQ(f->PayerNameLabel->text(), "Acme Marine Supplies");
    EXPECT_EQ(f->InvoiceDescLabel->text(), "Parts for A77");
    EXPECT_EQ(f->PayableEdit->text(), "80.00");
    f->AmountEdit->setText("20.00");
    f->SaveBtnClick();
    const QString ref = f->currentRef();
    ASSERT_FALSE(ref.isEmpty());
    EXPECT_EQ(receiptField(ref, "PAYEE").toString(), "S");
    EXPECT_EQ(lineOf(ref, "SUPPCODE").toString(), "ACME");
    EXPECT_EQ(lineOf(ref, "CLIENTCODE").toString(), "");
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 0);
    EXPECT_EQ(payRef(), 7);  // no customer's counter moves
    f->EditBtnClick();
    f->AmountEdit->setText("30.00");
    f->SaveBtnClick();
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 0);
    f->DeleteBtnClick();
    EXPECT_EQ(count("TRANJOU"), 0);
    EXPECT_EQ(count("CBACTTR", "REASON = 'PAY'"), 0);
    EXPECT_DOUBLE_EQ(paid("A77-ACME-1"), 0);
}

TEST_F(ReceiptsToDeposit, AReceiptWhoseLineFailsLeavesNothingAndNoNumberTaken)
{
    auto f = open();
    testing_support::failWrites(*connection, "CBACTTR", "INSERT");
    enter(*f, "1043", "40.00");
    f->AmountEdit->setText("40.00");
    f->SaveBtnClick();
    testing_support::allowWrites(*connection, "CBACTTR", "INSERT");
    EXPECT_FALSE(f->browsing());
    EXPECT_EQ(count("TRANJOU"), 0);
    EXPECT_EQ(payRef(), 7);
    EXPECT_DOUBLE_EQ(amtPaid("1043"), 0);
    EXPECT_DOUBLE_EQ(customerPaid(), 0);
    f->SaveBtnClick();
    EXPECT_EQ(f->currentRef(), "SMI01-400-1043-8");
}

TEST_F(ReceiptsToDeposit, SearchLocksKeysAndCreditNoteRedemptions)
{
    post(receipt("1042", 10.00));
    const QString counted = post(receipt("1043", 20.00));
    connection->exec("UPDATE CBACTTR SET GSTCALC = 1 WHERE SRCHCODE = ?", {counted});
    const QString redemption = post(receipt("1044", 5.00));
    connection->exec("UPDATE TRANJOU SET PAYMETHOD = 'CRDD' WHERE REF = ?", {redemption});
    auto f = open();
    // The search shows the first receipt listed for a matching invoice.
    QTest::keyClicks(f->SearchEdit, "043");
    EXPECT_EQ(f->currentRef(), counted);
    EXPECT_TRUE(f->SearchResultLabel->text().isEmpty());
    f->SearchEdit->clear();
    QTest::keyClicks(f->SearchEdit, "zz%");
    EXPECT_EQ(f->SearchResultLabel->text(), "No payment for an invoice matching the entry.");
    // A line counted by a GST return: Delete is off, and F6 says why.
    EXPECT_FALSE(f->DeleteBtn->isEnabled());
    dialogs.clear();
    QTest::keyClick(f.get(), Qt::Key_F6);
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Cannot delete. G.S.T. has been calculated."}));
    EXPECT_EQ(count("TRANJOU", "REF = ?", {counted}), 1);
    // A credit-note redemption is shown, never changed, deleted or deposited here.
    f->DBGrid1->findRow("REF", redemption);
    EXPECT_EQ(f->InvoiceCaption->text(), "Credit note:");
    EXPECT_EQ(f->AmountCaption->text(), "Redemption value :");
    EXPECT_FALSE(f->EditBtn->isEnabled());
    EXPECT_FALSE(f->FinishedBtn->isEnabled());
    QTest::keyClick(f.get(), Qt::Key_F3);
    QTest::keyClick(f.get(), Qt::Key_F2, Qt::AltModifier);
    EXPECT_TRUE(f->browsing());
    EXPECT_TRUE(f->sDepositRefs.isEmpty());
}

// The invoice search answers through the invoice numbers' trigram index what the walk of the
// receipts not yet banked answers: the first in the list's order (date, then entry) whose number
// holds the text as typed, wildcards taken literally, whatever the case; none banked or of
// another company.
TEST_F(ReceiptsToDeposit, TheInvoiceSearchFindsWhatTheWalkFinds)
{
    const auto numbered = [&](const QString& number, const QDate& paid) {
        addInvoice(number, 100.00, "Slipway");
        auto entry = receipt(number, 10.00);
        entry.payDate = paid;
        return post(entry);
    };
    numbered("INV-5%OFF", QDate(2028, 2, 29));
    numbered("inv-5x", QDate(2028, 2, 27));
    numbered(QString::fromUtf8("ＩＮＶ－５"), QDate(2028, 2, 1));
    numbered("INV-77", QDate(2028, 2, 29));
    const QString banked = numbered("INV-5B", QDate(2028, 1, 31));
    connection->exec("UPDATE TRANJOU SET BANKLINK = 'OTHER-DEPOSIT' WHERE REF = ?", {banked});
    const QString elsewhere = numbered("INV-5C", QDate(2028, 1, 30));
    connection->exec("UPDATE TRANJOU SET COYCODE = '2' WHERE REF = ?", {elsewhere});

    // The walk: every receipt of the company still to bank, by the form's own words.
    const auto walk = [&](const QString& typed) {
        return connection
            ->scalar("SELECT INVOICENO FROM TRANJOU WHERE COYCODE = '1' AND BANKLINK = ? "
                     "AND UPPER(INVOICENO) LIKE UPPER(?) ESCAPE '\\' ORDER BY PAY_DATE, ROW_ID LIMIT 1",
                     {cashbook::NotBanked, db::containsPattern(typed)})
            .toString()
            .trimmed();
    };
    auto f = open();
    for (const char* typed : {"inv-5", "INV-5%", "5_", "-5b", "5c", "nv-77", "off", "77", "x", "zz%",
                              "ＩＮＶ", "ｉｎｖ－５", "inv-5%off ", "INV-6"}) {
        const QString text = QString::fromUtf8(typed);
        SCOPED_TRACE(text.toStdString());
        const QString expected = walk(text.trimmed());
        f->SearchEdit->setText(text);
        f->SearchEditChange();
        if (expected.isEmpty()) {
            EXPECT_EQ(f->SearchResultLabel->text(), "No payment for an invoice matching the entry.");
        } else {
            EXPECT_TRUE(f->SearchResultLabel->text().isEmpty());
            EXPECT_EQ(f->DBGrid1->currentValue("INVOICENO").toString().trimmed(), expected);
        }
    }
    // The walk itself tells the cases apart.
    EXPECT_EQ(walk("inv-5"), "inv-5x");
    EXPECT_EQ(walk("5%"), "INV-5%OFF");
    EXPECT_EQ(walk("-5b"), "");
    f->runClose();
    // The receipts as they were, for the stored balances' check.
    connection->exec("UPDATE TRANJOU SET BANKLINK = ? WHERE REF = ?", {cashbook::NotBanked, banked});
    connection->exec("UPDATE TRANJOU SET COYCODE = '1' WHERE REF = ?", {elsewhere});
}

TEST_F(ReceiptsToDeposit, AmountsTypedWithADecimalComma)
{
    testing_support::LocaleScope comma(QLocale(QLocale::German));
    auto f = open();
    enter(*f, "1043", "0");
    f->AmountEdit->setText("57,50");
    EXPECT_EQ(f->TaxEdit->text(), "7,50");
    f->SaveBtnClick();
    EXPECT_DOUBLE_EQ(receiptField(f->currentRef(), "AMOUNT").toDouble(), 57.50);
    EXPECT_DOUBLE_EQ(receiptField(f->currentRef(), "GSTAMT").toDouble(), 7.50);
    f->DepositBtnClick();
    EXPECT_EQ(f->TotalDepositLabel->text(), "57,50");
}

} // namespace
} // namespace cashbook_tests
