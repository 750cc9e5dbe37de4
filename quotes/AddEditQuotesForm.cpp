// The description and date prompt of a job estimate.
#include "quotes/AddEditQuotesForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/ui/Dialogs.h"

namespace quotes {

// Asks for the description and date of an estimate and tells the opener through bSaved whether
// they were confirmed. The opener fills the form with the setters, shows it and reads the values
// back. Save and Cancel raise leaving_ around their accept or reject, and FormCloseQuery allows
// closing only while it is raised.
TAddEditQuotesForm::TAddEditQuotesForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("AddEditQuotesForm"))
{
    setBackgroundColour(ui::WheatColour);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    DescMemo = new QPlainTextEdit(this);
    // Tab moves on to the date instead of entering a tab character in the text.
    DescMemo->setTabChangesFocus(true);
    DatePicker = new QDateEdit(this);
    DatePicker->setCalendarPopup(true);
    DatePicker->setDisplayFormat(QStringLiteral("d/MM/yyyy"));
    SaveBtn = new QPushButton(QStringLiteral("&Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    SaveBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Description"), this), 0, 0, Qt::AlignTop);
    grid->addWidget(DescMemo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Date"), this), 1, 0);
    grid->addWidget(DatePicker, 1, 1, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 2, 0, 1, 2);
    resize(460, 220);

    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

QString TAddEditQuotesForm::description() const
{
    return DescMemo->toPlainText();
}

void TAddEditQuotesForm::setDescription(const QString& text)
{
    DescMemo->setPlainText(text);
}

QDate TAddEditQuotesForm::date() const
{
    return DatePicker->date();
}

void TAddEditQuotesForm::setDate(const QDate& date)
{
    DatePicker->setDate(date);
}

void TAddEditQuotesForm::SaveBtnClick()
{
    // Trimmed only for the test: blanks alone are refused, but description() returns the text as
    // typed.
    if (description().trimmed().isEmpty()) {
        ui::showWarning(kMustIncludeDescription);
        return;
    }
    bSaved = true;
    // Raised before accept, because FormCloseQuery would otherwise refuse the close, and lowered
    // afterwards so the form is guarded again if it is reused.
    leaving_ = true;
    accept();
    leaving_ = false;
}

void TAddEditQuotesForm::CancelBtnClick()
{
    // Clears a true left by an earlier save when the same form is shown again.
    bSaved = false;
    leaving_ = true;
    reject();
    leaving_ = false;
}

bool TAddEditQuotesForm::FormCloseQuery()
{
    return leaving_;
}

} // namespace quotes
