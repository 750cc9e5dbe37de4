// Items at a low level.
#include "stock/StockBelowZeroForm.h"

#include <QLineEdit>

namespace stock {

namespace {

// "Less than three" as the list has always counted it: 2 or less on hand, negatives included.
constexpr double kLowLevel = 2;

} // namespace

// Lists a company's items with two or fewer on hand, narrows them by description as the user
// types, and leaves the chosen code in sCode for the opener. The base class gets the columns here
// and runs the queries passed to list(). An empty sCode after closing means that nothing was
// chosen.
TStockBelowZeroForm::TStockBelowZeroForm(QWidget* parent)
    : StockExceptionList(parent, QStringLiteral("StockBelowZeroForm"), QStringLiteral("Search by description :"),
                         {{.field = QStringLiteral("MATCODE"), .title = QStringLiteral("Code"), .width = 150},
                          {.field = QStringLiteral("MATDESC"), .title = QStringLiteral("Description"), .width = 380, .minWidth = 200},
                          {.field = QStringLiteral("NOITEMS"), .title = QStringLiteral("Items in Stock"), .width = 110,
                           .alignment = Qt::AlignRight | Qt::AlignVCenter}})
{
}

void TStockBelowZeroForm::FormActivate()
{
    // A code left from an earlier activation must not pass for a new choice.
    sCode.clear();
    if (connectAndTitle(QStringLiteral("Stock items with level less than three for:   ")))
        list(QStringLiteral("SELECT * FROM MATERIALS WHERE COYCODE =:iCoyCode AND NOITEMS <=:dNoItems ORDER BY MATCODE DESC"),
             {{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("dNoItems"), kLowLevel}});
}

void TStockBelowZeroForm::SearchEditChange()
{
    // Clearing the search text, or leaving only blanks, brings back the full low-level list.
    if (SearchEdit->text().trimmed().isEmpty()) {
        list(QStringLiteral("SELECT * FROM MATERIALS WHERE COYCODE =:iCoyCode AND NOITEMS <=:dNoItems ORDER BY MATCODE DESC"),
             {{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("dNoItems"), kLowLevel}});
        return;
    }
    // The level limit still applies during a search. UPPER on both sides makes the match ignore
    // case, and ESCAPE lets the pattern carry a literal % or _ behind a backslash.
    list(QStringLiteral("SELECT * FROM MATERIALS WHERE COYCODE =:iCoyCode AND NOITEMS <=:iNoItems "
                        "AND UPPER(MATDESC) LIKE UPPER(:S) ESCAPE '\\' ORDER BY MATCODE DESC"),
         {{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("iNoItems"), kLowLevel},
          {QStringLiteral("S"), searchPattern()}});
}

void TStockBelowZeroForm::SelectBtnClick()
{
    sCode = currentCode();
    close();
}

void TStockBelowZeroForm::ExitBtnClick()
{
    sCode.clear();
    close();
}

} // namespace stock
