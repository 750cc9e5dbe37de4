// The journal account pick list.
#include "ledger/JournalListForm.h"

#include "cashbook/FormLook.h"
#include "company/CompanySettings.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"

namespace ledger {

// Lists the CBJOURNAL accounts of one company in code order, with running row numbers and striped
// rows, and returns the code picked. The base form drives it: activation clears the last answer
// and sets the title, openRows supplies the query, and Select copies the code out.
TJournalListForm::TJournalListForm(QWidget* parent)
    : ui::GridPickListForm(parent, {.section = QStringLiteral("JournalListForm"),
                                    .selectText = QStringLiteral("Select"),
                                    .exitText = QStringLiteral("Exit"),
                                    .columns = {{QStringLiteral("JCODE"), QStringLiteral("Code"), 120},
                                                {QStringLiteral("JDESC"), QStringLiteral("Description"), 300, 200},
                                                ui::GridColumn::money(QStringLiteral("JCURRBAL"),
                                                                      QStringLiteral("Current Bal."), 100)},
                                    .codeField = QStringLiteral("JCODE")})
{
    cashbook::setAccountingHelp(this, 10);
    cashbook::stripeRows(DBGrid1);
    resize(640, 420);
}

void TJournalListForm::FormActivate()
{
    // An empty code after the dialog means nothing was picked.
    sCode.clear();
    setWindowTitle(QStringLiteral("Journal accounts listing for :  ")
                   + company::companySettings(connection(), iCoyCode).name);
    GridPickListForm::FormActivate();
}

std::unique_ptr<db::Query> TJournalListForm::openRows(db::Connection& connection)
{
    auto rows = std::make_unique<db::Query>(connection);
    // One order string serves both the row numbering and the ORDER BY, so the numbers follow the
    // rows as listed; the identity settles ties between equal codes.
    const QString order = QStringLiteral("J.JCODE, ") + db::identity(QStringLiteral("J"));
    rows->add(QStringLiteral("SELECT J.*, ") + cashbook::recordNumberSql(order));
    rows->add(QStringLiteral("FROM CBJOURNAL J WHERE J.COYCODE =:iCoyCode"));
    rows->add(QStringLiteral("ORDER BY ") + order);
    rows->bind(QStringLiteral("iCoyCode"), companyCode(connection));
    rows->open();
    return rows;
}

void TJournalListForm::SelectButtonClick()
{
    // With no row to take, the list stays as it is and sCode stays empty.
    if (DBGrid1->isEmpty() || currentRow() < 0)
        return;
    sCode = DBGrid1->currentValue(QStringLiteral("JCODE")).toString().trimmed();
    selectCode(sCode);
}

} // namespace ledger
