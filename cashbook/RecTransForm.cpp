// The run of the recurring bank entries.
#include "cashbook/RecTransForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashbook/FormLook.h"
#include "cashbook/RecurringRun.h"
#include "company/CompanySettings.h"
#include "platform/db/Error.h"
#include "platform/db/GstLock.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

namespace cashbook {

// Lists the company's recurring entries due today and posts the selected one, at its own amount or
// at a new one. Run and the second press of Change both end in runSelected, which calls
// runRecurring and reads the list again after a posting. Three flags steer this: bChanging while
// the amount box is open, bChanged while a new amount waits to be posted, and bRunning while a run
// is under way, which blocks closing. The grid reads from the query held in `due_`, so it must be
// detached before that query is replaced or destroyed.
TRecTransForm::TRecTransForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("RecTransForm"))
{
    setAccountingHelp(this, 290);
    Label1 = new QLabel(QStringLiteral("The following recurring transactions are due  "), this);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{QStringLiteral("DESCR"), QStringLiteral("Description"), 260, 120},
                         ui::GridColumn::money(QStringLiteral("ACTAMT"), QStringLiteral("Amount"), 90),
                         {QStringLiteral("NEXTRUN"), QStringLiteral("Next run date"), 100},
                         {QStringLiteral("ACCTCODE"), QStringLiteral("Account Code"), 100},
                         {QStringLiteral("BANKCODE"), QStringLiteral("Bank Account"), 170}});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);

    ChangeGroup = new QGroupBox(QStringLiteral(" Change amount "), this);
    auto* changeRow = new QHBoxLayout(ChangeGroup);
    auto* amountCaption = new QLabel(QStringLiteral("New amount :"), ChangeGroup);
    AmountEdit = new ui::NumberBox(ChangeGroup);
    amountCaption->setBuddy(AmountEdit);
    changeRow->addWidget(amountCaption);
    changeRow->addWidget(AmountEdit);
    changeRow->addStretch();

    RunBtn = formButton(this, QStringLiteral("Run"), &TRecTransForm::RunBtnClick);
    ChangeBtn = formButton(this, QStringLiteral("Change"), &TRecTransForm::ChangeBtnClick);
    CancelBtn = formButton(this, QStringLiteral("Cancel"), &TRecTransForm::CancelBtnClick);
    CancelBtn->setToolTip(QStringLiteral("Cancel any changes to the transaction amount"));
    ExitBtn = formButton(this, QStringLiteral("Exit"), &TRecTransForm::ExitBtnClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RunBtn);
    buttons->addWidget(ChangeBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(ChangeGroup);
    layout->addLayout(buttons);
    resize(760, 420);
}

TRecTransForm::~TRecTransForm()
{
    // `due_` is destroyed before the base class deletes the child widgets, so without this the
    // grid would briefly outlive its source.
    DBGrid1->clearSource();
}

void TRecTransForm::FormActivate()
{
    // The company code is read from here on, so the opener must set it before showing the form.
    bChanging = bChanged = bRunning = false;
    setWindowTitle(QStringLiteral("Recurring transactions processing for :  ")
                   + company::companySettings(connection(), sCoyCode.toInt()).name);
    hideAmountBox();
    listDue();
}

void TRecTransForm::listDue()
{
    // Detach first: the assignment below destroys the previous query, which the grid may still be
    // showing.
    DBGrid1->clearSource();
    due_ = std::make_unique<db::Query>(connection());
    selectDueRecurring(*due_, sCoyCode.toInt(), sys::today());
    DBGrid1->setSource(due_.get());
    DBGrid1->selectFirst();
}

// Returns the form to its resting state with Run available. It leaves bChanged alone, which lets
// ChangeBtnClick set that flag before calling it.
void TRecTransForm::hideAmountBox()
{
    ChangeGroup->hide();
    CancelBtn->hide();
    ChangeBtn->setText(QStringLiteral("Change"));
    RunBtn->setEnabled(true);
    bChanging = false;
}

void TRecTransForm::runSelected(std::optional<sys::Money> amount)
{
    // The key and the listed run date are read before the run, and the date goes along so that
    // runRecurring knows which due run the user saw.
    const QString link = DBGrid1->currentValue(QStringLiteral("TRANLINK")).toString().trimmed();
    const QDate listed = DBGrid1->currentValue(QStringLiteral("NEXTRUN")).toDate();
    // Set before the call so that FormCloseQuery refuses to close the form; each path out of the
    // run clears it again.
    bRunning = true;
    for (QPushButton* b : {RunBtn, ChangeBtn, CancelBtn, ExitBtn})
        b->setEnabled(false);
    RecurringRun run;
    // A lock error shows its own message and keeps the list as it is. Any other database error is
    // turned into NoAccount and handled with the refusals below.
    try {
        run = runRecurring(connection(), sCoyCode.toInt(), link, listed, amount);
    } catch (const db::GstLockedError& e) {
        bRunning = false;
        for (QPushButton* b : {RunBtn, ChangeBtn, CancelBtn, ExitBtn})
            b->setEnabled(true);
        ui::refuse(e.message());
        return;
    } catch (const db::Error&) {
        run.result = RecurringRunResult::NoAccount;
    }
    bRunning = false;
    for (QPushButton* b : {RunBtn, ChangeBtn, CancelBtn, ExitBtn})
        b->setEnabled(true);
    // A refusal other than NoAccount reads the list again, as the rows shown may be out of date.
    // bChanged is not cleared here, so after a failed "Update" the next Run uses the amount still
    // in the box.
    if (run.result != RecurringRunResult::Posted) {
        ui::refuse(recurringRunText(run.result));
        if (run.result != RecurringRunResult::NoAccount)
            listDue();
        return;
    }
    bChanged = false;
    listDue();
}

void TRecTransForm::RunBtnClick()
{
    if (DBGrid1->isEmpty()) {
        ui::refuse(NothingDueText);
        return;
    }
    // An amount is still waiting from an earlier change. An empty box ends the click without a
    // message, while an unreadable amount or 0.00 is refused with one.
    if (bChanged) {
        if (AmountEdit->text().trimmed().isEmpty())
            return;
        const std::optional<sys::Money> amount = AmountEdit->money();
        if (!amount || amount->isZero()) {
            ui::refuse(RunAmountText);
            return;
        }
        runSelected(amount);
        return;
    }
    // No new amount is passed, so the entry runs as it is stored.
    runSelected(std::nullopt);
}

void TRecTransForm::ChangeBtnClick()
{
    if (DBGrid1->isEmpty()) {
        ui::refuse(NothingToChangeText);
        return;
    }
    // The first press only opens the box, filled with the selected row's amount, and turns the
    // button into "Update". Run stays disabled until the box closes, so the change ends by Update
    // or Cancel.
    if (!bChanging) {
        bChanging = true;
        ChangeGroup->show();
        AmountEdit->setMoney(db::moneyValue(DBGrid1->currentValue(QStringLiteral("ACTAMT")), QStringLiteral("ACTAMT")));
        AmountEdit->setFocus();
        ChangeBtn->setText(QStringLiteral("Update"));
        CancelBtn->show();
        CancelBtn->setEnabled(true);
        RunBtn->setEnabled(false);
        return;
    }
    // Second press: a bad or zero amount leaves the box open for correction.
    const std::optional<sys::Money> amount = AmountEdit->money();
    if (!amount || amount->isZero()) {
        ui::refuse(ChangeAmountText);
        return;
    }
    bChanged = true;
    hideAmountBox();
    runSelected(amount);
}

void TRecTransForm::CancelBtnClick()
{
    // Also drops an amount left waiting by a failed run, so the next Run uses the stored one.
    bChanged = bRunning = false;
    hideAmountBox();
}

void TRecTransForm::ExitBtnClick()
{
    close();
}

// Keeps the form, its grid and its query alive until runRecurring has returned.
bool TRecTransForm::FormCloseQuery()
{
    return !bRunning;
}

} // namespace cashbook
