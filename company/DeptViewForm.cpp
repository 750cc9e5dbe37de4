// The department pick list.
#include "company/DeptViewForm.h"

#include "platform/db/Query.h"
#include "platform/db/RowById.h"

namespace company {

// Lists the CBCOY rows of one company by BUSNAME, with DEPTCODE as the code of the chosen row. The
// constructor only configures the shared grid list; the rows come from openRows, and selecting is
// left to the base class.
TDeptViewForm::TDeptViewForm(QWidget* parent)
    : ui::GridPickListForm(parent, {.section = QStringLiteral("DeptViewForm"),
                                    .selectText = QStringLiteral("Select"),
                                    .exitText = QStringLiteral("Close"),
                                    .columns = {{QStringLiteral("BUSNAME"), QStringLiteral("Department"), 300}},
                                    .codeField = QStringLiteral("DEPTCODE")})
{
    setHelpContext(1270);
    setWindowTitle(QStringLiteral("View/Select Company departments"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(360, 360);
    SelectBtn = SelectButton;
    CloseBtn = ExitButton;
    DBGrid1->setTitleClicked([](int) {});
}

std::unique_ptr<db::Query> TDeptViewForm::openRows(db::Connection& connection)
{
    auto rows = std::make_unique<db::Query>(connection);
    // The order is that of the row identity, not of the name shown. The identity column is joined
    // into the text because a bound parameter can only stand for a value.
    rows->add(QStringLiteral("SELECT * FROM CBCOY WHERE COYCODE =:iCoyCode ORDER BY ") + db::identity());
    rows->bind(QStringLiteral("iCoyCode"), companyCode(connection));
    rows->open();
    return rows;
}

} // namespace company
