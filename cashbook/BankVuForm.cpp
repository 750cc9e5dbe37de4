// The bank pick list.
#include "cashbook/BankVuForm.h"

#include "cashbook/FormLook.h"
#include "platform/db/Query.h"

namespace cashbook {

// Shows the banks in a pick list with name, branch and contact columns. The constructor hands the
// texts, the columns and the code field to the base pick list, and openRows supplies the rows.
TBankVuForm::TBankVuForm(QWidget* parent)
    : ui::GridPickListForm(parent, {.section = QStringLiteral("BankVuForm"),
                                    .selectText = QStringLiteral("Select"),
                                    .exitText = QStringLiteral("Close"),
                                    .columns = {{QStringLiteral("NAME"), QStringLiteral("Bank"), 200, 150},
                                                {QStringLiteral("BRANCH"), QStringLiteral("Branch"), 160, 100},
                                                {QStringLiteral("CONTACT"), QStringLiteral("Contact"), 160, 100}},
                                    .codeField = QStringLiteral("BANKCODE")})
{
    setWindowTitle(QStringLiteral("View/Select Banks"));
    setAccountingHelp(this, 1230);
    stripeRows(DBGrid1);
    resize(600, 360);
}

std::unique_ptr<db::Query> TBankVuForm::openRows(db::Connection& connection)
{
    auto rows = std::make_unique<db::Query>(connection);
    // The record number is built on BANKCODE, the field that also orders the rows, so a change of
    // order has to touch both places.
    rows->setSql(QStringLiteral("SELECT *, %1 FROM CBBKHDR ORDER BY BANKCODE").arg(recordNumberSql(QStringLiteral("BANKCODE"))));
    rows->open();
    return rows;
}

} // namespace cashbook
