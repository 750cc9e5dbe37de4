// The typed account pick list.
#include "company/DeptAcctListForm.h"

#include <QPushButton>

#include "company/CBCashAccountForm.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

namespace company {

// Lists a company's ledger accounts for picking, if wanted of one type only, and refuses a pick of
// another type. The caller sets the company and sTypeCode before the rows are opened; openRows
// filters by them, and SelectButtonClick tests the current row's type once more before the base
// class completes the pick. New opens the cash account form for the same company.
TDeptAcctListForm::TDeptAcctListForm(QWidget* parent)
    : ui::GridPickListForm(parent, {.section = QStringLiteral("DeptAcctListForm"),
                                    .selectText = QStringLiteral("Select"),
                                    .exitText = QStringLiteral("Close"),
                                    .columns = {{QStringLiteral("ACCTCODE"), QStringLiteral("Account No."), 110},
                                                {QStringLiteral("DESCR"), QStringLiteral("Description"), 300}},
                                    .codeField = QStringLiteral("ACCTCODE"),
                                    .newText = QStringLiteral("New"),
                                    .emptyText = NoAccountsForCompanyText})
{
    setHelpContext(1130);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    resize(520, 400);
    SelectBtn = SelectButton;
    NewBtn = NewButton;
    CloseBtn = ExitButton;
    DBGrid1->setTitleClicked([](int) {});
}

std::unique_ptr<db::Query> TDeptAcctListForm::openRows(db::Connection& connection)
{
    auto rows = std::make_unique<db::Query>(connection);
    rows->add(QStringLiteral("SELECT * FROM CBACCDET"));
    rows->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    // The condition and its value are added together, so that for "BOTH" the statement has neither
    // the text nor a parameter for the type.
    if (sTypeCode != QStringLiteral("BOTH")) {
        rows->add(QStringLiteral("AND TYPECODE =:sTypeCode"));
        rows->bind(QStringLiteral("sTypeCode"), sTypeCode);
    }
    rows->add(QStringLiteral("ORDER BY ACCTCODE"));
    rows->bind(QStringLiteral("iCoyCode"), QString::number(companyCode(connection)));
    rows->open();
    return rows;
}

void TDeptAcctListForm::SelectButtonClick()
{
    if (currentRow() < 0)
        return;
    // The row's type is trimmed and sTypeCode is not, so a caller must pass it without padding. A
    // mismatch returns before the base class is called.
    if (sTypeCode != QStringLiteral("BOTH")
        && DBGrid1->currentValue(QStringLiteral("TYPECODE")).toString().trimmed() != sTypeCode) {
        ui::showMessage(AccountTypeMismatchText);
        return;
    }
    GridPickListForm::SelectButtonClick();
}

void TDeptAcctListForm::NewButtonClick()
{
    TCBCashAccountForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

} // namespace company
