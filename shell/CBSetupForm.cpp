// The system settings hub.
#include "shell/CBSetupForm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/CBValidationForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScreenRegistry.h"
#include "shell/CBWizardForm.h"
#include "shell/QORControlForm.h"

namespace shell {

// Builds the settings hub from a table of captions and handler pointers, so that a row in the
// table is enough to give a button its text, position and click. Two handlers show their own form
// modally; the others, apart from the closing one, open a screen by its registered name and pass
// iCoyCode. The caller sets iCoyCode after construction, and the handlers read it at the click.
// The connection is opened on activation and released on closing.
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
    // The caption serves as button text and as look-up key, so it must be unique here. The hash
    // keeps no order, which is why captions_ records the layout order separately.
    for (const Def& def : defs) {
        auto* b = new ui::TouchButton(def.caption, this);
        b->setAutoDefault(false);
        b->setEnabled(def.handler != nullptr);
        // The handler is copied into the lambda because defs ends with the constructor, long
        // before a click.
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
    // Activation can come again, for instance after a settings form closes, so an open connection
    // is kept. After a failure the hub stays up and a later activation tries again.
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
    company::TCBValidationForm form(this);
    ui::showModal(form);
}

void TCBSetupForm::BankSettingsBtnClick()
{
    ui::ScreenContext context(this, iCoyCode);
    context.caption = BankSetupCaption;
    ui::openScreen(QStringLiteral("Bank settings"), context);
}

void TCBSetupForm::FormatInvoicesBtnClick()
{
    // The screen name is a look-up key and need not match the button's caption.
    ui::openScreen(QStringLiteral("Invoice headers"), this, iCoyCode);
}

void TCBSetupForm::JobSettingsBtnClick()
{
    ui::openScreen(QStringLiteral("Workshop settings"), this, iCoyCode);
}

void TCBSetupForm::BookingReasonsBtnClick()
{
    ui::openScreen(QStringLiteral("Booking reasons"), this, iCoyCode);
}

void TCBSetupForm::StandardServicesBtnClick()
{
    ui::openScreen(QStringLiteral("Standard services"), this, iCoyCode);
}

void TCBSetupForm::BackBtnClick()
{
    // The control panel ignores this result and reads its control record again however the hub was
    // closed.
    done(QDialog::Accepted);
}

} // namespace shell
