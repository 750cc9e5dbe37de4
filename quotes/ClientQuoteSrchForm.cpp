// The quick quote pick list.
#include "quotes/ClientQuoteSrchForm.h"

#include <algorithm>

#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/KeysetList.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace quotes {

namespace {

// Lists one company's quotes in a grid and hands back the number and client code of the one
// picked. The opener sets iCoyCode before the first activation, which builds the keyset list and
// gives it to the grid; the searches then move the grid's current row, and selecting reads the
// result from that row. Row shading runs beside this: the grid asks for a colour per row, and
// recordNumber turns the row's identity into its place among the company's quotes, cached in
// blocks. Closing takes the list from the grid before freeing it.
const QColor kSkyBlue(166, 202, 240);

} // namespace

TClientQuoteSrchForm::TClientQuoteSrchForm(QWidget* parent)
    : ui::PickListForm(parent, QStringLiteral("ClientQuoteSrchForm"))
{
    setWindowTitle(QStringLiteral("Listing quotes for :  "));
    setHelpContext(1600);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({
        {QStringLiteral("QUOTENO"), QStringLiteral("Quote."), 90},
        {QStringLiteral("QUDESC"), QStringLiteral("Description"), 220, 220},
        {QStringLiteral("QUDATE"), QStringLiteral(" Date"), 85},
        {QStringLiteral("QUAMOUNT"), QStringLiteral("Amount"), 80, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
        {QStringLiteral("CLICODE"), QStringLiteral("Client Code"), 90},
    });
    // Record numbers count from 1: odd records sky blue, even ones the window colour.
    DBGrid1->setRowColour([this](const QVariantMap& row) -> std::optional<QColor> {
        // The shade follows the quote's place in the company, not its id or its row in the grid,
        // so gaps left in the ids don't upset the striping: ids 10, 14 and 15 as the first three
        // quotes are numbered 1, 2, 3 and come out blue, plain, blue. A number of 0, meaning
        // unknown, is even and so stays plain.
        if (recordNumber(row.value(QStringLiteral("QUOTEID")).toLongLong()) % 2 == 1)
            return kSkyBlue;
        return std::nullopt;
    });

    auto* nav = new QHBoxLayout;
    nav->addWidget(new ui::RecordNavigator(this, DBGrid1));
    nav->addStretch();

    NumberEdit = new QLineEdit(this);
    NumberEdit->setMaxLength(20);
    NumberBtn = new QPushButton(QStringLiteral("Number"), this);
    NumberBtn->setToolTip(QStringLiteral("Carry out search for number"));
    DatePicker = new QDateEdit(this);
    DatePicker->setCalendarPopup(true);
    DateBtn = new QPushButton(QStringLiteral("Date"), this);
    DateBtn->setToolTip(QStringLiteral("Carrry out search for date"));
    SelectBtn = new QPushButton(QStringLiteral("Select"), this);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    // Qt makes a dialog's push buttons auto-default; turning that off here keeps Enter from
    // falling to Close as the default button.
    CloseBtn->setAutoDefault(false);
    connect(NumberBtn, &QPushButton::clicked, this, [this] { NumberBtnClick(); });
    connect(DateBtn, &QPushButton::clicked, this, [this] { DateBtnClick(); });
    connect(SelectBtn, &QPushButton::clicked, this, [this] { SelectBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { SelectBtnClick(); });

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Quote Number :"), this));
    search->addWidget(NumberEdit);
    search->addWidget(NumberBtn);
    search->addSpacing(16);
    search->addWidget(new QLabel(QStringLiteral("Date :"), this));
    search->addWidget(DatePicker);
    search->addWidget(DateBtn);
    search->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SelectBtn);
    buttons->addWidget(CloseBtn);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(DBGrid1, 1);
    outer->addLayout(nav);
    outer->addLayout(search);
    outer->addLayout(buttons);
    resize(680, 460);
}

TClientQuoteSrchForm::~TClientQuoteSrchForm() = default;

void TClientQuoteSrchForm::FormActivate()
{
    // Activation can come again while the form is open. Without this guard a later one would wipe
    // the result fields and rebuild the list, losing the user's place.
    if (activated_)
        return;
    activated_ = true;
    bSelected = false;
    sQuoteNo.clear();
    sCliCode.clear();
    try {
        setWindowTitle(QStringLiteral("Listing quotes for :  ") + company::companySettings(connection(), iCoyCode).name);
        // The company's quotes in the order they were entered (the company's code is the
        // list's key, the same on every row), read a window at a time: a quote searched for by
        // number or date is found by a seek, however many quotes the company has.
        recordNumbers_.clear();
        // The identity given as the ordering column must stay the one recordNumber compares and
        // counts by, and the company filter must match too, or the stripes would no longer
        // alternate down the grid.
        rows_ = std::make_unique<db::KeysetList>(connection(),
                                                 QStringLiteral("SELECT Q.*, %1 AS QUOTEID FROM CBQUOTES Q")
                                                     .arg(db::identity(QStringLiteral("Q"))),
                                                 QStringLiteral("Q.COYCODE = :iCoyCode"), QStringLiteral("Q.COYCODE"),
                                                 db::identity(QStringLiteral("Q")), false);
        rows_->bind(QStringLiteral("iCoyCode"), iCoyCode);
        DBGrid1->setSource(rows_.get());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    // Outside the try, so the picker starts at today even when the list could not be opened.
    DatePicker->setDate(sys::today());
}

void TClientQuoteSrchForm::FormClose()
{
    // The grid holds a bare pointer to the list owned by rows_, so it has to let go before the
    // reset; the connection the list reads through is closed last.
    DBGrid1->clearSource();
    rows_.reset();
    recordNumbers_.clear();
    closeConnection();
}

int TClientQuoteSrchForm::rowCount() const
{
    return DBGrid1->rowCount();
}

int TClientQuoteSrchForm::currentRow() const
{
    return DBGrid1->currentRow();
}

void TClientQuoteSrchForm::moveTo(int row)
{
    DBGrid1->setCurrentRow(row);  // no row there: the selection stays
}

void TClientQuoteSrchForm::moveToFirst(const QString& field, const QVariant& value)
{
    try {
        DBGrid1->findRow(field, value);  // a seek; none: the selection stays
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Returns the 1-based place of a quote among its company's quotes in identity order, or 0 when it
// can't be told: no id, no open list, a failed query, or an id no longer in the table. Zeros are
// not cached, so such a row is looked up again next time.
qint64 TClientQuoteSrchForm::recordNumber(qint64 id)
{
    if (const auto known = recordNumbers_.constFind(id); known != recordNumbers_.constEnd())
        return *known;
    if (id == 0 || !rows_)
        return 0;
    // A row not numbered yet: the quotes a screenful or so either side of it are numbered from
    // one count of the quotes before them, so scrolling counts once every hundred rows.
    constexpr int kRun = 100;
    // Emptied before the new block goes in, never after, so the number asked for is still there
    // for the final lookup. The cache therefore stays within 2000 plus one block of up to 200.
    if (recordNumbers_.size() > 20 * kRun)
        recordNumbers_.clear();
    try {
        const auto ids = [&](const QString& beside, const QString& order) {
            db::Query q(connection());
            // The first arg call fills %1 to %3 together, which leaves %4 as the lowest marker for
            // the row limit.
            q.setSql(QStringLiteral("SELECT %1 FROM CBQUOTES WHERE COYCODE = :iCoyCode AND %1 %2 :id ORDER BY %1 %3 LIMIT %4")
                         .arg(db::identity(), beside, order)
                         .arg(kRun));
            q.bind(QStringLiteral("iCoyCode"), iCoyCode);
            q.bind(QStringLiteral("id"), id);
            q.open();
            QList<qint64> out;
            for (; !q.eof(); q.next())
                out.append(q.recordId());
            return out;
        };
        // Descending order with the limit yields the 100 nearest quotes below the id rather than
        // the company's first 100; reversing puts them in ascending order. The second half uses >=
        // so that the id itself is in the block.
        QList<qint64> run = ids(QStringLiteral("<"), QStringLiteral("DESC"));
        std::reverse(run.begin(), run.end());
        run += ids(QStringLiteral(">="), QStringLiteral("ASC"));
        if (run.isEmpty())
            return 0;
        db::Query before(connection());
        before.setSql(QStringLiteral("SELECT COUNT(*) FROM CBQUOTES WHERE COYCODE = :iCoyCode AND %1 < :id").arg(db::identity()));
        before.bind(QStringLiteral("iCoyCode"), iCoyCode);
        before.bind(QStringLiteral("id"), run.first());
        before.open();
        // The count excludes the block's first quote, hence the increment before each insert. For
        // the 250th quote the block starts at the 150th: the count is 149, the first entry gets
        // 150 and the quote itself gets 250.
        qint64 number = before.value(0).toLongLong();
        for (qint64 each : std::as_const(run))
            recordNumbers_.insert(each, ++number);
    } catch (const db::Error&) {
        return 0;  // shown on the window colour; the list itself says what failed
    }
    return recordNumbers_.value(id);
}

void TClientQuoteSrchForm::NumberBtnClick()
{
    const QString number = NumberEdit->text().trimmed();
    // A blank box searches for nothing and leaves the current row alone.
    if (!number.isEmpty())
        moveToFirst(QStringLiteral("QUOTENO"), number);
}

void TClientQuoteSrchForm::DateBtnClick()
{
    moveToFirst(QStringLiteral("QUDATE"), DatePicker->date());
}

void TClientQuoteSrchForm::SelectBtnClick()
{
    // Set even when the grid has no current row; the dialog is then accepted with both strings
    // empty, so a caller has to test sQuoteNo as well as bSelected.
    bSelected = true;
    const int row = currentRow();
    sQuoteNo = row >= 0 ? DBGrid1->value(row, QStringLiteral("QUOTENO")).toString().trimmed() : QString();
    sCliCode = row >= 0 ? DBGrid1->value(row, QStringLiteral("CLICODE")).toString().trimmed() : QString();
    done(QDialog::Accepted);
}

void TClientQuoteSrchForm::CloseBtnClick()
{
    done(QDialog::Rejected);
}

} // namespace quotes
