// Tab in screen order and parts that keep their place while hidden.
#include "platform/ui/ScreenLayout.h"

#include <algorithm>
#include <tuple>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>
#include <QList>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace ui {

namespace {

class ScreenWalk {
public:
    explicit ScreenWalk(QWidget* root) : root_(root) {}

    QList<QWidget*> order()
    {
        if (root_->layout())
            walkLayout(root_->layout());
        else
            walkChildren(root_);
        return order_;
    }

private:
    // A control takes Tab as a whole: what it is made of inside is its own affair.
    static bool isControl(QWidget* w)
    {
        return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)
            || qobject_cast<QComboBox*>(w)
            || (qobject_cast<QAbstractScrollArea*>(w) && !qobject_cast<QScrollArea*>(w));
    }

    // The "..." button beside a box that opens a pick list for it.
    static bool isLookUpButton(QWidget* w)
    {
        const auto* button = qobject_cast<QAbstractButton*>(w);
        if (!button)
            return false;
        const QString text = button->text().remove(QLatin1Char('&')).trimmed();
        return text == QLatin1String("...") || text == QStringLiteral("\u2026");
    }

    void take(QWidget* w)
    {
        if ((w->focusPolicy() & Qt::TabFocus) && !seen_.contains(w)) {
            seen_.insert(w);
            if (isLookUpButton(w) && !deferred_.isEmpty())
                deferred_.last().append(w);
            else
                order_.append(w);
        }
    }

    void walkWidget(QWidget* w)
    {
        if (!w || w->isWindow())
            return;
        take(w);
        if (isControl(w))
            return;
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                walkWidget(tabs->widget(i));
        } else if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
            for (int i = 0; i < stack->count(); ++i)
                walkWidget(stack->widget(i));
        } else if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            walkWidget(scroll->widget());
        } else if (w->layout()) {
            walkLayout(w->layout());
        } else {
            walkChildren(w);
        }
    }

    void walkChildren(QWidget* w)
    {
        for (QObject* child : w->children())
            if (auto* widget = qobject_cast<QWidget*>(child))
                walkWidget(widget);
    }

    void walkItem(QLayoutItem* item)
    {
        if (!item)
            return;
        if (QWidget* w = item->widget())
            walkWidget(w);
        else if (QLayout* inner = item->layout())
            walkLayout(inner);
    }

    // The items of `layout` as they stand on the screen: row by row, each from the left.
    void walkLayout(QLayout* layout)
    {
        struct Placed {
            int row;
            int column;
            int index;
        };
        QList<Placed> placed;
        const int count = layout->count();
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            for (int i = 0; i < count; ++i) {
                int row = 0, column = 0, rows = 0, columns = 0;
                grid->getItemPosition(i, &row, &column, &rows, &columns);
                placed.append({row, column, i});
            }
        } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            for (int i = 0; i < count; ++i) {
                int row = 0;
                QFormLayout::ItemRole role = QFormLayout::LabelRole;
                form->getItemPosition(i, &row, &role);
                placed.append({row, role == QFormLayout::FieldRole ? 1 : 0, i});
            }
        } else {
            const auto* box = qobject_cast<QBoxLayout*>(layout);
            const bool backwards = box && (box->direction() == QBoxLayout::RightToLeft
                                           || box->direction() == QBoxLayout::BottomToTop);
            for (int i = 0; i < count; ++i)
                placed.append({0, backwards ? count - i : i, i});
        }
        std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return std::tie(a.row, a.column) < std::tie(b.row, b.column);
        });
        // A look-up button of a block of rows comes after the block's boxes: Tab from a box goes
        // on to the next box the typist fills, and the look-ups are reached after them.
        const bool rows = qobject_cast<QGridLayout*>(layout) || qobject_cast<QFormLayout*>(layout);
        if (rows)
            deferred_.append(QList<QWidget*>());
        for (const Placed& p : placed)
            walkItem(layout->itemAt(p.index));
        if (rows)
            order_.append(deferred_.takeLast());
    }

    QWidget* root_;
    QList<QWidget*> order_;
    QList<QList<QWidget*>> deferred_;  // look-up buttons of the blocks of rows being walked
    QSet<QWidget*> seen_;
};

} // namespace

void tabInScreenOrder(QWidget* root)
{
    if (!root)
        return;
    const QList<QWidget*> order = ScreenWalk(root).order();
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void keepPlaceWhenHidden(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets) {
        if (!w)
            continue;
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
}

} // namespace ui
