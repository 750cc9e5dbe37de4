// The lines grids of two entry screens, read as the program opens them: the payment entry's
// lines part while a payment is added (opened from the supplier control centre), and the journal
// screen's unposted lines with each amount under "Debit" or "Credit" (opened from the control
// panel), posted as they were entered.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QTest>

#include "cashbook/ChqEntryForm.h"
#include "cashbook/PaymentPosting.h"
#include "ledger/JournalTransForm.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordNavigator.h"
#include "purchasing/CBSupplierForm.h"
#include "tests/shell/OpenedScreens.h"

namespace shell_tests {

namespace {

class EntryGrids : public OpenedScreens {
protected:
    // Each row of `grid` as it shows it: the text under each heading, "heading=text", joined by "|".
    static QStringList shownRows(ui::DataGrid& grid)
    {
        QStringList rows;
        const QAbstractItemModel* model = grid.model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->headerData(c, Qt::Horizontal).toString() + "=" + model->index(r, c).data().toString();
            rows << cells.join('|');
        }
        return rows;
    }
};

} // namespace

// Add F2 starts a payment that has no lines yet: the lines part stays on the screen in its place,
// empty, its buttons off until the header is saved; Cancel F5 brings back the lines of the
// payment shown before.
TEST_F(EntryGrids, ThePaymentEntryKeepsItsLinesPartWhileAPaymentIsAdded)
{
    rows().ledgerAccount("6100").description("Parts").expense().add();
    rows().supplier("ACME").name("Acme Marine Supplies").add();
    const QString bank = rows().bankAccount("020100", "1234567-00").isDefault().add();
    const auto numbers = cashbook::reservePaymentNumbers(*connection, bank);
    ASSERT_TRUE(numbers.has_value());
    cashbook::PaymentEntry e;
    e.coyCode = 1;
    e.bankCode = "020100";
    e.acctNo = "1234567-00";
    e.number = numbers->transfer();
    e.date = sys::today();
    e.payee = "ACME";
    ASSERT_EQ(cashbook::addPayment(*connection, e, *numbers), cashbook::PaymentSave::Saved);
    for (double amount : {57.50, 20.00}) {
        const cashbook::PaymentPosted line = cashbook::postPaymentLine(
            *connection, {1, e.number}, {.account = "6100", .narrative = "Parts", .amount = sys::Money::fromDouble(amount)},
            {.overdraftAccepted = true});
        ASSERT_EQ(line.result, cashbook::PaymentPosting::Posted) << line.refusal.toStdString();
    }

    struct Seen {
        int browsingLines = -1;
        bool linesShown = false, gridShown = false, lineButtonsOff = false, placesKept = false;
        int addingLines = -1;
        int cancelledLines = -1;
    };
    const Seen seen = fromParent<purchasing::TCBSupplierForm, cashbook::TChqEntryForm, Seen>(
        panelOpens(QStringLiteral("Supplier operations")),
        [](purchasing::TCBSupplierForm& centre) {
            ASSERT_GE(centre.SupplierGrid->findRow("SUPPCODE", "ACME"), 0);
            centre.SelectSupplier();
            ASSERT_TRUE(centre.PayBtn->isEnabled());
            centre.PayBtn->click();
        },
        [](cashbook::TChqEntryForm& f) {
            Seen s;
            f.resize(1000, 700);
            showActive(f);
            const auto places = [&f] {
                QList<QRect> at;
                for (QWidget* w : std::initializer_list<QWidget*>{f.LinesGroup, f.DBGrid1, f.LineNavigator, f.ReportBtn})
                    at << QRect(w->mapTo(&f, QPoint()), w->size());
                return at;
            };
            s.browsingLines = f.DBGrid1->rowCount();
            const QList<QRect> browsing = places();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_F2);
            QApplication::processEvents();
            if (f.bAddingHdr) {
                f.layout()->activate();
                s.linesShown = f.LinesGroup->isVisible();
                s.gridShown = f.DBGrid1->isVisible();
                s.addingLines = f.DBGrid1->rowCount();
                s.lineButtonsOff = !f.AddLineBtn->isEnabled() && !f.EditLineBtn->isEnabled()
                    && !f.DeleteLineBtn->isEnabled() && !f.LineNavigator->isEnabled();
                s.placesKept = places() == browsing;
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_F5);
                QApplication::processEvents();
            }
            s.cancelledLines = f.bAddingHdr ? -1 : f.DBGrid1->rowCount();
            return s;
        });
    EXPECT_EQ(seen.browsingLines, 2);
    EXPECT_TRUE(seen.linesShown);
    EXPECT_TRUE(seen.gridShown);
    EXPECT_EQ(seen.addingLines, 0);
    EXPECT_TRUE(seen.lineButtonsOff);
    EXPECT_TRUE(seen.placesKept);
    EXPECT_EQ(seen.cancelledLines, 2);
}

// A credit is stored as typed and a debit negated; the grid shows each as typed, with two
// decimals, under the heading of its kind, and the other column empty. What is posted stays as
// it was: the credits raise the income account, the debits the expense accounts.
TEST_F(EntryGrids, TheJournalGridShowsDebitsAndCreditsUnderTheirHeadings)
{
    rows().ledgerAccount("400").description("Sales").income().add();
    rows().ledgerAccount("6100").description("Parts").expense().add();
    rows().ledgerAccount("700").description("Repairs").expense().add();
    insert("CBJOURNAL", {{"COYCODE", 1}, {"JCODE", "ADJ"}, {"JDESC", "Year-end adjustments"}, {"JCURRBAL", 0},
                         {"JCODECOY", "ADJ-1"}, {"JDEFDRLNK", "700"}, {"JDEFCRLNK", "400"}});
    struct Line {
        bool credit;
        const char* account;
        const char* amount;
        QString debitShown, creditShown;
    };
    const QList<Line> lines{{true, "400", "12.5", "", "12.50"},
                            {false, "6100", "12", "12.00", ""},
                            {false, "700", "0.5", "0.50", ""},
                            {true, "400", "1234.56", "", "1234.56"},
                            {false, "6100", "1234.56", "1234.56", ""}};

    const auto shown = byName<ledger::TJournalTransForm, QStringList>(
        QStringLiteral("Journals and balance sheet"), [&lines](ledger::TJournalTransForm& f) {
            showActive(f);
            for (const Line& l : lines) {
                f.NewBtn->click();
                (l.credit ? f.CreditRadio : f.DebitRadio)->click();
                f.AcctEdit->setText(l.account);
                f.AmountEdit->setText(l.amount);
                f.SaveBtn->click();
            }
            QStringList out = shownRows(*f.DBGrid1);
            f.PostBtn->click();
            out << QString("posted %1, unposted %2").arg(f.PostedGrid->rowCount()).arg(f.DBGrid1->rowCount());
            return out;
        });
    ASSERT_EQ(shown.size(), lines.size() + 1) << shown.join('\n').toStdString();
    for (int i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const QString row = shown[i];
        EXPECT_TRUE(row.contains("Ledger Account=" + QString(lines[i].account) + "|")) << row.toStdString();
        EXPECT_TRUE(row.contains("|Debit=" + lines[i].debitShown + "|")) << row.toStdString();
        EXPECT_TRUE(row.endsWith("|Credit=" + lines[i].creditShown)) << row.toStdString();
        EXPECT_FALSE(row.contains("-")) << row.toStdString();
    }
    EXPECT_EQ(shown.last(), "posted 5, unposted 0");
    // What the cash journal received, to the cent.
    QStringList posted;
    db::Query q(*connection);
    q.setSql("SELECT ACCTCODE, AMOUNT FROM CBACTTR WHERE REASON = 'JNL' ORDER BY ACCTCODE, AMOUNT");
    q.open();
    for (; !q.eof(); q.next())
        posted << q.asString("ACCTCODE").trimmed() + " " + q.asMoney("AMOUNT").text();
    EXPECT_EQ(posted, (QStringList{"400 12.50", "400 1234.56", "6100 12.00", "6100 1234.56", "700 0.50"}));
}

} // namespace shell_tests
