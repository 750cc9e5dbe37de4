// The financial reports' write-off report dialog.
#include "debtors/WriteOffDiaForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "customers/LinkKeys.h"
#include "debtors/WriteOffReports.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace debtors {

TWriteOffDiaForm::TWriteOffDiaForm(QWidget* parent)
    : WriteOffReportDialog(parent, QStringLiteral("WriteOffDiaForm"), ui::Placement::Position,
                           {QStringLiteral("Customer code :"),
                            {QStringLiteral("Print"), QStringLiteral("Preview"), QStringLiteral("Exit")},
                            QStringLiteral("The preview is still active.  Close it.")})
{
    setWindowTitle(QStringLiteral("Client write offs for  "));
    setHelpContext(900);
    BetweenDatePicker = longDatePicker();
    AndDatePicker = longDatePicker();
    SelectedCustomerCheck = new QCheckBox(QStringLiteral("Selected customer"), this);
    makeControls();

    connect(SelectedCustomerCheck, &QCheckBox::clicked, this, [this] { SelectedCustomerClick(); });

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

bool TWriteOffDiaForm::companyHasWriteOffs()
{
    return connection()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM WRITEOFF WHERE COYCODE = ?"), {QString::number(iCoyCode)})
               .toInt()
           > 0;
}

void TWriteOffDiaForm::FormActivate()
{
    QString busName;
    if (!openTables([&] {
            busName = companyName();
            bHasWriteOffs = companyHasWriteOffs();
        }))
        return;
    setWindowTitle(QStringLiteral("Client write offs for  ") + busName);
    SelectedCustomerCheck->setChecked(false);
    bClientRpt = false;
    showCustomerControls(false);
    AndDatePicker->setDate(sys::today());
    BetweenDatePicker->setDate(sys::today().addDays(-364));
}

void TWriteOffDiaForm::SelectedCustomerClick()
{
    const bool one = SelectedCustomerCheck->isChecked();
    showCustomerControls(one);
    bClientRpt = one;
    if (one)
        showCustomer(currentCustomerCode());
    else if (hasConnection())
        bHasWriteOffs = companyHasWriteOffs();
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
        const QVariantMap customer = findCustomer(code);
        if (customer.isEmpty()) {
            CustNameLabel->setText(QStringLiteral("Client code not found."));
            bHasWriteOffs = false;
            return;
        }
        if (CustomerEdit->text().trimmed() != code.trimmed())
            CustomerEdit->setText(code.trimmed());
        CustNameLabel->setText(customer.value(QStringLiteral("FULLNAME")).toString().trimmed());
        const QString key = customers::linkKey(code.trimmed(), iCoyCode);
        bHasWriteOffs = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM WRITEOFF WHERE CLIENTCOY = ?"), {key}).toInt() > 0;
    } catch (const db::Error& e) {
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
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

bool TWriteOffDiaForm::mayRun()
{
    if (bHasWriteOffs)
        return true;
    ui::showMessage(QStringLiteral("No write offs entered."));
    return false;
}

std::pair<report::Document, report::ExportFormats> TWriteOffDiaForm::buildReport()
{
    return {TAllWriteOffsReport::build(connection(), choice()), TAllWriteOffsReport::exports};
}

} // namespace debtors
