// The typed account pick list.
#include "shell/DeptAcctListForm.h"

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

// Lists the accounts of one company, restricted to one type unless sTypeCode is "BOTH", and
// returns the chosen ACCTCODE through selectCode. The caller sets the company, the type and, if
// wanted, the state of SelectBtn before the form is shown. FormActivate then builds the query from
// them and fills the grid, and FormClose takes down grid source, query and connection in that
// order.
TDeptAcctListForm::TDeptAcctListForm(QWidget* parent)
    : ui::PickListForm(parent, QStringLiteral("DeptAcctListForm"))
{
    setHelpContext(1130);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    resize(520, 400);
    auto* outer = new QVBoxLayout(this);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{QStringLiteral("ACCTCODE"), QStringLiteral("Account No."), 110},
                         {QStringLiteral("DESCR"), QStringLiteral("Description"), 300}});
    DBGrid1->setTitleClicked([](int) {});
    outer->addWidget(DBGrid1);
    outer->addWidget(new ui::RecordNavigator(this, DBGrid1));
    auto* buttons = new QHBoxLayout;
    SelectBtn = new QPushButton(QStringLiteral("Select"), this);
    setSelectButton(SelectBtn);
    NewBtn = new QPushButton(QStringLiteral("New"), this);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    buttons->addStretch();
    buttons->addWidget(NewBtn);
    buttons->addWidget(SelectBtn);
    buttons->addWidget(CloseBtn);
    outer->addLayout(buttons);
    connect(SelectBtn, &QPushButton::clicked, this, [this] { SelectBtnClick(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TDeptAcctListForm::~TDeptAcctListForm() = default;

void TDeptAcctListForm::FormActivate()
{
    // The button's state is read once, on the first activation, because the code below disables it
    // for an empty list. Reading it again later would take that for the caller's wish.
    if (!activated_) {
        selectWanted_ = SelectBtn->isEnabled();
        activated_ = true;
    }
    CodeHolder.clear();
    bSelected = false;
    try {
        if (!connection_)
            connection_ = std::make_unique<db::Connection>();
        // This has to come before the query is built, because iCoyCode is bound further down.
        companyCode(*connection_);
        DBGrid1->clearSource();
        query_ = std::make_unique<db::Query>(*connection_);
        query_->add(QStringLiteral("SELECT * FROM CBACCDET"));
        query_->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
        // The type parameter is bound in the same branch that adds its clause, so the "BOTH" query
        // has no parameter without a place in the text.
        if (sTypeCode != QStringLiteral("BOTH")) {
            query_->add(QStringLiteral("AND TYPECODE =:sTypeCode"));
            query_->bind(QStringLiteral("sTypeCode"), sTypeCode);
        }
        query_->add(QStringLiteral("ORDER BY ACCTCODE"));
        query_->bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
        query_->open();
        DBGrid1->setSource(query_.get());
        if (!DBGrid1->isEmpty())
            DBGrid1->setCurrentRow(0);
    } catch (const db::Error& e) {
        ui::showError(e.message());
        // After a failed load the message about missing accounts is skipped, since an unread list
        // does not show that the company has none.
        return;
    }
    // Select comes on when the caller left it enabled and there is a row to take.
    SelectBtn->setEnabled(selectWanted_ && !DBGrid1->isEmpty());
    if (DBGrid1->isEmpty()) {
        ui::refuse(NoAccountsForCompanyText, ui::MessageKind::Error);
    }
}

// The grid still points at the query, so it is detached before the query is destroyed, and the
// connection goes last.
void TDeptAcctListForm::FormClose()
{
    DBGrid1->clearSource();
    query_.reset();
    connection_.reset();
}

void TDeptAcctListForm::SelectBtnClick()
{
    if (DBGrid1->currentRow() < 0)
        return;
    // Compares the row's own type once more, although the query already filters by it; blanks
    // around the stored value are ignored.
    if (sTypeCode != QStringLiteral("BOTH")
        && DBGrid1->currentValue(QStringLiteral("TYPECODE")).toString().trimmed() != sTypeCode) {
        ui::showMessage(AccountTypeMismatchText);
        return;
    }
    selectCode(DBGrid1->currentValue(QStringLiteral("ACCTCODE")).toString().trimmed());
}

// Opens the account form for the same company. The list is not read again here; that is done by
// FormActivate.
void TDeptAcctListForm::NewBtnClick()
{
    TCBCashAccountForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

} // namespace shell
