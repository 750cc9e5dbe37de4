// The list buttons beside the journal screens' account boxes: each offers every ledger account of
// its company, hands the type the box wants to the list, puts the code chosen into its own box
// and leaves the other boxes as typed (a narrative the account proposes aside); Escape leaves the
// box as it was.
#include <functional>
#include <memory>

#include <QLineEdit>

#include "ledger/JournalFixture.h"
#include "ledger/JournalTransForm.h"
#include "ledger/Journal_Control_Form.h"
#include "ledger/JournalsForm.h"
#include "support/AccountList.h"

namespace journal_tests {
namespace {

struct AccountButton {
    QString name;
    std::function<std::unique_ptr<ui::Form>()> open;  // shown and taking a new record
    std::function<QLineEdit*(ui::Form&)> box;
    std::function<QLineEdit*(ui::Form&)> other;        // a box typed in before the look-up
    std::function<void(ui::Form&)> listButton;
    QString tranType;
};

template <class F>
std::unique_ptr<ui::Form> openNew()
{
    auto form = std::make_unique<F>();
    form->iCoyCode = 1;
    form->runShow();
    form->NewBtnClick();
    return form;
}

template <class F, class Box>
std::function<QLineEdit*(ui::Form&)> boxOf(Box* F::*box)
{
    return [box](ui::Form& form) { return dynamic_cast<F&>(form).*box; };
}

template <class F>
std::function<void(ui::Form&)> click(void (F::*button)())
{
    return [button](ui::Form& form) { (dynamic_cast<F&>(form).*button)(); };
}

class AccountListButtonsTest : public JournalFixture {};

TEST_F(AccountListButtonsTest, TheCodeChosenGoesIntoItsBoxAndEscapeLeavesIt)
{
    using ledger::TJournal_Control_Form;
    using ledger::TJournalsForm;
    using ledger::TJournalTransForm;
    controlRow(0);
    account("900", "INC", "Other yard's sales", true, "0", 2);
    const QList<AccountButton> buttons = {
        {"journal account debit", openNew<TJournalsForm>, boxOf(&TJournalsForm::DrEdit), boxOf(&TJournalsForm::CrEdit),
         click(&TJournalsForm::DrListBtnClick), "BOTH"},
        {"journal account credit", openNew<TJournalsForm>, boxOf(&TJournalsForm::CrEdit), boxOf(&TJournalsForm::DrEdit),
         click(&TJournalsForm::CrListBtnClick), "BOTH"},
        {"loan account", openNew<TJournal_Control_Form>, boxOf(&TJournal_Control_Form::LoanEdit),
         boxOf(&TJournal_Control_Form::TaxEdit), click(&TJournal_Control_Form::LoanListBtnClick), "INC"},
        {"prepaid tax account", openNew<TJournal_Control_Form>, boxOf(&TJournal_Control_Form::TaxEdit),
         boxOf(&TJournal_Control_Form::LoanEdit), click(&TJournal_Control_Form::TaxListBtnClick), "EXP"},
        {"journal line account", openNew<TJournalTransForm>, boxOf(&TJournalTransForm::AcctEdit),
         boxOf(&TJournalTransForm::AmountEdit), click(&TJournalTransForm::AcctListBtnClick), "BOTH"},
    };
    testing_support::AccountListScript list;
    list.answerOn(dialogs);
    for (const AccountButton& b : buttons) {
        SCOPED_TRACE(b.name.toStdString());
        auto form = b.open();
        QLineEdit* box = b.box(*form);
        QLineEdit* other = b.other(*form);
        other->setText("12.50");
        list.next = "800";
        b.listButton(*form);
        EXPECT_EQ(list.seen.title, "View/Select Ledger Accounts");
        EXPECT_EQ(list.seen.tranType, b.tranType);
        // Every account of the company, whatever its type or department; none of another.
        EXPECT_EQ(list.seen.codes, (QStringList{"800", "700", "410", "400"}));
        EXPECT_TRUE(list.seen.selectOffered);
        EXPECT_FALSE(list.seen.newOffered);
        EXPECT_EQ(box->text(), "800");
        EXPECT_EQ(other->text(), "12.50");

        box->setText("70");
        list.next.clear();
        b.listButton(*form);
        EXPECT_EQ(box->text(), "70");
        EXPECT_EQ(other->text(), "12.50");
    }
    EXPECT_EQ(list.shown, 2 * int(buttons.size()));
}

} // namespace
} // namespace journal_tests
