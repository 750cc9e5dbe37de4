// The financial reports' write-off report dialog.
#include "debtors/WriteOffDiaForm.h"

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
#include "shell/LinkKeys.h"

namespace debtors {

TWriteOffDiaForm::TWriteOffDiaForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("WriteOffDiaForm"))
{
    setWindowTitle(QStringLiteral("Client write offs for  "));
    setHelpContext(900);
    auto longDate = [this] {
        auto* d = new QDateEdit(this);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
        return d;
    };
    BetweenDatePicker = longDate();
    AndDatePicker = longDate();
    SelectedCustomerCheck = new QCheckBox(QStringLiteral("Selected customer"), this);
    CustCodeLabel = new QLabel(QStringLiteral("Customer code :"), this);
    CustomerEdit = new ui::CodeBox(this);
    ui::fitToColumn(CustomerEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    CustNameLabel = new QLabel(this);
    CustPickBtn = new QToolButton(this);
    CustPickBtn->setText(QStringLiteral("..."));
    CustNavigator = customerNavigator(this, {.coyCode = &iCoyCode,
                                             .connection = [this] { return hasConnection() ? &connection() : nullptr; },
                                             .current = [this] { return CustomerEdit->text(); },
                                             .show = [this](const QString& code) { showCustomer(code); }});
    PrintBtn = new QPushButton(QStringLiteral("Print"), this);
    PreviewBtn = new QPushButton(QStringLiteral("Preview"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    for (QPushButton* b : {PrintBtn, PreviewBtn, ExitBtn})
        b->setAutoDefault(false);

    connect(SelectedCustomerCheck, &QCheckBox::clicked, this, [this] { SelectedCustomerClick(); });
    connect(CustomerEdit, &QLineEdit::textChanged, this, [this] { CustomerEditChange(); });
    connect(CustPickBtn, &QToolButton::clicked, this, [this] { CustPickBtnClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Between :"), this), 0, 0);
    g->addWidget(BetweenDatePicker, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("and :"), this), 1, 0);
    g->addWidget(AndDatePicker, 1, 1, 1, 2);
    g->addWidget(SelectedCustomerCheck, 2, 0, 1, 3);
    g->addWidget(CustCodeLabel, 3, 0);
    auto* code = new QHBoxLayout;
    code->addWidget(CustomerEdit);
    code->addWidget(CustPickBtn);
    code->addWidget(CustNavigator);
    code->addStretch();
    g->addLayout(code, 3, 1, 1, 2);
    g->addWidget(CustNameLabel, 4, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {PrintBtn, PreviewBtn, ExitBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(new QLabel(QStringLiteral("F1 - help"), this));
    g->addLayout(buttons, 5, 0, 1, 3);
    g->setColumnStretch(2, 1);
    resize(480, 250);
}

void TWriteOffDiaForm::FormActivate()
{
    try {
        if (!connection().hasTable(QStringLiteral("WRITEOFF")) || !connection().hasTable(QStringLiteral("CLIENTS")))
            throw db::Error(QStringLiteral("missing table"));
        busName_ = connection()
                       .scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {iCoyCode})
                       .toString()
                       .trimmed();
        bHasWriteOffs = connection()
                            .scalar(QStringLiteral("SELECT COUNT(*) FROM WRITEOFF WHERE COYCODE = ?"), {QString::number(iCoyCode)})
                            .toInt()
                        > 0;
    } catch (const db::Error&) {
        ui::refuse(QStringLiteral("Unable to open all tables!"), ui::MessageKind::Error);
        close();
        return;
    }
    setWindowTitle(QStringLiteral("Client write offs for  ") + busName_);
    SelectedCustomerCheck->setChecked(false);
    bClientRpt = false;
    for (QWidget* w : std::initializer_list<QWidget*>{CustCodeLabel, CustomerEdit, CustNameLabel, CustPickBtn, CustNavigator})
        w->setVisible(false);
    AndDatePicker->setDate(sys::today());
    BetweenDatePicker->setDate(sys::today().addDays(-364));
}

void TWriteOffDiaForm::SelectedCustomerClick()
{
    const bool one = SelectedCustomerCheck->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{CustCodeLabel, CustomerEdit, CustNameLabel, CustPickBtn, CustNavigator})
        w->setVisible(one);
    bClientRpt = one;
    if (one) {
        const QString current = CustomerEdit->text().trimmed();
        showCustomer(current.isEmpty() && hasConnection() ? customerAt(connection(), iCoyCode, 0) : current);
    } else if (hasConnection()) {
        bHasWriteOffs = connection()
                            .scalar(QStringLiteral("SELECT COUNT(*) FROM WRITEOFF WHERE COYCODE = ?"), {QString::number(iCoyCode)})
                            .toInt()
                        > 0;
    }
}

void TWriteOffDiaForm::CustomerEditChange()
{
    const QString code = CustomerEdit->text().trimmed();
    if (!code.isEmpty())
        showCustomer(code);
}

// Shows the company's customer and whether it has write-offs to report.
void TWriteOffDiaForm::showCustomer(const QString& code)
{
    if (!hasConnection() || code.trimmed().isEmpty())
        return;
    try {
        const QString key = shell::linkKey(code.trimmed(), iCoyCode);
        const QVariant name = connection().scalar(QStringLiteral("SELECT FULLNAME FROM CLIENTS WHERE CLIENTCOY = ?"), {key});
        if (!name.isValid()) {
            CustNameLabel->setText(QStringLiteral("Client code not found."));
            bHasWriteOffs = false;
            return;
        }
        if (CustomerEdit->text().trimmed() != code.trimmed())
            CustomerEdit->setText(code.trimmed());
        CustNameLabel->setText(name.toString().trimmed());
        bHasWriteOffs = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM WRITEOFF WHERE CLIENTCOY = ?"), {key}).toInt() > 0;
    } catch (const db::Error& e) {
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
}

void TWriteOffDiaForm::CustPickBtnClick()
{
    customers::TClientListForm list(this);
    list.iCoyCode = iCoyCode;
    ui::showModal(list);
    if (list.bSelected)
        CustomerEdit->setText(list.CodeHolder);
}

WriteOffReportChoice TWriteOffDiaForm::choice() const
{
    WriteOffReportChoice c;
    c.iCoyCode = iCoyCode;
    c.sCliCode = bClientRpt ? CustomerEdit->text().trimmed() : QString();
    c.from = BetweenDatePicker->date();
    c.to = AndDatePicker->date();
    return c;
}

void TWriteOffDiaForm::run(bool preview)
{
    if (report::Preview::refuseIfOpen(WriteOffsCaption, QStringLiteral("The preview is already active.  Reselect it.")))
        return;
    if (!bHasWriteOffs) {
        ui::showMessage(QStringLiteral("No write offs entered."));
        return;
    }
    try {
        showWriteOffReport(TAllWriteOffsReport::build(connection(), choice()), preview, TAllWriteOffsReport::exports, this);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void TWriteOffDiaForm::PrintBtnClick()
{
    run(false);
}

void TWriteOffDiaForm::PreviewBtnClick()
{
    run(true);
}

void TWriteOffDiaForm::ExitBtnClick()
{
    if (report::Preview::refuseIfOpen(WriteOffsCaption, QStringLiteral("The preview is still active.  Close it.")))
        return;
    close();
}

void TWriteOffDiaForm::FormClose()
{
    closeConnection();
}

} // namespace debtors
