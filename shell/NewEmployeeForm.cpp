// The new-rates dialog of a staff member.
#include "shell/NewEmployeeForm.h"

#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

namespace shell {

// Collects a staff member's normal, overtime and double-time rates with a start date, and closes
// as accepted once they pass the checks. The constructor builds the boxes and ties the buttons and
// function keys to the click handlers. On activation `dUnit` decides between the divisor hint and
// a disabled Save, so it must be set before then. `bCanSave` carries the outcome: cleared on
// activation and on cancel, and left true by a save that passed.
QString unitRateHint(double unitsPerHour)
{
    return QStringLiteral("Divide the hourly rate by ") + QString::number(unitsPerHour, 'f', 0) + QLatin1Char(' ')
           + QStringLiteral("for unit charge and cost rates.");
}

TNewEmployeeForm::TNewEmployeeForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("NewEmployeeForm"))
{
    setWindowTitle(QStringLiteral("New staff member rates"));
    setBackgroundColour(ui::HubColour);
    NameLabel = new QLabel(this);
    HintLabel = new QLabel(this);
    // The starting 0.00 passes the overtime and double-time checks as it stands, but not those of
    // the two normal rates, which must be above zero.
    const auto rateBox = [this] {
        auto* box = new ui::NumberBox(this);
        box->setText(QStringLiteral("0.00"));
        return box;
    };
    CostRateEdit = rateBox();
    ChargeRateEdit = rateBox();
    StartDatePicker = new QDateEdit(sys::today(), this);
    StartDatePicker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    StartDatePicker->setCalendarPopup(true);
    OTCostEdit = rateBox();
    OTChargeEdit = rateBox();
    DTCostEdit = rateBox();
    DTChargeEdit = rateBox();
    SaveBitBtn = new QPushButton(QStringLiteral("Save F4"), this);
    SaveBitBtn->setDefault(true);
    CancelBitBtn = new QPushButton(QStringLiteral("Cancel F5"), this);
    connect(SaveBitBtn, &QPushButton::clicked, this, [this] { SaveBitBtnClick(); });
    connect(CancelBitBtn, &QPushButton::clicked, this, [this] { CancelBitBtnClick(); });
    setFunctionKeyButton(Qt::Key_F4, SaveBitBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelBitBtn);

    auto* form = new QFormLayout;
    // The ampersands give Alt+O, Alt+A and Alt+D, as QFormLayout makes the label the buddy of its
    // box.
    form->addRow(QStringLiteral("Normal time :  Unit c&ost Rate [*] - excl G.S.T."), CostRateEdit);
    form->addRow(QStringLiteral("Unit ch&arge Rate [*] - excl G.S.T."), ChargeRateEdit);
    form->addRow(QStringLiteral("Start &Date [*]"), StartDatePicker);
    form->addRow(QStringLiteral("Overtime :  Unit cost rate (excl. G.S.T.)"), OTCostEdit);
    form->addRow(QStringLiteral("Unit charge rate (excl. G.S.T.)"), OTChargeEdit);
    form->addRow(QStringLiteral("Double time :  Unit cost rate (excl G.S.T.)"), DTCostEdit);
    form->addRow(QStringLiteral("Unit charge rate (excl G.S.T.)"), DTChargeEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBitBtn);
    buttons->addWidget(CancelBitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NameLabel);
    layout->addLayout(form);
    layout->addWidget(HintLabel);
    layout->addLayout(buttons);
}

void TNewEmployeeForm::FormActivate()
{
    bCanSave = false;
    // Zero means no divisor is set, so no unit rate can be worked out and saving is blocked.
    if (dUnit != 0) {
        HintLabel->setText(unitRateHint(dUnit));
        SaveBitBtn->setEnabled(true);
    } else {
        HintLabel->setText(QStringLiteral("No unit charge rate set.  Do so in Company Control."));
        SaveBitBtn->setEnabled(false);
    }
}

void TNewEmployeeForm::SaveBitBtnClick()
{
    // A disabled button emits no click, but this handler can also be called directly, so the block
    // is repeated here.
    if (!SaveBitBtn->isEnabled())
        return;
    // Assumed true until a check below clears it.
    bCanSave = true;
    const auto positive = [](ui::NumberBox* box) {
        bool ok = false;
        const double value = box->number(&ok);
        return !box->text().trimmed().isEmpty() && ok && value > 0;
    };
    // Both normal rates are tested, so one press can show two warnings.
    if (!positive(CostRateEdit)) {
        ui::showWarning(QStringLiteral("Please enter a Cost Rate amount!"));
        bCanSave = false;
    }
    if (!positive(ChargeRateEdit)) {
        ui::showWarning(QStringLiteral("Please enter a Charge Rate amount!"));
        bCanSave = false;
    }
    // The overtime and double-time boxes must at least hold numbers (empty counts as 0).
    for (ui::NumberBox* box : {OTCostEdit, OTChargeEdit, DTCostEdit, DTChargeEdit}) {
        bool ok = false;
        box->number(&ok);
        // Testing `bCanSave` keeps this to one warning, and to none after a normal rate was
        // refused.
        if (!ok && bCanSave) {
            ui::showWarning(ui::NotANumberPartText);
            bCanSave = false;
        }
    }
    // Otherwise the dialog stays open with the entries kept for correction.
    if (bCanSave)
        done(QDialog::Accepted);
}

void TNewEmployeeForm::CancelBitBtnClick()
{
    bCanSave = false;
    done(QDialog::Rejected);
}

} // namespace shell
