// The all-items stock pick list.
#include "stock/ListMatCodesForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"

namespace stock {

namespace {

// Lists a company's stock items in one grid and lists them again when a search box, the non-stock
// tick or certain column titles change. Each handler builds its conditions and an order field from
// scratch and passes both to listItems, so no list combines the two search texts. The supplier and
// non-stock filter goes into each of those lists, while the sort direction is kept between them.
// The values below are grid positions: they must stay in step with the columns set in the
// constructor, because title clicks are compared with them.
enum Column { BarCodeColumn, SupplierColumn, CodeColumn, DescriptionColumn, PriceColumn, StockColumn, AltColumn };

} // namespace

TListMatCodesForm::TListMatCodesForm(QWidget* parent)
    : StockItemListForm(parent, QStringLiteral("ListMatCodesForm"),
                        QStringLiteral("Item has been discontinued. Select anyway?"))
{
    setWindowTitle(QStringLiteral("View Stock Items"));
    DBGrid1->setColumns({
        {QStringLiteral("BARCODE"), QStringLiteral("Bar code"), 100, 100},
        {QStringLiteral("SUPPCODE"), QStringLiteral("Supplier"), 70},
        {QStringLiteral("MATCODE"), QStringLiteral("Stock Code"), 100, 100},
        {QStringLiteral("MATDESC"), QStringLiteral("Description"), 220, 220},
        {QStringLiteral("MATPRICE"), QStringLiteral("Price "), 70, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
        {QStringLiteral("NOITEMS"), QStringLiteral("Items in stock"), 90, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
        {QStringLiteral("SRCHNAME"), QStringLiteral("Alternate code"), 110},
    });
    connect(TitleRow, &QHeaderView::sectionClicked, this, [this](int column) { DBGrid1TitleClick(column); });

    SearchDescEdit = new QLineEdit;
    AltCodeEdit = new QLineEdit;
    AltCodeEdit->setMaxLength(30);
    NonStockCheck = new QCheckBox(QStringLiteral("Display non-stock items only"));
    connect(SearchDescEdit, &QLineEdit::textChanged, this, [this] { SearchDescEditChange(); });
    connect(AltCodeEdit, &QLineEdit::textChanged, this, [this] { AltCodeEditChange(); });
    // The clicked signal comes from the user's click, not from setChecked, so ticking the box in
    // code would not list again. The textChanged signals above do fire when code changes the text.
    connect(NonStockCheck, &QCheckBox::clicked, this, [this] { NonStockCheckClick(); });

    auto* searches = new QGridLayout;
    auto* descLabel = new QLabel(QStringLiteral("Search description : "));
    descLabel->setBuddy(SearchDescEdit);
    auto* altLabel = new QLabel(QStringLiteral("Alternate code: "));
    altLabel->setBuddy(AltCodeEdit);
    searches->addWidget(descLabel, 0, 0);
    searches->addWidget(SearchDescEdit, 0, 1);
    searches->addWidget(altLabel, 0, 2);
    searches->addWidget(AltCodeEdit, 0, 3);
    searches->addWidget(NonStockCheck, 0, 4);
    searches->setColumnStretch(1, 2);
    searches->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ImageButton);
    buttons->addWidget(PrintButton);
    buttons->addStretch();
    buttons->addWidget(SelectButton);
    buttons->addWidget(ExitButton);

    auto* layout = new QVBoxLayout(this);
    // The boxes were made without a parent. Adding their row to the form's own layout makes them
    // children of the form, which then deletes them.
    layout->addLayout(searches);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(980, 600);
}

void TListMatCodesForm::FormActivate()
{
    if (!activateList())
        return;
    // Set before listAll, which sorts in the current direction. Each successful activation thus
    // starts again from DESC with no bold title, whatever was clicked before.
    sSortOrder = QStringLiteral("DESC");
    TitleRow->setBoldSection(-1);
    warnWhenSupplierHasNoItems(listAll());
}

bool TListMatCodesForm::listAllBy(const QString& field)
{
    // No search text is taken into account here; only the supplier and the tick narrow the list.
    // The field is a column name for the order clause.
    return listItems(supplierAndNonStock(NonStockCheck->isChecked()), orderBy(field));
}

bool TListMatCodesForm::listAll()
{
    return listAllBy(QStringLiteral("MATCODE"));
}

void TListMatCodesForm::SearchDescEditChange()
{
    const QString text = SearchDescEdit->text().trimmed();
    // The text is trimmed first, so a box holding only spaces counts as empty and brings back the
    // full list.
    if (text.isEmpty()) {
        listAll();
        return;
    }
    QList<Condition> conditions{contains(QStringLiteral("MATDESC"), QStringLiteral("sMatDesc"), text)};
    conditions += supplierAndNonStock(NonStockCheck->isChecked());
    listItems(conditions, orderBy(QStringLiteral("MATCODE")));
}

void TListMatCodesForm::AltCodeEditChange()
{
    const QString text = AltCodeEdit->text().trimmed();
    if (text.isEmpty()) {
        listAll();
        return;
    }
    QList<Condition> conditions{contains(QStringLiteral("SRCHNAME"), QStringLiteral("sSrchName"), text)};
    conditions += supplierAndNonStock(NonStockCheck->isChecked());
    // Matches are ordered by the alternate code itself, unlike the description search, which
    // orders by stock code.
    listItems(conditions, orderBy(QStringLiteral("SRCHNAME")));
}

void TListMatCodesForm::NonStockCheckClick()
{
    listAll();
}

void TListMatCodesForm::DBGrid1TitleClick(int column)
{
    // Turned before any listing, so that the list made below already runs in the new direction.
    flipSortOrder();
    if (column == BarCodeColumn) {
        TitleRow->setBoldSection(column);
        listAllBy(QStringLiteral("MATCODE"));
    } else if (column == DescriptionColumn) {
        TitleRow->setBoldSection(column);
        listAllBy(QStringLiteral("MATDESC"));
    } else {
        TitleRow->setBoldSection(-1);
    }
}

} // namespace stock
