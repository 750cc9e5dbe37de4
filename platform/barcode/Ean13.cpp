// EAN-13 check digit and symbol drawing (zint encodes, Qt paints).
#include "platform/barcode/Ean13.h"

#include <memory>

#include <QPainter>
#include <QTransform>

#include <zint.h>

namespace barcode {

namespace {

// Accepts ASCII 0 to 9 only. QChar::isDigit would also let in digits of other scripts, which break
// the subtraction of '0' and the Latin-1 conversion further down. An empty text passes, so callers
// test for that themselves.
bool allDigits(const QString& text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// What ZBarcode_Create makes must be released by ZBarcode_Delete, not by delete; through the
// unique_ptr this also happens when encodeEan13 throws.
struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

} // namespace

// Counts from the right so that the last digit weighs 3 whatever the length. For "1234" the sum is
// 4*3 + 3 + 2*3 + 1 = 22, and the check digit is 8.
int codeCheckDigit(const QString& code)
{
    int sum = 0;
    int position = 1;
    for (int i = code.size() - 1; i >= 0; --i, ++position) {
        const QChar c = code.at(i);
        // A character that is not a digit adds nothing but still takes up a position, so it shifts
        // the weights to its left: "12" sums to 7 and gives 3, while "1-2" sums to 9 and gives 1.
        const int digit = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
        sum += digit * (position % 2 == 1 ? 3 : 1);
    }
    // The outer remainder matters when the sum is already a multiple of 10: "55" sums to 20, and
    // 10 - 0 must become 0, not 10.
    return (10 - sum % 10) % 10;
}

int ean13CheckDigit(const QString& digits)
{
    if (digits.isEmpty() || !allDigits(digits))
        throw Error(QStringLiteral("A bar code may hold digits only: \"%1\".").arg(digits));
    return codeCheckDigit(digits);
}

// The order of the tests matters: the digits are checked before ean13CheckDigit, which would
// otherwise throw, and the length before the thirteenth character is read. "1234567890128" passes,
// as its first twelve digits sum to 92 and so call for 8.
QString ean13Problem(const QString& code)
{
    if (code.isEmpty())
        return QStringLiteral("The bar code is empty.");
    if (!allDigits(code))
        return QStringLiteral("The bar code \"%1\" holds characters other than digits.").arg(code);
    if (code.size() != 13)
        return QStringLiteral("The bar code \"%1\" has %2 digits; an EAN-13 code has 13.").arg(code).arg(code.size());
    const int check = ean13CheckDigit(code.left(12));
    if (code.at(12).unicode() - '0' != check)
        return QStringLiteral("The check digit of bar code \"%1\" is wrong; it should be %2.").arg(code).arg(check);
    return {};
}

bool isValidEan13(const QString& code)
{
    return ean13Problem(code).isEmpty();
}

Symbol encodeEan13(const QString& code, bool quietZones)
{
    const QString problem = ean13Problem(code);
    if (!problem.isEmpty())
        throw Error(problem);

    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        throw Error(QStringLiteral("Out of memory while drawing bar code \"%1\".").arg(code));
    // BARCODE_EANX covers the whole EAN family and zint chooses the member by the number of
    // digits; the thirteen assured above make it EAN-13.
    symbol->symbology = BARCODE_EANX;
    symbol->show_hrt = 1;
    if (!quietZones)
        symbol->output_options |= BARCODE_NO_QUIET_ZONES;
    const QByteArray data = code.toLatin1();
    int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    // Codes below ZINT_ERROR are success or warnings, so a warning still gets its vector drawing.
    // After a real error this step is skipped and rc keeps the first failure for the test below.
    if (rc < ZINT_ERROR)
        rc = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (rc >= ZINT_ERROR || !symbol->vector)
        throw Error(QStringLiteral("Bar code \"%1\" could not be drawn: %2").arg(code, QString::fromLatin1(symbol->errtxt)));

    // The bars and texts are copied out because the vector lists belong to the zint symbol and are
    // freed with it on return.
    Symbol out;
    out.width = symbol->vector->width;
    out.height = symbol->vector->height;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        out.bars.append(QRectF(r->x, r->y, r->width, r->height));
    for (const zint_vector_string* s = symbol->vector->strings; s; s = s->next) {
        Symbol::Text text;
        text.x = s->x;
        text.y = s->y;
        text.size = s->fsize;
        text.align = s->halign;
        text.text = QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
        out.texts.append(text);
    }
    return out;
}

void drawEan13(QPainter& painter, const QRectF& box, const QString& code, const DrawOptions& options)
{
    // Encoding comes before painter.save(), so a bad code throws with the painter's state
    // untouched.
    const Symbol symbol = encodeEan13(code, options.quietZones);
    if (symbol.width <= 0 || symbol.height <= 0 || box.isEmpty())
        return;

    painter.save();
    // Work in a frame where the symbol lies left to right; turning it afterwards puts the
    // bars top to bottom for rotated labels.
    QTransform frame;
    double frameWidth = box.width();
    double frameHeight = box.height();
    if (options.topToBottom) {
        // The origin goes to the top right corner and the axes turn clockwise, so x runs down the
        // box and y runs leftwards. For a box at (10, 20), 40 wide and 100 high, the frame is 100
        // by 40; its origin lands on (50, 20) and its far corner on (10, 120), the box's bottom
        // left.
        frame.translate(box.right(), box.top());
        frame.rotate(90);
        std::swap(frameWidth, frameHeight);
    } else {
        frame.translate(box.left(), box.top());
    }
    // The true combines the frame with the transform already set; replacing that would lose the
    // caller's coordinates, in which the box is given.
    painter.setTransform(frame, true);

    double barsBottom = 0;
    for (const QRectF& bar : symbol.bars)
        barsBottom = std::max(barsBottom, bar.bottom());
    const double sx = frameWidth / symbol.width;
    // Without digits the height is scaled by the lowest bar end, so the bars fill the band the
    // digits would have taken. The floor of 1 keeps the division from meeting zero.
    const double sy = frameHeight / (options.showDigits ? symbol.height : std::max(barsBottom, 1.0));

    // An outline would widen each bar and narrow the gaps that a scanner measures.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF& bar : symbol.bars)
        painter.drawRect(QRectF(bar.x() * sx, bar.y() * sy, bar.width() * sx, bar.height() * sy));

    if (options.showDigits) {
        painter.setPen(Qt::black);
        QFont font = options.digitsFont;
        for (const Symbol::Text& t : symbol.texts) {
            // The digits fill the band that zint leaves for them below the bars.
            font.setPixelSize(std::max(1, int(t.size * sy * 0.8)));
            painter.setFont(font);
            // Measured for the painter's own device, since text widths can differ between a screen
            // and a printer.
            const QFontMetricsF metrics(font, painter.device());
            const double width = metrics.horizontalAdvance(t.text);
            double left = t.x * sx - width / 2;
            if (t.align == 1)
                left = t.x * sx;
            else if (t.align == 2)
                left = t.x * sx - width;
            painter.drawText(QPointF(left, t.y * sy), t.text);
        }
    }
    painter.restore();
}

QImage ean13Image(const QString& code, const QSize& pixelSize, const DrawOptions& options)
{
    QImage image(pixelSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels and drawEan13 paints no background, so the quiet zones
    // are white only because of this fill.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Smoothing would turn bar edges that fall between pixels grey.
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawEan13(painter, QRectF(QPointF(0, 0), QSizeF(pixelSize)), code, options);
    return image;
}

} // namespace barcode
