// Printing the tickets of a stock order's lines.
#include "labels/OrderTicketChooser.h"

#include <QPushButton>

#include "platform/db/Error.h"
#include "platform/report/Output.h"
#include "platform/ui/Dialogs.h"

namespace labels {

// Prints tickets for the lines of a stock order on the layout picked in the chooser. The opener
// fills `order` after construction; printLabels() then finds each line's item, builds its ticket
// and prints it in the number that ticketCopies() gives.
OrderTicketChooser::OrderTicketChooser(QWidget* parent, const QString& section, const QString& caption,
                                       const LayoutChoice& layouts)
    : LabelChooser(parent, {.section = section,
                            .caption = caption,
                            .layouts = &layouts,
                            .takeText = QStringLiteral("Set printer F2"),
                            .printText = QStringLiteral("Print F7"),
                            .listHeading = QStringLiteral("Available printers")})
{
    // previewLabels() does nothing in this class, so its button is taken away.
    Button3->setEnabled(false);
    Button3->hide();
}

void OrderTicketChooser::printLabels()
{
    // An empty order returns before the callback.
    if (order.lines.isEmpty())
        return;
    try {
        for (const OrderTicketLine& line : std::as_const(order.lines)) {
            const QString matCode = orderLineItem(connection(), iCoyCode, line.stockNo);
            // A line whose code names no item gets no ticket, and the run goes on.
            if (matCode.isEmpty())
                continue;
            LabelLayout layout(chosenLayout());
            layout.iCoyCode = iCoyCode;
            layout.sMatCode = matCode;
            // orderLineItem() returns a stock code even where the line holds a bar code.
            layout.codeKind = ItemCode::StockCode;
            const report::Document ticket = layout.build(connection());
            if (ticket.pageCount() == 0)
                continue;
            report::print(ticket, report::PrinterChoice::current(), ticketCopies(line.provided));
        }
    } catch (const db::Error& error) {
        // An error ends the run, but tickets already sent stay printed.
        ui::showError(error.message());
    } catch (const report::Error& error) {
        ui::showError(error.message());
    }
    if (order.printed)
        order.printed();
}

} // namespace labels
