// The stock order pick list: orders by supplier, date or customer, and the two code searches.
#include "invoicing/StockListForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateDelegate.h"

namespace invoicing {

// Lists one company's stock orders in a grid and lets the user re-sort or narrow them. The radio
// buttons and the search boxes work the same way: a handler sets listing_ and calls readRows(),
// and openRows() turns listing_ and the trimmed box texts into one query. They share listing_, so
// the control used last decides what is shown. iCoyCode must be set before activation, since both
// the title and the query depend on it.
TStockListForm::TStockListForm(QWidget* parent)
    : ui::GridPickListForm(parent, {.section = QStringLiteral("StockListForm"),
                                    .selectText = QStringLiteral("Select"),
                                    .exitText = QStringLiteral("Exit"),
                                    .columns = {{QStringLiteral("ORDERNO"), QStringLiteral("Order No."), 90},
                                                {QStringLiteral("DESC"), QStringLiteral("Description"), 260, 160},
                                                {QStringLiteral("ORDDATE"), QStringLiteral("Date"), 130},
                                                {QStringLiteral("ORDAMOUNT"), QStringLiteral("Order Value"), 90, 0,
                                                 Qt::AlignRight | Qt::AlignVCenter, 2},
                                                {QStringLiteral("SUPPCODE"), QStringLiteral("Supplier"), 90},
                                                {QStringLiteral("CLICODE"), QStringLiteral("Customer code"), 120}},
                                    .codeField = QStringLiteral("ORDERNO")})
{
    // Columns count from zero here: ORDERNO is 0, DESC 1 and ORDDATE 2, so reordering the columns
    // above means changing this index.
    ui::showLongDates(DBGrid1, 2);
    // Odd record numbers on sky blue, as the list has always shown them.
    DBGrid1->setAlternatingRowColors(true);
    QPalette palette = DBGrid1->palette();
    // Qt paints the first row with Base and the second with AlternateBase, so record 1 comes out
    // blue and record 2 in the window colour.
    palette.setColor(QPalette::Base, QColor(135, 206, 235));
    palette.setColor(QPalette::AlternateBase, palette.color(QPalette::Window));
    DBGrid1->setPalette(palette);

    auto* order = new QGroupBox(QStringLiteral(" Set order "), this);
    BySupplierRadio = new QRadioButton(QStringLiteral("By supplier"), order);
    ByDateRadio = new QRadioButton(QStringLiteral("By date"), order);
    ByCustomerRadio = new QRadioButton(QStringLiteral("By customer"), order);
    auto* orderLayout = new QHBoxLayout(order);
    for (QRadioButton* r : {BySupplierRadio, ByDateRadio, ByCustomerRadio}) {
        orderLayout->addWidget(r);
        // clicked also fires when the button is already checked, so pressing it again after a
        // search brings its order back. It does not fire on setChecked().
        connect(r, &QRadioButton::clicked, this, [this] { SetOrderClick(); });
    }
    ClientSrchEdit = new QLineEdit(this);
    ui::fitToColumn(ClientSrchEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    SuppSrchEdit = new QLineEdit(this);
    ui::fitToColumn(SuppSrchEdit, QStringLiteral("CBSUPP"), QStringLiteral("SUPPCODE"));
    // textEdited reports the user's typing only; a setText() from code would not re-read the list.
    connect(ClientSrchEdit, &QLineEdit::textEdited, this, [this] { ClientSrchEditChange(); });
    connect(SuppSrchEdit, &QLineEdit::textEdited, this, [this] { SuppSrchEditChange(); });
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search by client code : "), this));
    search->addWidget(ClientSrchEdit);
    search->addWidget(new QLabel(QStringLiteral("Search by supplier code :"), this));
    search->addWidget(SuppSrchEdit);
    // The cast is unchecked: it relies on the base form having installed a QVBoxLayout. The two
    // inserts then put the order box and the search line above what that layout already holds.
    auto* top = static_cast<QVBoxLayout*>(layout());
    top->insertWidget(0, order);
    top->insertLayout(1, search);
    resize(860, 480);
}

void TStockListForm::FormActivate()
{
    const bool supplierList = sListType.trimmed() == QLatin1String("SUPP");
    setBackgroundColour(supplierList ? ui::WheatColour : ui::ThistleColour);
    // A failure to read the company's name is shown but does not stop activation; the old title
    // stays and the list still opens.
    try {
        setWindowTitle(QStringLiteral("View/select stock order for : ")
                       + company::companySettings(connection(), iCoyCode).name);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    // setChecked() emits no clicked signal, so SetOrderClick() does not run and listing_ has to be
    // set by hand to match the button.
    BySupplierRadio->setChecked(true);
    listing_ = Listing::BySupplier;
    // Comes last so that the base form's activation already finds listing_ set.
    ui::GridPickListForm::FormActivate();
}

// Builds the query in pieces: the company condition is common to all listings, and each case adds
// its own filter, order or both. A new Listing value needs a case here, or it would run with the
// company condition alone.
std::unique_ptr<db::Query> TStockListForm::openRows(db::Connection& connection)
{
    auto q = std::make_unique<db::Query>(connection);
    q->add(QStringLiteral("SELECT * FROM STKORDER"));
    q->add(QStringLiteral("WHERE COYCODE =:sCoyCode"));
    q->bind(QStringLiteral("sCoyCode"), QString::number(iCoyCode));
    const QString client = ClientSrchEdit->text().trimmed();
    const QString supplier = SuppSrchEdit->text().trimmed();
    switch (listing_) {
    case Listing::Everything:
        q->add(QStringLiteral("ORDER BY SUPPCODE,ORDDATE"));
        break;
    case Listing::BySupplier:
        // The order buttons use a filled box as an exact code, unlike the searches. Typing "AB"
        // finds "XAB1" too, but then clicking "By supplier" leaves only the orders whose SUPPCODE
        // equals "AB".
        if (!supplier.isEmpty()) {
            q->add(QStringLiteral("AND SUPPCODE =:sKeyCode"));
            q->bind(QStringLiteral("sKeyCode"), supplier);
        }
        q->add(QStringLiteral("ORDER BY SUPPCODE,ORDDATE"));
        break;
    case Listing::ByDate:
        q->add(QStringLiteral("ORDER BY ORDDATE"));
        break;
    case Listing::ByCustomer:
        if (!client.isEmpty()) {
            q->add(QStringLiteral("AND CLICODE =:sKeyCode"));
            q->bind(QStringLiteral("sKeyCode"), client);
        }
        q->add(QStringLiteral("ORDER BY CLICODE,ORDDATE"));
        break;
    case Listing::ClientSearch:
        // UPPER on both sides makes the search ignore case, so "ab" finds "AB1". The doubled
        // backslash in the literal reaches the database as a single one.
        q->add(QStringLiteral("AND UPPER(CLICODE) LIKE UPPER(:sCliCode) ESCAPE '\\'"));
        q->bind(QStringLiteral("sCliCode"), db::containsPattern(client));
        break;
    case Listing::SupplierSearch:
        q->add(QStringLiteral("AND UPPER(SUPPCODE) LIKE UPPER(:sSuppCode) ESCAPE '\\'"));
        q->bind(QStringLiteral("sSuppCode"), db::containsPattern(supplier));
        break;
    }
    q->open();
    return q;
}

// Picks the listing from the checked button, with supplier as the fallback when neither of the
// other two is checked.
void TStockListForm::SetOrderClick()
{
    listing_ = ByDateRadio->isChecked()       ? Listing::ByDate
               : ByCustomerRadio->isChecked() ? Listing::ByCustomer
                                              : Listing::BySupplier;
    try {
        readRows();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Runs on each edit. Only this box counts: emptying it, or leaving just spaces, gives the whole
// list even while the supplier box still holds text.
void TStockListForm::ClientSrchEditChange()
{
    listing_ = ClientSrchEdit->text().trimmed().isEmpty() ? Listing::Everything : Listing::ClientSearch;
    try {
        readRows();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Mirrors ClientSrchEditChange() for supplier codes and likewise ignores the other box.
void TStockListForm::SuppSrchEditChange()
{
    listing_ = SuppSrchEdit->text().trimmed().isEmpty() ? Listing::Everything : Listing::SupplierSearch;
    try {
        readRows();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

} // namespace invoicing
