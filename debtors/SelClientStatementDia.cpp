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
#include "platform/db/Error.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace debtors {

namespace {

const QString kYes = QStringLiteral("Yes");

QComboBox* yesNo(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems({kYes, QStringLiteral("No")});
    return box;
}

} // namespace

TSelClientStatementDia::TSelClientStatementDia(QWidget* parent)
    : CustomerReportDialog(parent, QStringLiteral("SelClientStatementDia"))
{
    setWindowTitle(QStringLiteral("Generate Client Statements"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setHelpContext(910);
    DateLabel = new QLabel(QStringLiteral("Payments due to :"), this);
    DatePicker = new QDateEdit(this);
    DatePicker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    DatePicker->setCalendarPopup(true);
    PaymentsCombo = yesNo(this);
    SlipCombo = yesNo(this);
    LetterheadCheck = new QCheckBox(QStringLiteral("Leave letterhead clear"), this);
    NotesCheck = new QCheckBox(QStringLiteral("Include notes"), this);
    SinceCheck = new QCheckBox(QStringLiteral("For payments due since the date "), this);
    PrintBtn = new QPushButton(QStringLiteral("&Print"), this);
    PreviewBtn = new QPushButton(QStringLiteral("Pre&View"), this);
    EmailBtn = new QPushButton(QStringLiteral("Email"), this);
    ExitBtn = new QPushButton(QStringLiteral("E&xit"), this);
    connect(SinceCheck, &QCheckBox::toggled, this, [this] { SinceCheckClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(EmailBtn, &QPushButton::clicked, this, [this] { EmailBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto* grid = new QGridLayout;
    grid->addWidget(DateLabel, 0, 0);
    grid->addWidget(DatePicker, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Customer code :"), this), 1, 0);
    auto* code = new QHBoxLayout;
    code->addWidget(ClientCodeEdit);
    code->addWidget(ClientListBtn);
    code->addWidget(NameLabel, 1);
    grid->addLayout(code, 1, 1, 1, 2);
    grid->addWidget(Navigator, 2, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Include payments :"), this), 3, 0);
    grid->addWidget(PaymentsCombo, 3, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Include payment slip :"), this), 4, 0);
    grid->addWidget(SlipCombo, 4, 1, Qt::AlignLeft);
    grid->addWidget(LetterheadCheck, 5, 1, 1, 2);
    grid->addWidget(NotesCheck, 6, 1, 1, 2);
    grid->addWidget(SinceCheck, 7, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {PrintBtn, PreviewBtn, EmailBtn, ExitBtn})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(560, 330);
}

TSelClientStatementDia::~TSelClientStatementDia() = default;

void TSelClientStatementDia::FormActivate()
{
    PaymentsCombo->setCurrentText(kYes);
    SlipCombo->setCurrentText(kYes);
    SinceCheck->setChecked(false);
    DatePicker->setDate(sys::today());
    try {
        openCustomers();
        setWindowTitle(QStringLiteral("Statements for  ") + busName());
        presetCustomer(sClientCode);
    } catch (const db::Error& e) {
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
}

void TSelClientStatementDia::ClientCodeEditChange()
{
    bValidClient = false;
    try {
        const QVariantMap customer = findCustomer(ClientCodeEdit->text());
        if (customer.isEmpty()) {
            NameLabel->setText(CannotFindCustomerText);
            return;
        }
        NameLabel->setText(customer.value(QStringLiteral("FULLNAME")).toString().trimmed());
        bHasInvoices = connection()
                           .scalar(QStringLiteral("SELECT COUNT(*) FROM DEBTORS WHERE COYCODE = ? AND CLICODE = ?"),
                                   {QString::number(iCoyCode), ClientCodeEdit->text().trimmed()})
                           .toInt() > 0;
        bValidClient = true;
    } catch (const db::Error& e) {
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
}

void TSelClientStatementDia::SinceCheckClick()
{
    DateLabel->setText(SinceCheck->isChecked() ? QStringLiteral("Payments due since:") : QStringLiteral("Payments due to :"));
}

TClientInvStatement TSelClientStatementDia::statement() const
{
    TClientInvStatement s;
    s.bInclPayment = PaymentsCombo->currentText() == kYes;
    s.bInclSlip = SlipCombo->currentText() == kYes;
    s.bFrom = SinceCheck->isChecked();
    s.iCoyCode = QString::number(iCoyCode);
    s.sCliCode = ClientCodeEdit->text().trimmed();
    s.dtDateTo = DatePicker->date();
    s.bLetterHead = LetterheadCheck->isChecked();
    s.bInclNotes = NotesCheck->isChecked();
    return s;
}

bool TSelClientStatementDia::mayRun(Action action)
{
    if (report::Preview::refuseIfOpen(StatementCaption, DebtorsPreviewActiveText))
        return false;
    // A code that is not on file makes no statement (and never mails the customer found before).
    if (!bValidClient)
        return ui::refuse(CannotFindCustomerText);
    if (!bHasInvoices)
        return ui::refuse(action == Action::Print ? NoInvoicesToPrintText : NoInvoicesText);
    return true;
}

void TSelClientStatementDia::PreviewBtnClick()
{
    if (mayRun(Action::Preview))
        previewReport([this] { return statement().build(connection()); }, StatementCaption);
}

void TSelClientStatementDia::PrintBtnClick()
{
    if (mayRun(Action::Print))
        printReport([this] { return statement().build(connection()); });
}

void TSelClientStatementDia::EmailBtnClick()
{
    if (mayRun(Action::Email))
        emailStatement([this, s = statement()] { return s.build(connection()); }, QStringLiteral("Statement"), QStringLiteral("STATE"), true);
}

void TSelClientStatementDia::ExitBtnClick()
{
    exitUnlessPreviewing(StatementCaption, DebtorsPreviewStillActiveText);
}

void openCustomerStatements(QWidget* parent, int coyCode, const QString& cliCode)
{
    TSelClientStatementDia dialog(parent);
    dialog.iCoyCode = coyCode;
    dialog.sClientCode = cliCode;
    ui::showModal(dialog);
}

} // namespace debtors
