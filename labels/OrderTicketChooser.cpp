// Printing the tickets of a stock order's lines.
#include "labels/OrderTicketChooser.h"

#include <QPushButton>

#include "labels/OrderTickets.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/StockOrderForm.h"

namespace labels {

OrderTicketChooser::OrderTicketChooser(QWidget* parent, const QString& section, const QString& caption,
                                       const LayoutChoice& layouts)
    : LabelChooser(parent, {.section = section,
                            .caption = caption,
                            .layouts = &layouts,
                            .takeText = QStringLiteral("Set printer F2"),
                            .printText = QStringLiteral("Print F7"),
                            .listHeading = QStringLiteral("Available printers")})
{
    Button3->setEnabled(false);
    Button3->hide();
}

void OrderTicketChooser::printLabels()
{
    purchasing::TStockOrderForm* orders = purchasing::StockOrderForm;
    if (!orders || !orders->DetailsQu || !orders->DetailsQu->active() || orders->lineCount() == 0)
        return;
    // The lines are read where they lie, without moving the screen's current line, so that the
    // screen is never left paused on a line whatever happens to one of them.
    db::Query& lines = *orders->DetailsQu;
    const QStringList fields = lines.fieldNames();
    const int stockNo = int(fields.indexOf(QStringLiteral("STOCKNO")));
    const int provided = int(fields.indexOf(QStringLiteral("ORDPROV")));
    try {
        for (int row = 0; lines.hasRowAt(row); ++row) {
            const QString matCode = orderLineItem(connection(), iCoyCode, lines.valueAt(row, stockNo).toString());
            if (matCode.isEmpty())
                continue;
            LabelLayout layout(chosenLayout());
            layout.iCoyCode = iCoyCode;
            layout.sMatCode = matCode;
            layout.codeKind = ItemCode::StockCode;
            const report::Document ticket = layout.build(connection());
            if (ticket.pageCount() == 0)
                continue;
            report::print(ticket, report::PrinterChoice::current(),
                          ticketCopies(sys::Quantity::fromDouble(lines.valueAt(row, provided).toDouble())));
        }
    } catch (const db::Error& error) {
        ui::showError(error.message());
    } catch (const report::Error& error) {
        ui::showError(error.message());
    }
    orders->moveToLine(orders->lineCount() - 1);
}

} // namespace labels
