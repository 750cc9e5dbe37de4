// The system settings hub.
#include "shell/CBSetupForm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashbook/BankMainForm.h"
#include "jobs/POSServiceForm.h"
#include "jobs/SetServiceForm.h"
#include "layouts/InvoiceFormatForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "shell/CBValidationForm.h"
#include "shell/CBWizardForm.h"
#include "shell/QORControlForm.h"
#include "shell/ValidationForm.h"

namespace shell {

TCBSetupForm::TCBSetupForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("CBSetupForm"), ui::Placement::PositionAndState)
{
    setHelpContext(70);
    setBackgroundColour(ui::HubColour);
    resize(420, 640);
    auto* outer = new QVBoxLayout(this);
    auto* picture = new QLabel(QStringLiteral("System settings"), this);
    picture->setAlignment(Qt::AlignCenter);
    QFont big = picture->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    picture->setFont(big);
    outer->addWidget(picture);
    struct Def {
        QString caption;
        void (TCBSetupForm::*handler)();
    };
    // Forms of areas that are not part of the program yet stay visible and disabled.
    const QList<Def> defs = {
        {QStringLiteral("Company Control"), &TCBSetupForm::CompanyControlBtnClick},
        {QStringLiteral("Divisions / Accounts"), &TCBSetupForm::DivisionsBtnClick},
        {QStringLiteral("Bank settings"), &TCBSetupForm::BankSettingsBtnClick},
        {QStringLiteral("Format invoices and statements"), &TCBSetupForm::FormatInvoicesBtnClick},
        {QStringLiteral("Job settings"), &TCBSetupForm::JobSettingsBtnClick},
        {QStringLiteral("Booking reasons"), &TCBSetupForm::BookingReasonsBtnClick},
        {QStringLiteral("Standard services"), &TCBSetupForm::StandardServicesBtnClick},
        {QStringLiteral("Back"), &TCBSetupForm::BackBtnClick},
    };
    for (const Def& def : defs) {
        auto* b = new ui::TouchButton(def.caption, this);
        b->setAutoDefault(false);
        b->setEnabled(def.handler != nullptr);
        if (def.handler)
            connect(b, &QPushButton::clicked, this, [this, handler = def.handler] { (this->*handler)(); });
        outer->addWidget(b);
        buttons_.insert(def.caption, b);
        captions_ << def.caption;
    }
    outer->addStretch();
    auto* status = new QLabel(QStringLiteral("If setting up for the first time, follow the sequence shown."), this);
    status->setFrameShape(QFrame::Panel);
    outer->addWidget(status);
}

TCBSetupForm::~TCBSetupForm() = default;

void TCBSetupForm::FormActivate()
{
    setWindowTitle(QStringLiteral("Quillfens Gearwell - System settings."));
    if (hasConnection())
        return;
    try {
        connection();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TCBSetupForm::FormClose()
{
    closeConnection();
}

void TCBSetupForm::CompanyControlBtnClick()
{
    TQORControlForm form(this);
    ui::showModal(form);
}

void TCBSetupForm::DivisionsBtnClick()
{
    TCBValidationForm form(this);
    ui::showModal(form);
}

void TCBSetupForm::BankSettingsBtnClick()
{
    cashbook::TBankMainForm form(this);
    form.setWindowTitle(BankSetupCaption);
    form.bLinkActive = true;
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBSetupForm::FormatInvoicesBtnClick()
{
    layouts::TInvoiceFormatForm form(this);
    form.setWindowTitle(QStringLiteral("Modify invoice and statement headers."));
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBSetupForm::JobSettingsBtnClick()
{
    TValidationForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBSetupForm::BookingReasonsBtnClick()
{
    jobs::TPOSServiceForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBSetupForm::StandardServicesBtnClick()
{
    jobs::TSetServiceForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCBSetupForm::BackBtnClick()
{
    done(QDialog::Accepted);
}

} // namespace shell
