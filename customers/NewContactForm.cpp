// TNewContactForm: always adding; status bar with the mode and today's date.
#include "customers/NewContactForm.h"

#include <QDate>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QStatusBar>

#include "platform/db/Connection.h"
#include "platform/system/Clock.h"

namespace customers {

// Turns the contact entry form into one that adds, with a status bar below the inherited controls
// for the mode and the day.
TNewContactForm::TNewContactForm(QWidget* parent)
    : ContactEntryForm(parent, QStringLiteral("NewContactForm"), QStringLiteral("Reminder date :"))
{
    bAppending = true;
    StatusBar1 = new QStatusBar;
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel;
    StatusPanel1 = new QLabel;
    StatusBar1->addWidget(StatusPanel0, 1);
    StatusBar1->addWidget(StatusPanel1, 1);
    layout()->addWidget(StatusBar1);
}

TNewContactForm::~TNewContactForm() = default;

void TNewContactForm::prepare()
{
    // Set anew at each preparation, so a form used again is back in adding mode.
    bAppending = true;
    bEditing = false;
    connection();
    StatusPanel0->setText(QStringLiteral("Adding contact"));
    // Read here rather than in the constructor, so the day is current; the month name follows the
    // system's language.
    StatusPanel1->setText(QLocale::system().toString(sys::today(), QStringLiteral("d MMMM yyyy")));
}

QString TNewContactForm::caption()
{
    return QStringLiteral("New contact.");
}

void TNewContactForm::FormClose()
{
    closeConnection();
}

} // namespace customers
