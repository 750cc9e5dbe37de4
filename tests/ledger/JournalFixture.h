// The rows the journal tests share: Harbour Marine with GST at 15 %, a few ledger accounts
// (income and expense, with and without GST, one in a department) and the journal account ADJ
// whose defaults are expense 700 (debit) and income 400 (credit).
#pragma once

#include <QApplication>
#include <QDir>
#include <QWidget>

#include "support/DataFixture.h"
#include "support/Rows.h"
#include "support/ScreenFit.h"

namespace journal_tests {

inline sys::Money money(double amount)
{
    return sys::Money::fromDouble(amount);
}

class JournalFixture : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        testing_support::Rows(*connection).company().name("Harbour Marine").code("HM").gst(15).add();
        account("400", "INC", "Sales", true);
        account("700", "EXP", "Repairs", true);
        account("800", "EXP", "Bank fees", false);
        department(1, "1-2", "MAR", "Marine");
        account("410", "INC", "Marine sales", true, "1-2");
        journal("ADJ", "700", "400");
    }

    // A ledger account as the account screen adds it: company level (link "0") or of the
    // department with link code `link`.
    void account(const QString& code, const QString& type, const QString& descr, bool gst,
                 const QString& link = QStringLiteral("0"), int coy = 1)
    {
        testing_support::LedgerAccountRow row = testing_support::Rows(*connection, coy).ledgerAccount(code);
        row.type(type).description(descr).gst(gst);
        if (link != QStringLiteral("0"))
            row.department(link);
        row.add();
    }
    void journal(const QString& code, const QString& debit, const QString& credit, int coy = 1)
    {
        insert("CBJOURNAL", {{"COYCODE", coy}, {"JCODE", code}, {"JDESC", "Year-end adjustments"},
                             {"JCURRBAL", 0}, {"JCODECOY", code + "-" + QString::number(coy)},
                             {"JDEFDRLNK", debit}, {"JDEFCRLNK", credit}});
    }
    void controlRow(double lastNumber = 0)
    {
        insert("CBJOUCNTR", {{"COYCODE", 1}, {"JDESC", "Journal control"}, {"PER_BEG", QDate(2027, 4, 1)},
                             {"PER_END", QDate(2028, 3, 31)}, {"CURR_YEAR", "2027/2028"}, {"LSTJOUNO", lastNumber}});
    }
    double lastNumber() { return scalar("SELECT LSTJOUNO FROM CBJOUCNTR WHERE COYCODE = 1").toDouble(); }
    sys::Money balance(const QString& code = "ADJ")
    {
        return money(scalar("SELECT JCURRBAL FROM CBJOURNAL WHERE COYCODE = 1 AND JCODE = ?", {code}).toDouble());
    }
    // Summed to the cent: a server adds the stored doubles in any order.
    sys::Money unpostedSum(const QString& code = "ADJ")
    {
        return money(scalar("SELECT SUM(JAMOUNT) FROM CBJOUTRAN WHERE COYCODE = 1 AND JCODE = ? AND JPOSTED = 0", {code})
                         .toDouble());
    }

    // Shows `form` as its opener does and checks that it fits a 1024 x 768 screen; saves a
    // picture of it when ZRC_SCREENSHOTS names a folder.
    static void expectFits(QWidget& form, const QString& picture)
    {
        testing_support::showWithinTheScreen(form, picture + ".png", "ZRC_SCREENSHOTS");
        testing_support::expectNothingOverlaps(form, picture + ".png");
        EXPECT_LE(form.minimumSizeHint().width(), 1024) << picture.toStdString();
        EXPECT_LE(form.minimumSizeHint().height(), 768) << picture.toStdString();
    }
};

} // namespace journal_tests
