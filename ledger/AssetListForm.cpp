// The asset pick list.
#include "ledger/AssetListForm.h"

#include "cashbook/FormLook.h"
#include "company/CompanySettings.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/DataGrid.h"

namespace ledger {

// Shows a company's assets in a grid and hands back the key of the chosen one. The constructor
// describes the columns and names SRCHCODE as the code field; openRows() supplies the query, and
// SelectButtonClick() keeps the code of the current row. The opener has to set iCoyCode and
// iPooled before the form is activated, since the caption and the query both depend on them.
TAssetListForm::TAssetListForm(QWidget* parent)
    : ui::GridPickListForm(parent, {.section = QStringLiteral("AssetListForm"),
                                    .selectText = QStringLiteral("Select"),
                                    .exitText = QStringLiteral("Exit"),
                                    .columns = {{QStringLiteral("ITEMDESC"), QStringLiteral("Description"), 280, 160},
                                                {QStringLiteral("PUR_DATE"), QStringLiteral("Purchased"), 90},
                                                ui::GridColumn::money(QStringLiteral("PUR_PRICE"), QStringLiteral("Price"), 100),
                                                ui::GridColumn::money(QStringLiteral("CUR_VALUE"), QStringLiteral("Current value"), 100)},
                                    .codeField = QStringLiteral("SRCHCODE")})
{
    setHelpContext(10);
    cashbook::stripeRows(DBGrid1);
    resize(680, 400);
}

void TAssetListForm::FormActivate()
{
    // Emptied first, so that leaving without "Select" does not give the opener the key of an
    // earlier choice.
    sPoolCode.clear();
    try {
        const QString name = company::companySettings(connection(), iCoyCode).name;
        setWindowTitle((iPooled != 0 ? QStringLiteral("All assets for :  ") : QStringLiteral("Unpooled asset list for :  "))
                       + name);
    } catch (const db::Error&) {
        // The list below says what is wrong with the data folder.
    }
    GridPickListForm::FormActivate();
}

std::unique_ptr<db::Query> TAssetListForm::openRows(db::Connection& connection)
{
    // One order text serves both the row numbering and the ORDER BY, so the numbers follow the
    // rows as listed. The identity column settles assets bought on the same day.
    const QString order = QStringLiteral("PUR_DATE, ") + db::identity();
    auto rows = std::make_unique<db::Query>(connection);
    rows->add(QStringLiteral("SELECT *, ") + cashbook::recordNumberSql(order) + QStringLiteral(" FROM DEPITEM"));
    rows->add(QStringLiteral("WHERE COYCODE =:iCoyCOde"));
    if (iPooled == 0)
        rows->add(QStringLiteral("AND POOLED =:iPooled"));
    rows->add(QStringLiteral("ORDER BY ") + order);
    rows->bind(QStringLiteral("iCoyCode"), iCoyCode);
    // The same test as for the clause above: the parameter exists in the SQL only when the list is
    // limited to unpooled assets.
    if (iPooled == 0)
        rows->bind(QStringLiteral("iPooled"), 0);
    rows->open();
    return rows;
}

void TAssetListForm::SelectButtonClick()
{
    sPoolCode = codeAt(currentRow());
    GridPickListForm::SelectButtonClick();
}

} // namespace ledger
