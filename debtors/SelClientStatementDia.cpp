// The customer statement dialog.
#include "debtors/SelClientStatementDia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace debtors {

TSelClientStatementDia::TSelClientStatementDia(QWidget* parent)
    : CustomerStatementDialog(parent, QStringLiteral("SelClientStatementDia"), ui::Placement::None,
                              {QStringLiteral("Statements for  "), CannotFindCustomerText})
{
    setWindowTitle(QStringLiteral("Generate Client Statements"));
    DateLabel = new QLabel(QStringLiteral("Payments due to :"), this);
    PaymentsCombo = yesNoBox();
    SinceCheck = new QCheckBox(QStringLiteral("For payments due since the date "), this);
    // Keyboard order as the dialog reads: the payments choice above the slip, "since" last.
    setTabOrder(DatePicker, PaymentsCombo);
    setTabOrder(PaymentsCombo, SlipCombo);
    setTabOrder(NotesCheck, SinceCheck);
    setTabOrder(SinceCheck, PrintBtn);
    connect(SinceCheck, &QCheckBox::toggled, this, [this] { SinceCheckClick(); });

    QGridLayout* grid = layOut(DateLabel, QStringLiteral("Customer code :"), 1);
    grid->addWidget(new QLabel(QStringLiteral("Include payments :"), this), 3, 0);
    grid->addWidget(PaymentsCombo, 3, 1, Qt::AlignLeft);
    grid->addWidget(SinceCheck, 7, 1, 1, 2);
    resize(560, 330);
}

TSelClientStatementDia::~TSelClientStatementDia() = default;

void TSelClientStatementDia::resetChoices()
{
    PaymentsCombo->setCurrentIndex(0);  // "Yes"
    SinceCheck->setChecked(false);
}

bool TSelClientStatementDia::countInvoices()
{
    return connection()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM DEBTORS WHERE COYCODE = ? AND CLICODE = ?"),
                       {QString::number(iCoyCode), ClientCodeEdit->text().trimmed()})
               .toInt()
           > 0;
}

void TSelClientStatementDia::SinceCheckClick()
{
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
    s.dtDateTo = DatePicker->date();
    s.bLetterHead = LetterheadCheck->isChecked();
    s.bInclNotes = NotesCheck->isChecked();
    return s;
}

void TSelClientStatementDia::EmailBtnClick()
{
    if (mayRun(NoInvoicesText))
        emailStatement([this, s = statement()] { return s.build(connection()); }, QStringLiteral("Statement"), QStringLiteral("STATE"), true);
}

void openCustomerStatements(QWidget* parent, int coyCode, const QString& cliCode)
{
    TSelClientStatementDia dialog(parent);
    dialog.iCoyCode = coyCode;
    dialog.sClientCode = cliCode;
    ui::showModal(dialog);
}

} // namespace debtors
