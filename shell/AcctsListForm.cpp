// The ledger account pick list.
#include "shell/AcctsListForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "shell/CBCashAccountForm.h"

namespace shell {

// Shows one company's ledger accounts in a grid and hands the chosen account code to the caller.
// Each activation clears the previous choice and reads the rows again, opening a connection if
// none is held; title clicks reread them in another order. The grid reads from the query and the
// query uses the connection, so they are released in that order. The caller sets iCoyCode and the
// state of the Select button before the list is first activated.
TAcctsListForm::TAcctsListForm(QWidget* parent)
    : ui::PickListForm(parent, QStringLiteral("AcctsListForm"))
{
    setHelpContext(1280);
    setWindowTitle(QStringLiteral("View/Select Ledger Accounts"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    resize(560, 420);
    auto* outer = new QVBoxLayout(this);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{QStringLiteral("ACCTCODE"), QStringLiteral("Account No."), 100, 50},
                         {QStringLiteral("DESCR"), QStringLiteral("Description"), 250, 250},
                         {QStringLiteral("TYPECODE"), QStringLiteral("Account Type"), 90}});
    outer->addWidget(DBGrid1);
    outer->addWidget(new ui::RecordNavigator(this, DBGrid1));
    auto* buttons = new QHBoxLayout;
    SelectBtn = new QPushButton(QStringLiteral("Select"), this);
    setSelectButton(SelectBtn);
    NewBtn = new QPushButton(QStringLiteral("New Acct."), this);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    buttons->addStretch();
    buttons->addWidget(NewBtn);
    buttons->addWidget(SelectBtn);
    buttons->addWidget(CloseBtn);
    outer->addLayout(buttons);
    connect(SelectBtn, &QPushButton::clicked, this, [this] { SelectBtnClick(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    DBGrid1->setTitleClicked([this](int column) { TitleClick(column); });
}

TAcctsListForm::~TAcctsListForm() = default;

void TAcctsListForm::FormActivate()
{
    // The caller's wish for the Select button is noted once, because the code below changes the
    // button itself. If the list opens empty, Select goes grey; once an account has been added,
    // the next activation can still enable it.
    if (!activated_) {
        selectWanted_ = SelectBtn->isEnabled();
        activated_ = true;
    }
    CodeHolder.clear();
    bSelected = false;
    try {
        if (!connection_)
            connection_ = std::make_unique<db::Connection>();
        companyCode(*connection_);
        // Each activation starts again from account codes in descending order, whatever title was
        // clicked before.
        descending_ = true;
        readRows(QStringLiteral("ACCTCODE"));
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    SelectBtn->setEnabled(selectWanted_ && !DBGrid1->isEmpty());
    if (DBGrid1->isEmpty()) {
        ui::refuse(NoLedgerAccountsText, ui::MessageKind::Error);
    }
}

void TAcctsListForm::FormClose()
{
    // The grid holds a plain pointer to the query, so it must let go before the query is
    // destroyed. The query goes before the connection it was built on.
    DBGrid1->clearSource();
    query_.reset();
    connection_.reset();
}

void TAcctsListForm::readRows(const QString& orderField)
{
    // Assigning query_ destroys the previous query, so the grid has to drop its pointer to it
    // first.
    DBGrid1->clearSource();
    query_ = std::make_unique<db::Query>(*connection_);
    query_->add(QStringLiteral("SELECT * FROM CBACCDET"));
    query_->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    // The order is one of two fixed fields and a fixed direction, never typed text.
    query_->add(QStringLiteral("ORDER BY %1 %2").arg(orderField, descending_ ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    query_->bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
    query_->open();
    DBGrid1->setSource(query_.get());
    // Starting on the first row means Select has an account to return without a click in the grid.
    if (!DBGrid1->isEmpty())
        DBGrid1->setCurrentRow(0);
}

// Both sortable titles share one direction. After opening on descending codes, a click on
// Description gives descriptions ascending, and a click on Account No. after that gives codes
// descending.
void TAcctsListForm::TitleClick(int column)
{
    descending_ = !descending_;
    if (!connection_ || column == 2)
        return;
    readRows(column == 0 ? QStringLiteral("ACCTCODE") : QStringLiteral("DESCR"));
}

void TAcctsListForm::SelectBtnClick()
{
    if (DBGrid1->currentRow() < 0)
        return;
    // Trimmed so that padding around the stored code does not reach the caller.
    selectCode(DBGrid1->currentValue(QStringLiteral("ACCTCODE")).toString().trimmed());
}

void TAcctsListForm::NewBtnClick()
{
    TCBCashAccountForm form(this);
    // Has to be set before the form is shown, so that it works on the same company as this list.
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
    // Returning from the account form activates the list again, which reads the rows afresh.
}

} // namespace shell
