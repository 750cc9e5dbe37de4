// Items without a buy price.
#include "stock/NoBuyPriceForm.h"

#include <QLineEdit>

#include "platform/ui/BoldTitleHeader.h"

namespace stock {

namespace {

const QString kSelect = QStringLiteral("SELECT * FROM MATERIALS WHERE COYCODE =:iCoyCode AND MATBUY =:dBuyPrice");

} // namespace

TNoBuyPriceForm::TNoBuyPriceForm(QWidget* parent)
    : StockExceptionList(parent, QStringLiteral("NoBuyPriceForm"), QStringLiteral("Search by description :"),
                         {{.field = QStringLiteral("MATCODE"), .title = QStringLiteral("Code"), .width = 150},
                          {.field = QStringLiteral("MATDESC"), .title = QStringLiteral("Description"), .width = 300, .minWidth = 200},
                          {.field = QStringLiteral("NOITEMS"), .title = QStringLiteral("Items in Stock"), .width = 100,
                           .alignment = Qt::AlignRight | Qt::AlignVCenter},
                          {.field = QStringLiteral("MATPRICE"), .title = QStringLiteral("Retail Price"), .width = 100,
                           .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2}})
{
    TitleRow = new ui::BoldTitleHeader(DBGrid1);
    DBGrid1->setHorizontalHeader(TitleRow);
    DBGrid1->setColumns(DBGrid1->columns());  // the new title row takes the widths
    DBGrid1->setTitleClicked([this](int column) { DBGrid1TitleClick(column); });
}

void TNoBuyPriceForm::FormActivate()
{
    sCode.clear();
    sType = QStringLiteral("DESC");
    if (connectAndTitle(QStringLiteral("List of stock items with no buy price for  ")))
        listOrdered(QStringLiteral("MATCODE"));
}

void TNoBuyPriceForm::listOrdered(const QString& field)
{
    list(kSelect + QStringLiteral(" ORDER BY ") + field + (sType == QLatin1String("DESC") ? QStringLiteral(" DESC")
                                                                                          : QStringLiteral(" ASC")),
         {{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("dBuyPrice"), 0.0}});
}

void TNoBuyPriceForm::DBGrid1TitleClick(int column)
{
    TitleRow->setBoldSection(column == 0 || column == 1 ? column : -1);
    sType = sType == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    if (column == 0)
        listOrdered(QStringLiteral("MATCODE"));
    else if (column == 1)
        listOrdered(QStringLiteral("MATDESC"));
}

void TNoBuyPriceForm::SearchEditChange()
{
    sType = QStringLiteral("DESC");
    if (SearchEdit->text().trimmed().isEmpty()) {
        listOrdered(QStringLiteral("MATCODE"));
        return;
    }
    list(kSelect + QStringLiteral(" AND UPPER(MATDESC) LIKE UPPER(:sMatDesc) ESCAPE '\\' ORDER BY MATCODE"),
         {{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("dBuyPrice"), 0.0},
          {QStringLiteral("sMatDesc"), searchPattern()}});
}

void TNoBuyPriceForm::SelectBtnClick()
{
    sCode = currentCode();
    close();
}

void TNoBuyPriceForm::ExitBtnClick()
{
    sCode.clear();
    close();
}

} // namespace stock
