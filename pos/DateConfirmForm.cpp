// The settlement date dialog of the EFTPOS start of day.
#include "pos/DateConfirmForm.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/system/Clock.h"
#include "platform/ui/LongDateBox.h"

namespace pos {

// Asks for a date and leaves the answer in bOk and dtSettleDate. Activation proposes a date,
// Accept stores the chosen one and closes the dialog as accepted, and both the Cancel button and
// the overridden reject() go through CancelBtnClick, so each of them leaves bOk false.
// dtSettleDate is written by Accept alone.
TDateConfirmForm::TDateConfirmForm(QWidget* parent)
    : Form(parent, {}, ui::Placement::None)
{
    // Naming the hints one by one leaves the title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Label1 = new QLabel(QStringLiteral("Transactions date:"), this);
    DateTimePicker1 = ui::longDateEdit(this);
    Label1->setBuddy(DateTimePicker1);
    AcceptBtn = new QPushButton(QStringLiteral("Accept"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    AcceptBtn->setDefault(true);
    connect(AcceptBtn, &QPushButton::clicked, this, [this] { AcceptBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(DateTimePicker1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AcceptBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    resize(420, 120);
}

void TDateConfirmForm::FormActivate()
{
    bOk = true;
    DateTimePicker1->setDate(sys::today().addDays(-1));
    DateTimePicker1->setFocus();
}

void TDateConfirmForm::AcceptBtnClick()
{
    bOk = true;
    dtSettleDate = DateTimePicker1->date();
    accept();
}

void TDateConfirmForm::CancelBtnClick()
{
    bOk = false;
    // Qualified with the base class because a plain reject() would call the override below, which
    // calls this method again without end.
    Form::reject();
}

void TDateConfirmForm::reject()
{
    CancelBtnClick();
}

} // namespace pos
