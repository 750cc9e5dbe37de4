// Items on special.
#include "stock/ListSaleItemsForm.h"

#include <QLineEdit>

namespace stock {

// Lists the company's stock rows whose WARNPER is 1 and hands one chosen code back to the opener.
// The constructor only describes the search caption and grid columns to the base list; the queries
// are made by the handlers. Activation resets the result and shows the full list, typing narrows
// it by description, and selecting stores the code before closing. The opener should use
// CodeHolder only when bSelected is 1.
TListSaleItemsForm::TListSaleItemsForm(QWidget* parent)
    : StockExceptionList(parent, QStringLiteral("ListSaleItemsForm"), QStringLiteral("Search description : "),
                         {{.field = QStringLiteral("MATCODE"), .title = QStringLiteral("Code"), .width = 120},
                          {.field = QStringLiteral("MATDESC"), .title = QStringLiteral("Description"), .width = 240, .minWidth = 160},
                          {.field = QStringLiteral("MATPRICE"), .title = QStringLiteral("Price "), .width = 80,
                           .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
                          {.field = QStringLiteral("NOITEMS"), .title = QStringLiteral("Items in stock"), .width = 90,
                           .alignment = Qt::AlignRight | Qt::AlignVCenter},
                          {.field = QStringLiteral("ITEMDATE"), .title = QStringLiteral("Special starts"), .width = 100},
                          {.field = QStringLiteral("MATNUM"), .title = QStringLiteral("Percent off"), .width = 80,
                           .alignment = Qt::AlignRight | Qt::AlignVCenter},
                          {.field = QStringLiteral("ITEMLIFE"), .title = QStringLiteral("Flat decrease"), .width = 90,
                           .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2}})
{
    resize(900, 480);
}

void TListSaleItemsForm::FormActivate()
{
    // The result is cleared before anything is listed, so a form shown again cannot report the
    // choice of an earlier showing.
    CodeHolder.clear();
    bSelected = 0;
    if (connectAndTitle(QStringLiteral("Stock items on special for:  ")))
        list(QStringLiteral("SELECT * FROM MATERIALS WHERE COYCODE =:iCoyCode AND WARNPER =:iOnSale ORDER BY MATCODE"),
             {{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("iOnSale"), 1}});
}

void TListSaleItemsForm::SearchEditChange()
{
    // Emptying the box keeps the list last shown.
    if (SearchEdit->text().trimmed().isEmpty())
        return;
    // Both sides are put in capitals, so the case typed does not matter. ESCAPE names the
    // backslash as the mark that makes a following % or _ literal. The WARNPER condition is
    // repeated so that a search stays within the same items as the full list.
    list(QStringLiteral("SELECT * FROM MATERIALS WHERE COYCODE=:iCoyCode AND UPPER(MATDESC) LIKE UPPER(:sMatDesc) ESCAPE '\\' "
                        "AND WARNPER =:iOnSale ORDER BY MATCODE"),
         {{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("sMatDesc"), searchPattern()},
          {QStringLiteral("iOnSale"), 1}});
}

void TListSaleItemsForm::SelectBtnClick()
{
    // A negative row means that no row is current; the form then stays open and the result is
    // untouched.
    if (DBGrid1->currentRow() < 0)
        return;
    // Both results are stored before done ends the dialog, since the opener reads them afterwards.
    bSelected = 1;
    CodeHolder = currentCode();
    done(QDialog::Accepted);
}

void TListSaleItemsForm::ExitBtnClick()
{
    close();
}

} // namespace stock
