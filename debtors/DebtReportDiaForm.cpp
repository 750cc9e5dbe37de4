// The client balance report dialog.
#include "debtors/DebtReportDiaForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "customers/CustomerLists.h"
#include "debtors/AgedDebtReportForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace debtors {

namespace {
const QString ToLabelText = QStringLiteral("Transactions up to :");
}

TDebtReportDiaForm::TDebtReportDiaForm(QWidget* parent)
    : CustomerChoiceForm(parent, QStringLiteral("DebtReportDiaForm"), ui::Placement::Position)
{
    setHelpContext(820);
    setWindowTitle(QStringLiteral("Generate Client's balance report"));
    setWindowFlags((windowFlags() | Qt::WindowMinMaxButtonsHint)
                   & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    FromDateCheck = new QCheckBox(QStringLiteral("Enter 'From' &date"), this);
    FromLabel = new QLabel(QStringLiteral("&Transactions between : "), this);
    FromDatePicker = new QDateEdit(this);
    FromLabel->setBuddy(FromDatePicker);
    ToLabel = new QLabel(QStringLiteral("and :"), this);
    ToDatePicker = new QDateEdit(this);
    for (QDateEdit* d : {FromDatePicker, ToDatePicker}) {
        d->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
        d->setCalendarPopup(true);
    }
    CustomerCheck = new QCheckBox(QStringLiteral("&Select Customer"), this);
    CustomerPanel = new QWidget(this);
    makeCustomerChoice(CustomerPanel, CodeBoxKind::AsTyped);
    CodeEdit = CustomerCodeBox;
    NameLabel = CustomerNameLine;
    ClientListBtn = CustomerListButton;
    Navigator = CustomerNavigator;
    PrintBtn = new QPushButton(QStringLiteral("&Print"), this);
    PreviewBtn = new QPushButton(QStringLiteral("Pre&View"), this);
    ExitBtn = new QPushButton(QStringLiteral("E&xit"), this);
    for (QPushButton* b : {PrintBtn, PreviewBtn, ExitBtn})
        b->setAutoDefault(false);
    connect(FromDateCheck, &QCheckBox::clicked, this, [this] { FromDateCheckClick(); });
    connect(CustomerCheck, &QCheckBox::clicked, this, [this] { CustomerCheckClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto* c = new QGridLayout(CustomerPanel);
    c->addWidget(new QLabel(QStringLiteral("Customer code"), CustomerPanel), 0, 0);
    c->addWidget(CodeEdit, 0, 1);
    c->addWidget(ClientListBtn, 0, 2);
    c->addWidget(Navigator, 0, 3);
    c->addWidget(NameLabel, 1, 1, 1, 3);
    auto* g = new QGridLayout;
    g->addWidget(FromDateCheck, 0, 0, 1, 2);
    g->addWidget(FromLabel, 1, 0);
    g->addWidget(FromDatePicker, 1, 1);
    g->addWidget(ToLabel, 2, 0);
    g->addWidget(ToDatePicker, 2, 1);
    g->addWidget(CustomerCheck, 3, 0, 1, 2);
    g->addWidget(CustomerPanel, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PrintBtn);
    buttons->addWidget(PreviewBtn);
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(560, 300);
}

TDebtReportDiaForm::~TDebtReportDiaForm() = default;

void TDebtReportDiaForm::FormActivate()
{
    setBackgroundColour(ui::SeaGreenColour);
    try {
        setWindowTitle(QStringLiteral("Client's balances reports for  ")
                       + customers::businessName(connection(), iCoyCode));
    } catch (const db::Error& e) {
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
    FromLabel->hide();
    FromDatePicker->hide();
    FromDatePicker->setEnabled(false);
    ToLabel->setText(ToLabelText);
    ToDatePicker->setDate(sys::today());
    FromDatePicker->setDate(sys::today().addDays(-365));
    CustomerPanel->hide();
    CodeEdit->clear();
    NameLabel->clear();
    bValidClient = false;
    FromDateCheck->setChecked(false);
    CustomerCheck->setChecked(false);
}

void TDebtReportDiaForm::FormClose()
{
    closeConnection();
}

void TDebtReportDiaForm::FromDateCheckClick()
{
    const bool on = FromDateCheck->isChecked();
    FromLabel->setVisible(on);
    FromDatePicker->setVisible(on);
    FromDatePicker->setEnabled(on);
    if (on)
        FromDatePicker->setDate(sys::today().addDays(-365));
    ToLabel->setText(on ? QStringLiteral(" and :") : ToLabelText);
}

void TDebtReportDiaForm::CustomerCheckClick()
{
    if (CustomerCheck->isChecked()) {
        CustomerPanel->show();
        // The customer shown (looked up again: it was forgotten when the tick went off), else
        // the company's first.
        try {
            const QString code = currentCustomerCode();
            if (CodeEdit->text() == code)
                CodeEditChange();
            else
                CodeEdit->setText(code);
        } catch (const db::Error& e) {
            ui::refuse(e.message(), ui::MessageKind::Error);
        }
    } else {
        CustomerPanel->hide();
        bValidClient = false;
    }
}

void TDebtReportDiaForm::CodeEditChange()
{
    bValidClient = false;
    try {
        bValidClient = !showFoundCustomer(CannotFindClientText).isEmpty();
    } catch (const db::Error& e) {
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
}

void TDebtReportDiaForm::ClientListBtnClick()
{
    chooseFromList();
}

bool TDebtReportDiaForm::oneCustomer() const
{
    return CustomerCheck->isChecked() && bValidClient;
}

BalancePeriodChoice TDebtReportDiaForm::period() const
{
    return {FromDateCheck->isChecked(), FromDatePicker->date(), ToDatePicker->date()};
}

report::Document TDebtReportDiaForm::buildReport()
{
    if (oneCustomer()) {
        TDebtorsBalanceForm rep;
        rep.iCoyCode = QString::number(iCoyCode);
        rep.sCliCode = CodeEdit->text().trimmed();
        rep.period = period();
        return rep.build(connection());
    }
    TClientBalancesForm rep;
    rep.iCoyCode = QString::number(iCoyCode);
    rep.period = period();
    return rep.build(connection());
}

void TDebtReportDiaForm::run(bool preview)
{
    if (report::Preview::refuseIfOpen(DebtorsCaption, DebtorsPreviewActiveText))
        return;
    try {
        report::Document doc = buildReport();
        if (doc.pageCount() == 0)
            return;
        if (preview) {
            report::PreviewOptions options;
            options.exports = oneCustomer() ? int(report::ExportFormat::Text) | int(report::ExportFormat::Csv)
                                                  | int(report::ExportFormat::Pdf)
                                            : int(report::ExportFormat::Text) | int(report::ExportFormat::Csv)
                                                  | int(report::ExportFormat::Xlsx) | int(report::ExportFormat::Pdf);
            report::Preview::show(std::move(doc), DebtorsCaption, options, this);
        } else {
            report::print(doc);
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void TDebtReportDiaForm::PrintBtnClick() { run(false); }

void TDebtReportDiaForm::PreviewBtnClick() { run(true); }

void TDebtReportDiaForm::ExitBtnClick()
{
    if (report::Preview::refuseIfOpen(DebtorsCaption, DebtorsPreviewStillActiveText))
        return;
    close();
}

void openClientBalanceReports(int coyCode, QWidget* parent)
{
    TDebtReportDiaForm form(parent);
    form.iCoyCode = coyCode;
    ui::showModal(form);
}

} // namespace debtors
