// A titled group of radio buttons, one of them checked, laid out in columns: the family and
// size choices of the label choosers.
#pragma once

#include <functional>

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace labels {

class RadioGroup : public QGroupBox {
public:
    RadioGroup(const QString& title, const QStringList& items, int columns = 1, QWidget* parent = nullptr);

    int count() const { return int(buttons_.size()); }
    int itemIndex() const;
    // Checks item `index`; an index beyond the last item checks the last.
    void setItemIndex(int index);
    QRadioButton* button(int index) const { return buttons_.at(index); }

    // Runs after the user clicked an item, with its index.
    std::function<void(int)> clicked;

private:
    QButtonGroup* group_ = nullptr;
    QList<QRadioButton*> buttons_;
};

} // namespace labels
