// The ledger account pick list.
#include "company/AcctsListForm.h"

#include <QLineEdit>
#include <QPushButton>

#include "company/CBCashAccountForm.h"

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

namespace company {

// Lists a company's ledger accounts in a grid and hands back the code of the chosen row. The grid
// base class calls openRows for the data, which sorts by the field and direction that FormActivate
// resets and TitleClick changes. chooseLedgerAccount wraps the whole exchange: it builds the list,
// sets the company, shows it and turns the outcome into an optional code. pickLedgerAccount puts
// that code into a text box.
TAcctsListForm::TAcctsListForm(QWidget* parent, NewAccountOpener newAccount)
    : ui::GridPickListForm(parent, {.section = QStringLiteral("AcctsListForm"),
                                    .selectText = QStringLiteral("Select"),
                                    .exitText = QStringLiteral("Close"),
                                    .columns = {{QStringLiteral("ACCTCODE"), QStringLiteral("Account No."), 100, 50},
                                                {QStringLiteral("DESCR"), QStringLiteral("Description"), 250, 250},
                                                {QStringLiteral("TYPECODE"), QStringLiteral("Account Type"), 90}},
                                    .codeField = QStringLiteral("ACCTCODE"),
                                    .newText = QStringLiteral("New Acct."),
                                    .emptyText = NoLedgerAccountsText})
    , newAccount_(std::move(newAccount))
{
    setHelpContext(1280);
    setWindowTitle(QStringLiteral("View/Select Ledger Accounts"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    resize(560, 420);
    // These are second names for the base class's own buttons, not new widgets, so disabling
    // SelectBtn disables the base's Select.
    SelectBtn = SelectButton;
    NewBtn = NewButton;
    CloseBtn = ExitButton;
    NewBtn->setEnabled(bool(newAccount_));
    DBGrid1->setTitleClicked([this](int column) { TitleClick(column); });
}

void TAcctsListForm::FormActivate()
{
    // Set before the base activation so that rows read there use this order; each activation
    // therefore drops a sort chosen by title.
    orderField_ = QStringLiteral("ACCTCODE");
    descending_ = true;
    GridPickListForm::FormActivate();
}

std::unique_ptr<db::Query> TAcctsListForm::openRows(db::Connection& connection)
{
    auto rows = std::make_unique<db::Query>(connection);
    rows->add(QStringLiteral("SELECT * FROM CBACCDET"));
    rows->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    // The order is one of two fixed fields and a fixed direction, never typed text.
    rows->add(QStringLiteral("ORDER BY %1 %2").arg(orderField_, descending_ ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    rows->bind(QStringLiteral("iCoyCode"), QString::number(companyCode(connection)));
    rows->open();
    return rows;
}

// The direction flips even when the sort field changes. From ACCTCODE DESC at opening, a click on
// Description gives DESCR ASC, a second gives DESCR DESC, and a click on Account No. then gives
// ACCTCODE ASC.
void TAcctsListForm::TitleClick(int column)
{
    descending_ = !descending_;
    if (!hasConnection() || column == 2)
        return;
    orderField_ = column == 0 ? QStringLiteral("ACCTCODE") : QStringLiteral("DESCR");
    try {
        readRows();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TAcctsListForm::NewButtonClick()
{
    if (newAccount_)
        newAccount_(this, iCoyCode);
    // Returning from the account form activates the list again, which reads the rows afresh.
}

std::optional<QString> chooseLedgerAccount(QWidget* parent, int coyCode, const LedgerAccountPick& pick)
{
    // An empty opener leaves "New Acct." disabled in the list.
    TAcctsListForm list(parent, pick.addsAccounts ? accountFormOpener<TCBCashAccountForm>() : NewAccountOpener{});
    list.iCoyCode = coyCode;
    list.sTranType = pick.tranType;
    list.SelectBtn->setEnabled(pick.choosing);
    // Only "Select" accepts the list, and only with a row chosen.
    if (ui::showModal(list) == QDialog::Accepted && list.bSelected && pick.choosing)
        return list.CodeHolder;
    return std::nullopt;
}

bool pickLedgerAccount(QWidget* parent, int coyCode, QLineEdit* box, const LedgerAccountPick& pick)
{
    const std::optional<QString> code = chooseLedgerAccount(parent, coyCode, pick);
    // Written only when a code came back, so closing the list does not blank the box.
    if (code)
        box->setText(*code);
    return code.has_value();
}

} // namespace company
