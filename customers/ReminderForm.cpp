// The contact reminders that are due.
#include "customers/ReminderForm.h"

#include <QCheckBox>
#include <QColor>
#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/CustomerForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/mail/EmailOrderForm.h"

namespace customers {

namespace {

// Lists a company's contacts whose reminder date is today or earlier and whose reminder text is
// filled in, and leads from the selected one to the customer's record or to an e-mail. Activation
// runs the query, and so does the return from the customer form, since the reminder may have
// changed there. iCoyCode must be set before activation. The grid reads from the query owned by
// reminders_, so the two are always released in that order.
const QColor SkyBlue(166, 202, 240);

} // namespace

TReminderForm::TReminderForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ReminderForm"), ui::Placement::Position)
{
    setHelpContext(595);
    // These flags leave a title bar without a close button, so the Exit button is the visible way
    // out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(820, 460);
    auto* outer = new QVBoxLayout(this);
    Grid = new ui::DataGrid(this);
    // BIRTHDAY holds the date the reminder is due and NOTES its text; the query filters on both.
    Grid->setColumns({{QStringLiteral("CONTCODE"), QStringLiteral("Contact code"), 80},
                      {QStringLiteral("FIRSTNAME"), QStringLiteral("First name"), 100},
                      {QStringLiteral("LASTNAME"), QStringLiteral("Last name"), 110},
                      {QStringLiteral("NOTES"), QStringLiteral("Notes"), 200, 120},
                      {QStringLiteral("EMAIL"), QStringLiteral("Email"), 150},
                      {QStringLiteral("DDI"), QStringLiteral("Phone"), 90},
                      {QStringLiteral("BIRTHDAY"), QStringLiteral("Due date"), 80}});
    Grid->setRowColour([](const QVariantMap& row) -> std::optional<QColor> {
        // Colours every other row: numbers 1, 3 and 5 are blue, while 2 and 4 keep the grid's own
        // colour. ROWNUMBER comes from the query and is not a visible column.
        if (row.value(QStringLiteral("ROWNUMBER")).toInt() % 2 == 1)
            return SkyBlue;
        return std::nullopt;
    });
    outer->addWidget(Grid, 1);
    auto* buttons = new QHBoxLayout;
    Navigator = new ui::RecordNavigator(this, Grid);
    ContactBtn = new QPushButton(QStringLiteral("Contact"), this);
    ContactBtn->setToolTip(QStringLiteral("Maintain customer records - including email addresses"));
    EmailBtn = new QPushButton(QStringLiteral("Email"), this);
    EmailBtn->setToolTip(QStringLiteral("Email message to selected client"));
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    buttons->addWidget(Navigator);
    buttons->addStretch();
    for (QPushButton* b : {ContactBtn, EmailBtn, ExitBtn})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    connect(ContactBtn, &QPushButton::clicked, this, [this] { ContactBtnClick(); });
    connect(EmailBtn, &QPushButton::clicked, this, [this] { EmailBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
}

TReminderForm::~TReminderForm() = default;

void TReminderForm::FormActivate()
{
    try {
        connection();
        runReminderQuery();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TReminderForm::FormClose()
{
    // Detach the grid first, then drop the query, then close the connection the query was using.
    Grid->clearSource();
    reminders_.reset();
    closeConnection();
}

// Database errors pass through to the caller; both callers in this form catch and show them. Each
// run starts again at the first row, whatever was selected before.
void TReminderForm::runReminderQuery()
{
    Grid->clearSource();
    reminders_ = std::make_unique<db::Query>(connection());
    // The numbering uses the same order as the final ORDER BY, so the numbers run 1, 2, 3 down the
    // list and the row colours alternate. Change both orders together.
    reminders_->add(QStringLiteral("SELECT C.*, ROW_NUMBER() OVER (ORDER BY C.BIRTHDAY, C.CONTCODE) AS ROWNUMBER"));
    reminders_->add(QStringLiteral("FROM CONTACTS C"));
    reminders_->add(QStringLiteral("WHERE C.COYCODE =:iCoyCode"));
    // ISO dates sort as text in date order. With 2024-03-10 as today, 2024-03-05 and 2024-03-10
    // are listed and 2024-03-11 is not. A null date fails the comparison and drops out too.
    reminders_->add(QStringLiteral("AND C.BIRTHDAY <> '' AND C.BIRTHDAY <=:dToday"));
    // Leaves out null notes and notes made up only of blanks.
    reminders_->add(QStringLiteral("AND TRIM(COALESCE(C.NOTES, '')) <> ''"));
    reminders_->add(QStringLiteral("ORDER BY C.BIRTHDAY, C.CONTCODE"));
    reminders_->bind(QStringLiteral(":iCoyCode"), iCoyCode);
    reminders_->bind(QStringLiteral(":dToday"), sys::today().toString(Qt::ISODate));
    reminders_->open();
    Grid->setSource(reminders_.get());
    // With an empty list no row becomes current, and the Contact and Email buttons then do
    // nothing.
    if (!Grid->isEmpty())
        Grid->setCurrentRow(0);
}

void TReminderForm::ContactBtnClick()
{
    if (Grid->currentRow() < 0)
        return;
    TCustomerForm hub(this);
    // The codes are handed over before the form is shown, which blocks here until it is closed.
    hub.sCliCode = Grid->currentValue(QStringLiteral("CLICODE")).toString().trimmed();
    hub.iCoyCode = iCoyCode;
    hub.bFromJob = false;
    hub.bFromClList = false;
    ui::showModal(hub);
    // A reminder moved on or cleared in the customer's contacts drops out.
    try {
        runReminderQuery();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TReminderForm::EmailBtnClick()
{
    if (Grid->currentRow() < 0)
        return;
    mail::TEmailOrderForm sender(this);
    sender.iCoyCode = iCoyCode;
    // May be empty when the contact has no address; the form opens all the same.
    sender.sEmailAddress = Grid->currentValue(QStringLiteral("EMAIL")).toString().trimmed();
    sender.sFileLoc.clear();
    sender.sType = QStringLiteral("CONREM");
    sender.bUseStandText = false;
    // The reminder text goes into both sText and the visible body, so the user sees it and can
    // change it before sending.
    sender.sText = Grid->currentValue(QStringLiteral("NOTES")).toString();
    sender.SubjectEdit->setText(kReminderSubject);
    sender.BodyMemo->setPlainText(sender.sText);
    sender.RetainCheck->setVisible(true);
    ui::showModal(sender);
}

void TReminderForm::ExitBtnClick()
{
    close();
}

} // namespace customers
