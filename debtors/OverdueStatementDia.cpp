// The overdue statement dialog.
#include "debtors/OverdueStatementDia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "company/LinkKeys.h"
#include "invoicing/Receivables.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

// Sets up the shared customer statement dialog for overdue invoices and supplies what differs: the
// captions, how a closed customer is told, which invoices count, and the statement built from the
// controls. openOverdueStatement fills in the company and customer and then runs the dialog
// modally; both must be set before showModal.
TOverdueStatementDia::TOverdueStatementDia(QWidget* parent)
    : CustomerStatementDialog(parent, {.section = QStringLiteral("OverdueStatementDia"),
                                       .placement = ui::Placement::Position,
                                       .title = QStringLiteral("Generate overdue invoice(s) statement"),
                                       .titlePrefix = QStringLiteral("Customer statements for  "),
                                       .dateCaption = QStringLiteral("Invoices due before :"),
                                       .codeCaption = QStringLiteral("Client :"),
                                       .notFoundText = CannotFindClientText,
                                       .noInvoicesToMailText = NoOverdueDebtText,
                                       // The reminder goes out with an empty subject and body for
                                       // the user to write.
                                       .standardText = false})
{
    addStatementChoices();
    resize(560, 290);
}

TOverdueStatementDia::~TOverdueStatementDia() = default;

bool TOverdueStatementDia::isClosed(const QVariantMap& customer) const
{
    // A customer without an OPEN value counts as open. A mark of 0 gives true here (closed) and a
    // mark of 1 gives false.
    const QVariant open = customer.value(QStringLiteral("OPEN"));
    return !open.isNull() && open.toString().trimmed().toInt() == 0;
}

bool TOverdueStatementDia::countInvoices()
{
    // The question marks are filled in order: the company as text, the customer's link key, then
    // the date. An invoice entered on the date itself counts, and one match is enough.
    return connection()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM DEBTORS D WHERE D.COYCODE = ? AND D.CLIENTCOY = ? AND ")
                           + invoicing::outstandingNotZeroSql(QStringLiteral("D")) + QStringLiteral(" AND D.ENTRYDATE <= ?"),
                       {QString::number(iCoyCode), company::linkKey(ClientCodeEdit->text(), iCoyCode), DatePicker->date()})
               .toInt()
           > 0;
}

TOverDueInvStatement TOverdueStatementDia::statement() const
{
    // Read afresh from the controls on each call, so build() makes the document from what the
    // dialog shows at that moment.
    TOverDueInvStatement s;
    s.bInclNotes = NotesCheck->isChecked();
    s.bInclSlip = isYes(SlipCombo);
    s.iCoyCode = QString::number(iCoyCode);
    s.sCliCode = ClientCodeEdit->text().trimmed();
    s.dtDateTo = DatePicker->date();
    s.bLetterHead = LetterheadCheck->isChecked();
    return s;
}

void openOverdueStatement(QWidget* parent, int coyCode, const QString& cliCode)
{
    TOverdueStatementDia dialog(parent);
    dialog.iCoyCode = coyCode;
    dialog.sClientCode = cliCode;
    ui::showModal(dialog);
}

} // namespace debtors
