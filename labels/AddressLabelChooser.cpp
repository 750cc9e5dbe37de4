// The address-label chooser: the family and size groups of the frame give way to one group of
// label types.
#include "labels/AddressLabelChooser.h"

#include <algorithm>

#include <QVBoxLayout>

#include "labels/RadioGroup.h"

namespace labels {

AddressLabelChooser::AddressLabelChooser(QWidget* parent, Setup setup, bool thistle)
    : LabelChooser(parent, std::move(setup)), thistle_(thistle)
{
    setHelpFile(QStringLiteral("REZoda60.riz"));
    const LayoutChoice& layouts = *this->setup().layouts;
    types_ = layouts.brother + layouts.zebra + layouts.dymo;
    QStringList captions;
    for (const LayoutDef* layout : types_)
        captions << sizeCaption(layout->stock);
    TypeGroup = new RadioGroup(QStringLiteral("  Label type and size  "), captions);
    TypeGroup->setItemIndex(0);
    TypeGroup->clicked = [this](int index) { SizeClick(index); };
    for (RadioGroup* group : {RadioGroup2, RadioGroup3, RadioGroup1, RadioGroup4})
        group->hide();
    // Below the printers, where the family group would be.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, TypeGroup);
    // Tab stops at the entries themselves: the group box takes no focus.
    QWidget* before = Button1;
    for (int i = 0; i < TypeGroup->count(); ++i) {
        setTabOrder(before, TypeGroup->button(i));
        before = TypeGroup->button(i);
    }
    setTabOrder(before, Button2);
    layout()->activate();
    adjustSize();
}

const LayoutDef& AddressLabelChooser::chosenLayout() const
{
    return *types_.at(std::clamp(TypeGroup->itemIndex(), 0, int(types_.size()) - 1));
}

void AddressLabelChooser::FormActivate()
{
    LabelChooser::FormActivate();
    if (thistle_)
        setBackgroundColour(ui::ThistleColour);
    TypeGroup->setItemIndex(iSelPntr);
}

void AddressLabelChooser::feed(LabelLayout& layout) const
{
    layout.iCoyCode = iCoyCode;
    layout.sMatCode = key();
}

} // namespace labels
