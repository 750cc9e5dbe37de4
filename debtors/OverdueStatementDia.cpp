// The overdue statement dialog.
#include "debtors/OverdueStatementDia.h"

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

#include "debtors/ReceiptPosting.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace debtors {

namespace {
const QString kYes = QStringLiteral("Yes");
}

TOverdueStatementDia::TOverdueStatementDia(QWidget* parent)
    : CustomerReportDialog(parent, QStringLiteral("OverdueStatementDia"), ui::Placement::Position)
{
    setWindowTitle(QStringLiteral("Generate overdue invoice(s) statement"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setHelpContext(910);
    DatePicker = new QDateEdit(this);
    DatePicker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    DatePicker->setCalendarPopup(true);
    SlipCombo = new QComboBox(this);
    SlipCombo->addItems({kYes, QStringLiteral("No")});
    LetterheadCheck = new QCheckBox(QStringLiteral("Leave letterhead clear"), this);
    NotesCheck = new QCheckBox(QStringLiteral("Include notes"), this);
    PrintBtn = new QPushButton(QStringLiteral("&Print"), this);
    PreviewBtn = new QPushButton(QStringLiteral("Pre&View"), this);
    EmailBtn = new QPushButton(QStringLiteral("Email"), this);
    ExitBtn = new QPushButton(QStringLiteral("E&xit"), this);
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(EmailBtn, &QPushButton::clicked, this, [this] { EmailBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Invoices due before :"), this), 0, 0);
    grid->addWidget(DatePicker, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Client :"), this), 1, 0);
    auto* code = new QHBoxLayout;
    code->addWidget(ClientCodeEdit);
    code->addWidget(ClientListBtn);
    code->addWidget(NameLabel, 1);
    grid->addLayout(code, 1, 1, 1, 2);
    grid->addWidget(Navigator, 2, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Include payment slip :"), this), 3, 0);
    grid->addWidget(SlipCombo, 3, 1, Qt::AlignLeft);
    grid->addWidget(LetterheadCheck, 4, 1, 1, 2);
    grid->addWidget(NotesCheck, 5, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {PrintBtn, PreviewBtn, EmailBtn, ExitBtn})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(560, 290);
}

TOverdueStatementDia::~TOverdueStatementDia() = default;

void TOverdueStatementDia::FormActivate()
{
    SlipCombo->setCurrentText(kYes);
    DatePicker->setDate(sys::today());
    try {
        openCustomers();
        setWindowTitle(QStringLiteral("Customer statements for  ") + busName());
        presetCustomer(sClientCode);
    } catch (const db::Error& e) {
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
}

void TOverdueStatementDia::ClientCodeEditChange()
{
    bValidClient = false;
    try {
        const QVariantMap customer = findCustomer(ClientCodeEdit->text());
        if (customer.isEmpty()) {
            NameLabel->setText(CannotFindClientText);
            return;
        }
        QString name = customer.value(QStringLiteral("FULLNAME")).toString().trimmed();
        // Closed only when marked so: customers entered on screen carry no mark at all.
        const QVariant open = customer.value(QStringLiteral("OPEN"));
        if (!open.isNull() && open.toString().trimmed().toInt() == 0)
            name += QStringLiteral(" is closed.");
        NameLabel->setText(name);
        // Unpaid invoices entered by the date shown now; a later change of the date does not
        // repeat the check.
        bHasInvoices = connection()
                           .scalar(QStringLiteral("SELECT COUNT(*) FROM DEBTORS D WHERE D.COYCODE = ? AND D.CLICODE = ? ")
                                       + balanceNotZero() + QStringLiteral(" AND D.ENTRYDATE <= ?"),
                                   {QString::number(iCoyCode), ClientCodeEdit->text().trimmed(), DatePicker->date()})
                           .toInt() > 0;
        bValidClient = true;
    } catch (const db::Error& e) {
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
}

TOverDueInvStatement TOverdueStatementDia::statement() const
{
    TOverDueInvStatement s;
    s.bInclNotes = NotesCheck->isChecked();
    s.bInclSlip = SlipCombo->currentText() == kYes;
    s.iCoyCode = QString::number(iCoyCode);
    s.sCliCode = ClientCodeEdit->text().trimmed();
    s.dtDateTo = DatePicker->date();
    s.bLetterHead = LetterheadCheck->isChecked();
    return s;
}

bool TOverdueStatementDia::mayRun(const QString& noInvoicesText)
{
    if (report::Preview::refuseIfOpen(StatementCaption, DebtorsPreviewActiveText))
        return false;
    if (!bValidClient)
        return ui::refuse(CannotFindClientText);
    if (!bHasInvoices)
        return ui::refuse(noInvoicesText);
    return true;
}

void TOverdueStatementDia::PreviewBtnClick()
{
    if (mayRun(NoInvoicesText))
        previewReport([this] { return statement().build(connection()); }, StatementCaption);
}

void TOverdueStatementDia::PrintBtnClick()
{
    if (mayRun(NoInvoicesToPrintText))
        printReport([this] { return statement().build(connection()); });
}

void TOverdueStatementDia::EmailBtnClick()
{
    // The reminder goes out with an empty subject and body for the user to write.
    if (mayRun(NoOverdueDebtText))
        emailStatement([this, s = statement()] { return s.build(connection()); }, QString(), QString(), false);
}

void TOverdueStatementDia::ExitBtnClick()
{
    exitUnlessPreviewing(StatementCaption, DebtorsPreviewStillActiveText);
}

void openOverdueStatement(QWidget* parent, int coyCode, const QString& cliCode)
{
    TOverdueStatementDia dialog(parent);
    dialog.iCoyCode = coyCode;
    dialog.sClientCode = cliCode;
    ui::showModal(dialog);
}

} // namespace debtors
