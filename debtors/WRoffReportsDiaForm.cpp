// The job reports' write-off report dialog.
#include "debtors/WRoffReportsDiaForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>

#include "customers/ClientListForm.h"
#include "debtors/CustomerSteps.h"
#include "debtors/WriteOffReports.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace debtors {

TWRoffReportsDiaForm::TWRoffReportsDiaForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("WRoffReportsDiaForm"), ui::Placement::None)
{
    setWindowTitle(QStringLiteral("Generate Write Off Reports"));
    setHelpContext(1330);
    auto longDate = [this] {
        auto* d = new QDateEdit(this);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
        return d;
    };
    FromDateCheck = new QCheckBox(QStringLiteral("Enter 'From' &date"), this);
    FromLabel = new QLabel(QStringLiteral("&From"), this);
    FromDatePicker = longDate();
    FromLabel->setBuddy(FromDatePicker);
    auto* toLabel = new QLabel(QStringLiteral("&To"), this);
    ToDatePicker = longDate();
    toLabel->setBuddy(ToDatePicker);
    SelectCustomerCheck = new QCheckBox(QStringLiteral("Select customer"), this);
    CustCodeLabel = new QLabel(QStringLiteral("Customer code"), this);
    CustomerEdit = new ui::CodeBox(this);
    ui::fitToColumn(CustomerEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    CustNameLabel = new QLabel(this);
    CustPickBtn = new QToolButton(this);
    CustPickBtn->setText(QStringLiteral("..."));
    CustNavigator = customerNavigator(this, {.coyCode = &iCoyCode,
                                             .connection = [this] { return hasConnection() ? &connection() : nullptr; },
                                             .current = [this] { return CustomerEdit->text(); },
                                             .show = [this](const QString& code) { CustomerEdit->setText(code); }});
    PrintBtn = new QPushButton(QStringLiteral("&Print"), this);
    PreviewBtn = new QPushButton(QStringLiteral("Pre&View"), this);
    ExitBtn = new QPushButton(QStringLiteral("E&xit"), this);
    for (QPushButton* b : {PrintBtn, PreviewBtn, ExitBtn})
        b->setAutoDefault(false);
    setFunctionKeyButton(Qt::Key_Escape, ExitBtn);

    connect(FromDateCheck, &QCheckBox::toggled, this, [this] { showChoices(); });
    connect(SelectCustomerCheck, &QCheckBox::toggled, this, [this] { showChoices(); });
    connect(CustomerEdit, &QLineEdit::textChanged, this, [this] { CustomerEditChange(); });
    connect(CustPickBtn, &QToolButton::clicked, this, [this] { CustPickBtnClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto* g = new QGridLayout(this);
    g->addWidget(FromDateCheck, 0, 0, 1, 3);
    g->addWidget(FromLabel, 1, 0);
    g->addWidget(FromDatePicker, 1, 1, 1, 2);
    g->addWidget(toLabel, 2, 0);
    g->addWidget(ToDatePicker, 2, 1, 1, 2);
    g->addWidget(SelectCustomerCheck, 3, 0, 1, 3);
    g->addWidget(CustCodeLabel, 4, 0);
    auto* code = new QHBoxLayout;
    code->addWidget(CustomerEdit);
    code->addWidget(CustPickBtn);
    code->addWidget(CustNavigator);
    code->addStretch();
    g->addLayout(code, 4, 1, 1, 2);
    g->addWidget(CustNameLabel, 5, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {PrintBtn, PreviewBtn, ExitBtn})
        buttons->addWidget(b);
    g->addLayout(buttons, 6, 0, 1, 3);
    g->setColumnStretch(2, 1);
    resize(480, 280);
}

void TWRoffReportsDiaForm::FormActivate()
{
    try {
        connection();
        if (!connection().hasTable(QStringLiteral("WRITEOFF")) || !connection().hasTable(QStringLiteral("CLIENTS")))
            throw db::Error(QStringLiteral("missing table"));
    } catch (const db::Error&) {
        ui::refuse(QStringLiteral("Unable to open all tables!"), ui::MessageKind::Error);
        bCanClose = true;
        close();
        return;
    }
    FromDateCheck->setChecked(false);
    FromDatePicker->setDate(sys::today().addDays(-365));
    ToDatePicker->setDate(sys::today());
    SelectCustomerCheck->setChecked(false);
    // The company's own customers (a data folder may hold several companies).
    const QString current = CustomerEdit->text().trimmed();
    CustomerEdit->setText(current.isEmpty() ? customerAt(connection(), iCoyCode, 0) : current);
    CustomerEditChange();
    bCanClose = false;
    showChoices();
}

void TWRoffReportsDiaForm::showChoices()
{
    const bool dated = FromDateCheck->isChecked();
    FromLabel->setVisible(dated);
    FromDatePicker->setVisible(dated);
    const bool one = SelectCustomerCheck->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{CustCodeLabel, CustomerEdit, CustNameLabel, CustPickBtn, CustNavigator})
        w->setVisible(one);
}

void TWRoffReportsDiaForm::CustomerEditChange()
{
    const QString code = CustomerEdit->text().trimmed();
    if (code.isEmpty() || !hasConnection())
        return;
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT FULLNAME, CANBILL FROM CLIENTS WHERE COYCODE = :sCoy AND CLICODE = :sCli"));
        q.bind(QStringLiteral("sCoy"), QString::number(iCoyCode));
        q.bind(QStringLiteral("sCli"), code);
        q.open();
        bValidClient = !q.eof();
        if (!bValidClient)
            CustNameLabel->setText(QStringLiteral("Not found!"));
        else if (q.asInt(QStringLiteral("CANBILL")) == 0)
            CustNameLabel->setText(q.asString(QStringLiteral("FULLNAME")).trimmed() + QStringLiteral(" is closed."));
        else
            CustNameLabel->setText(q.asString(QStringLiteral("FULLNAME")).trimmed());
    } catch (const db::Error& e) {
        bValidClient = false;
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
}

void TWRoffReportsDiaForm::CustPickBtnClick()
{
    customers::TClientListForm list(this);
    list.iCoyCode = iCoyCode;
    list.SelectButton->setVisible(true);
    ui::showModal(list);
    if (list.bSelected)
        CustomerEdit->setText(list.CodeHolder);
}

WriteOffReportChoice TWRoffReportsDiaForm::choice() const
{
    WriteOffReportChoice c;
    c.iCoyCode = iCoyCode;
    c.sCliCode = SelectCustomerCheck->isChecked() ? CustomerEdit->text().trimmed() : QString();
    c.from = FromDateCheck->isChecked() ? FromDatePicker->date() : QDate();
    c.to = ToDatePicker->date();
    return c;
}

void TWRoffReportsDiaForm::run(bool preview)
{
    if (report::Preview::refuseIfOpen(WriteOffsCaption, QStringLiteral("The preview is already active.  Reselect it.")))
        return;
    const bool one = SelectCustomerCheck->isChecked();
    if (one && !bValidClient)
        return;
    try {
        report::Document doc = one ? TSelWriteOffsReportForm::build(connection(), choice())
                                   : TAllWriteOffsJCReport::build(connection(), choice());
        showWriteOffReport(std::move(doc), preview, one ? TSelWriteOffsReportForm::exports : TAllWriteOffsJCReport::exports,
                           this);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void TWRoffReportsDiaForm::PrintBtnClick()
{
    run(false);
}

void TWRoffReportsDiaForm::PreviewBtnClick()
{
    run(true);
}

void TWRoffReportsDiaForm::ExitBtnClick()
{
    if (report::Preview::refuseIfOpen(WriteOffsCaption, QStringLiteral("The writes off preview is still active.  Close it.")))
        return;
    bCanClose = true;
    close();
}

bool TWRoffReportsDiaForm::FormCloseQuery()
{
    return bCanClose;
}

void TWRoffReportsDiaForm::FormClose()
{
    closeConnection();
}

} // namespace debtors
