// The requisition pick list.
#include "purchasing/RequisitionListForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/db/Connection.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/LongDateDelegate.h"

namespace purchasing {

// Shows one company's requisitions in a grid so that a row can be picked by its REQNO. The
// constructor sets up the columns and adds a search box to the button row; a change to its text
// calls readRows, and openRows builds the query from what the box then holds. The opener sets
// iCoyCode before activation, because FormActivate looks up the business name for the title with
// it.
TRequisitionListForm::TRequisitionListForm(QWidget* parent)
    : ui::GridPickListForm(parent, {.section = QString(),
                                    .selectText = QStringLiteral("Select"),
                                    .exitText = QStringLiteral("Exit"),
                                    .columns = {{QStringLiteral("REQNO"), QStringLiteral("Number."), 110},
                                                {QStringLiteral("REASON"), QStringLiteral("Reason"), 260, 120},
                                                {QStringLiteral("REQDATE"), QStringLiteral("Date"), 130},
                                                {QStringLiteral("WHOFOR"), QStringLiteral("Who for"), 180, 100}},
                                    .codeField = QStringLiteral("REQNO")})
{
    setHelpContext(10);
    // Columns count from 0, so 2 is REQDATE; a column inserted before it shifts this number.
    ui::showLongDates(DBGrid1, 2);
    DBGrid1->setAlternatingRowColors(true);
    QPalette stripes = DBGrid1->palette();
    stripes.setColor(QPalette::AlternateBase, ui::FocusedEditColour);
    DBGrid1->setPalette(stripes);
    SearchEdit = new QLineEdit(this);
    SearchEdit->setMaximumWidth(200);
    auto* caption = new QLabel(QStringLiteral("Search by employee :"), this);
    caption->setBuddy(SearchEdit);
    // Positions 0 and 1 put the caption and box ahead of whatever the row already holds.
    ButtonRow->insertWidget(0, caption);
    ButtonRow->insertWidget(1, SearchEdit);
    connect(SearchEdit, &QLineEdit::textChanged, this, [this] { SearchEditChange(); });
    resize(760, 420);
}

void TRequisitionListForm::FormActivate()
{
    ui::GridPickListForm::FormActivate();
    setWindowTitle(QStringLiteral("View/select stock order for : ")
                   + connection()
                         .scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {iCoyCode})
                         .toString()
                         .trimmed());
}

void TRequisitionListForm::SearchEditChange()
{
    readRows();
}

std::unique_ptr<db::Query> TRequisitionListForm::openRows(db::Connection& connection)
{
    auto q = std::make_unique<db::Query>(connection);
    const QString text = SearchEdit->text().trimmed();
    // Blanks alone trim to nothing, which lists all the company's requisitions by date.
    if (text.isEmpty()) {
        q->add(QStringLiteral("SELECT * FROM CBREQUISITION WHERE COYCODE =:iCoyCode ORDER BY REQDATE"));
    } else {
        q->add(QStringLiteral("SELECT * FROM CBREQUISITION"));
        q->add(QStringLiteral("WHERE COYCODE=:iCoyCode"));
        // UPPER on both sides makes the match ignore case. SQL receives a single backslash here,
        // which has to agree with the escape character in containsPattern's result.
        q->add(QStringLiteral("AND UPPER(WHOFOR) LIKE UPPER(:sCliCode) ESCAPE '\\'"));
        // Filtered rows come in identity order, not by date.
        q->add(QStringLiteral("ORDER BY %1").arg(db::identity()));
        q->bind(QStringLiteral("sCliCode"), db::containsPattern(text));
    }
    // Bound after the branch because both statements use it; sCliCode exists only in the filtered
    // one.
    q->bind(QStringLiteral("iCoyCode"), companyCode(connection));
    q->open();
    return q;
}

} // namespace purchasing
