// The company's current loyalty cards.
#include "customers/LoyaltyListForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace customers {

namespace {

// An ISO date column shown as "d mmmm yyyy" (the month in words), empty for an empty date.
QString longDateSql(const QString& column)
{
    // The names are fixed in English and do not follow the system's language.
    static const char* months[] = {"January", "February", "March", "April", "May", "June", "July",
                                   "August", "September", "October", "November", "December"};
    QString cases;
    // The month number is padded to two digits to match the ISO text: m = 0 gives WHEN '01' THEN
    // 'January'.
    for (int m = 0; m < 12; ++m)
        cases += QStringLiteral(" WHEN '%1' THEN '%2'").arg(m + 1, 2, 10, QLatin1Char('0')).arg(QLatin1String(months[m]));
    // For 2024-03-05, characters 9 and 10 give "05", trimmed to "5", characters 6 and 7 pick
    // March, and the first four give the year: "5 March 2024". COALESCE turns a null date into an
    // empty one.
    return QStringLiteral("CASE WHEN COALESCE(%1, '') = '' THEN '' ELSE "
                          "LTRIM(SUBSTR(%1, 9, 2), '0') || ' ' || CASE SUBSTR(%1, 6, 2)%2 END || ' ' || "
                          "SUBSTR(%1, 1, 4) END")
        .arg(column, cases);
}

} // namespace

// Builds the controls only; the grid has no rows until FormActivate opens the query. FROMDATE and
// TODATE are not stored columns but names given by that query, so the two places must agree.
TLoyaltyListForm::TLoyaltyListForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("LoyaltyListForm"), ui::Placement::Position)
{
    resize(720, 420);
    auto* outer = new QVBoxLayout(this);
    Grid = new ui::DataGrid(this);
    Grid->setColumns({{QStringLiteral("FULLNAME"), QStringLiteral("Customer name"), 200, 120},
                      {QStringLiteral("HOLDNAME"), QStringLiteral("Type"), 120},
                      {QStringLiteral("CARDNUM"), QStringLiteral("Card Number"), 110, 0, Qt::AlignRight | Qt::AlignVCenter, 0},
                      {QStringLiteral("POINTS"), QStringLiteral("Points"), 70, 0, Qt::AlignRight | Qt::AlignVCenter},
                      {QStringLiteral("FROMDATE"), QStringLiteral("From"), 110},
                      {QStringLiteral("TODATE"), QStringLiteral("To"), 110}});
    outer->addWidget(Grid, 1);
    auto* buttons = new QHBoxLayout;
    Navigator = new ui::RecordNavigator(this, Grid);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    buttons->addWidget(Navigator);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    outer->addLayout(buttons);
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
}

TLoyaltyListForm::~TLoyaltyListForm() = default;

void TLoyaltyListForm::FormActivate()
{
    try {
        // Asked for before the grid is touched, so that if it throws, the rows already shown stay.
        connection();
        // The grid works on the query that cards_ owns, so it must let go before the next line
        // destroys the old one.
        Grid->clearSource();
        cards_ = std::make_unique<db::Query>(connection());
        // Names are those of the customer in this company.
        cards_->add(QStringLiteral("SELECT L.*, C.FULLNAME, %1 AS FROMDATE, %2 AS TODATE FROM CBLOYALTY L")
                        .arg(longDateSql(QStringLiteral("L.STARTDATE")), longDateSql(QStringLiteral("L.STOPDATE"))));
        // A left join keeps a card in the list when no customer matches its link key; its name is
        // then empty.
        cards_->add(QStringLiteral("LEFT JOIN CLIENTS C ON C.CLIENTCOY = L.CLIENTCOY"));
        cards_->add(QStringLiteral("WHERE L.COYCODE =:iCoyCode"));
        // Leaves out arrangements saved without a card, which carry number 0, and rows whose
        // number is null.
        cards_->add(QStringLiteral("AND L.CARDNUM <>:iValue"));
        cards_->add(QStringLiteral("ORDER BY L.CLICODE"));
        cards_->bind(QStringLiteral(":iCoyCode"), iCoyCode);
        cards_->bind(QStringLiteral(":iValue"), 0);
        cards_->open();
        Grid->setSource(cards_.get());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TLoyaltyListForm::FormClose()
{
    // Taken down in reverse order of use: the grid reads from the query, and the query runs on the
    // connection.
    Grid->clearSource();
    cards_.reset();
    closeConnection();
}

} // namespace customers
