// The service history of an item.
#include "customers/ServiceHistoryForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/ServiceItems.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

namespace customers {

// Shows the invoice lines of one service item under its registration, description and customer
// name. The opener fills item before activation; FormActivate copies the texts, runs
// openServiceHistory on the opener's connection and gives the result to the grid. The form owns
// the query but only borrows the connection, so closing frees the first and leaves the second
// alone. The grid must be detached whenever history_ is about to be replaced or freed.
TServiceHistoryForm::TServiceHistoryForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("ServiceHistoryForm"), ui::Placement::None)
{
    setWindowTitle(QStringLiteral("Service history."));
    setBackgroundColour(ui::HubColour);
    ItemCodeLabel = new QLabel(this);
    ItemDescLabel = new QLabel(this);
    CustomerLabel = new QLabel(this);
    QFont bold = ItemCodeLabel->font();
    bold.setBold(true);
    for (QLabel* label : {ItemCodeLabel, ItemDescLabel, CustomerLabel})
        label->setFont(bold);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({
        {.field = QStringLiteral("INVNUM"), .title = QStringLiteral("Invoice"), .width = 80},
        {.field = QStringLiteral("STOCKNO"), .title = QStringLiteral("Item code"), .width = 110},
        {.field = QStringLiteral("LINEDESC"), .title = QStringLiteral("Description"), .width = 300, .minWidth = 300},
        {.field = QStringLiteral("LINEUNITS"), .title = QStringLiteral("No. units"), .width = 80,
         .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
        {.field = QStringLiteral("LINEAMT"), .title = QStringLiteral("Amount"), .width = 90,
         .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
    });
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    auto* labels = new QHBoxLayout;
    labels->addWidget(ItemCodeLabel);
    labels->addWidget(ItemDescLabel);
    labels->addWidget(CustomerLabel, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(labels);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(720, 420);
}

TServiceHistoryForm::~TServiceHistoryForm() = default;

void TServiceHistoryForm::FormActivate()
{
    ItemCodeLabel->setText(item.regio);
    ItemDescLabel->setText(item.desc);
    setWindowTitle(QStringLiteral("Service history."));
    // With no connection the registration and description still show, but the grid and the
    // customer label are left as they were.
    if (!item.connection)
        return;
    try {
        db::Connection& connection = *item.connection;
        // Detached first, because the next assignment destroys the query of an earlier activation.
        DBGrid1->clearSource();
        history_ = std::make_unique<db::Query>(connection);
        // The id goes over as text because it is matched against the invoice's ACCTNO.
        openServiceHistory(*history_, item.coyCode, QString::number(item.itemId));
        DBGrid1->setSource(history_.get());
        const QString name = connection
                                 .scalar(QStringLiteral("SELECT FULLNAME FROM CLIENTS WHERE COYCODE = ? AND CLICODE = ?"),
                                         {QString::number(item.coyCode), item.cliCode})
                                 .toString();
        // The customer's name shows either way; an empty grid adds the notice after a space, so
        // the label explains why no lines appear.
        CustomerLabel->setText(!DBGrid1->isEmpty()
                                   ? name
                                   : name + QLatin1Char(' ') + QStringLiteral("No service history for this item."));
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TServiceHistoryForm::FormClose()
{
    // The grid is released before the query it reads from is destroyed.
    DBGrid1->clearSource();
    history_.reset();
}

void TServiceHistoryForm::CloseBtnClick()
{
    done(QDialog::Accepted);
}

} // namespace customers
