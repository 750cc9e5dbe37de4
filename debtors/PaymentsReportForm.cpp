// The payments ledger dialog and report, and the dialog base of the payments reports.
#include "debtors/PaymentsReportForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "debtors/AgedDebtReportForm.h"
#include "debtors/Statements.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace debtors {

namespace {

const QString kPaymentsCaption = QStringLiteral("Payments");
const QString kAmountMask = QStringLiteral("#0.00");

// The receipts of the report: customer receipts of the company (never a supplier's refund),
// each matched to the customer of its own company, in the period.
void addReceiptFilter(db::Query& q, const PaymentsPeriod& p)
{
    q.add(QStringLiteral("FROM TRANJOU T, CLIENTS C"));
    q.add(QStringLiteral("WHERE T.COYCODE = :sCoy AND C.COYCODE = :sCoy AND C.CLIENTCOY = T.CLIENTCOY"));
    q.add(QStringLiteral("AND COALESCE(T.PAYEE, '') <> 'S'"));
    if (p.oneCustomer)
        q.add(QStringLiteral("AND C.CLICODE = :sCliCode"));
    q.add(QStringLiteral("AND T.PAY_DATE >= :dStart AND T.PAY_DATE <= :dEnd"));
    p.bind(q);
}

} // namespace

void PaymentsPeriod::bind(db::Query& q) const
{
    q.bind(QStringLiteral("sCoy"), QString::number(coyCode));
    if (oneCustomer)
        q.bind(QStringLiteral("sCliCode"), cliCode.trimmed());
    q.bind(QStringLiteral("dStart"), start());
    q.bind(QStringLiteral("dEnd"), to);
}

report::Document buildPayReport(db::Connection& connection, const PaymentsPeriod& p)
{
    const QString busName =
        connection.scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {p.coyCode}).toString().trimmed();

    // Each customer's total and the grand total, as sums of the same rows the report lists.
    QHash<QString, sys::Money> customerTotals;
    sys::Money total;
    {
        db::Query sums(connection);
        sums.add(QStringLiteral("SELECT C.CLICODE, SUM(T.AMOUNT) AS PAID"));
        addReceiptFilter(sums, p);
        sums.add(QStringLiteral("GROUP BY C.CLICODE"));
        sums.open();
        for (; !sums.eof(); sums.next()) {
            const sys::Money paid = sums.asMoney(QStringLiteral("PAID"));
            customerTotals.insert(sums.value(QStringLiteral("CLICODE")).toString().trimmed(), paid);
            total += paid;
        }
    }
    auto rows = std::make_unique<db::Query>(connection);
    rows->add(QStringLiteral("SELECT C.CLICODE, C.FULLNAME, T.PAY_DATE, T.AMOUNT, T.CLIJOBNO, T.INVOICENO"));
    addReceiptFilter(*rows, p);
    rows->add(QStringLiteral("ORDER BY C.CLICODE, T.PAY_DATE, T.REF"));

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {15, 10, 15, 10});
    r.setTitle(QStringLiteral("Payments"));
    r.setSource(std::move(rows));
    auto& head = r.pageHeader().setHeight(12);
    head.label(QStringLiteral("Printed on : "), 0, 0, 22, 5);
    head.label(report::formatDate(sys::today(), QStringLiteral("d mmmm yyyy")), 22, 0, 40, 5);
    head.pageNumber(140, 0, 40, 5, QStringLiteral("Page No. : %1")).right();
    head.label(busName, 0, 5, 180, 6).size(12).bold().center();
    auto& title = r.title().setHeight(16);
    title.label(p.oneCustomer ? QStringLiteral("Payments Report for -  ") + p.cliCode.trimmed() + QLatin1Char(' ') + p.nameText
                              : QStringLiteral("Payments Report -  all payments by client."),
                0, 0, 180, 7)
        .size(13).bold();
    title.label(p.fromDate ? QStringLiteral("From : ") + report::shortDate(p.from) + QLatin1Char(' ') + QStringLiteral("to ")
                                 + report::shortDate(p.to)
                           : QStringLiteral("To : ") + report::shortDate(p.to),
                0, 8, 180, 5);
    auto& columns = r.columnHeader().setHeight(7);
    columns.label(QStringLiteral("Payment Date"), 10, 0, 35, 5).bold();
    columns.label(QStringLiteral("Amount"), 50, 0, 30, 5).bold().right();
    columns.label(QStringLiteral("Job card"), 90, 0, 40, 5).bold();
    columns.label(QStringLiteral("Invoice No."), 135, 0, 45, 5).bold();
    columns.line(0, 6, 180, 6);
    auto& customer = r.group(QStringLiteral("CLICODE"));
    customer.header().setHeight(7);
    customer.header().field(QStringLiteral("CLICODE"), 0, 1, 30, 5).bold();
    customer.header().field(QStringLiteral("FULLNAME"), 32, 1, 148, 5).bold();
    auto& line = r.detail().setHeight(5);
    line.field(QStringLiteral("PAY_DATE"), 10, 0, 35, 5).date(QStringLiteral("ddddd"));
    line.field(QStringLiteral("AMOUNT"), 50, 0, 30, 5).mask(kAmountMask).right();
    line.field(QStringLiteral("CLIJOBNO"), 90, 0, 40, 5);
    line.field(QStringLiteral("INVOICENO"), 135, 0, 45, 5);
    auto& foot = customer.footer().setHeight(8);
    foot.line(50, 0.5, 80, 0.5);
    foot.label(QStringLiteral("Total for Client"), 0, 1, 28, 5);
    foot.field(QStringLiteral("CLICODE"), 28, 1, 20, 5);
    foot.text([customerTotals](const db::Row& row) -> QVariant {
            return report::formatNumber(
                customerTotals.value(row.value(QStringLiteral("CLICODE")).toString().trimmed()).toDouble(), kAmountMask);
        }, 50, 1, 30, 5).right().bold();
    auto& summary = r.summary().setHeight(10);
    summary.line(50, 1, 80, 1).pen(0.4);
    summary.label(QStringLiteral("Total Payments"), 0, 3, 45, 6).bold();
    summary.label(report::formatNumber(total.toDouble(), kAmountMask), 50, 3, 30, 6).bold().right();
    return r.build();
}

// ---- dialog base ----

PaymentsDialogBase::PaymentsDialogBase(QWidget* parent, const QString& section)
    : CustomerReportDialog(parent, section)
{
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    FromCheck = new QCheckBox(QStringLiteral("Enter 'From' &date"), this);
    FromLabel = new QLabel(this);
    FromPicker = new QDateEdit(this);
    ToLabel = new QLabel(this);
    ToPicker = new QDateEdit(this);
    for (QDateEdit* picker : {FromPicker, ToPicker}) {
        picker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
        picker->setCalendarPopup(true);
    }
    FromLabel->setBuddy(FromPicker);
    ToLabel->setBuddy(ToPicker);
    CustomerCheck = new QCheckBox(QStringLiteral("Select customer"), this);
    CodeLabel = new QLabel(this);
    PrintBtn = new QPushButton(this);
    PreviewBtn = new QPushButton(QStringLiteral("Pre&View"), this);
    ExitBtn = new QPushButton(QStringLiteral("E&xit"), this);
    connect(FromCheck, &QCheckBox::clicked, this, [this] { FromCheckClick(); });
    connect(CustomerCheck, &QCheckBox::clicked, this, [this] { CustomerCheckClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
}

void PaymentsDialogBase::layoutControls(const QString& codeCaption, QLabel* helpLine)
{
    CodeLabel->setText(codeCaption);
    auto* grid = new QGridLayout;
    grid->addWidget(FromCheck, 0, 0, 1, 2);
    grid->addWidget(FromLabel, 1, 0);
    grid->addWidget(FromPicker, 1, 1);
    grid->addWidget(ToLabel, 2, 0);
    grid->addWidget(ToPicker, 2, 1);
    grid->addWidget(CustomerCheck, 3, 0, 1, 2);
    grid->addWidget(CodeLabel, 4, 0);
    auto* code = new QHBoxLayout;
    code->addWidget(ClientCodeEdit);
    code->addWidget(ClientListBtn);
    code->addWidget(NameLabel, 1);
    grid->addLayout(code, 4, 1);
    grid->addWidget(Navigator, 5, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    if (helpLine)
        buttons->addWidget(helpLine);
    buttons->addStretch();
    for (QPushButton* b : {PrintBtn, PreviewBtn, ExitBtn})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(600, 300);
}

void PaymentsDialogBase::resetDates()
{
    ToPicker->setDate(sys::today());
    FromPicker->setDate(sys::today().addDays(-365));
}

void PaymentsDialogBase::FromCheckClick()
{
    const bool on = FromCheck->isChecked();
    FromPicker->setVisible(on);
    FromPicker->setEnabled(on);
    FromLabel->setVisible(on);
    if (on)
        FromPicker->setDate(sys::today().addDays(-365));
}

void PaymentsDialogBase::showCustomerControls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{CodeLabel, ClientCodeEdit, ClientListBtn, NameLabel, Navigator})
        w->setVisible(on);
}

void PaymentsDialogBase::CustomerCheckClick()
{
    showCustomerControls(CustomerCheck->isChecked());
}

PaymentsPeriod PaymentsDialogBase::period() const
{
    PaymentsPeriod p;
    p.coyCode = iCoyCode;
    p.fromDate = FromCheck->isChecked();
    p.from = FromPicker->date();
    p.to = ToPicker->date();
    p.oneCustomer = CustomerCheck->isChecked();
    p.cliCode = ClientCodeEdit->text().trimmed();
    p.nameText = NameLabel->text();
    return p;
}

void PaymentsDialogBase::PreviewBtnClick()
{
    if (!report::Preview::refuseIfOpen(kPaymentsCaption, DebtorsPreviewActiveText))
        previewReport([this] { return build(); }, kPaymentsCaption);
}

void PaymentsDialogBase::PrintBtnClick()
{
    if (!report::Preview::refuseIfOpen(kPaymentsCaption, DebtorsPreviewActiveText))
        printReport([this] { return build(); });
}

void PaymentsDialogBase::ExitBtnClick()
{
    exitUnlessPreviewing(kPaymentsCaption, stillActiveText());
}

// ---- payments ledger dialog ----

TPaymentsReportForm::TPaymentsReportForm(QWidget* parent) : PaymentsDialogBase(parent, QStringLiteral("PaymentsReportForm"))
{
    setWindowTitle(QStringLiteral("Generate Payments Report"));
    setHelpContext(1350);
    FromLabel->setText(QStringLiteral("&From"));
    ToLabel->setText(QStringLiteral("&To"));
    PrintBtn->setText(QStringLiteral("Print"));
    layoutControls(QStringLiteral("Customer code :"), nullptr);
}

void TPaymentsReportForm::FormActivate()
{
    try {
        setWindowTitle(QStringLiteral("Payment reports for :  ") + companyName());
        ClientCodeEdit->setText(currentCustomerCode());
    } catch (const db::Error& e) {
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
    resetDates();
    FromCheck->setChecked(false);
    FromCheckClick();
    CustomerCheck->setChecked(false);
    CustomerCheckClick();
}

void TPaymentsReportForm::ClientCodeEditChange()
{
    if (ClientCodeEdit->text().trimmed().isEmpty()) {
        NameLabel->clear();
        return;
    }
    try {
        const QVariantMap customer = showFoundCustomer(NotFoundText);
        if (!customer.isEmpty() && customer.value(QStringLiteral("CANBILL")).toInt() != 1)
            NameLabel->setText(NameLabel->text() + QStringLiteral(" is closed."));
    } catch (const db::Error& e) {
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
}

report::Document TPaymentsReportForm::build()
{
    return buildPayReport(connection(), period());
}

void openPaymentsReport(QWidget* parent, int coyCode)
{
    TPaymentsReportForm dialog(parent);
    dialog.iCoyCode = coyCode;
    ui::showModal(dialog);
}

} // namespace debtors
