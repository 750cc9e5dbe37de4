// Date boxes that take a typed short date, the arrow keys and the keyboard's calendar.
#include "platform/ui/DateBoxes.h"

#include <algorithm>

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVariant>

#include "platform/system/Display.h"
#include "platform/ui/Form.h"

namespace ui {

namespace {

// The format the box shows at rest, kept while the box has the focus.
const char* const restingFormatProperty = "ui_restingDateFormat";
// The format the box's width was last fitted to.
const char* const fittedFormatProperty = "ui_fittedDateFormat";
// The section a digit was typed into, until the next key.
const char* const typedSectionProperty = "ui_typedDateSection";
// What was typed since the box was entered or a key other than a digit or separator pressed.
const char* const typedTextProperty = "ui_typedDateText";
// Set while a typed key is handed on to the box itself.
const char* const passingProperty = "ui_passingDateKey";

void enterBox(QDateTimeEdit* box)
{
    if (box->property(restingFormatProperty).isValid())
        return;
    const QString resting = box->displayFormat();
    const QString editing = sys::shortDateFormat();
    if (editing == resting)
        return;
    const QDate date = box->date();
    box->setProperty(restingFormatProperty, resting);
    box->setDisplayFormat(editing);
    box->setDate(date);
    box->setSelectedSection(box->sectionAt(0));
}

void leaveBox(QDateTimeEdit* box)
{
    const QVariant resting = box->property(restingFormatProperty);
    if (!resting.isValid())
        return;
    // What was typed counts before the box's own format comes back.
    box->interpretText();
    const QDate date = box->date();
    box->setProperty(restingFormatProperty, QVariant());
    box->setDisplayFormat(resting.toString());
    box->setDate(date);
}

// Up and Down on the day, the month or the year step the date as a calendar does: over the end
// of a month or a year, a 31st going to the month's last day.
bool stepDate(QDateTimeEdit* box, int steps)
{
    if (!box->isEnabled() || box->isReadOnly())
        return false;
    const QDateTimeEdit::Section section = box->currentSection();
    if (section != QDateTimeEdit::DaySection && section != QDateTimeEdit::MonthSection
        && section != QDateTimeEdit::YearSection)
        return false;
    box->interpretText();
    const QDate now = box->date();
    const QDate next = section == QDateTimeEdit::DaySection     ? now.addDays(steps)
                       : section == QDateTimeEdit::MonthSection ? now.addMonths(steps)
                                                                : now.addYears(steps);
    if (next.isValid() && next >= box->minimumDate() && next <= box->maximumDate())
        box->setDate(next);
    box->setSelectedSection(section);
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

// The date `typed` says in the order of the short format's day, month and year, when it holds
// all three and a four-digit year; an invalid date otherwise.
QDate typedShortDate(const QString& typed)
{
    static const QRegularExpression separators(QStringLiteral("[^0-9]+"));
    const QStringList parts = typed.split(separators, Qt::SkipEmptyParts);
    if (parts.size() != 3 || parts.at(2).size() != 4)
        return {};
    const QString format = sys::shortDateFormat();
    QList<std::pair<qsizetype, QChar>> order{{format.indexOf(u'd'), u'd'}, {format.indexOf(u'M'), u'M'},
                                             {format.indexOf(u'y'), u'y'}};
    std::sort(order.begin(), order.end());
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const int value = parts.at(i).toInt();
        (order.at(i).second == u'd' ? day : order.at(i).second == u'M' ? month : year) = value;
    }
    return QDate(year, month, day);
}

// A digit or a separator typed into the box. A section filled by its digits hands on to the
// next by itself, so the separator typed after it ("15/02/2027" typed as written) is passed
// over rather than handing on once more. Once the typing holds a whole date it is the box's
// date, a 29 February typed before its year too (which the box on its own turned into the 28th).
bool typeIntoDate(QDateTimeEdit* box, const QKeyEvent& key)
{
    const QString typed = box->property(typedTextProperty).toString() + key.text();
    box->setProperty(typedTextProperty, typed);
    const QVariant typedIn = box->property(typedSectionProperty);
    const QChar c = key.text().at(0);
    if (c.isDigit()) {
        box->setProperty(typedSectionProperty, int(box->currentSection()));
    } else {
        box->setProperty(typedSectionProperty, QVariant());
        if (typedIn.isValid() && typedIn.toInt() != int(box->currentSection()))
            return true;
    }
    box->setProperty(passingProperty, true);
    QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), ushort(key.count()));
    QCoreApplication::sendEvent(box, &copy);
    box->setProperty(passingProperty, QVariant());
    const QDate whole = typedShortDate(typed);
    if (whole.isValid() && whole >= box->minimumDate() && whole <= box->maximumDate() && whole != box->date()) {
        const QDateTimeEdit::Section section = box->currentSection();
        box->setDate(whole);
        box->setSelectedSection(section);
    }
    return true;
}

// F4 opens the calendar unless the window binds it to a button of its own (Save).
bool windowTakesF4(const QDateTimeEdit* box)
{
    const auto* form = dynamic_cast<const Form*>(box->window());
    return form && form->hasFunctionKey(Qt::Key_F4);
}

bool handleKey(QDateTimeEdit* box, const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)
        && !(modifiers & (Qt::ControlModifier | Qt::AltModifier)))
        return leaveByTab(box, key);
    if ((modifiers == Qt::AltModifier && (key.key() == Qt::Key_Down || key.key() == Qt::Key_Up))
        || (modifiers == Qt::NoModifier && key.key() == Qt::Key_F4 && !windowTakesF4(box))) {
        openCalendar(box);
        return true;
    }
    const QString text = key.text();
    const bool typing = text.size() == 1 && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))
                        && (text.at(0).isDigit() || (text.at(0).isPunct() || text.at(0).isSymbol()));
    if (typing)
        return typeIntoDate(box, key);
    box->setProperty(typedTextProperty, QVariant());
    box->setProperty(typedSectionProperty, QVariant());
    if (modifiers != Qt::NoModifier)
        return false;
    if (key.key() == Qt::Key_Up)
        return stepDate(box, 1);
    if (key.key() == Qt::Key_Down)
        return stepDate(box, -1);
    return false;
}

// Every date box is fitted and given its calendar as it first shows (and again after its
// format changed), and takes its focus and keys here before anything else sees them.
class DateBoxWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::KeyPress)
            return false;
        auto* box = qobject_cast<QDateTimeEdit*>(watched);
        if (!box)
            return false;
        switch (type) {
        case QEvent::Show:
            if (!box->calendarPopup())
                box->setCalendarPopup(true);
            if (!box->property(restingFormatProperty).isValid())
                fitDateBoxWidth(box);
            return false;
        case QEvent::FocusIn:
            box->setProperty(typedSectionProperty, QVariant());
            box->setProperty(typedTextProperty, QVariant());
            // The calendar coming back leaves the box as it was.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                enterBox(box);
            return false;
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                leaveBox(box);
            return false;
        default:
            return !box->property(passingProperty).toBool() && handleKey(box, *static_cast<QKeyEvent*>(event));
        }
    }
};

// The widest text of a date of a whole year (every day and month name, a two-digit day) in
// the box's format, as the box measures its text.
int widestDateWidth(const QDateTimeEdit* box)
{
    const QFontMetrics metrics(box->font());
    const QLocale locale = box->locale();
    const QString format = box->displayFormat();
    int widest = 0;
    for (QDate day(2028, 1, 1); day.year() == 2028; day = day.addDays(1))
        widest = std::max(widest, metrics.horizontalAdvance(locale.toString(day, format) + u' '));
    QStyleOptionComboBox option;
    option.initFrom(box);
    const QSize text(widest + 2, box->sizeHint().height());
    return box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, box).width();
}

} // namespace

void watchDateBoxes()
{
    static QPointer<DateBoxWatch> watch;
    if (watch || !qApp)
        return;
    watch = new DateBoxWatch(qApp);
    qApp->installEventFilter(watch);
}

void fitDateBoxWidth(QDateTimeEdit* box)
{
    const QString format = box->displayFormat();
    if (box->property(fittedFormatProperty).toString() == format)
        return;
    box->setProperty(fittedFormatProperty, format);
    box->setMinimumWidth(0);
    box->setMinimumWidth(std::max(box->sizeHint().width(), widestDateWidth(box)));
}

bool openCalendar(QDateTimeEdit* box)
{
    if (!box->isEnabled() || box->isReadOnly())
        return false;
    if (!box->calendarPopup())
        box->setCalendarPopup(true);
    // The box opens its calendar on a press on its arrow, found as the box finds it.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    const QPointF at = arrow.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(box, &release);
    // The calendar takes the keys: arrows move the day, Page Up and Page Down the month, Enter
    // takes the day and Escape leaves the date as it was.
    if (auto* calendar = box->calendarWidget(); calendar && calendar->isVisible()) {
        calendar->setFocus(Qt::PopupFocusReason);
        return true;
    }
    return false;
}

} // namespace ui
