// The base of the two stock-order ticket choosers: printers, family and sizes as every chooser
// has them, no preview, and a print that runs down the lines of the order shown on the stock
// order screen, printing each line's tickets.
#pragma once

#include "labels/LabelChooser.h"

namespace labels {

class OrderTicketChooser : public LabelChooser {
protected:
    OrderTicketChooser(QWidget* parent, const QString& section, const QString& caption, const LayoutChoice& layouts);

    void printLabels() override;
    void previewLabels() override {}
};

} // namespace labels
