// The choices of the registrations report.
#include "customers/WarrantyDiagForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "customers/ClientListForm.h"
#include "customers/CustomerLists.h"
#include "customers/WarrantyReportForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace customers {

TWarrantyDiagForm::TWarrantyDiagForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("WarrantyDiagForm"), ui::Placement::None)
{
    setHelpContext(1600);
    resize(560, 360);
    auto* outer = new QVBoxLayout(this);
    auto* dates = new QFormLayout;
    FromDatePicker = new QDateEdit(this);
    FromDatePicker->setCalendarPopup(true);
    FromDatePicker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    ToDatePicker = new QDateEdit(this);
    ToDatePicker->setCalendarPopup(true);
    ToDatePicker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    dates->addRow(QStringLiteral("Expires between "), FromDatePicker);
    dates->addRow(QStringLiteral("and :"), ToDatePicker);
    outer->addLayout(dates);
    SelectedCheck = new QCheckBox(QStringLiteral("For selected customer"), this);
    outer->addWidget(SelectedCheck);
    CustomerGroup = new QGroupBox(QStringLiteral("  Active customer    "), this);
    auto* customerLayout = new QVBoxLayout(CustomerGroup);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("Code :"), CustomerGroup));
    CodeEdit = new QLineEdit(CustomerGroup);
    PickBtn = new QPushButton(QStringLiteral("..."), CustomerGroup);
    PickBtn->setAutoDefault(false);
    NameLabel = new QLabel(CustomerGroup);
    codeRow->addWidget(CodeEdit);
    codeRow->addWidget(PickBtn);
    codeRow->addWidget(NameLabel, 1);
    customerLayout->addLayout(codeRow);
    auto* navRow = new QHBoxLayout;
    // The customer list's records are numbered from 1.
    Navigator = new ui::RecordNavigator(CustomerGroup,
                                        {.count = [this] { return customers_ ? customers_->recordCount() : 0; },
                                         .current = [this] { return customers_ ? customers_->recNo() - 1 : -1; },
                                         .moveTo = [this](int row) { NavigateTo(row + 1); }});
    navRow->addWidget(Navigator);
    navRow->addStretch();
    customerLayout->addLayout(navRow);
    outer->addWidget(CustomerGroup);
    StatusGroup = new QGroupBox(QStringLiteral("  Status  "), this);
    auto* statusRow = new QHBoxLayout(StatusGroup);
    AllRadio = new QRadioButton(QStringLiteral("All"), StatusGroup);
    OpenRadio = new QRadioButton(QStringLiteral("Open only"), StatusGroup);
    ClosedRadio = new QRadioButton(QStringLiteral("Closed only"), StatusGroup);
    statusRow->addWidget(AllRadio);
    statusRow->addWidget(OpenRadio);
    statusRow->addWidget(ClosedRadio);
    outer->addWidget(StatusGroup);
    auto* buttons = new QHBoxLayout;
    PreviewBtn = new QPushButton(QStringLiteral("Preview"), this);
    PrintBtn = new QPushButton(QStringLiteral("Print"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    buttons->addStretch();
    for (QPushButton* b : {PreviewBtn, PrintBtn, ExitBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    const QDate today = sys::today();
    FromDatePicker->setDate(today.addDays(-15));
    ToDatePicker->setDate(today.addDays(15));
    SelectedCheck->setChecked(false);
    AllRadio->setChecked(true);
    CustomerGroup->setVisible(false);

    connect(SelectedCheck, &QCheckBox::clicked, this, [this] { SelectedCheckClick(); });
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { CodeEditChange(); });
    connect(PickBtn, &QPushButton::clicked, this, [this] { PickBtnClick(); });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
}

TWarrantyDiagForm::~TWarrantyDiagForm() = default;

void TWarrantyDiagForm::FormShow()
{
    try {
        connection();
        customers_ = std::make_unique<db::Query>(connection());
        customers_->add(QStringLiteral("SELECT CLICODE, FULLNAME, CANBILL FROM CLIENTS"));
        customers_->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
        customers_->add(QStringLiteral("ORDER BY CLICODE"));
        customers_->bind(QStringLiteral(":iCoyCode"), QString::number(iCoyCode));
        customers_->open();
        customers_->first();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TWarrantyDiagForm::FormActivate()
{
    SelectedCheckClick();
}

bool TWarrantyDiagForm::FormCloseQuery()
{
    return !report::Preview::refuseIfOpen(kListPreviewCaption, kActionsReportRunning);
}

void TWarrantyDiagForm::FormClose()
{
    customers_.reset();
    closeConnection();
}

void TWarrantyDiagForm::SelectedCheckClick()
{
    const bool on = SelectedCheck->isChecked();
    CustomerGroup->setVisible(on);
    if (on && customers_ && !customers_->isEmpty())
        CodeEdit->setText(customers_->asString(QStringLiteral("CLICODE")));
}

void TWarrantyDiagForm::CodeEditChange()
{
    const QString code = CodeEdit->text();
    if (code.isEmpty() || !hasConnection())
        return;
    try {
        db::Query q(connection());
        q.add(QStringLiteral("SELECT FULLNAME, CANBILL FROM CLIENTS WHERE COYCODE =:iCoyCode AND CLICODE =:sCliCode"));
        q.bind(QStringLiteral(":iCoyCode"), QString::number(iCoyCode));
        q.bind(QStringLiteral(":sCliCode"), code);
        q.open();
        if (q.isEmpty()) {
            NameLabel->setText(kClientCodeNotFound);
            return;
        }
        q.first();
        const QString name = q.asString(QStringLiteral("FULLNAME"));
        NameLabel->setText(q.asInt(QStringLiteral("CANBILL")) == 1 ? name : name + QStringLiteral(" is closed."));
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TWarrantyDiagForm::PickBtnClick()
{
    TClientListForm list(this);
    list.iCoyCode = iCoyCode;
    list.SelectButton->setVisible(true);
    ui::showModal(list);
    if (list.bSelected && !list.CodeHolder.isEmpty())
        CodeEdit->setText(list.CodeHolder);
}

void TWarrantyDiagForm::NavigateTo(int recNo)
{
    if (!customers_ || customers_->isEmpty())
        return;
    customers_->moveTo(qBound(1, recNo, customers_->recordCount()));
    CodeEdit->setText(customers_->asString(QStringLiteral("CLICODE")));
}

QString TWarrantyDiagForm::statusChoice() const
{
    if (OpenRadio->isChecked())
        return QStringLiteral("OPEN");
    if (ClosedRadio->isChecked())
        return QStringLiteral("CLOSED");
    return QStringLiteral("ALL");
}

void TWarrantyDiagForm::runReport(bool preview)
{
    if (report::Preview::refuseIfOpen(kListPreviewCaption, kReportAlreadyRunning) || !hasConnection())
        return;
    TWarrantyReportForm layout;
    layout.iCoyCode = iCoyCode;
    layout.sConCode = QStringLiteral("WAR");
    layout.sStatus = statusChoice();
    layout.readDialog(*this);
    try {
        if (preview) {
            layout.caption = kListPreviewCaption;
            layout.Preview(connection(), this);
        } else {
            layout.Print(connection());
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void TWarrantyDiagForm::PreviewBtnClick()
{
    runReport(true);
}

void TWarrantyDiagForm::PrintBtnClick()
{
    runReport(false);
}

void TWarrantyDiagForm::ExitBtnClick()
{
    close();
}

} // namespace customers
