// Radio groups of the label choosers.
#include "labels/RadioGroup.h"

#include <algorithm>

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace labels {

// Lays radio buttons out in a grid and numbers them by their place in the list, so the checked id
// is the item index and user clicks reach the clicked callback.
RadioGroup::RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    // Zero columns would divide by zero below.
    columns = std::max(1, columns);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        grid->addWidget(button, i / columns, i % columns);
        group_->addButton(button, i);
        buttons_.append(button);
    }
    QObject::connect(group_, &QButtonGroup::idClicked, this, [this](int index) {
        if (clicked)
            clicked(index);
    });
}

// Gives -1 while nothing is checked.
int RadioGroup::itemIndex() const
{
    return group_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (buttons_.isEmpty())
        return;
    // Out-of-range values are pulled in: with two items, 5 checks item 1 and -1 checks item 0.
    buttons_.at(std::clamp(index, 0, int(buttons_.size()) - 1))->setChecked(true);
}

} // namespace labels
