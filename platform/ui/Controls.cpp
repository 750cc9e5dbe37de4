// Shared input controls.
#include "platform/ui/Controls.h"

#include <memory>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QValidator>

#include "platform/db/Schema.h"
#include "platform/system/Display.h"
#include "platform/ui/Dialogs.h"

namespace ui {

namespace {

// A number box takes at most what a number column holds exactly: 12 digits before the decimal
// point (999 999 999 999.99); a further digit is refused with this message.
constexpr int MostIntegerDigits = 12;
// The 12 is spelled out in the text, so it must change together with MostIntegerDigits.
const QString TooManyDigitsText = QStringLiteral("A number has at most 12 digits before the decimal point.");

// The digits before the decimal point of a number box's text, leading zeros left out.
int integerDigits(const QString& text)
{
    int digits = 0;
    bool leading = true;
    // Either point ends the count, and signs are passed over: "-007.25" counts 1, "100" counts 3
    // and "000" counts 0.
    for (const QChar c : text) {
        if (c == QLatin1Char('.') || c == sys::decimalPoint())
            break;
        if (!c.isDigit())
            continue;
        if (leading && c == QLatin1Char('0'))
            continue;
        leading = false;
        ++digits;
    }
    return digits;
}

// Keeps a number box within what a number column holds, whatever the edit (a deletion that
// joins the digits either side of the point too).
class NumberRange : public QValidator {
public:
    using QValidator::QValidator;
    // QLineEdit undoes an edit judged Invalid: deleting the point of "123456789012.34" would join
    // 14 digits, so the point stays. Acceptable does not mean the text is a number; "-" passes
    // too.
    State validate(QString& input, int&) const override
    {
        return integerDigits(input) > MostIntegerDigits ? Invalid : Acceptable;
    }
};

} // namespace

void fitToColumn(QLineEdit* box, const QString& table, const QString& field)
{
    const db::Field* column = db::Schema::instance().get(table).field(field);
    Q_ASSERT(column && column->width > 0);
    // Q_ASSERT is compiled out of release builds; this test then leaves the box's limit alone,
    // where a width of 0 would let nothing be typed.
    if (column && column->width > 0)
        box->setMaxLength(column->width);
}

QString normaliseCode(const QString& text)
{
    QString out = text.trimmed();
    for (QChar& c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
}

CodeBox::CodeBox(QWidget* parent)
    : QLineEdit(parent)
{
}

void CodeBox::focusOutEvent(QFocusEvent* event)
{
    const QString code = normaliseCode(text());
    // Setting the text resets the cursor and the undo history, so a code already in form is left
    // alone.
    if (code != text())
        setText(code);
    // The base class emits editingFinished from here, so its handlers read the normalised code.
    QLineEdit::focusOutEvent(event);
}

NumberBox::NumberBox(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new NumberRange(this));
}

bool NumberBox::acceptTyped(QChar c)
{
    // The text as it would be without the selection the key replaces.
    QString rest = text();
    int at = cursorPosition();
    if (hasSelectedText()) {
        // The cursor may stand at either end of a selection, but the key lands at its start. With
        // all of "-5" selected, a new '-' is judged against an empty text and allowed.
        at = selectionStart();
        rest.remove(at, selectedText().size());
    }
    // isDigit() also holds for digits of other scripts; those fall through to the last message.
    if (c.isDigit() && c.unicode() < 128) {
        // The digit is tried in place because its position matters: after "123456789012" a 3 makes
        // 13 and is refused, after "123456789012." it is a decimal and allowed.
        if (integerDigits(QString(rest).insert(at, c)) <= MostIntegerDigits)
            return true;
        beep();
        showWarning(TooManyDigitsText);
        return false;
    }
    if (c == QLatin1Char('-')) {
        if (at == 0 && !rest.startsWith(QLatin1Char('-')))
            return true;
        beep();
        showWarning(MinusOnlyAtStartText);
        return false;
    }
    const QChar point = sys::decimalPoint();
    if ((c == QLatin1Char('.') || c == point) && !rest.contains(QLatin1Char('.')) && !rest.contains(point))
        return true;
    beep();
    showWarning(NotANumberPartText);
    return false;
}

double NumberBox::number(bool* ok) const
{
    const QString t = text().trimmed();
    if (t.isEmpty()) {
        if (ok)
            *ok = true;
        return 0;
    }
    return sys::readNumber(t, ok);
}

void NumberBox::insertChecked(const QString& text)
{
    for (const QChar c : text) {
        if (!acceptTyped(c))
            return;
        // The first insertion replaces the selection, so later characters are checked against the
        // text as it then stands.
        insert(QString(c));
    }
}

void NumberBox::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            // Without this the standard paste would still run and put the text in unchecked.
            action->disconnect();
            connect(action, &QAction::triggered, this, [this] { insertChecked(QGuiApplication::clipboard()->text()); });
        }
    }
    menu->exec(event->globalPos());
}

void NumberBox::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    setFocus();
    insertChecked(event->mimeData()->text());
}

void NumberBox::keyPressEvent(QKeyEvent* event)
{
    // Caught before the base class, which would insert the whole clipboard without the
    // per-character check.
    if (event->matches(QKeySequence::Paste)) {
        insertChecked(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool printable = typed.size() == 1 && typed.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Backspace, arrows and shortcuts are not printable typing and must skip acceptTyped(), which
    // would beep at them. A refused key is accepted so that it does not travel on to the parent.
    if (printable && !acceptTyped(typed.at(0))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

PictureFrame::PictureFrame(const QSize& frame, QWidget* parent)
    : QLabel(parent)
{
    // The maximum size doubles as the frame: sizeHint() and showScaled() read it back.
    setMaximumSize(frame);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void PictureFrame::setPicture(const QPixmap& picture)
{
    // The full picture is kept, so each resize scales from it and not from an already reduced
    // copy.
    picture_ = picture;
    showScaled();
    updateGeometry();
}

QSize PictureFrame::sizeHint() const
{
    if (picture_.isNull())
        return {0, 0};
    // Bounding by the picture's own size prevents enlarging. In a 200 x 100 frame an 800 x 600
    // picture gives 133 x 100, and a 50 x 40 one stays as it is.
    return picture_.size().scaled(maximumSize().boundedTo(picture_.size()), Qt::KeepAspectRatio);
}

QSize PictureFrame::minimumSizeHint() const
{
    // QLabel would ask for at least its pixmap's size, and a layout could then not shrink the
    // frame again.
    return {0, 0};
}

void PictureFrame::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showScaled();
}

void PictureFrame::showScaled()
{
    if (picture_.isNull()) {
        clear();
        return;
    }
    const QSize room = size().boundedTo(maximumSize()).boundedTo(picture_.size());
    // A label without a size yet has no room to scale into, so the preferred size stands in until
    // resizeEvent() scales again.
    setPixmap(picture_.scaled(room.isEmpty() ? sizeHint() : room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

TouchButton::TouchButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    QFont f = font();
    f.setPointSize(11);
    f.setBold(true);
    setFont(f);
    setMinimumSize(170, 56);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // In a QDialog, an auto-default button can be pressed by Enter; this keeps Enter from
    // triggering it that way.
    setAutoDefault(false);
}

} // namespace ui
