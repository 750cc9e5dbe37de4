// Openers of the label choosers.
#include "labels/LabelOpeners.h"

#include "labels/ItemChangePrinterForm.h"
#include "labels/MatBarChangePrinterForm.h"
#include "labels/MatBarNPChangePrinterForm.h"
#include "labels/MatChangePrinterForm.h"
#include "platform/ui/Dialogs.h"

namespace labels {

namespace {

// The hub hands over the item's stock code, and its chooser prints the item with that code.
template <class Chooser>
void openStockItemChooser(QWidget* opener, int coyCode, const QString& matCode, const QString& caption)
{
    // The chooser is a local, so it is freed when this function returns, after the modal window
    // has closed. Everything it is given must be set before showModal, since the user can print as
    // soon as it shows.
    Chooser chooser(opener);
    chooser.iCoyCode = coyCode;
    chooser.sMatCode = matCode;
    chooser.codeKind = ItemCode::StockCode;
    // Replaces the caption that the chooser was designed with, so the window names the item being
    // ticketed.
    chooser.setWindowTitle(caption);
    ui::showModal(chooser);
}

} // namespace

void openPriceTickets(QWidget* opener, int coyCode, const QString& matCode, const QString& matDesc)
{
    openStockItemChooser<TMatChangePrinterForm>(opener, coyCode, matCode,
                                                QStringLiteral("Price labels - no bar codes - for : ") + matDesc);
}

void openBarCodeTickets(QWidget* opener, int coyCode, const QString& matCode, const QString& matDesc)
{
    openStockItemChooser<TMatBarChangePrinterForm>(opener, coyCode, matCode,
                                                   QStringLiteral("Bar code labels - with prices - for : ") + matDesc);
}

void openNoPriceBarTickets(QWidget* opener, int coyCode, const QString& matCode, const QString& matDesc)
{
    openStockItemChooser<TMatBarNPChangePrinterForm>(opener, coyCode, matCode,
                                                     QStringLiteral("Bar code labels - no prices - for : ") + matDesc);
}

// sMatCode carries a bar code here, despite its name. codeKind is not set because
// LabelLayout::build() passes it only to the stock item lookup, while detail rows are always found
// by bar code. The caption is left as the chooser has it, since no description is handed over.
void openItemTickets(QWidget* opener, int coyCode, const QString& barCode)
{
    TItemChangePrinterForm chooser(opener);
    chooser.iCoyCode = coyCode;
    chooser.sMatCode = barCode;
    ui::showModal(chooser);
}

} // namespace labels
