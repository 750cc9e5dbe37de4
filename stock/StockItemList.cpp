// What the two stock item pick lists share.
#include "stock/StockItemList.h"

#include <QHeaderView>
#include <QPushButton>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/system/Clock.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "stock/ItemImageForm.h"
#include "stock/ListDisCodesForm.h"
#include "stock/ListMatCodesForm.h"
#include "stock/StockItems.h"
#include "stock/StockListReport.h"
#include "stock/StockRowColours.h"

namespace stock {

namespace {

// Lists a company's stock items in a grid and hands the chosen one back to the opener. A derived
// list passes its conditions and order to listItems, which opens the query and gives it to the
// grid. The SQL and conditions of the last successful listing are kept, so that printing can run
// the same query again on its own cursor. Choosing an item fills the result fields, which
// pickStockItem copies out after the modal form has closed. The grid only borrows the query, so it
// has to let go of it before the query is replaced or destroyed.
const QString kNoItemsForSupplier = QStringLiteral("No stock items for the selected supplier.");

QString businessName(db::Connection& connection, int coyCode)
{
    return company::companySettings(connection, coyCode).name;
}

} // namespace

StockItemListForm::StockItemListForm(QWidget* parent, const QString& section, const QString& discontinuedQuestion)
    : ui::PickListForm(parent, section)
    , discontinuedQuestion_(discontinuedQuestion)
{
    DBGrid1 = new ui::DataGrid;
    TitleRow = new ui::BoldTitleHeader(DBGrid1);
    DBGrid1->setHorizontalHeader(TitleRow);
    // The delegate reads these three columns of each row and leaves the choice of colours to
    // pickListRowColours.
    DBGrid1->setItemDelegate(new RowColourDelegate(
        DBGrid1, {QStringLiteral("MATACTIVE"), QStringLiteral("NOITEMS"), QStringLiteral("ITEMWARN")},
        pickListRowColours));
    DBGrid1->setRowChanged([this](int) { showImageButton(); });

    SelectButton = new QPushButton(QStringLiteral("Select"));
    ExitButton = new QPushButton(QStringLiteral("Exit"));
    ImageButton = new QPushButton(QStringLiteral("Image"));
    ImageButton->setToolTip(QStringLiteral("View/link image to selected item"));
    ImageButton->setVisible(false);
    PrintButton = new QPushButton(QStringLiteral("Print list"));
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButtonClick(); });
    connect(ExitButton, &QPushButton::clicked, this, [this] { ExitButtonClick(); });
    connect(ImageButton, &QPushButton::clicked, this, [this] { ImageButtonClick(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
    // A double click does not pass through the button, so the enabled state is tested here.
    // Without the test a list opened for browsing only (canSelect false) would still return an
    // item.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (SelectButton->isEnabled())
            SelectButtonClick();
    });
    // The first flipSortOrder therefore gives ASC.
    sSortOrder = QStringLiteral("DESC");
}

// Defined here, where db::Query is a complete type; the header only declares it, and the
// unique_ptr needs the full type to destroy it.
StockItemListForm::~StockItemListForm() = default;

bool StockItemListForm::activateList()
{
    try {
        companyCode(connection());
        // Results of an earlier showing are cleared, so leaving the list without a choice cannot
        // hand back the previous item.
        CodeHolder.clear();
        sAltCodeHolder.clear();
        bSelected = false;
        setBackgroundColour(ui::WheatColour);
        setWindowTitle(QStringLiteral("Stock list for:  ") + businessName(connection(), iCoyCode));
        return true;
    } catch (const db::Error& error) {
        ui::showError(error.message());
        return false;
    }
}

void StockItemListForm::FormClose()
{
    // The order matters: the grid drops its pointer to the rows, then the query is destroyed, and
    // only then does its connection close.
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

StockItemListForm::Condition StockItemListForm::contains(const QString& field, const QString& parameter,
                                                         const QString& text)
{
    // The field and parameter names become part of the SQL text, so they must come from code; the
    // text typed by the user travels only as a bound value. The ESCAPE clause makes the backslash
    // the escape character of the pattern.
    return {QStringLiteral("AND UPPER(") + field + QStringLiteral(") LIKE UPPER(:") + parameter
                + QStringLiteral(") ESCAPE '\\'"),
            parameter, db::containsPattern(text)};
}

QList<StockItemListForm::Condition> StockItemListForm::supplierAndNonStock(bool nonStockOnly, bool withSupplier) const
{
    QList<Condition> conditions;
    // This condition has no value; its empty parameter name tells listItems and PrintButtonClick
    // to bind nothing for it.
    if (nonStockOnly)
        conditions.append({QStringLiteral("AND NONSTOCK = 1"), QString(), QVariant()});
    if (withSupplier && !sSuppCode.trimmed().isEmpty())
        conditions.append({QStringLiteral("AND SUPPCODE =:sSuppCode"), QStringLiteral("sSuppCode"), sSuppCode.trimmed()});
    return conditions;
}

void StockItemListForm::flipSortOrder()
{
    sSortOrder = sSortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
}

bool StockItemListForm::listItems(const QList<Condition>& conditions, const QString& orderBy)
{
    if (!hasConnection())
        return false;
    // The new query is built and opened beside the old one, so when it fails the user keeps the
    // list already on screen.
    auto rows = std::make_unique<db::Query>(connection());
    rows->add(QStringLiteral("SELECT * FROM MATERIALS"));
    rows->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    for (const Condition& condition : conditions)
        rows->add(condition.sql);
    rows->add(QStringLiteral("ORDER BY ") + orderBy);
    rows->bind(QStringLiteral("iCoyCode"), iCoyCode);
    for (const Condition& condition : conditions)
        if (!condition.parameter.isEmpty())
            rows->bind(condition.parameter, condition.value);
    try {
        rows->open();
    } catch (const db::Error& error) {
        ui::showError(error.message());
        return false;
    }
    // Stored only after the query has opened, so the printout follows the listing shown and not a
    // failed attempt.
    listSql_ = rows->sql();
    listConditions_ = conditions;
    // The grid still points at the old query, which the move assignment below destroys.
    DBGrid1->clearSource();
    rows_ = std::move(rows);
    DBGrid1->setSource(rows_.get());
    showImageButton();
    return !rows_->isEmpty();
}

void StockItemListForm::warnWhenSupplierHasNoItems(bool anyRow)
{
    if (anyRow || sSuppCode.trimmed().isEmpty())
        return;
    ui::beep();
    ui::refuse(kNoItemsForSupplier);
}

int StockItemListForm::rowCount() const
{
    return DBGrid1->rowCount();
}

int StockItemListForm::currentRow() const
{
    return DBGrid1->currentRow();
}

void StockItemListForm::moveTo(int row)
{
    DBGrid1->setCurrentRow(row);
    showImageButton();
}

QString StockItemListForm::codeAt(int row) const
{
    return DBGrid1->value(row, QStringLiteral("MATCODE")).toString();
}

void StockItemListForm::showImageButton()
{
    const int row = DBGrid1->currentRow();
    // With no current row the first test fails and the grid is not asked for a value.
    ImageButton->setVisible(row >= 0 && !DBGrid1->value(row, QStringLiteral("IMAGELOC")).toString().trimmed().isEmpty());
}

void StockItemListForm::SelectButtonClick()
{
    const int row = DBGrid1->currentRow();
    // An empty list has no item to choose: nothing happens.
    if (row < 0)
        return;
    // An empty value also converts to 0, so such an item counts as discontinued. Any answer but
    // Yes keeps the list open with nothing chosen.
    if (DBGrid1->value(row, QStringLiteral("MATACTIVE")).toInt() == 0) {
        ui::beep();
        if (ui::confirm(discontinuedQuestion_, ui::Buttons::YesNo) != ui::Answer::Yes)
            return;
    }
    // Set before selectCode, so that both codes are in place once the choice is made.
    sAltCodeHolder = DBGrid1->value(row, QStringLiteral("SRCHNAME")).toString();
    selectCode(DBGrid1->value(row, QStringLiteral("MATCODE")).toString());
}

void StockItemListForm::ExitButtonClick()
{
    bSelected = false;
    reject();
}

void StockItemListForm::ImageButtonClick()
{
    const int row = DBGrid1->currentRow();
    if (row < 0 || !hasConnection())
        return;
    const QString code = codeAt(row);
    editItemPicture(this, connection(), iCoyCode, code, DBGrid1->value(row, QStringLiteral("IMAGELOC")).toString());
}

void StockItemListForm::PrintButtonClick()
{
    if (!rows_ || rows_->isEmpty() || !hasConnection())
        return;
    DBGrid1->setCurrentRow(0);
    try {
        // A second query walks the rows for the report and leaves the grid's own query alone. It
        // reads the table again, so changes made since the listing can show up in print.
        db::Query printed(connection());
        printed.setSql(listSql_);
        printed.bind(QStringLiteral("iCoyCode"), iCoyCode);
        for (const Condition& condition : listConditions_)
            if (!condition.parameter.isEmpty())
                printed.bind(condition.parameter, condition.value);
        printed.open();
        report::print(stockListDocument(printed, sys::today()));
    } catch (const std::exception& error) {
        ui::showError(QString::fromUtf8(error.what()));
    }
}

StockPick pickStockItem(QWidget* opener, db::Connection& connection, int coyCode, bool canSelect,
                        const QString& suppCode)
{
    StockPick pick;
    // Takes the base class, so both kinds of list are set up and read in the same way. The fields
    // must be set before showModal, and the results copied while the list still exists. When
    // nothing is selected, pick keeps its defaults: selected false and empty codes.
    const auto run = [&](StockItemListForm& list) {
        list.iCoyCode = coyCode;
        list.SelectButton->setEnabled(canSelect);
        list.sSuppCode = suppCode;
        ui::showModal(list);
        if (list.bSelected) {
            pick.selected = true;
            pick.code = list.CodeHolder;
            pick.altCode = list.sAltCodeHolder;
        }
    };
    if (companyHasStockLines(connection, coyCode)) {
        TListDisCodesForm list(opener);
        run(list);
    } else {
        TListMatCodesForm list(opener);
        run(list);
    }
    return pick;
}

} // namespace stock
