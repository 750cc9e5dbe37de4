// The customer pick list: base query, sorting by title, the four searches and the way back to
// the customer hub.
#include "customers/ClientListForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/ui/BoldTitleHeader.h"
#include "customers/CustomerForm.h"
#include "customers/EditEvents.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormPointer.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/ScreenLayout.h"

namespace customers {

// Shows one company's customers in a grid, sorted by a clicked title or narrowed by one search box
// at a time, and hands on the code of the chosen row. Title clicks and searches build a new query_
// in runBaseQuery() or runSearch(), and showRows() opens it and gives it to the grid. Each
// OrderLines pairs the two directions of one sort key, and sSortOrder, shared by both kinds of
// query, picks between them. FormActivate() sets that direction before the first query, and
// FormClose() takes the grid, query and connection down in that order.
struct OrderLines {
    const char* ascending;
    const char* descending;
};

namespace {

// By column, in column order.
const OrderLines columnOrders[] = {
    {"ORDER BY C.CLICODE ASC", "ORDER BY C.CLICODE DESC"},
    {"ORDER BY C.FULLNAME ASC", "ORDER BY C.FULLNAME DESC"},
    {"ORDER BY C.LNAME ASC", "ORDER BY C.LNAME DESC"},
    {"ORDER BY W.POSTADDR1 ASC", "ORDER BY W.POSTADDR1 DESC"},
    {"ORDER BY W.PHONENUM ASC", "ORDER BY W.PHONENUM DESC"},
};
// Taken by position from the table above, as are the postal address and phone orders below, so
// moving a row there means changing these indexes too.
const OrderLines byLastName = columnOrders[2];
const OrderLines byFirstName = {"ORDER BY C.FNAME ASC", "ORDER BY C.FNAME DESC"};
const OrderLines byPostalAddress = columnOrders[3];
const OrderLines byPhone = columnOrders[4];

} // namespace

TClientListForm::TClientListForm(QWidget* parent)
    : ui::PickListForm(parent, QStringLiteral("ClientListForm"))
{
    setWindowTitle(QStringLiteral("View Client List"));
    setHelpContext(1320);

    DBGrid1 = new ui::DataGrid;
    TitleRow = new ui::BoldTitleHeader(DBGrid1);
    DBGrid1->setHorizontalHeader(TitleRow);
    // DBGrid1TitleClick() uses the clicked column's number as an index into columnOrders, so these
    // columns and that table must stay in the same order.
    DBGrid1->setColumns({
        {QStringLiteral("CLICODE"), QStringLiteral("Code"), 100},
        {QStringLiteral("FULLNAME"), QStringLiteral("Full Name"), 250, 250},
        {QStringLiteral("LNAME"), QStringLiteral("Last or Company name"), 250, 150},
        {QStringLiteral("POSTADDR1"), QStringLiteral("Postal Address"), 350, 150},
        {QStringLiteral("PHONENUM"), QStringLiteral("Phone No."), 120, 0, Qt::AlignRight | Qt::AlignVCenter},
    });
    DBGrid1->setRowColour([](const QVariantMap& row) -> std::optional<QColor> {
        // A null or missing CANBILL also converts to 0, so such a row is coloured as closed.
        if (row.value(QStringLiteral("CANBILL")).toInt() == 0)
            return ui::ClosedRowColour;
        return std::nullopt;
    });
    connect(TitleRow, &QHeaderView::sectionClicked, this, [this](int column) { DBGrid1TitleClick(column); });

    NameSrchEdit = new QLineEdit;
    edFName = new QLineEdit;
    AddressSrchEdit = new QLineEdit;
    edPhoneSrch = new QLineEdit;
    auto* search = new QGroupBox(QStringLiteral("  Search by  "));
    auto* searchGrid = new QGridLayout(search);
    const auto addBox = [&](int column, const QString& label, QLineEdit* edit) {
        auto* caption = new QLabel(label);
        caption->setBuddy(edit);
        searchGrid->addWidget(caption, 0, column);
        searchGrid->addWidget(edit, 1, column);
    };
    addBox(0, QStringLiteral("Last, or company, name"), NameSrchEdit);
    addBox(1, QStringLiteral("First name"), edFName);
    addBox(2, QStringLiteral("Postal address "), AddressSrchEdit);
    addBox(3, QStringLiteral("Pnone number"), edPhoneSrch);

    // textChanged also reports a clear() made by the program, so when an enter handler empties a
    // box that held text, the list is queried again at once.
    connect(NameSrchEdit, &QLineEdit::textChanged, this, [this] { NameSrchEditChange(); });
    connect(edFName, &QLineEdit::textChanged, this, [this] { edFNameChange(); });
    connect(AddressSrchEdit, &QLineEdit::textChanged, this, [this] { AddressSrchEditChange(); });
    connect(edPhoneSrch, &QLineEdit::textChanged, this, [this] { edPhoneSrchChange(); });
    onEnter(NameSrchEdit, [this] { NameSrchEditEnter(); });
    onEnter(edFName, [this] { edFNameEnter(); });
    onEnter(AddressSrchEdit, [this] { AddressSrchEditEnter(); });
    onEnter(edPhoneSrch, [this] { edPhoneSrchEnter(); });

    ClosedLabel = new QLabel(QStringLiteral("Customer is closed"));
    ClosedLabel->setAutoFillBackground(true);
    QPalette yellow = ClosedLabel->palette();
    yellow.setColor(QPalette::Window, ui::ClosedRowColour);
    ClosedLabel->setPalette(yellow);
    ui::keepPlaceWhenHidden({ClosedLabel});

    SelectButton = new QPushButton(QStringLiteral("Select"));
    setSelectButton(SelectButton);
    CloseBitBtn = new QPushButton(QStringLiteral("Cancel"));
    BitBtn1 = new QPushButton(QStringLiteral("Maintain clients"));
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButtonClick(); });
    connect(CloseBitBtn, &QPushButton::clicked, this, [this] { CloseBitBtnClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new ui::RecordNavigator(this, DBGrid1));
    buttons->addWidget(ClosedLabel);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(SelectButton);
    buttons->addWidget(CloseBitBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(1000, 600);
}

// Defined here, where db::Query is a complete type, because the unique_ptr in query_ needs the
// full type to delete it.
TClientListForm::~TClientListForm() = default;

void TClientListForm::FormActivate()
{
    try {
        connection();
        CodeHolder.clear();
        // Must be set before runBaseQuery(), which reads it through orderLine(). The list
        // therefore opens by last name in descending order, and the first title click turns it to
        // ascending.
        sSortOrder = QStringLiteral("DESC");
        bSelected = false;
        const int coy = companyCode(connection());
        TitleRow->setBoldSection(-1);
        runBaseQuery(byLastName);
        setWindowTitle(QStringLiteral("Customer list for : ") + company::companySettings(connection(), coy).name);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TClientListForm::FormClose()
{
    // The grid only borrows the query, so it lets go first; the query is then destroyed while its
    // connection is still open.
    DBGrid1->clearSource();
    query_.reset();
    closeConnection();
}

// Anything other than "ASC" in sSortOrder gives the descending line.
QString TClientListForm::orderLine(const OrderLines& lines) const
{
    return QLatin1String(sSortOrder == QLatin1String("ASC") ? lines.ascending : lines.descending);
}

// Lists all of the company's customers in the given order, with no search condition. It does
// nothing when there is no connection.
void TClientListForm::runBaseQuery(const OrderLines& order)
{
    if (!hasConnection())
        return;
    query_ = std::make_unique<db::Query>(connection());
    query_->add(QStringLiteral("SELECT * FROM CLIENTS C,CLIWIP W"));
    query_->add(QStringLiteral("WHERE C.COYCODE =:iCoyCode"));
    // This is an inner join, so a customer without a CLIWIP row does not appear in the list.
    query_->add(QStringLiteral("AND W.CLIENTCOY = C.CLIENTCOY"));
    query_->add(orderLine(order));
    query_->bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
    showRows();
}

// Runs one search box's query. `condition` must begin with WHERE and use the name given in
// `parameter`, because the lines added after it begin with AND and the pattern is bound under that
// name.
void TClientListForm::runSearch(const QLineEdit* box, const QString& condition, const QString& parameter,
                                const OrderLines& order)
{
    if (!hasConnection())
        return;
    // The text is trimmed first, so a box holding only blanks counts as empty and brings back the
    // full list by last name, whichever title was clicked before.
    const QString text = box->text().trimmed();
    if (text.isEmpty()) {
        runBaseQuery(byLastName);
        return;
    }
    query_ = std::make_unique<db::Query>(connection());
    query_->add(QStringLiteral("SELECT * FROM CLIENTS C, CLIWIP W"));
    query_->add(condition);
    query_->add(QStringLiteral("AND C.COYCODE =:iCoyCode"));
    query_->add(QStringLiteral("AND C.CLIENTCOY = W.CLIENTCOY"));
    query_->add(orderLine(order));
    // The typed text travels as a bound value and never becomes part of the SQL text, so a quote
    // in a name such as O'Brien cannot break the statement.
    query_->bind(parameter, db::containsPattern(text, db::Wildcards::Typed));
    query_->bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
    showRows();
}

// Opens query_, which the caller has just built, and lends it to the grid; query_ stays the owner.
void TClientListForm::showRows()
{
    try {
        query_->open();
        DBGrid1->setSource(query_.get());
    } catch (const db::Error& error) {
        // The caller has already replaced the earlier query, so after a failed open the grid is
        // emptied and does not go on pointing at it.
        DBGrid1->clearSource();
        ui::showError(error.message());
    }
    // The legend of the yellow rows shows while there are rows to explain.
    ClosedLabel->setVisible(!DBGrid1->isEmpty());
}

// Sorts by the clicked column and reverses the direction each time, whichever column it is: after
// opening in "DESC", a click on column 1 gives FULLNAME ascending, and a click on column 0 after
// that gives CLICODE descending. It runs the base query, so the whole list is sorted and not the
// rows of a search.
void TClientListForm::DBGrid1TitleClick(int column)
{
    if (column < 0 || column >= int(std::size(columnOrders)))
        return;
    TitleRow->setBoldSection(column);
    sSortOrder = sSortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    runBaseQuery(columnOrders[column]);
}

void TClientListForm::NameSrchEditChange()
{
    // The doubled backslash is C++ escaping; the SQL receives a single one as the LIKE escape
    // character. UPPER on both sides makes the match ignore case.
    runSearch(NameSrchEdit, QStringLiteral("WHERE UPPER(C.LNAME) LIKE UPPER(:sLName) ESCAPE '\\'"),
              QStringLiteral("sLName"), byLastName);
}

void TClientListForm::edFNameChange()
{
    runSearch(edFName, QStringLiteral("WHERE UPPER(C.FNAME) LIKE UPPER(:sFName) ESCAPE '\\'"),
              QStringLiteral("sFName"), byFirstName);
}

void TClientListForm::AddressSrchEditChange()
{
    runSearch(AddressSrchEdit, QStringLiteral("WHERE UPPER(W.POSTADDR1) LIKE UPPER(:sAddr) ESCAPE '\\'"),
              QStringLiteral("sAddr"), byPostalAddress);
}

void TClientListForm::edPhoneSrchChange()
{
    runSearch(edPhoneSrch, QStringLiteral("WHERE UPPER(W.PHONENUM) LIKE UPPER(:sPhone) ESCAPE '\\'"),
              QStringLiteral("sPhone"), byPhone);
}

// Starting a last-name search empties the address box, and AddressSrchEditEnter() does the
// reverse, so these two never show conditions side by side of which only one is applied.
void TClientListForm::NameSrchEditEnter()
{
    AddressSrchEdit->clear();
}

void TClientListForm::edFNameEnter()
{
}

void TClientListForm::AddressSrchEditEnter()
{
    NameSrchEdit->clear();
}

// Clears its own box, so a phone search starts afresh whenever the box is entered.
void TClientListForm::edPhoneSrchEnter()
{
    edPhoneSrch->clear();
}

// Passes on the code without its company; the company is iCoyCode for every row, since both
// queries filter by it.
void TClientListForm::SelectButtonClick()
{
    selectCode(DBGrid1->currentValue(QStringLiteral("CLICODE")).toString());
}

void TClientListForm::CloseBitBtnClick()
{
    reject();
}

void TClientListForm::BitBtn1Click()
{
    {
        // The inner block ends the hub before the list is read again. The scope object is declared
        // after the hub and so is destroyed first, while the hub it was given still exists.
        TCustomerForm hub(this);
        ui::FormPointerScope scope(CustomerForm, &hub);
        hub.iCoyCode = iCoyCode;
        hub.bFromClList = true;
        ui::showModal(hub);
    }
    // Customers may have been changed in the hub, so the list is read afresh, by last name in the
    // current direction.
    runBaseQuery(byLastName);
}

} // namespace customers
