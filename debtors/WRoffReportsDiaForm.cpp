// The job reports' write-off report dialog.
#include "debtors/WRoffReportsDiaForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "debtors/WriteOffReports.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace debtors {

TWRoffReportsDiaForm::TWRoffReportsDiaForm(QWidget* parent)
    : WriteOffReportDialog(parent, QStringLiteral("WRoffReportsDiaForm"), ui::Placement::None,
                           {QStringLiteral("Customer code"),
                            {QStringLiteral("&Print"), QStringLiteral("Pre&View"), QStringLiteral("E&xit")},
                            QStringLiteral("The writes off preview is still active.  Close it.")})
{
    setWindowTitle(QStringLiteral("Generate Write Off Reports"));
    setHelpContext(1330);
    FromDateCheck = new QCheckBox(QStringLiteral("Enter 'From' &date"), this);
    FromLabel = new QLabel(QStringLiteral("&From"), this);
    FromDatePicker = longDatePicker();
    FromLabel->setBuddy(FromDatePicker);
    auto* toLabel = new QLabel(QStringLiteral("&To"), this);
    ToDatePicker = longDatePicker();
    toLabel->setBuddy(ToDatePicker);
    SelectCustomerCheck = new QCheckBox(QStringLiteral("Select customer"), this);
    makeControls();
    setFunctionKeyButton(Qt::Key_Escape, ExitBtn);

    connect(FromDateCheck, &QCheckBox::toggled, this, [this] { showChoices(); });
    connect(SelectCustomerCheck, &QCheckBox::toggled, this, [this] { showChoices(); });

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
    if (!openTables())
        return;
    FromDateCheck->setChecked(false);
    FromDatePicker->setDate(sys::today().addDays(-365));
    ToDatePicker->setDate(sys::today());
    SelectCustomerCheck->setChecked(false);
    // The company's own customers (a data folder may hold several companies).
    CustomerEdit->setText(currentCustomerCode());
    CustomerEditChange();
    bCanClose = false;
    showChoices();
}

void TWRoffReportsDiaForm::showChoices()
{
    const bool dated = FromDateCheck->isChecked();
    FromLabel->setVisible(dated);
    FromDatePicker->setVisible(dated);
    showCustomerControls(SelectCustomerCheck->isChecked());
}

void TWRoffReportsDiaForm::CustomerEditChange()
{
    const QString code = CustomerEdit->text().trimmed();
    if (code.isEmpty() || !hasConnection())
        return;
    try {
        const QVariantMap customer = showFoundCustomer(QStringLiteral("Not found!"));
        bValidClient = !customer.isEmpty();
        if (bValidClient && customer.value(QStringLiteral("CANBILL")).toInt() == 0)
            CustNameLabel->setText(CustNameLabel->text() + QStringLiteral(" is closed."));
    } catch (const db::Error& e) {
        bValidClient = false;
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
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

bool TWRoffReportsDiaForm::mayRun()
{
    // An unknown customer makes no report (its name line already says so).
    return !SelectCustomerCheck->isChecked() || bValidClient;
}

std::pair<report::Document, report::ExportFormats> TWRoffReportsDiaForm::buildReport()
{
    if (SelectCustomerCheck->isChecked())
        return {TSelWriteOffsReportForm::build(connection(), choice()), TSelWriteOffsReportForm::exports};
    return {TAllWriteOffsJCReport::build(connection(), choice()), TAllWriteOffsJCReport::exports};
}

bool TWRoffReportsDiaForm::FormCloseQuery()
{
    return bCanClose;
}

} // namespace debtors
