// The fixture's departments, written by the department routine as the department screen writes
// them (the next number, the company's business code, GST recorded, the number on the company's
// row). It lives with the row builders, whose library has the routines.
#include "company/LedgerAccounts.h"
#include "platform/db/Connection.h"
#include "support/DataFixture.h"

namespace testing_support {

void DataFixture::department(int coyCode, const QString& linkCode, const QString& deptCode, const QString& name)
{
    company::DepartmentEntry entry;
    entry.deptCode = deptCode;
    entry.name = name;
    const int number = company::addDepartment(*connection, coyCode, entry);
    // A test may want a link code the next number does not give: a department added again under
    // the code of one deleted, or another company's department under this company's code (data
    // merged from another folder). The row written takes it, and the number it carries.
    bool numbered = false;
    const int asked = linkCode.section(QLatin1Char('-'), 1).toInt(&numbered);
    connection->exec(QStringLiteral("UPDATE CBCOY SET LINKCODE = ?, BRANCH = ? WHERE COYCODE = ? AND BRANCH = ?"),
                     {linkCode, numbered ? asked : number, coyCode, number});
}

} // namespace testing_support
