// The new-rates dialog of a staff member.
#include "jobs/NewEmployeeForm.h"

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

namespace jobs {

// Collects the unit rates and start date of a new rate row and tells the caller through bCanSave
// and the dialog result whether they may be used; it writes nothing to the database itself. The
// caller sets dUnit before activation, which builds the hint from it and enables Save only when it
// is not zero. Save then checks the boxes and closes the dialog only if they pass. The hint rounds
// the units to a whole number, so 4.0 is shown as 4.
QString unitRateHint(double unitsPerHour)
{
    return QStringLiteral("Divide the hourly rate by ") + QString::number(unitsPerHour, 'f', 0) + QLatin1Char(' ')
           + QStringLiteral("for unit charge and cost rates.");
}

TNewEmployeeForm::TNewEmployeeForm(QWidget* parent)
    : RateEntryForm(parent, QStringLiteral("NewEmployeeForm"),
                    {QStringLiteral("Normal time :  Unit c&ost Rate [*] - excl G.S.T."),
                     QStringLiteral("Unit ch&arge Rate [*] - excl G.S.T."), QStringLiteral("Start &Date [*]"),
                     QStringLiteral("Overtime :  Unit cost rate (excl. G.S.T.)"),
                     QStringLiteral("Unit charge rate (excl. G.S.T.)"),
                     QStringLiteral("Double time :  Unit cost rate (excl G.S.T.)"),
                     QStringLiteral("Unit charge rate (excl G.S.T.)")})
{
    setWindowTitle(QStringLiteral("New staff member rates"));
    // The overtime and double-time boxes pass the checks with this value, but the two normal-time
    // boxes do not, as they must be above zero.
    for (ui::NumberBox* box : {CostRateEdit, ChargeRateEdit, OTCostEdit, OTChargeEdit, DTCostEdit, DTChargeEdit})
        box->setText(QStringLiteral("0.00"));
    StartDatePicker->setDate(sys::today());
    SaveBitBtn = new QPushButton(QStringLiteral("Save F4"), this);
    SaveBitBtn->setDefault(true);
    CancelBitBtn = new QPushButton(QStringLiteral("Cancel F5"), this);
    connect(SaveBitBtn, &QPushButton::clicked, this, [this] { SaveBitBtnClick(); });
    connect(CancelBitBtn, &QPushButton::clicked, this, [this] { CancelBitBtnClick(); });
    setFunctionKeyButton(Qt::Key_F4, SaveBitBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelBitBtn);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBitBtn);
    buttons->addWidget(CancelBitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NameLabel);
    layout->addLayout(RatesLayout);
    layout->addWidget(HintLabel);
    layout->addLayout(buttons);
}

void TNewEmployeeForm::FormActivate()
{
    bCanSave = false;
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
    // A direct call follows the same rule as a click: with dUnit at 0 nothing is checked or
    // accepted.
    if (!SaveBitBtn->isEnabled())
        return;
    // Starts as passed and is withdrawn by a failed check, so a missing cost rate and a missing
    // charge rate are both reported in one attempt.
    bCanSave = true;
    // A required rate must be filled in, numeric and above zero: 0.01 passes, while 0.00 and an
    // empty box fail.
    const auto positive = [](ui::NumberBox* box) {
        bool ok = false;
        const double value = box->number(&ok);
        return !box->text().trimmed().isEmpty() && ok && value > 0;
    };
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
        // Warns only while nothing has failed yet, so two bad boxes give one message, and a
        // missing normal rate gives none here.
        if (!ok && bCanSave) {
            ui::showWarning(ui::NotANumberPartText);
            bCanSave = false;
        }
    }
    if (bCanSave)
        done(QDialog::Accepted);
}

void TNewEmployeeForm::CancelBitBtnClick()
{
    bCanSave = false;
    done(QDialog::Rejected);
}

} // namespace jobs
