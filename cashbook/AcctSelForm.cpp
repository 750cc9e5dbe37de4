// The bank account pick list.
#include "cashbook/AcctSelForm.h"

#include <QLabel>

#include "cashbook/FormLook.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/DataGrid.h"

namespace cashbook {

// Supplies the bank account rows and the result handling for a grid pick list whose window,
// buttons and selection come from the base class. The base is given the grid columns and ACCTNO as
// its code field; openRows delivers the rows of one company, and SelectButtonClick turns the
// current row into the result. The opener therefore sets sCoyCode and bUseBankLink before showing
// the list, and reads sBankCode beside the selected code afterwards.
TAcctSelForm::TAcctSelForm(QWidget* parent)
    : ui::GridPickListForm(parent, {.section = QStringLiteral("AcctSelForm"),
                                    .selectText = QStringLiteral("Select"),
                                    .exitText = QStringLiteral("Close"),
                                    .columns = {{QStringLiteral("BANKLINK"), QStringLiteral("Account Number"), 210},
                                                {QStringLiteral("ISDEFAULT"), QStringLiteral("Default"), 55},
                                                {QStringLiteral("DESC"), QStringLiteral("Description"), 180, 120},
                                                {QStringLiteral("ODALLOWED"), QStringLiteral("O.D. Allowed"), 85},
                                                ui::GridColumn::money(QStringLiteral("ODAMOUNT"), QStringLiteral("O. D. Amount"), 95),
                                                ui::GridColumn::money(QStringLiteral("OPENBAL"), QStringLiteral("Opening Bal."), 95)},
                                    .codeField = QStringLiteral("ACCTNO")})
{
    setWindowTitle(QStringLiteral("View/Select Bank Account"));
    setAccountingHelp(this, 1300);
    stripeRows(DBGrid1);
    auto* help = new QLabel(QStringLiteral("F1 - Help"), this);
    help->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    ButtonRow->insertWidget(1, help);
    resize(820, 360);
}

void TAcctSelForm::FormActivate()
{
    // A bank left from an earlier showing must not be read back as this showing's choice.
    sBankCode.clear();
    GridPickListForm::FormActivate();
}

std::unique_ptr<db::Query> TAcctSelForm::openRows(db::Connection& connection)
{
    auto rows = std::make_unique<db::Query>(connection);
    // SELECT * also brings BANKCODE and BANKLINK, which SelectButtonClick reads; BANKCODE has no
    // grid column, so narrowing the select would break the choice.
    rows->add(QStringLiteral("SELECT *, %1,").arg(recordNumberSql(db::identity())));
    rows->add(QStringLiteral("CASE WHEN \"DEFAULT\" = 1 THEN 'Yes' ELSE 'No' END AS ISDEFAULT,"));
    rows->add(QStringLiteral("CASE WHEN ALLOWOD = 1 THEN 'Yes' ELSE 'No' END AS ODALLOWED"));
    rows->add(QStringLiteral("FROM CBBNKACT WHERE COYCODE =:iCoyCode"));
    rows->add(QStringLiteral("ORDER BY ") + db::identity());
    // A blank sCoyCode falls back to the company companyCode finds.
    rows->bind(QStringLiteral("iCoyCode"), sCoyCode.isEmpty() ? QString::number(companyCode(connection)) : sCoyCode);
    rows->open();
    return rows;
}

void TAcctSelForm::SelectButtonClick()
{
    if (DBGrid1->isEmpty() || currentRow() < 0) {
        sBankCode.clear();
        return selectCode(QString());
    }
    // The key names the bank by itself, so sBankCode stays as it was cleared on activation.
    if (bUseBankLink)
        return selectCode(DBGrid1->currentValue(QStringLiteral("BANKLINK")).toString().trimmed());
    sBankCode = DBGrid1->currentValue(QStringLiteral("BANKCODE")).toString().trimmed();
    GridPickListForm::SelectButtonClick();
}

} // namespace cashbook
