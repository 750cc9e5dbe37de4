// The stock card summary.
#include "stock/MatStatsForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/RecordNavigator.h"
#include "stock/MatAuditRptForm.h"
#include "stock/StockItemList.h"
#include "stock/StockSettings.h"

namespace stock {

namespace {

// Presents one stock item at a time, with its orders, point-of-sale sales and invoices between two
// dates. FormActivate opens the connection and the code cursor, resets the dates and ends in
// showItem or recompute. The searches, the navigator and the pick list lead to showItem, which
// reads the item's row, remembers its code in shown_ and calls recompute. A changed date goes
// straight to recompute, which refills the panels through fillPanel from shown_ and the two date
// boxes. Each panel owns the query its grid reads from, so FormClose lets the grids go and drops
// the queries before it closes the connection.
const QString kMoney = QStringLiteral("0.00");
const QString kLongDate = QStringLiteral("dd mmmm yyyy");

// Used for the panels' item totals; their values come from movementTotals as amounts that make
// their own text.
QString money(double value)
{
    return report::formatNumber(value, kMoney);
}

// The number flag right-aligns a column and fixes it at two decimals; codes and dates leave it off
// and keep the grid's defaults.
ui::GridColumn column(const char* field, const char* title, int width, bool number = false)
{
    ui::GridColumn c{.field = QLatin1String(field), .title = QLatin1String(title), .width = width};
    if (number) {
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c.decimals = 2;
    }
    return c;
}

// An empty date or the zero date of the old tables stands for no date.
bool isRealDate(const QDate& date)
{
    // The validity test alone would let 30 December 1899 through, since it is a real calendar day.
    return date.isValid() && date != QDate(1899, 12, 30);
}

} // namespace

// Builds the widgets and their connections without reading the database; that waits for
// FormActivate. A date signal that comes earlier does no harm, because recompute returns while
// there is no connection.
TMatStatsForm::TMatStatsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("MatStatsForm"))
{
    setHelpContext(1610);
    setBackgroundColour(ui::WheatColour);

    // Item details.
    auto* details = new QGridLayout;
    // Puts a caption at col and its value at col + 1, so calls with col 0 and 2 fill the grid's
    // four columns. The value pointer is taken by reference to set the member itself. captionOut
    // is passed just for the captions that FormActivate later rewords or hides.
    const auto addRow = [&](int row, int col, const QString& caption, QLabel*& value, QLabel** captionOut = nullptr) {
        auto* c = new QLabel(caption, this);
        value = new QLabel(this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        details->addWidget(c, row, col);
        details->addWidget(value, row, col + 1);
        if (captionOut)
            *captionOut = c;
    };
    addRow(0, 0, QStringLiteral("Code :"), CodeLabel);
    addRow(1, 0, QStringLiteral("Description :"), DescLabel, &DescCaption);
    addRow(2, 0, QStringLiteral("In stock :"), InStockLabel);
    addRow(3, 0, QStringLiteral("Stock value :"), StockValueLabel);
    addRow(0, 2, QStringLiteral("Created on: "), CreatedLabel);
    addRow(1, 2, QStringLiteral("Status :"), StatusLabel);
    addRow(2, 2, QStringLiteral("Author :"), AuthorLabel, &AuthorCaption);
    addRow(3, 2, QStringLiteral("Publisher :"), PublisherLabel, &PublisherCaption);
    addRow(4, 2, QStringLiteral("Edition : "), EditionLabel, &EditionCaption);
    // Columns 1 and 3 hold the values, so spare width goes to them and the captions stay narrow.
    details->setColumnStretch(1, 1);
    details->setColumnStretch(3, 1);

    // Finding an item.
    CodeSearchEdit = new QLineEdit(this);
    DescSearchEdit = new QLineEdit(this);
    AltSearchEdit = new QLineEdit(this);
    DescSearchCaption = new QLabel(QStringLiteral("By description :"), this);
    LookupBtn = new QToolButton(this);
    LookupBtn->setText(QStringLiteral("..."));
    // Stepping through the items calls showItem with the code reached, so the navigator takes the
    // same path as a search. The code cursor it works on is opened later, in FormActivate.
    ItemNavigator = new ui::RecordNavigator(this, codes_.navigatorCursor([this](const QString& code) { showItem(code); }));
    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("By code:"), this));
    find->addWidget(CodeSearchEdit);
    find->addWidget(DescSearchCaption);
    find->addWidget(DescSearchEdit, 1);
    find->addWidget(new QLabel(QStringLiteral("By alternate code"), this));
    find->addWidget(AltSearchEdit);
    find->addWidget(LookupBtn);
    find->addWidget(ItemNavigator);

    FromDate = ui::longDateEdit(this);
    ToDate = ui::longDateEdit(this);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Transactions between"), this));
    dates->addWidget(FromDate);
    dates->addWidget(new QLabel(QStringLiteral("and :"), this));
    dates->addWidget(ToDate);
    dates->addStretch();

    // The first name of each column is a field of the rows that openMovements opens for this
    // panel, so the two have to agree. The captions go in the order items, value, last date, which
    // buildPanel relies on.
    buildPanel(Orders, QStringLiteral("  Orders  "),
               {column("ORDERNO", "Number", 85), column("ORDDATE", "Date", 80), column("LINEAMT", "Amount", 75, true)},
               {QStringLiteral("Total items :"), QStringLiteral("Total value :"), QStringLiteral("Last order date :")});
    buildPanel(Sales, QStringLiteral("  Sales  "),
               {column("SLIPNO", "Docket No.", 85), column("SALEDATE", "Date", 78), column("SOLDITEMS", "Items", 52, true),
                column("NETPRICE", "Amount", 62, true)},
               {QStringLiteral("Total items:"), QStringLiteral("Total sales value :"), QStringLiteral("Last sale date :")});
    buildPanel(Invoiced, QStringLiteral("  Invoiced    "),
               {column("INVOICENO", "Invoice No.", 85), column("INVDATE", "Date", 78), column("LINEAMT", "Amount", 58, true),
                column("CLICODE", "Client code", 70)},
               {QStringLiteral("Total items :"), QStringLiteral("Total value :"), QStringLiteral("Last invoice date :")});
    auto* panels = new QHBoxLayout;
    panels->addWidget(Orders.box);
    panels->addWidget(Sales.box);
    panels->addWidget(Invoiced.box);

    AuditBtn = new QPushButton(QStringLiteral("Audit"), this);
    AuditBtn->setToolTip(QStringLiteral("Print/view materials audit report"));
    ReturnsBtn = new QPushButton(QStringLiteral("Returns"), this);
    ExitBtn = new QPushButton(QStringLiteral("E&xit"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AuditBtn);
    buttons->addWidget(ReturnsBtn);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);

    connect(FromDate, &QDateEdit::dateChanged, this, [this] { DateChange(); });
    connect(ToDate, &QDateEdit::dateChanged, this, [this] { DateChange(); });
    // The three searches run on Enter, not on each letter typed, so the card does not jump from
    // item to item while a text is being entered.
    connect(CodeSearchEdit, &QLineEdit::returnPressed, this, [this] { CodeSearchChange(); });
    connect(DescSearchEdit, &QLineEdit::returnPressed, this, [this] { DescSearchChange(); });
    connect(AltSearchEdit, &QLineEdit::returnPressed, this, [this] { AltSearchChange(); });
    connect(LookupBtn, &QToolButton::clicked, this, [this] { LookupBtnClick(); });
    connect(AuditBtn, &QPushButton::clicked, this, [this] { AuditBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(find);
    layout->addLayout(details);
    layout->addLayout(dates);
    layout->addLayout(panels, 1);
    layout->addLayout(buttons);
    resize(1000, 640);
}

// Defined here, not in the header, because the panels hold unique_ptrs to db::Query, which the
// header just forward-declares: the type must be complete where they are destroyed.
TMatStatsForm::~TMatStatsForm() = default;

// Makes a panel's widgets only; its rows stay null until fillPanel opens a query. A missing
// caption becomes an empty label, since QList::value gives a default string past the end.
void TMatStatsForm::buildPanel(Panel& panel, const QString& title, const QList<ui::GridColumn>& columns,
                               const QStringList& captions)
{
    panel.box = new QGroupBox(title, this);
    panel.grid = new ui::DataGrid(panel.box);
    panel.grid->setColumns(columns);
    // Every other row sky blue.
    panel.grid->setAlternatingRowColors(true);
    QPalette stripes = panel.grid->palette();
    stripes.setColor(QPalette::Base, Qt::white);
    stripes.setColor(QPalette::AlternateBase, QColor(166, 202, 240));
    panel.grid->setPalette(stripes);
    panel.navigator = new ui::RecordNavigator(panel.box, panel.grid);
    panel.itemsLabel = new QLabel(panel.box);
    panel.valueLabel = new QLabel(panel.box);
    panel.lastDateLabel = new QLabel(panel.box);
    auto* totals = new QGridLayout;
    int row = 0;
    // The order of this list pairs each value label with its caption: row 0 items, row 1 value,
    // row 2 last date.
    for (QLabel* value : {panel.itemsLabel, panel.valueLabel, panel.lastDateLabel}) {
        totals->addWidget(new QLabel(captions.value(row), panel.box), row, 0);
        totals->addWidget(value, row, 1);
        ++row;
    }
    auto* layout = new QVBoxLayout(panel.box);
    layout->addLayout(totals);
    layout->addWidget(panel.grid, 1);
    layout->addWidget(panel.navigator);
}

// Runs on each activation but opens the connection just when there is none, so coming back from a
// dialog redoes the captions, the dates and the item without opening again. If opening fails, it
// returns before the card is touched.
void TMatStatsForm::FormActivate()
{
    try {
        if (!hasConnection()) {
            const QString busName =
                company::companySettings(connection(), iCoyCode).name;
            setWindowTitle(QStringLiteral("Stock card summary for :  ") + busName);
            bHasBooks = isBookMode(connection(), iCoyCode);
            // CSHSALES decides whether the Sales panel is shown at all. The table with the sale
            // lines, SALESDET, is tested separately in fillPanel.
            bQJInstalled = connection().hasTable(QStringLiteral("CSHSALES"));
            codes_.open(connection(), iCoyCode);
            bTablesOpen = true;
        }
    } catch (const db::Error&) {
        bTablesOpen = false;
        ui::showError(QStringLiteral("Unable to open all tables"));
        return;
    }
    DescCaption->setText(bHasBooks ? QStringLiteral("Title :") : QStringLiteral("Description :"));
    DescSearchCaption->setText(bHasBooks ? QStringLiteral("Search by title ;") : QStringLiteral("By description :"));
    for (QLabel* book : {AuthorCaption, AuthorLabel, PublisherCaption, PublisherLabel, EditionCaption, EditionLabel})
        book->setVisible(bHasBooks);
    Sales.box->setVisible(bQJInstalled);

    // Built again on every activation: the last 30 days, and the item last shown.
    recomputing_ = true;
    // Both setDate calls can fire DateChange. With recomputing_ set they load nothing; otherwise
    // the panels would be read once for a half-changed range and again for the full one. On 31
    // March the range becomes 1 March to 31 March.
    FromDate->setDate(sys::today().addDays(-30));
    ToDate->setDate(sys::today());
    // Cleared before the item is shown, because recompute does nothing while it is set.
    recomputing_ = false;
    // showItem ends in recompute when it succeeds, so recompute is called here just for a code
    // that could not be shown, to bring the panels in line with the new dates. With no code given,
    // the company's first item is taken; with no items at all, the panels are simply emptied.
    if (!sMatCode.trimmed().isEmpty()) {
        if (!showItem(sMatCode))
            recompute();
    } else if (!codes_.firstCode().isEmpty()) {
        showItem(codes_.firstCode());
    } else {
        recompute();
    }
}

// The grids let go first, then the queries are dropped, then the connection they read through is
// closed. shown_ and sMatCode are kept, so the next activation opens again and returns to the same
// item.
void TMatStatsForm::FormClose()
{
    for (Panel* panel : {&Orders, &Sales, &Invoiced}) {
        panel->grid->clearSource();
        panel->rows.reset();
    }
    codes_.close();
    closeConnection();
    bTablesOpen = false;
}

bool TMatStatsForm::showItem(const QString& matCode)
{
    if (!hasConnection())
        return false;
    // A trimmed copy is used from here on: FormActivate passes sMatCode itself, which is
    // overwritten below.
    const QString code = matCode.trimmed();
    try {
        db::Query item(connection());
        item.setSql(QStringLiteral("SELECT * FROM MATERIALS WHERE COYCODE =:iCoyCode AND MATCODE =:sMatCode"));
        item.bind(QStringLiteral("iCoyCode"), iCoyCode);
        item.bind(QStringLiteral("sMatCode"), code);
        item.open();
        if (item.eof())
            return false;
        // The code is taken from the row, not from the argument, and then serves the movement
        // queries. sMatCode follows it so that the next activation returns to this item, and the
        // code cursor follows it so that the navigator steps on from here.
        shown_ = item.asString(QStringLiteral("MATCODE")).trimmed();
        sMatCode = shown_;
        codes_.setCurrent(shown_);
        CodeLabel->setText(shown_);
        DescLabel->setText(item.asString(QStringLiteral("MATDESC")).trimmed());
        const double onHand = item.asDouble(QStringLiteral("NOITEMS"));
        // Up to 15 significant digits without trailing zeros: 12 shows as 12 and 12.5 as 12.5.
        InStockLabel->setText(QString::number(onHand, 'g', 15));
        // One rounding of the value, as every screen shows an amount.
        StockValueLabel->setText(item.asMoney(QStringLiteral("MATPRICE"))
                                     .times(sys::Quantity::fromDouble(onHand))
                                     .text());
        const QDate created = item.asDate(QStringLiteral("LAST_SOLD"));
        CreatedLabel->setText(isRealDate(created) ? report::shortDate(created) : QString());
        // A MATACTIVE other than 1 reads as discontinued.
        StatusLabel->setText(item.asInt(QStringLiteral("MATACTIVE")) == 1 ? QStringLiteral("Active")
                                                                            : QStringLiteral("Discontinued."));
        // These three are filled outside book mode too; FormActivate decides whether they can be
        // seen.
        AuthorLabel->setText(item.asString(QStringLiteral("AUTHOR")).trimmed());
        PublisherLabel->setText(item.asString(QStringLiteral("PUBLISHER")).trimmed());
        EditionLabel->setText(item.asString(QStringLiteral("EDITION")).trimmed());
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return false;
    }
    // Outside the try block, as recompute reports its own database errors. The result is therefore
    // true once the item's details are shown, even if a panel could not be filled.
    recompute();
    return true;
}

// Empties the panel first, so that an early return or a failing query leaves no figures of the
// previous item or dates. The grid must let go of the old query before it is destroyed. Database
// errors pass up to recompute.
void TMatStatsForm::fillPanel(Panel& panel, Movement movement)
{
    panel.grid->clearSource();
    panel.rows.reset();
    panel.itemsLabel->clear();
    panel.valueLabel->clear();
    panel.lastDateLabel->clear();
    if (shown_.isEmpty())
        return;
    // The point-of-sale program may leave out its lines file: the panel then stays empty.
    if (movement == Movement::Sales && !connection().hasTable(QStringLiteral("SALESDET")))
        return;
    // The totals and the list are read separately, so both calls get the same item and the same
    // two dates; otherwise the figures would not match the rows below them.
    const MovementTotals totals = movementTotals(connection(), movement, iCoyCode, shown_, FromDate->date(), ToDate->date());
    panel.itemsLabel->setText(money(totals.items));
    panel.valueLabel->setText(totals.value.text());
    // Without items in the range the last date stays blank.
    if (totals.items != 0 && totals.lastDate.isValid())
        panel.lastDateLabel->setText(report::formatDate(totals.lastDate, kLongDate));
    panel.rows = std::make_unique<db::Query>(connection());
    // The query is opened before the grid gets it, and the panel keeps owning it because the grid
    // goes on reading from it.
    openMovements(*panel.rows, movement, iCoyCode, shown_, FromDate->date(), ToDate->date());
    panel.grid->setSource(panel.rows.get());
}

// Does nothing without a connection or while FormActivate is setting the dates. One try covers the
// three panels, so a failure gives a single message and leaves the panels after it as they were.
void TMatStatsForm::recompute()
{
    if (!hasConnection() || recomputing_)
        return;
    try {
        fillPanel(Orders, Movement::Orders);
        if (bQJInstalled)
            fillPanel(Sales, Movement::Sales);
        fillPanel(Invoiced, Movement::Invoiced);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TMatStatsForm::DateChange()
{
    recompute();
}

// Shows the item with the lowest code among those whose field contains the text, whatever the
// case: with A10 and B10, typing 10 shows A10. The field name is pasted into the SQL and must
// therefore be a column name from the code, while the typed text is bound. No match leaves the
// present item on the card without a message.
void TMatStatsForm::searchBy(const QString& field, const QString& text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty() || !hasConnection())
        return;
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT MATCODE FROM MATERIALS WHERE COYCODE =:iCoyCode AND UPPER(") + field
                 + QStringLiteral(") LIKE UPPER(:sText) ESCAPE '\\' ORDER BY MATCODE"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        // Goes with the ESCAPE clause above, which names the backslash as the mark for a typed %
        // or _ that stands for itself.
        q.bind(QStringLiteral("sText"), db::containsPattern(typed));
        q.open();
        if (!q.eof())
            showItem(q.asString(QStringLiteral("MATCODE")));
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TMatStatsForm::CodeSearchChange()
{
    searchBy(QStringLiteral("MATCODE"), CodeSearchEdit->text().toUpper());
}

void TMatStatsForm::DescSearchChange()
{
    searchBy(QStringLiteral("MATDESC"), DescSearchEdit->text());
}

void TMatStatsForm::AltSearchChange()
{
    searchBy(QStringLiteral("SRCHNAME"), AltSearchEdit->text());
}

void TMatStatsForm::LookupBtnClick()
{
    if (!hasConnection())
        return;
    const StockPick pick = pickStockItem(this, connection(), iCoyCode, true);
    // A pick list closed without a choice, or with an empty code, leaves the card as it is.
    if (pick.selected && !pick.code.isEmpty()) {
        // The activation that follows the pick list shows the item chosen.
        sMatCode = pick.code;
        showItem(pick.code);
    }
}

// The company and book mode are set before the dialog runs; book mode makes it list titles by
// author instead of the plain audit. The item and the dates on the card are not passed on, since
// the report goes by supplier.
void TMatStatsForm::AuditBtnClick()
{
    TMatAuditRptForm audit(this);
    audit.iCoyCode = iCoyCode;
    audit.bIsBooks = bHasBooks;
    ui::showModal(audit);
}

void TMatStatsForm::ExitBtnClick()
{
    close();
}

} // namespace stock
