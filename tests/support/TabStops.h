// The places Tab stops at on a shown window, in the order Tab visits them.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QTest>
#include <QWidget>

namespace testing_support {

// The visible, enabled widgets that take Tab, from `from` once round its window's focus chain.
inline QList<QWidget*> tabStops(QWidget* from)
{
    QList<QWidget*> stops;
    QWidget* w = from;
    do {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->focusProxy() == nullptr)
            stops << w;
        w = w->nextInFocusChain();
    } while (w && w != from);
    return stops;
}

// A box or button Tab should reach, with the name a failure calls it by.
struct TabStop {
    QWidget* widget;
    const char* name;
};

// Puts the focus on the first stop of a shown, active window and presses Tab as a typist does:
// each press must reach the next stop. A failure names the box Tab went to instead, by its
// caption or its kind, and the walk stops there.
inline void expectTabOrder(const QList<TabStop>& order)
{
    ASSERT_FALSE(order.isEmpty());
    QWidget* window = order.first().widget->window();
    QApplication::setActiveWindow(window);
    order.first().widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), order.first().widget) << "cannot start at " << order.first().name;
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* reached = QApplication::focusWidget();
        if (reached == order.at(i).widget)
            continue;
        QString what = reached ? QString::fromLatin1(reached->metaObject()->className()) : QStringLiteral("nothing");
        for (const TabStop& stop : order)
            if (stop.widget == reached)
                what = QString::fromLatin1(stop.name);
        if (const auto* button = qobject_cast<const QAbstractButton*>(reached); button && what.startsWith(QLatin1Char('Q')))
            what += QStringLiteral(" \"") + button->text() + QLatin1Char('"');
        ADD_FAILURE() << "Tab from " << order.at(i - 1).name << " goes to " << what.toStdString() << ", not to "
                      << order.at(i).name;
        return;
    }
}

// Comes into `box` as a user does, by a click on it or by Tab from the box before, and types
// `typed` there; a box that does not take the focus is a failure.
inline void typeInto(QLineEdit* box, bool byClick, const QString& typed)
{
    if (byClick)
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    else
        box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClicks(box, typed);
}

} // namespace testing_support
