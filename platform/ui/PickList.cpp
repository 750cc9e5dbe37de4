// The pick-list contract.
#include "platform/ui/PickList.h"

#include "platform/db/Connection.h"

namespace ui {

int firstCompanyCode(db::Connection& connection)
{
    const QVariant code = connection.scalar(QStringLiteral("SELECT COYCODE FROM CBCNTRL ORDER BY COYCODE LIMIT 1"));
    return code.isValid() ? code.toInt() : 0;
}

PickListForm::PickListForm(QWidget* parent, const QString& section, Placement placement)
    : Form(parent, section, placement)
{
}

int PickListForm::companyCode(db::Connection& connection)
{
    if (iCoyCode == NoCompany)
        iCoyCode = firstCompanyCode(connection);
    return iCoyCode;
}

void PickListForm::selectCode(const QString& code)
{
    bSelected = true;
    CodeHolder = code;
    done(QDialog::Accepted);
}

} // namespace ui
