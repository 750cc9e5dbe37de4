#include "debtors/StatementOpeners.h"

#include "debtors/OverdueStatementDia.h"
#include "debtors/SelClientStatementDia.h"
#include "debtors/Statements.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

namespace {

// The statement previews read the data folder on a connection of their own.
template <typename Preview>
void withConnection(const Preview& preview)
{
    try {
        db::Connection connection(QStringLiteral("ZRC"));
        preview(connection);
    } catch (const db::Error& e) {
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
}

} // namespace

void openAgeingRunStatements(const AgeingRunStatements& request, QWidget* parent)
{
    TDebtorsStatementForm s;
    s.iCoyCode = QString::number(request.coyCode);
    s.sKeyCode = request.keyCode;
    s.dtToDate = request.toDate;
    s.bInclPayment = request.inclPayment;
    s.bInclSlip = request.inclSlip;
    s.bLetterHead = request.letterHeadClear;
    withConnection([&](db::Connection& c) { previewRunStatements(parent, c, s); });
}

void openCustomerStatement(const CustomerStatement& request, QWidget* parent)
{
    if (request.cliCode.trimmed().isEmpty())
        return;
    TClientInvStatement s;
    s.iCoyCode = QString::number(request.coyCode);
    s.sCliCode = request.cliCode;
    s.dtDateTo = request.dateTo;
    s.bFrom = request.from;
    s.bInclPayment = request.inclPayment;
    s.bInclSlip = request.inclSlip;
    s.bInclNotes = request.inclNotes;
    s.bLetterHead = request.letterHeadClear;
    withConnection([&](db::Connection& c) { previewCustomerStatement(parent, c, s); });
}

void openOverdueStatementDialog(int coyCode, const QString& cliCode, QWidget* parent)
{
    openOverdueStatement(parent, coyCode, cliCode);
}

void openCustomerStatementDialog(int coyCode, const QString& cliCode, QWidget* parent)
{
    openCustomerStatements(parent, coyCode, cliCode);
}

} // namespace debtors
