// The statement previews and dialogs the debtor views open.
#include "debtors/StatementOpeners.h"

#include <exception>

#include "debtors/AgedDebtReportForm.h"
#include "debtors/OverdueStatementDia.h"
#include "debtors/SelClientStatementDia.h"
#include "debtors/Statements.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

namespace debtors {

namespace {

// Builds the statements on a connection of their own and previews them when they have a page.
template <typename Statement>
QString preview(const Statement& statement, QWidget* parent)
{
    // Turns exceptions into the returned text. Handlers are tried in order, so the specific
    // db::Error stands before the general one.
    try {
        // Declared outside the document's lifetime: it stays open through the build and the modal
        // preview.
        db::Connection connection(QStringLiteral("ZRC"));
        report::Document doc = statement.build(connection);
        // A document without pages returns the same empty text as a shown one, so the caller can't
        // tell them apart.
        if (doc.pageCount() > 0)
            previewStatement(std::move(doc), DebtorsCaption, parent);
    } catch (const db::Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

// The company number travels as text, and build() reads it back with toInt().
QString openAgeingRunStatements(const AgeingRunStatements& request, QWidget* parent)
{
    TDebtorsStatementForm s;
    s.iCoyCode = QString::number(request.coyCode);
    s.sKeyCode = request.keyCode;
    s.dtToDate = request.toDate;
    s.bInclPayment = request.inclPayment;
    s.bInclSlip = request.inclSlip;
    s.bLetterHead = request.letterHeadClear;
    return preview(s, parent);
}

QString openCustomerStatement(const CustomerStatement& request, QWidget* parent)
{
    // A blank code is no failure: it returns the empty text before a connection is opened.
    if (request.cliCode.trimmed().isEmpty())
        return {};
    TClientInvStatement s;
    s.iCoyCode = QString::number(request.coyCode);
    s.sCliCode = request.cliCode;
    s.dtDateTo = request.dateTo;
    // Turns the date test round in build(). With 30 June, true takes invoices due from 1 July on,
    // while false takes those entered up to and including 30 June.
    s.bFrom = request.from;
    s.bInclPayment = request.inclPayment;
    s.bInclSlip = request.inclSlip;
    s.bInclNotes = request.inclNotes;
    s.bLetterHead = request.letterHeadClear;
    return preview(s, parent);
}

// Returns nothing, unlike the two previews above, so the caller gets no failure text from it.
void openOverdueStatementDialog(int coyCode, const QString& cliCode, QWidget* parent)
{
    openOverdueStatement(parent, coyCode, cliCode);
}

void openCustomerStatementDialog(int coyCode, const QString& cliCode, QWidget* parent)
{
    openCustomerStatements(parent, coyCode, cliCode);
}

} // namespace debtors
