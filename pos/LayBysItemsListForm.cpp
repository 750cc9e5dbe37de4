// The lay-by item list.
#include "pos/LayBysItemsListForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/db/KeysetList.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateDelegate.h"
#include "platform/ui/RecordNavigator.h"

namespace pos {

// Shows lay-by lines in a grid and narrows them as the user types. Activation runs the first
// listing and each change of the search text runs another, both through list, which replaces the
// row source the grid reads from. The grid only borrows that source, so it is detached before the
// source is replaced or destroyed. Selecting a row looks up whether the item is still active, and
// the results are stored before the form closes as accepted.
TLayBysItemsListForm::TLayBysItemsListForm(QWidget* parent)
    : DataForm(parent, QStringLiteral("LayBysItemsListForm"))
{
    setWindowTitle(QStringLiteral("LayBysItemsListForm"));
    SearchEdit = new QLineEdit(this);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({
        {QStringLiteral("FULLNAME"), QStringLiteral("Customer name"), 160},
        {QStringLiteral("MATCODE"), QStringLiteral("Stock code"), 100, 0, Qt::AlignCenter},
        {QStringLiteral("CONDESC"), QStringLiteral("Description"), 200, 200},
        {QStringLiteral("PICKUP"), QStringLiteral("Pick up date"), 80},
        ui::GridColumn::money(QStringLiteral("AMTPAID"), QStringLiteral("Amt. Paid"), 70),
        ui::GridColumn::money(QStringLiteral("AMTDUE"), QStringLiteral("Amt. due"), 70),
        {QStringLiteral("LAYBYDATE"), QStringLiteral("Date opened"), 80},
        {QStringLiteral("INSTR"), QStringLiteral("Instructions"), 160},
        {QStringLiteral("UNITS"), QStringLiteral("No. units"), 60, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
    });
    // Columns count from 0, so 3 is the pick up date and 6 the date opened. A column inserted
    // before them in the list above shifts these numbers.
    for (int column : {3, 6})
        ui::showDates(DBGrid1, column, QStringLiteral("dd MM yyyy"));
    DBGrid1->setTitleClicked([](int) {});  // the list keeps its order by stock code
    DBGrid1->setRowColour([](const QVariantMap&) { return std::optional<QColor>(ui::ClosedRowColour); });
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { color: black; selection-background-color: blue; "
                                          "selection-color: white; }"));
    DBNavigator1 = new ui::RecordNavigator(this, DBGrid1, QStringLiteral("lay-by line"));
    SelectBtn = new QPushButton(QStringLiteral("Select"), this);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    connect(SearchEdit, &QLineEdit::textChanged, this, [this] { SearchEditChange(); });
    connect(SelectBtn, &QPushButton::clicked, this, [this] { SelectBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { SelectBtnClick(); });
    setEscapeButton(CloseBtn);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search description : "), this));
    search->addWidget(SearchEdit, 1);
    search->addWidget(DBNavigator1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SelectBtn);
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(1000, 520);
}

TLayBysItemsListForm::~TLayBysItemsListForm()
{
    // The members, lines_ among them, are destroyed before the base class deletes the child
    // widgets. Without this the grid would outlive its source and still point to it.
    DBGrid1->clearSource();
}

void TLayBysItemsListForm::FormActivate()
{
    if (opened_)
        return;
    // Set before the listing, so that a further activation, for instance after an error message
    // closes, does not run the query again.
    opened_ = true;
    list({});
}

void TLayBysItemsListForm::FormClose()
{
    // The order matters: the grid lets go of the list, the list goes next, and the connection it
    // was built on is closed last.
    DBGrid1->clearSource();
    lines_.reset();
    closeConnection();
}

void TLayBysItemsListForm::list(const QString& search)
{
    DBGrid1->clearSource();
    QString condition = QStringLiteral("D.COYCODE =:iCoyCode AND L.COYCODE =:iCoyCode AND L.LAYBYCODE = D.LAYBYCODE");
    // Both sides are upper-cased, so "lamp" finds "Desk LAMP". The parameter exists only with this
    // condition, which is why the bind below has the same test. An empty search lists every line
    // of the company.
    if (!search.isEmpty())
        condition += QStringLiteral(" AND UPPER(D.CONDESC) LIKE UPPER(:S) ESCAPE '\\'");
    try {
        // CLIENTS is joined with LEFT JOIN, so a line whose customer is not found still appears,
        // with an empty name. CBLAYBY is an inner join: a line without its lay-by is not listed.
        lines_ = std::make_unique<db::KeysetList>(
            connection(),
            QStringLiteral("SELECT D.*, L.PICKUP, L.AMTPAID, L.AMTDUE, L.LAYBYDATE, L.INSTR, C.FULLNAME "
                           "FROM CBLAYBYDET D JOIN CBLAYBY L ON L.LAYBYCODE = D.LAYBYCODE "
                           "LEFT JOIN CLIENTS C ON C.COYCODE = D.COYCODE AND C.CLICODE = D.CLICODE"),
            condition, QStringLiteral("D.MATCODE"), db::identity(QStringLiteral("D")), true);
        lines_->bind(QStringLiteral("iCoyCode"), iCoyCode);
        if (!search.isEmpty())
            lines_->bind(QStringLiteral("S"), db::containsPattern(search));
        DBGrid1->setSource(lines_.get());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TLayBysItemsListForm::SearchEditChange()
{
    list(SearchEdit->text().trimmed());
}

void TLayBysItemsListForm::SelectBtnClick()
{
    if (DBGrid1->currentRow() < 0)
        return;
    const QString matCode = DBGrid1->currentValue(QStringLiteral("MATCODE")).toString().trimmed();
    try {
        db::Query item(connection());
        item.add(QStringLiteral("SELECT MATACTIVE FROM MATERIALS WHERE COYCODE =:iCoyCode AND MATCODE =:sMatCode"));
        item.bind(QStringLiteral("iCoyCode"), iCoyCode);
        item.bind(QStringLiteral("sMatCode"), matCode);
        item.open();
        // Only an item that is found with MATACTIVE 0 counts as discontinued. A stock code missing
        // from MATERIALS gives false and is selected without a question.
        bEOL = !item.eof() && item.asInt(QStringLiteral("MATACTIVE")) == 0;
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    if (bEOL) {
        ui::beep();
        if (!ui::askYesNo(DiscontinuedQuestionText))
            return;
    }
    // Reached only after a successful lookup and, for a discontinued item, a yes. After an error
    // or a no the form stays open with bSelected and CodeHolder unchanged.
    bSelected = true;
    CodeHolder = matCode;
    accept();
}

} // namespace pos
