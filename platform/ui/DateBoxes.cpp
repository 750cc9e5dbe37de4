// Date boxes that take typing and the arrow keys.
#include "platform/ui/DateBoxes.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QString>
#include <QVariant>

namespace ui {

namespace {

// The format the box shows at rest, kept while the box has the focus.
const char* const restingFormatProperty = "ui_restingDateFormat";

void enterBox(QDateTimeEdit* box)
{
    if (box->property(restingFormatProperty).isValid())
        return;
    const QString resting = box->displayFormat();
    const QString editing = formatWithoutDayName(resting);
    if (editing == resting)
        return;
    box->setProperty(restingFormatProperty, resting);
    box->setDisplayFormat(editing);
}

void leaveBox(QDateTimeEdit* box)
{
    const QVariant resting = box->property(restingFormatProperty);
    if (!resting.isValid())
        return;
    // What was typed counts before the name comes back.
    box->interpretText();
    box->setProperty(restingFormatProperty, QVariant());
    box->setDisplayFormat(resting.toString());
}

bool stepDay(QDateTimeEdit* box, int days)
{
    if (box->currentSection() != QDateTimeEdit::DaySection || !box->isEnabled() || box->isReadOnly())
        return false;
    box->interpretText();
    const QDate next = box->date().addDays(days);
    if (next >= box->minimumDate() && next <= box->maximumDate())
        box->setDate(next);
    box->setSelectedSection(QDateTimeEdit::DaySection);
    return true;
}

// Tab goes on to the next box of the window, as from any other box, rather than to the box's
// next section (the arrow keys and typing move within the date): the window takes the key as
// its own Tab.
bool leaveByTab(QDateTimeEdit* box, const QKeyEvent& key)
{
    QWidget* window = box->window();
    if (!window || window == box)
        return false;
    QKeyEvent tab(QEvent::KeyPress, key.key(), key.modifiers(), key.text());
    QCoreApplication::sendEvent(window, &tab);
    return true;
}

} // namespace

QString formatWithoutDayName(const QString& format)
{
    // "ddd" and "dddd" are the day's name; the separator after it (", ") goes with it.
    static const QRegularExpression dayName(QStringLiteral("(?<!d)d{3,4}(?!d)[,\\s]*"));
    QString plain = format;
    plain.remove(dayName);
    plain = plain.trimmed();
    if (plain.endsWith(QLatin1Char(',')))
        plain.chop(1);
    return plain.isEmpty() ? format : plain;
}

bool handleDateBoxEvent(QDateTimeEdit* box, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // The calendar drop-down coming back leaves the box as it was.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            enterBox(box);
        return false;
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            leaveBox(box);
        return false;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return leaveByTab(box, *key);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (key->key() == Qt::Key_Up)
            return stepDay(box, 1);
        if (key->key() == Qt::Key_Down)
            return stepDay(box, -1);
        return false;
    }
    default:
        return false;
    }
}

} // namespace ui
