// The base of the two stock-order ticket choosers: printers, family and sizes as every chooser
// has them, no preview, and a print that runs down the lines its opener gave it (the lines of the
// order shown on the stock order screen), printing each line's tickets.
#pragma once

#include <functional>

#include "labels/LabelChooser.h"
#include "labels/OrderTickets.h"

namespace labels {

// What the order screen gives its ticket choosers: the order's lines, and what to do once their
// tickets are printed (the screen goes to its last line).
struct OrderTicketContext {
    QList<OrderTicketLine> lines;
    std::function<void()> printed;
};

class OrderTicketChooser : public LabelChooser {
public:
    OrderTicketContext order;

protected:
    OrderTicketChooser(QWidget* parent, const QString& section, const QString& caption, const LayoutChoice& layouts);

    void printLabels() override;
    void previewLabels() override {}
};

} // namespace labels
