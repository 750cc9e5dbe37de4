// Enter and Exit handlers through an event filter owned by the box.
#include "customers/EditEvents.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace customers {

namespace {

// Runs a callback when a widget gains or loses focus: onEnter and onExit each create a watcher
// that filters the widget's events and belongs to it as a child object.
class FocusWatcher : public QObject {
public:
    FocusWatcher(QWidget* box, QEvent::Type type, std::function<void()> handler)
        : QObject(box), type_(type), handler_(std::move(handler))
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The handler runs before the box has processed the focus change itself; an empty handler
        // is skipped.
        if (event->type() == type_ && handler_)
            handler_();
        // The base class returns false, so the event still goes on to the box.
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    std::function<void()> handler_;
};

} // namespace

void onEnter(QWidget* box, std::function<void()> handler)
{
    // No pointer is kept because the box, as parent, deletes the watcher. Calling this again adds
    // a second handler and does not replace the first.
    new FocusWatcher(box, QEvent::FocusIn, std::move(handler));
}

void onExit(QWidget* box, std::function<void()> handler)
{
    new FocusWatcher(box, QEvent::FocusOut, std::move(handler));
}

} // namespace customers
