// The asset-sale lines list.
#include "ledger/GetTransForm.h"

#include "company/CompanySettings.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"

namespace ledger {

// Fills a pick list with the CBACTTR rows of one company and one account, oldest first, and hands
// the key of the chosen row back to the opener. The opener sets the company and account before
// showing it; activation clears the old answer, sets the title and lets the base form load rows
// through openRows. Select then stores the row's SRCHCODE.
TGetTransForm::TGetTransForm(QWidget* parent)
    : ui::GridPickListForm(parent, {.section = QStringLiteral("GetTransForm"),
                                    .selectText = QStringLiteral("Select"),
                                    .exitText = QStringLiteral("Cancel"),
                                    .columns = {{QStringLiteral("ACCTCODE"), QStringLiteral("Account"), 90},
                                                {QStringLiteral("DESC"), QStringLiteral("Narrative"), 260, 160},
                                                ui::GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 100),
                                                ui::GridColumn::money(QStringLiteral("GSTAMT"), QStringLiteral("Sales tax"), 100)},
                                    .codeField = QStringLiteral("SRCHCODE")})
{
    DBGrid1->setRowColour([](const QVariantMap&) -> std::optional<QColor> { return ui::MoneyGreenColour; });
    resize(680, 380);
}

void TGetTransForm::FormActivate()
{
    // Cleared on activation, so a key from an earlier showing cannot be read as a new choice.
    sSrchCode.clear();
    try {
        setWindowTitle(QStringLiteral("Transactions list of asset sales for :  ")
                       + company::companySettings(connection(), iCoyCode).name);
    } catch (const db::Error&) {
        // The list below says what is wrong with the data folder.
    }
    GridPickListForm::FormActivate();
}

std::unique_ptr<db::Query> TGetTransForm::openRows(db::Connection& connection)
{
    auto rows = std::make_unique<db::Query>(connection);
    rows->add(QStringLiteral("SELECT * FROM CBACTTR"));
    rows->add(QStringLiteral("WHERE COYCODE =:sCoyCode"));
    rows->add(QStringLiteral("AND ACCTCODE =:sAcctCode"));
    rows->add(QStringLiteral("ORDER BY TRANDATE"));
    rows->bind(QStringLiteral("sCoyCode"), QString::number(iCoyCode));
    // Trimmed so that blanks around the opener's account code take no part in the match.
    rows->bind(QStringLiteral("sAcctCode"), sAcctCode.trimmed());
    rows->open();
    return rows;
}

void TGetTransForm::SelectButtonClick()
{
    // The key is taken while the row is still current, before the base class handles the button.
    sSrchCode = codeAt(currentRow());
    GridPickListForm::SelectButtonClick();
}

} // namespace ledger
