// The stock hub's list and report buttons.
#include "stock/StockReportButtons.h"

#include <functional>

#include <QPushButton>

#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "stock/BatchPrintForm.h"
#include "stock/DetAuditRptForm.h"
#include "stock/InventoryForm.h"
#include "stock/ListSaleItemsForm.h"
#include "stock/MatAuditRptForm.h"
#include "stock/MatStatsForm.h"
#include "stock/MaterialsForm.h"
#include "stock/NoBuyPriceForm.h"
#include "stock/ReOrderStockForm.h"
#include "stock/StockBelowZeroForm.h"
#include "stock/StockRptsForm.h"
#include "stock/TCStockInvGraph.h"

namespace stock {

namespace {

// The printer of the hub's reports: the point-of-sale report printer, the default in book mode.
int reportPrinter(const TMaterialsForm& hub)
{
    return hub.bHasBooks ? -1 : hub.iPrinterId;
}

// Works for a list form that can be built on the hub and has iCoyCode and sCode. The company goes
// in before the form is shown, so the form has it by the time it runs. The form's result code is
// not looked at: a non-empty sCode alone sends the hub to that item, and an empty one leaves the
// hub where it is.
template <class List>
void openListAndFind(TMaterialsForm& hub)
{
    List list(&hub);
    list.iCoyCode = hub.iCoyCode;
    ui::showModal(list);
    if (!list.sCode.isEmpty())
        hub.moveToItem(list.sCode);
}

} // namespace

// Call it once for a hub: a second call would connect every button again, and one click would then
// open its screen twice in a row.
void connectReportButtons(TMaterialsForm& hub)
{
    // The handlers run after this function has returned, so each takes a copy of this pointer.
    TMaterialsForm* h = &hub;
    const QList<std::pair<const char*, std::function<void()>>> buttons = {
        {"No buy price", [h] { openListAndFind<TNoBuyPriceForm>(*h); }},
        {"Level below 3", [h] { openListAndFind<TStockBelowZeroForm>(*h); }},
        {"Specials",
         [h] {
             TListSaleItemsForm list(h);
             list.iCoyCode = h->iCoyCode;
             list.setWindowTitle(QStringLiteral("View/select stock items on special."));
             // While the hub is editing, the list can be viewed but its Select button is off,
             // since selecting would move the hub to another item.
             list.SelectBtn->setEnabled(!h->isEditing());
             // The hub moves only when the list was accepted and also marked an item as selected;
             // either one alone changes nothing.
             if (ui::showModal(list) == QDialog::Accepted && list.bSelected == 1)
                 h->moveToItem(list.CodeHolder);
         }},
        {"Full list",
         [h] {
             TStockRptsForm chooser(h);
             chooser.iCoyCode = h->iCoyCode;
             chooser.bHasclothing = h->modes().clothing;
             ui::showModal(chooser);
         }},
        {"By supplier",
         [h] {
             TMatAuditRptForm dialog(h);
             dialog.iCoyCode = h->iCoyCode;
             dialog.iPrintIdx = reportPrinter(*h);
             dialog.bIsBooks = h->modes().books;
             ui::showModal(dialog);
         }},
        {"Suppliers - details",
         [h] {
             TDetAuditRptForm dialog(h);
             dialog.iCoyCode = h->iCoyCode;
             dialog.iPrintIdx = reportPrinter(*h);
             ui::showModal(dialog);
         }},
        {"Reorder items",
         [h] {
             TReOrderStockForm dialog(h);
             dialog.iCoyCode = h->iCoyCode;
             ui::showModal(dialog);
         }},
        {"Batch Report",
         [h] {
             // With no items in the grid the click does nothing.
             if (h->StockGrid->isEmpty())
                 return;
             TBatchPrintForm dialog(h);
             dialog.iCoyCode = h->iCoyCode;
             ui::showModal(dialog);
         }},
        {"Export",
         [h] {
             TInventoryForm form(h);
             form.iCoyCode = h->iCoyCode;
             ui::showModal(form);
         }},
        {"Stock  statistics",
         [h] {
             TMatStatsForm form(h);
             form.iCoyCode = h->iCoyCode;
             // Read at the click, so the statistics get the item that is current at that moment.
             form.sMatCode = h->currentCode();
             ui::showModal(form);
         }},
        {"Invoiced sales",
         [h] {
             TTCStockInvGraph graph(h);
             graph.iCoyCode = h->iCoyCode;
             ui::showModal(graph);
         }},
    };
    for (const auto& [caption, open] : buttons) {
        // The caption is the key to the button, so a caption changed on the hub has to be changed
        // in the list above too. The result is used at once, so each caption must belong to a
        // button the hub has.
        QPushButton* b = hub.button(QLatin1String(caption));
        b->setEnabled(true);
        // The connection keeps its own copy of the handler, so the list above may go when the
        // function ends. With the hub as context object, Qt drops the connection when the hub is
        // destroyed.
        QObject::connect(b, &QPushButton::clicked, &hub, open);
    }
}

} // namespace stock
