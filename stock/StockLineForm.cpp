// The stock line pick list.
#include "stock/StockLineForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "stock/StockControlForm.h"
#include "stock/StockFormParts.h"

namespace stock {

// Shows the stock lines of company iCoyCode in a grid and hands the chosen code back in
// sCodeHolder. The constructor builds the grid, titles and buttons; the caller sets iCoyCode
// before showing the form, because FormActivate reads it for the title and the first listing.
// listLines runs the query, unsorted at first and then in the order DBGrid1TitleClick asks for.
// rows_ owns the open query while the grid points at it, so the grid is detached before the query
// is replaced or freed.
TStockLineForm::TStockLineForm(QWidget* parent)
    : ui::DataForm(parent, QString(), ui::Placement::None)
{
    setWindowTitle(QStringLiteral("View/Select Stock Lines for: "));
    DBGrid1 = new ui::DataGrid;
    TitleRow = new ui::BoldTitleHeader(DBGrid1);
    DBGrid1->setHorizontalHeader(TitleRow);
    DBGrid1->setColumns({{QStringLiteral("CNTRLCODE"), QStringLiteral("Line Code"), 140},
                         {QStringLiteral("STKDESC"), QStringLiteral("Description"), 360, 300}});
    connect(TitleRow, &QHeaderView::sectionClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    const ListFoot foot = layOutPickList(this, nullptr, DBGrid1, [this] { BitBtn2Click(); }, [this] { NewBtnClick(); },
                                         [this] { ExitBtnClick(); });
    ExitBtn = foot.exit;
    BitBtn2 = foot.select;
    NewBtn = foot.add;
    resize(560, 420);
}

TStockLineForm::~TStockLineForm() = default;

void TStockLineForm::FormActivate()
{
    try {
        connection();
        setBackgroundColour(ui::WheatColour);
        const QString business =
            company::companySettings(connection(), iCoyCode).name;
        setWindowTitle(QStringLiteral("View/Select Stock Lines for: ") + business);
        TitleRow->setBoldSection(-1);
        listLines(QString());
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TStockLineForm::FormClose()
{
    // The grid reads the query and the query uses the connection, so they are let go in this
    // order.
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

void TStockLineForm::listLines(const QString& orderBy)
{
    if (!hasConnection())
        return;
    DBGrid1->clearSource();
    rows_ = std::make_unique<db::Query>(connection());
    rows_->add(QStringLiteral("SELECT * FROM STKLINE"));
    rows_->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    // A bind value cannot name a column, so the sort text is joined into the statement;
    // DBGrid1TitleClick builds it from fixed column names.
    if (!orderBy.isEmpty())
        rows_->add(QStringLiteral("ORDER BY ") + orderBy);
    rows_->bind(QStringLiteral("iCoyCode"), iCoyCode);
    rows_->open();
    DBGrid1->setSource(rows_.get());
}

void TStockLineForm::DBGrid1TitleClick(int column)
{
    if (column != 0 && column != 1)
        return;
    // sSortOrder starts empty, so the first click sorts DESC and the second ASC, even when the
    // second click is on the other title.
    sSortOrder = sSortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    TitleRow->setBoldSection(column);
    try {
        listLines((column == 0 ? QStringLiteral("CNTRLCODE ") : QStringLiteral("STKDESC ")) + sSortOrder);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TStockLineForm::BitBtn2Click()
{
    const int row = DBGrid1->currentRow();
    // With no current row the form stays open and sCodeHolder keeps its value.
    if (row < 0)
        return;
    sCodeHolder = DBGrid1->value(row, QStringLiteral("CNTRLCODE")).toString();
    accept();
}

void TStockLineForm::ExitBtnClick()
{
    reject();
}

void TStockLineForm::NewBtnClick()
{
    try {
        TStockControlForm maintenance(this);
        maintenance.iCoyCode = iCoyCode;
        ui::showModal(maintenance);
    } catch (const std::exception&) {
        ui::showFailure(kCannotOpenLineMaintenance);
    }
}

} // namespace stock
