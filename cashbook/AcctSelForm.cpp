// The bank account pick list.
#include "cashbook/AcctSelForm.h"

#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"

namespace cashbook {

TAcctSelForm::TAcctSelForm(QWidget* parent)
    : ui::GridPickListForm(parent, {.section = QStringLiteral("AcctSelForm"),
                                    .selectText = QStringLiteral("Select"),
                                    .exitText = QStringLiteral("Close"),
                                    .columns = {{QStringLiteral("BANKCODE"), QStringLiteral("Bank"), 70},
                                                {QStringLiteral("ACCTNO"), QStringLiteral("Account No."), 130},
                                                {QStringLiteral("DESC"), QStringLiteral("Description"), 250, 200}},
                                    .codeField = QStringLiteral("ACCTNO"),
                                    .emptyText = QStringLiteral("No bank accounts set up.")})
{
    setWindowTitle(QStringLiteral("View/Select Bank Accounts"));
    resize(520, 360);
}

std::unique_ptr<db::Query> TAcctSelForm::openRows(db::Connection& connection)
{
    auto rows = std::make_unique<db::Query>(connection);
    rows->add(QStringLiteral("SELECT * FROM CBBNKACT"));
    rows->add(QStringLiteral("WHERE COYCODE =:sCoyCode"));
    rows->add(QStringLiteral("ORDER BY BANKCODE, ACCTNO"));
    rows->bind(QStringLiteral("sCoyCode"), sCoyCode.isEmpty() ? QString::number(companyCode(connection)) : sCoyCode);
    rows->open();
    return rows;
}

void TAcctSelForm::SelectButtonClick()
{
    if (DBGrid1->isEmpty())
        return GridPickListForm::SelectButtonClick();
    sBankCode = DBGrid1->currentValue(QStringLiteral("BANKCODE")).toString().trimmed();
    if (bUseBankLink)
        selectCode(DBGrid1->currentValue(QStringLiteral("BANKLINK")).toString().trimmed());
    else
        GridPickListForm::SelectButtonClick();
}

} // namespace cashbook
