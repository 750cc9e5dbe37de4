// The payment entry screen as the user meets it: the numbers reserved on Add and handed back on
// Cancel, the payee labels, the number check, lines entered through the line dialog, the lock,
// the refusal to leave while adding, and opening-balance mode.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>

#include "cashbook/ChqDetailsForm.h"
#include "cashbook/ChqEntryForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "tests/cashbook/CashBookFixture.h"

namespace cashbook_tests {
namespace {

using namespace cashbook;

class PaymentEntryScreen : public CashBookTest {
protected:
    void SetUp() override
    {
        CashBookTest::SetUp();
        connection->exec("UPDATE CBBNKACT SET LASTCHQ = 100, LASTREFNO = 40");
    }
    std::unique_ptr<TChqEntryForm> open(bool opening = false)
    {
        auto f = std::make_unique<TChqEntryForm>();
        f->sActCoy = "1";
        if (opening) {
            f->bExportTotal = true;
            f->sBankCode = "020100";
            f->sBankAcct = "1234567-00";
        }
        f->runShow();
        return f;
    }
    std::pair<qint64, qint64> counters()
    {
        return {qint64(number("SELECT LASTCHQ FROM CBBNKACT")), qint64(number("SELECT LASTREFNO FROM CBBNKACT"))};
    }
    // The line dialog answered as the user would fill it: the next amount typed on `account`.
    void answerLines(const QString& account, QStringList amounts)
    {
        auto left = std::make_shared<QStringList>(amounts);
        dialogs.onForm<TChqDetailsForm>([account, left](TChqDetailsForm& line) {
            line.PurposeEdit->setText(account);
            line.DetAmtEdit->setText(left->takeFirst());
            line.SaveDetBtnClick();
            return line.result();
        });
    }
};

TEST_F(PaymentEntryScreen, AddCancelAndSaveFollowTheCounters)
{
    auto f = open();
    EXPECT_EQ(f->windowTitle(), "Cheque/Payment entry for : Harbour Marine");
    EXPECT_EQ(f->StatusLabel->text(), "Browsing cheques.");
    f->AddBtnClick();
    EXPECT_EQ(f->StatusLabel->text(), "Creating new cheque.");
    EXPECT_EQ(counters(), std::pair(qint64(101), qint64(41)));
    EXPECT_TRUE(f->TransferRadio->isChecked());
    EXPECT_EQ(f->ChequeNoEdit->text(), "41");
    EXPECT_FALSE(f->runClose());
    EXPECT_TRUE(dialogs.saw("Must save or cancel before exiting!"));
    f->CancelBtnClick();
    EXPECT_EQ(counters(), std::pair(qint64(100), qint64(41)));

    connection->exec("UPDATE CBBNKACT SET LASTREFNO = 40");
    f->AddBtnClick();
    f->ChequeRadio->click();
    EXPECT_EQ(f->ChequeNoEdit->text(), "101");
    f->SupplierEdit->setText("NOGST");
    EXPECT_EQ(f->SupplierLabel->text(), "Hobby Welding is not G.S.T. registered.");
    EXPECT_FALSE(f->bHasGST);
    f->SupplierEdit->setText("ACME");
    EXPECT_EQ(f->SupplierLabel->text(), "Acme Marine Supplies");
    f->SaveBtnClick();
    EXPECT_TRUE(f->bHdrSaved);
    EXPECT_EQ(counters(), std::pair(qint64(101), qint64(40)));
    EXPECT_EQ(f->shownNumber(), 101);
    EXPECT_EQ(f->StatusLabel->text(), "Browsing cheques.");

    answerLines("6100", {"100"});
    f->AddLineBtnClick();
    EXPECT_EQ(f->AmountEdit->text(), "100.00");
    EXPECT_EQ(f->GSTEdit->text(), "13.04");
    EXPECT_EQ(f->DBGrid1->rowCount(), 1);
    EXPECT_EQ(balance(), 900.00);

    // A number any bank row carries is refused.
    f->AddBtnClick();
    f->ChequeNoEdit->setText("101");
    EXPECT_EQ(f->NumberNote->text(), "This transaction number is in use.. enter another.");
    EXPECT_FALSE(f->SaveBtn->isEnabled());
    f->ChequeNoEdit->setText("150");
    f->ChequeRadio->setChecked(true);
    f->SupplierEdit->clear();
    EXPECT_EQ(f->SupplierLabel->text(), "Miscellaneous supplier.");
    f->SaveBtnClick();
    EXPECT_EQ(counters().first, 150);
    EXPECT_EQ(text("SELECT CHQSUPLNK FROM CBCHHDR WHERE TRANNUM = 150"), "150-MISC-1");

    // A locked payment takes no line.
    connection->exec("UPDATE CBCHHDR SET GSTCALC = 1 WHERE TRANNUM = 101");
    f->showPayment(101);
    EXPECT_EQ(f->Label18->text(), "G.S.T. calculated.");
    EXPECT_FALSE(f->AddLineBtn->isEnabled());
    EXPECT_FALSE(f->DeleteLineBtn->isEnabled());
}

// Editing a payment into the other kind offers that kind's next number, as a new payment is
// offered it (passing over a number a bank row carries); back in its own kind it has its own
// number again. Saved, the payment, its line and its journal line take the number and the
// counter moves on.
TEST_F(PaymentEntryScreen, APaymentChangedToTheOtherKindIsOfferedThatKindsNextNumber)
{
    auto f = open();
    f->AddBtnClick();
    f->SupplierEdit->setText("ACME");
    f->SaveBtnClick();
    ASSERT_EQ(f->shownNumber(), 41);
    answerLines("6100", {"100"});
    f->AddLineBtnClick();
    ASSERT_EQ(f->DBGrid1->rowCount(), 1);
    ASSERT_EQ(counters(), std::pair(qint64(100), qint64(41)));
    insert("CBBNKTR", {{"COYCODE", 1}, {"TRANNUM", 101}, {"BANKLINK", "other"}});

    f->EditBtnClick();
    f->ChequeRadio->click();
    EXPECT_EQ(f->ChequeNoEdit->text(), "102");
    EXPECT_TRUE(f->NumberNote->text().isEmpty());
    f->TransferRadio->click();
    EXPECT_EQ(f->ChequeNoEdit->text(), "41");
    f->CashRadio->click();
    EXPECT_EQ(f->ChequeNoEdit->text(), "41");  // cash and transfers share one counter
    f->ChequeRadio->click();
    EXPECT_EQ(f->ChequeNoEdit->text(), "102");
    EXPECT_EQ(counters(), std::pair(qint64(100), qint64(41)));  // an offer reserves nothing
    f->SaveBtnClick();
    EXPECT_TRUE(f->bHdrSaved);
    EXPECT_EQ(f->shownNumber(), 102);
    EXPECT_EQ(text("SELECT PAYTYPE FROM CBCHHDR"), "CHQ");
    EXPECT_EQ(text("SELECT CHEQUENO FROM CBCHHDR"), "102");
    EXPECT_EQ(text("SELECT CHEQUENO FROM CBCHQDET"), "102");
    EXPECT_EQ(number("SELECT TRANNUM FROM CBACTTR WHERE REASON = 'CHQ'"), 102);
    EXPECT_EQ(counters(), std::pair(qint64(102), qint64(41)));

    // And back: a transfer's next number; cancelled, the payment keeps its cheque number.
    f->EditBtnClick();
    f->TransferRadio->click();
    EXPECT_EQ(f->ChequeNoEdit->text(), "42");
    f->CancelBtnClick();
    EXPECT_EQ(f->shownNumber(), 102);
    EXPECT_EQ(f->ChequeNoEdit->text(), "102");
    EXPECT_EQ(counters(), std::pair(qint64(102), qint64(41)));
}

// A payment that a GST return counted keeps its date: whether the mark is on its header, a line
// or a line's journal line, a new date in the header is refused with the lock's words and
// nothing moves; without a mark the lines follow the new date.
TEST_F(PaymentEntryScreen, ANewDateIsRefusedForAPaymentAGstReturnCounted)
{
    auto f = open();
    f->AddBtnClick();
    f->ChequeRadio->click();
    f->SupplierEdit->setText("ACME");
    f->DateTimePicker1->setDate({2028, 2, 29});
    f->SaveBtnClick();
    ASSERT_EQ(f->shownNumber(), 101);
    answerLines("6100", {"100"});
    f->AddLineBtnClick();
    const auto dates = [this] {
        return QList<QDate>{scalar("SELECT CHQDATE FROM CBCHHDR").toDate(), scalar("SELECT CHQDATE FROM CBCHQDET").toDate(),
                            scalar("SELECT TRANDATE FROM CBACTTR WHERE REASON = 'CHQ'").toDate()};
    };
    const auto saveDate = [&f](const QDate& date) {
        f->showPayment(101);
        f->EditBtnClick();
        f->DateTimePicker1->setDate(date);
        f->SaveBtnClick();
    };
    const QList<QDate> leapDay(3, QDate(2028, 2, 29));
    ASSERT_EQ(dates(), leapDay);
    for (const QString table : {"CBACTTR", "CBCHQDET", "CBCHHDR"}) {
        SCOPED_TRACE(table.toStdString());
        for (const char* t : {"CBACTTR", "CBCHQDET", "CBCHHDR"})
            connection->exec(QStringLiteral("UPDATE %1 SET GSTCALC = 0").arg(QLatin1String(t)));
        connection->exec(QStringLiteral("UPDATE %1 SET GSTCALC = 1").arg(table));
        dialogs.clear();
        saveDate({2028, 4, 3});
        EXPECT_EQ(dialogs.texts(), QStringList{db::GstLockedEditText});
        f->CancelBtnClick();
        EXPECT_EQ(dates(), leapDay);
    }
    for (const char* t : {"CBACTTR", "CBCHQDET", "CBCHHDR"})
        connection->exec(QStringLiteral("UPDATE %1 SET GSTCALC = 0").arg(QLatin1String(t)));
    dialogs.clear();
    saveDate({2028, 4, 3});
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(dates(), QList<QDate>(3, QDate(2028, 4, 3)));
}

// A new payment has no lines yet; the screen keeps its shape all the same: the header, its
// buttons, the lines part and the buttons at the foot stay where they were, no empty band opens.
TEST_F(PaymentEntryScreen, TheScreenKeepsItsLayoutWhileAPaymentIsAdded)
{
    auto f = open();
    f->resize(1000, 700);
    f->show();
    QCoreApplication::processEvents();
    const auto places = [&f] {
        QList<QRect> at;
        for (QWidget* w : std::initializer_list<QWidget*>{f->AddBtn, f->SaveBtn, f->LinesGroup, f->DBGrid1, f->ReportBtn,
                                                          f->StatusLabel})
            at << QRect(w->mapTo(f.get(), QPoint()), w->size());
        return at;
    };
    const QList<QRect> browsing = places();
    f->AddBtnClick();
    QCoreApplication::processEvents();
    f->layout()->activate();
    EXPECT_TRUE(f->DBGrid1->isVisible());
    EXPECT_TRUE(f->LinesGroup->isVisible());
    EXPECT_EQ(places(), browsing);
    f->CancelBtnClick();
    f->hide();
}

TEST_F(PaymentEntryScreen, DeletingAPaymentAndOpeningBalanceMode)
{
    auto f = open(true);
    f->AddBtnClick();
    f->SupplierEdit->setText("ACME");
    f->SaveBtnClick();
    answerLines("6100", {"100", "20"});
    f->AddLineBtnClick();
    f->AddLineBtnClick();
    EXPECT_EQ(f->fGrandTotal, m(120));
    f->DeleteLineBtnClick();
    EXPECT_EQ(f->fGrandTotal, m(20));
    EXPECT_EQ(balance(), 1000.00);
    f->UpdateBalanceBtnClick();
    EXPECT_EQ(f->ChequeTotal, f->fGrandTotal);

    auto g = open();
    g->DeleteBtnClick();
    EXPECT_EQ(count("CBCHHDR"), 0);
    EXPECT_EQ(g->shownNumber(), 0);
    // A payment entered for an opening balance that was never saved, deleted outside that mode:
    // the deletion gives back what the opening balance would have taken.
    balancesFollowRows = false;
}

} // namespace
} // namespace cashbook_tests
