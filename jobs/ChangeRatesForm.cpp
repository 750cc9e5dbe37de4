// The change-rates dialog of a staff member.
#include "jobs/ChangeRatesForm.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "jobs/CodeTables.h"
#include "jobs/NewEmployeeForm.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/WriteFailure.h"

namespace jobs {

namespace {

// Lets the user step through a staff member's rate rows and save changed rates for the one shown.
// The opener has to supply sFullName, dUnit, Rates, Database and RatesGrid; FormActivate then
// checks dUnit and fills the fields. Moving to another row, F5 and Cancel all run loadRates, which
// replaces typed figures with the stored ones. OK reads the fields, passes them to
// changeStaffRates and closes the dialog only on success.
const QString kNotSaved = QStringLiteral("New rates were not saved. Try again.");

} // namespace

TChangeRatesForm::TChangeRatesForm(QWidget* parent)
    : RateEntryForm(parent, QStringLiteral("ChangeRatesForm"),
                    {QStringLiteral("Normal time :  Unit &Cost - excl G.S.T."), QStringLiteral("Unit Ch&arge - excl G.S.T."),
                     QStringLiteral("Start &Date"), QStringLiteral("Overtime : Unit cost - excl G.S.T."),
                     QStringLiteral("Unit charge - excl G.S.T."), QStringLiteral("Double time : Unit cost - excl G.S.T."),
                     QStringLiteral("Unit charge - excl G.S.T.")})
{
    setWindowTitle(QStringLiteral("Change Employee Rates"));
    OkBitBtn = new QPushButton(QStringLiteral("OK F4"), this);
    OkBitBtn->setDefault(true);
    CancelBitBtn = new QPushButton(QStringLiteral("Cancel F5"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Exit"), this);
    connect(OkBitBtn, &QPushButton::clicked, this, [this] { OkBitBtnClick(); });
    connect(CancelBitBtn, &QPushButton::clicked, this, [this] { CancelBitBtnClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    // The opener hands the grid over after the dialog is made. The buttons step as the grid's
    // keys do: the last row by a seek, never by counting the rows.
    Navigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int step) {
        // The grid is looked up at each step, not when the navigator is made; until there is one,
        // a step does nothing.
        if (RatesGrid)
            ui::RecordNavigator::stepGrid(RatesGrid, step);
    }));
    // After a move the fields must follow the new row; otherwise OK would save the old row's
    // figures under the new row's record.
    Navigator->setMoved([this] { loadRates(); });
    FirstButton = Navigator->FirstButton;
    PriorButton = Navigator->PriorButton;
    NextButton = Navigator->NextButton;
    LastButton = Navigator->LastButton;
    auto* nav = new QHBoxLayout;
    nav->addWidget(Navigator);
    nav->addStretch();

    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Staff member :"), this));
    name->addWidget(NameLabel, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBitBtn);
    buttons->addWidget(CancelBitBtn);
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addLayout(nav);
    layout->addLayout(RatesLayout);
    layout->addWidget(HintLabel);
    layout->addLayout(buttons);
}

void TChangeRatesForm::FormActivate()
{
    // A unit rate of 0 blocks saving: with OK disabled F4 is refused too, while the rates can
    // still be viewed and stepped through.
    if (dUnit != 0) {
        HintLabel->setText(unitRateHint(dUnit));
        OkBitBtn->setEnabled(true);
    } else {
        HintLabel->setText(QStringLiteral("No unit charge rate set. Do so in Company Control."));
        OkBitBtn->setEnabled(false);
    }
    loadRates();
}

void TChangeRatesForm::loadRates()
{
    NameLabel->setText(sFullName);
    // Without a current row the name is still shown, but the rate fields keep what they held
    // before.
    if (!Rates || Rates->eof())
        return;
    const auto money = [this](const char* f) {
        return sys::moneyText(Rates->asDouble(QString::fromLatin1(f)));
    };
    CostRateEdit->setText(money("COSTRATE"));
    ChargeRateEdit->setText(money("CHRATE"));
    OTCostEdit->setText(money("OTCOST"));
    OTChargeEdit->setText(money("OTCHARGE"));
    DTCostEdit->setText(money("DTCOST"));
    DTChargeEdit->setText(money("DTCHARGE"));
    StartDatePicker->setDate(Rates->asDate(QStringLiteral("STARTDATE")));
}

void TChangeRatesForm::RatesNavigatorClick(Move move)
{
    switch (move) {
    case Move::First:
        Navigator->first();
        break;
    case Move::Prior:
        Navigator->prior();
        break;
    case Move::Next:
        Navigator->next();
        break;
    case Move::Last:
        Navigator->last();
        break;
    }
}

void TChangeRatesForm::keyPressEvent(QKeyEvent* event)
{
    // Only the bare keys are taken. Alt+F4 carries a modifier and goes on to the base class, so
    // closing the window is not mistaken for OK.
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_F4 || event->key() == Qt::Key_F5)) {
        FormKeyDown(event->key());
        return;
    }
    RateEntryForm::keyPressEvent(event);
}

// F5 puts the stored rates back and leaves the dialog open, whereas the Cancel button closes it as
// well.
void TChangeRatesForm::FormKeyDown(int key)
{
    if (key == Qt::Key_F4 && OkBitBtn->isEnabled())
        OkBitBtnClick();
    else if (key == Qt::Key_F5)
        loadRates();
}

void TChangeRatesForm::OkBitBtnClick()
{
    // Both the button and F4 lead here, so the method checks for itself that saving is allowed and
    // that the rows and the database are set.
    if (!OkBitBtn->isEnabled() || !Rates || !Database)
        return;
    try {
        // One flag per amount field: all six are read first, and a single unreadable one stops the
        // save before anything is written.
        bool ok[6] = {};
        jobs::StaffRates rates;
        rates.costRate = CostRateEdit->number(&ok[0]);
        rates.chargeRate = ChargeRateEdit->number(&ok[1]);
        rates.overtimeCost = OTCostEdit->number(&ok[2]);
        rates.overtimeCharge = OTChargeEdit->number(&ok[3]);
        rates.doubleTimeCost = DTCostEdit->number(&ok[4]);
        rates.doubleTimeCharge = DTChargeEdit->number(&ok[5]);
        rates.start = StartDatePicker->date();
        for (bool each : ok)
            if (!each)
                throw db::Error(ui::NotANumberPartText);
        // A row deleted on another workstation meanwhile is not saved either.
        if (!jobs::changeStaffRates(*Database, Rates->recordId(), rates))
            throw db::Error(kNotSaved);
    } catch (const db::Error& e) {
        // An unreadable figure and a failed write both end here. The dialog stays open with the
        // typed figures, so they can be corrected and saved again.
        ui::showWriteFailure(e, kNotSaved);
        return;
    }
    done(QDialog::Accepted);
}

void TChangeRatesForm::CancelBitBtnClick()
{
    loadRates();
    done(QDialog::Rejected);
}

// Closes without reloading; figures left in the fields are replaced when FormActivate next loads a
// row.
void TChangeRatesForm::BitBtn1Click()
{
    done(QDialog::Rejected);
}

} // namespace jobs
