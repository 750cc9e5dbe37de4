// EAN-13 bar codes: the check-digit rule used for stock and job bar codes, and the drawing of
// an EAN-13 symbol (bars with the digits below) onto any painter, from the bars zint encodes.
#pragma once

#include <stdexcept>

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace barcode {

// A code that cannot be drawn as an EAN-13 symbol; message() says why in plain words.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Check digit of a run of digits (usually the first twelve of an EAN-13): counted from the
// right, odd positions weigh 3 and the others 1; the check digit is the smallest that brings
// the sum to a multiple of 10. Throws Error when `digits` is empty or holds a non-digit.
int ean13CheckDigit(const QString& digits);

// The same rule over any code that a user typed as a bar code (stock items, ISBN and UPC
// numbers): a character that is not a digit counts as 0, an empty code gives 0. Never throws.
int codeCheckDigit(const QString& code);

// Whether `code` is thirteen digits whose last digit is the check digit of the first twelve.
bool isValidEan13(const QString& code);

// Why `code` is not a valid EAN-13 (empty text when it is).
QString ean13Problem(const QString& code);

// An encoded symbol in zint's vector units: bars as rectangles, the human-readable digits as texts
// centred on a point at their baseline. Guard bars reach lower than the others.
struct Symbol {
    struct Text {
        double x = 0;  // centre
        double y = 0;  // baseline
        double size = 0;  // suggested font height
        int align = 0;    // 0: x is the centre, 1: x is the left end, 2: x is the right end
        QString text;
    };
    double width = 0;
    double height = 0;
    QList<QRectF> bars;
    QList<Text> texts;
};

// Encodes a valid EAN-13 `code` (drawn as stored: no check digit is added or replaced), with
// the standard quiet zones unless `quietZones` is off (then only the room for the leading digit
// stays on the left). Throws Error for anything else, so that no broken symbol is ever drawn.
Symbol encodeEan13(const QString& code, bool quietZones = true);

// How a symbol is fitted into its box.
struct DrawOptions {
    QFont digitsFont = QFont(QStringLiteral("DejaVu Sans"), 8);
    bool showDigits = true;
    bool topToBottom = false;  // bars turned a quarter so that they run down the box
    bool quietZones = true;    // the blank margins either side of the bars
};

// Draws the symbol of `code` filling `box` (in the painter's current coordinates).
// Throws Error for a code that is not a valid EAN-13; nothing is drawn then.
void drawEan13(QPainter& painter, const QRectF& box, const QString& code, const DrawOptions& options = {});

// The symbol as a white image of `pixelSize` (for screens that show a bar code).
QImage ean13Image(const QString& code, const QSize& pixelSize, const DrawOptions& options = {});

} // namespace barcode
