// The chooser of the address labels: the printer list and the label chooser's keys and guards,
// but instead of a family and its sizes one group "  Label type and size  " naming each stock
// with its printer (the Brother label first, then the Dymo). The customer and supplier choosers
// are this base with their own key, captions and messages.
#pragma once

#include <QList>

#include "labels/LabelChooser.h"

namespace labels {

class AddressLabelChooser : public LabelChooser {
public:
    RadioGroup* TypeGroup = nullptr;  // the stocks, one entry per layout

    const LayoutDef& chosenLayout() const override;
    void FormActivate() override;

protected:
    // `thistle`: a thistle background once activated.
    AddressLabelChooser(QWidget* parent, Setup setup, bool thistle);

    // The customer or supplier code the layout looks up.
    virtual QString key() const = 0;
    void feed(LabelLayout& layout) const override;

private:
    QList<const LayoutDef*> types_;
    bool thistle_ = false;
};

} // namespace labels
