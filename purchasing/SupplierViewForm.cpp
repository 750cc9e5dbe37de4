// The supplier list: listing, searching and sorting the company's suppliers.
#include "purchasing/SupplierViewForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/ContainsSearch.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "purchasing/AddEditSuppForm.h"

namespace purchasing {

namespace {

// Lists one company's suppliers in a grid, searched by code or name and sorted by either, and
// hands back the code chosen. The search boxes, title clicks and "Display all" go through
// listSuppliers, which replaces the query in rows_ with one from openSupplierList. The direction
// in sSortOrder is shared by them all, so a title click also affects later searches. The opener
// sets iCoyNo before showing the form and reads sSelCode afterwards; pickSupplierCode wraps that
// sequence.
const QColor kMoneyGreen(192, 220, 192);

} // namespace

TSupplierViewForm::TSupplierViewForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("SupplierViewForm"))
{
    setWindowTitle(QStringLiteral("View/Select Suppliers"));
    setHelpContext(1350);
    DBGrid1 = new ui::DataGrid;
    TitleRow = new ui::BoldTitleHeader(DBGrid1);
    DBGrid1->setHorizontalHeader(TitleRow);
    DBGrid1->setColumns({
        {QStringLiteral("SUPPCODE"), QStringLiteral("Code"), 100, 64},
        {QStringLiteral("BUSNAME"), QStringLiteral("Company Name"), 250, 250},
        {QStringLiteral("FULLNAME"), QStringLiteral("Contact"), 200},
        {QStringLiteral("PHONENO"), QStringLiteral("Phone"), 200},
        {QStringLiteral("MOBNO"), QStringLiteral("Mobile"), 120},
        {QStringLiteral("PHY_ADDR1"), QStringLiteral("Street"), 160},
        {QStringLiteral("EMAIL"), QStringLiteral("E-Mail"), 160},
        {QStringLiteral("FAXNO"), QStringLiteral("Fax"), 110},
    });
    // The same colour for every row, whatever its values.
    DBGrid1->setRowColour([](const QVariantMap&) -> std::optional<QColor> { return kMoneyGreen; });
    connect(TitleRow, &QHeaderView::sectionClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    // A double click selects only where "Select" is offered; on a list opened just for viewing it
    // does nothing.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (BitBtn3->isVisible() && BitBtn3->isEnabled())
            BitBtn3Click();
    });

    CodeSearchEdit = new QLineEdit;
    CodeSearchEdit->setMaxLength(10);
    NameSearchEdit = new QLineEdit;
    DisplayAllBtn = new QPushButton(QStringLiteral("Display all"));
    // textChanged fires on every edit, so each keystroke runs a new query. The two boxes do not
    // combine: the one edited last decides the list.
    connect(CodeSearchEdit, &QLineEdit::textChanged, this, [this] { CodeSearchEditChange(); });
    connect(NameSearchEdit, &QLineEdit::textChanged, this, [this] { NameSearchEditChange(); });
    connect(DisplayAllBtn, &QPushButton::clicked, this, [this] { DisplayAllBtnClick(); });
    auto* searches = new QHBoxLayout;
    auto* codeLabel = new QLabel(QStringLiteral("Search by Code :"));
    codeLabel->setBuddy(CodeSearchEdit);
    auto* nameLabel = new QLabel(QStringLiteral("Search by Coy Name : "));
    nameLabel->setBuddy(NameSearchEdit);
    searches->addWidget(codeLabel);
    searches->addWidget(CodeSearchEdit);
    searches->addWidget(nameLabel);
    searches->addWidget(NameSearchEdit, 1);
    searches->addWidget(DisplayAllBtn);

    CloseBtn = new QPushButton(QStringLiteral("Close"));
    BitBtn3 = new QPushButton(QStringLiteral("Select"));
    SuppliersBtn = new QPushButton(QStringLiteral("Suppliers"));
    SuppliersBtn->setToolTip(QStringLiteral("Create, or modify, supplier records"));
    connect(SuppliersBtn, &QPushButton::clicked, this, [this] { SuppliersBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new ui::RecordNavigator(this, DBGrid1));
    buttons->addStretch();
    buttons->addWidget(SuppliersBtn);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(CloseBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searches);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(980, 520);
}

// Defined here, where db::Query is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TSupplierViewForm::~TSupplierViewForm() = default;

// Opens the connection first and stops with a message if that fails. Otherwise the choice, sort
// direction and bold title are reset before all suppliers are listed.
void TSupplierViewForm::FormActivate()
{
    setBackgroundColour(ui::ThistleColour);
    try {
        connection();
    } catch (const db::Error& error) {
        ui::showError(error.message());
        return;
    }
    // Must be set before the listing below, which puts it into the ORDER BY.
    sSortOrder = QStringLiteral("DESC");
    sSelCode.clear();
    TitleRow->setBoldSection(-1);
    DisplayAllBtnClick();
}

// Releases in order of dependence: the grid lets go of the query, the query is freed, then the
// connection it was built on is closed. sSelCode is left alone because the opener reads it after
// the form has closed.
void TSupplierViewForm::FormClose()
{
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

// Returns an opened query that the caller owns and must free before the connection goes; database
// errors pass to the caller. orderField and direction go into the SQL as plain text, so they must
// be a column name and ASC or DESC set by code, never typed text.
std::unique_ptr<db::Query> openSupplierList(db::Connection& connection, int coyCode, SupplierSearch search,
                                            const QString& text, const QString& orderField, const QString& direction)
{
    auto rows = std::make_unique<db::Query>(connection);
    rows->add(QStringLiteral("SELECT * FROM CBSUPP"));
    rows->add(QStringLiteral("WHERE COYNO =:iCoyNo"));
    // The helper receives both the parameter name and the text, so this function binds Typed only
    // for a name search.
    if (search == SupplierSearch::Code)
        db::addContainsSearch(*rows, connection, QStringLiteral("CBSUPP"), QStringLiteral("SUPPCODE"),
                              QStringLiteral("Typed"), text.trimmed(), db::Wildcards::Typed);
    else if (search == SupplierSearch::Name)
        rows->add(QStringLiteral("AND UPPER(BUSNAME) LIKE UPPER(:Typed) ESCAPE '\\'"));
    rows->add(QStringLiteral("ORDER BY ") + orderField + QLatin1Char(' ') + direction);
    rows->bind(QStringLiteral("iCoyNo"), coyCode);
    // Bound once its placeholder is in the statement. The backslash named in the ESCAPE clause is
    // the escape character for the pattern built here.
    if (search == SupplierSearch::Name)
        rows->bind(QStringLiteral("Typed"), db::containsPattern(text.trimmed(), db::Wildcards::Typed));
    rows->open();
    return rows;
}

// Swaps the list for a new one. If opening the query fails, the message is shown and the grid
// stays empty, since the old rows are already gone.
void TSupplierViewForm::listSuppliers(SupplierSearch search, const QString& text, const QString& orderField)
{
    // After a failed activation, typing in a search box does nothing instead of raising the error
    // at each key.
    if (!hasConnection())
        return;
    // The grid holds a bare pointer to the query, so it is detached before the query is freed.
    DBGrid1->clearSource();
    rows_.reset();
    try {
        rows_ = openSupplierList(connection(), iCoyNo, search, text, orderField, sSortOrder);
        DBGrid1->setSource(rows_.get());
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TSupplierViewForm::CodeSearchEditChange()
{
    listSuppliers(SupplierSearch::Code, CodeSearchEdit->text(), QStringLiteral("SUPPCODE"));
}

void TSupplierViewForm::NameSearchEditChange()
{
    listSuppliers(SupplierSearch::Name, NameSearchEdit->text(), QStringLiteral("BUSNAME"));
}

void TSupplierViewForm::DisplayAllBtnClick()
{
    listSuppliers(SupplierSearch::All, QString(), QStringLiteral("SUPPCODE"));
}

// Sorts by code (column 0) or name (column 1); other columns have no sort and show no bold title.
// After activation the direction is DESC, so a first click on the name title lists A to Z and a
// second one Z to A.
void TSupplierViewForm::DBGrid1TitleClick(int column)
{
    TitleRow->setBoldSection(column == 0 || column == 1 ? column : -1);
    sSortOrder = sSortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    if (column == 0)
        listSuppliers(SupplierSearch::All, QString(), QStringLiteral("SUPPCODE"));
    else if (column == 1)
        listSuppliers(SupplierSearch::All, QString(), QStringLiteral("BUSNAME"));
}

// Accepts even without a current row, leaving sSelCode empty, so an opener must allow for an empty
// code after Accepted.
void TSupplierViewForm::BitBtn3Click()
{
    const int row = DBGrid1->currentRow();
    sSelCode = row < 0 ? QString() : DBGrid1->value(row, QStringLiteral("SUPPCODE")).toString();
    accept();
}

void TSupplierViewForm::CloseBtnClick()
{
    sSelCode.clear();
    reject();
}

// Runs the maintenance screen for the same company and lists again only if it reports a change, as
// the rows shown would then be out of date.
void TSupplierViewForm::SuppliersBtnClick()
{
    TAddEditSuppForm maintenance(this);
    maintenance.iCoyCode = iCoyNo;
    ui::showModal(maintenance);
    // Coming back activates the list again: every supplier, in descending code order.
    if (maintenance.bUpDated)
        DisplayAllBtnClick();
}

QString pickSupplierCode(QWidget* opener, int coyCode, const QString& caption)
{
    TSupplierViewForm suppliers(opener);
    suppliers.iCoyNo = coyCode;
    // Without a caption the title set by the constructor stays.
    if (!caption.isEmpty())
        suppliers.setWindowTitle(caption);
    suppliers.BitBtn3->setVisible(true);
    suppliers.BitBtn3->setEnabled(true);
    // An empty result covers both closing without a choice and selecting from an empty list.
    return ui::showModal(suppliers) == QDialog::Accepted ? suppliers.sSelCode : QString();
}

// The lambda is needed because a function pointer does not carry the default caption; it reduces
// pickSupplierCode to the two arguments passed here.
ui::CodeTable supplierCodes()
{
    return {QStringLiteral("CBSUPP"), QStringLiteral("SUPPCODE"), QStringLiteral("BUSNAME"), QStringLiteral("COYNO"),
            QStringLiteral("Supplier code :"), [](QWidget* owner, int coyCode) { return pickSupplierCode(owner, coyCode); }};
}

void TSupplierViewForm::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the list without a choice.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through the Close handler also empties sSelCode, which a bare reject would not do.
        CloseBtnClick();
        event->accept();
        return;
    }
    ui::DataForm::keyPressEvent(event);
}

} // namespace purchasing
