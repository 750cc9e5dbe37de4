// The common frame of the stock exception lists.
#include "stock/StockExceptionList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace stock {

// Builds a searchable grid of stock items and runs its query, while the derived list supplies the
// columns, the SQL and the reactions to search, select and exit. connectAndTitle has to come
// before list, which does nothing without a connection. The grid reads straight from rows_, so the
// grid lets go of its source before that query is replaced or dropped.
StockExceptionList::StockExceptionList(QWidget* parent, const QString& section, const QString& searchCaption,
                                       const QList<ui::GridColumn>& columns)
    : ui::DataForm(parent, section)
{
    setBackgroundColour(ui::WheatColour);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns(columns);
    Navigator = new ui::RecordNavigator(this, DBGrid1);
    SearchEdit = new QLineEdit(this);
    SelectBtn = new QPushButton(QStringLiteral("Select"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    // The handlers are pure virtual here. Calling them from lambdas puts the call off until a
    // signal fires, when the derived object exists; a direct call in this constructor would not
    // reach it.
    connect(SearchEdit, &QLineEdit::textChanged, this, [this] { SearchEditChange(); });
    connect(SelectBtn, &QPushButton::clicked, this, [this] { SelectBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        // A double click does not pass through the button, so its enabled state has to be checked
        // here.
        if (SelectBtn->isEnabled())
            SelectBtnClick();
    });
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(searchCaption, this));
    search->addWidget(SearchEdit, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Navigator);
    buttons->addStretch();
    buttons->addWidget(SelectBtn);
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(760, 480);
}

StockExceptionList::~StockExceptionList() = default;

void StockExceptionList::FormClose()
{
    // The order matters: the grid releases the query, then the query goes, then the connection it
    // was opened on.
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

bool StockExceptionList::connectAndTitle(const QString& prefix)
{
    try {
        // On a failed read the title stays as it was, and the caller learns of it from the false
        // result.
        const QString busName =
            company::companySettings(connection(), iCoyCode).name;
        setWindowTitle(prefix + busName);
        return true;
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    return false;
}

bool StockExceptionList::list(const QString& sql, const Parameters& parameters)
{
    // Returns without a message, so a change in the search box while the form is not connected
    // stays quiet.
    if (!hasConnection())
        return false;
    try {
        // Must precede the assignment below, which destroys the query the grid is still showing.
        DBGrid1->clearSource();
        rows_ = std::make_unique<db::Query>(connection());
        rows_->setSql(sql);
        for (const auto& [name, value] : parameters)
            rows_->bind(name, value);
        rows_->open();
        DBGrid1->setSource(rows_.get());
        // Puts the cursor on the first row so that currentCode has a row to read; an empty result
        // has none to stand on.
        if (!DBGrid1->isEmpty())
            DBGrid1->setCurrentRow(0);
        return true;
    } catch (const db::Error& e) {
        // Also drops a query that failed halfway, leaving an empty grid and no rows_.
        DBGrid1->clearSource();
        rows_.reset();
        ui::showError(e.message());
    }
    return false;
}

QString StockExceptionList::searchPattern() const
{
    return db::containsPattern(SearchEdit->text().trimmed());
}

// Gives an empty string when no row is current. The SQL passed to list must therefore select
// MATCODE, as listedCodes needs it too.
QString StockExceptionList::currentCode() const
{
    return DBGrid1->currentRow() < 0 ? QString() : DBGrid1->currentValue(QStringLiteral("MATCODE")).toString().trimmed();
}

QStringList StockExceptionList::listedCodes() const
{
    QStringList codes;
    const int n = DBGrid1->rowCount();
    for (int i = 0; i < n; ++i)
        codes << DBGrid1->value(i, QStringLiteral("MATCODE")).toString().trimmed();
    return codes;
}

} // namespace stock
