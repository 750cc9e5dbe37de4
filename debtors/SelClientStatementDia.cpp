// The customer statement dialog.
#include "debtors/SelClientStatementDia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "company/LinkKeys.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

// Collects the choices for one customer's statement and turns them into a `TClientInvStatement`.
// The base dialog gets its texts here and supplies shared controls such as the customer code and
// date; this class adds the payments and since choices and overrides the base's hooks. `build()`
// calls `statement()` afresh each time, so a document follows the controls as they stand then.
TSelClientStatementDia::TSelClientStatementDia(QWidget* parent)
    : CustomerStatementDialog(parent, {.section = QStringLiteral("SelClientStatementDia"),
                                       .placement = ui::Placement::None,
                                       .title = QStringLiteral("Generate Client Statements"),
                                       .titlePrefix = QStringLiteral("Statements for  "),
                                       .dateCaption = QStringLiteral("Payments due to :"),
                                       .codeCaption = QStringLiteral("Customer code :"),
                                       .notFoundText = CannotFindCustomerText,
                                       .noInvoicesToMailText = NoInvoicesText,
                                       .mailSubject = QStringLiteral("Statement"),
                                       .mailType = QStringLiteral("STATE")})
{
    // Points at the base's own label, so that `SinceCheckClick` can reword the caption beside the
    // date.
    DateLabel = Dates->ToLabel;
    PaymentsCombo = yesNoBox();
    addRow(QStringLiteral("Include payments :"), PaymentsCombo);
    addStatementChoices();
    SinceCheck = new QCheckBox(QStringLiteral("For payments due since the date "), this);
    addRow(SinceCheck);
    // `toggled` also fires when code changes the box, so the reset in `resetOwnChoices` restores
    // the caption without a separate call.
    connect(SinceCheck, &QCheckBox::toggled, this, [this] { SinceCheckClick(); });
    resize(560, 330);
}

TSelClientStatementDia::~TSelClientStatementDia() = default;

void TSelClientStatementDia::resetOwnChoices()
{
    PaymentsCombo->setCurrentIndex(0);  // "Yes"
    SinceCheck->setChecked(false);
}

bool TSelClientStatementDia::countInvoices()
{
    // Counts the customer's receivables in this company whatever their date or balance, so true
    // does not promise that a statement for the chosen date has lines.
    return connection()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM DEBTORS WHERE COYCODE = ? AND CLIENTCOY = ?"),
                       {QString::number(iCoyCode), company::linkKey(ClientCodeEdit->text(), iCoyCode)})
               .toInt()
           > 0;
}

void TSelClientStatementDia::SinceCheckClick()
{
    // The unchecked text repeats the constructor's `dateCaption`; keep the two alike, or the
    // caption changes after the first tick and untick.
    DateLabel->setText(SinceCheck->isChecked() ? QStringLiteral("Payments due since:") : QStringLiteral("Payments due to :"));
}

TClientInvStatement TSelClientStatementDia::statement() const
{
    TClientInvStatement s;
    s.bInclPayment = isYes(PaymentsCombo);
    s.bInclSlip = isYes(SlipCombo);
    s.bFrom = SinceCheck->isChecked();
    s.iCoyCode = QString::number(iCoyCode);
    s.sCliCode = ClientCodeEdit->text().trimmed();
    // One date serves both modes: with 31 March picked, it is the end of the period when `bFrom`
    // is false and its start when `bFrom` is true, despite the field's name.
    s.dtDateTo = DatePicker->date();
    s.bLetterHead = LetterheadCheck->isChecked();
    s.bInclNotes = NotesCheck->isChecked();
    return s;
}

void openCustomerStatements(QWidget* parent, int coyCode, const QString& cliCode)
{
    TSelClientStatementDia dialog(parent);
    // Company and customer are set before the modal call, which returns only once the dialog has
    // closed.
    dialog.iCoyCode = coyCode;
    dialog.sClientCode = cliCode;
    ui::showModal(dialog);
}

} // namespace debtors
