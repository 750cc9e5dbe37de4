// Number masks and date patterns of report texts.
#include "platform/report/Format.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <charconv>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <QLocale>
#include <QStringList>
#include <QVarLengthArray>

namespace report {

namespace {

const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                               "August", "September", "October", "November", "December"};
const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Whether two texts are equal, told at once when they share their letters (a report passes the
// same mask or pattern of an item for every row).
bool sameText(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Splits a mask into its sections, ignoring ';' inside quotes.
QStringList sections(const QString& mask)
{
    QStringList out;
    QString current;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    out << current;
    return out;
}

// The decimal digits of |value| rounded half away from zero to `decimals` places: the whole
// digits are digits[first, point), the fraction digits[point, size). Works on the 15
// significant digits a double holds, so that 2.675 shows as 2.68 and not as its binary
// neighbour 2.67. Made on the stack: a report formats a number or three on each of a hundred
// thousand rows.
struct Rounded {
    QVarLengthArray<char, 400> digits;
    qsizetype first = 0;
    qsizetype point = 0;
};

// The rounding of the last digit kept and the leading zeros, as roundedDigits() ends.
void finishDigits(Rounded& out, qsizetype point, qsizetype keep)
{
    char* const data = out.digits.data();
    if (data[keep] >= '5') {
        qsizetype i = keep - 1;
        for (; data[i] == '9'; --i)
            data[i] = '0';
        ++data[i];  // at worst the carry slot
    }
    out.digits.resize(keep);
    qsizetype first = 0;
    while (first < point - 1 && data[first] == '0')
        ++first;
    out.first = first;
    out.point = point;
}

// Whole cents (most of what a report prints is money): when |value| is the double nearest to a
// whole number of cents and small enough that its 15 significant digits are those cents
// followed by zeros, its digits come from the cents as an integer, as the exact conversion
// would give them. False when it is not such a value.
bool centsDigits(double value, int decimals, Rounded& out)
{
    if (!(value < 1e10) || decimals < 0 || decimals > 4)
        return false;
    const long long cents = std::llround(value * 100);
    if (double(cents) / 100 != value)
        return false;
    char whole[16];
    int wholeSize = 0;
    long long units = cents / 100;
    do {
        whole[wholeSize++] = char('0' + units % 10);
        units /= 10;
    } while (units > 0);
    const qsizetype point = 1 + wholeSize;
    const qsizetype keep = point + decimals;
    out.digits.resize(std::max<qsizetype>(keep + 1, point + 2));
    char* const data = out.digits.data();
    data[0] = '0';  // room for a carry out of the first digit
    for (int i = 0; i < wholeSize; ++i)
        data[1 + i] = whole[wholeSize - 1 - i];
    data[point] = char('0' + cents % 100 / 10);
    data[point + 1] = char('0' + cents % 10);
    for (qsizetype i = point + 2; i <= keep; ++i)
        data[i] = '0';
    finishDigits(out, point, keep);
    return true;
}

void roundedDigits(double value, int decimals, Rounded& out)
{
    value = std::fabs(value);
    if (centsDigits(value, decimals, out))
        return;
    const int intDigits = value >= 1 ? int(std::floor(std::log10(value))) + 1 : 1;
    const int precision = std::min(std::max(decimals + 1, 15 - intDigits), 20);
    // A double's whole digits (at most 309), the point, 20 decimals, the mask's decimals beyond
    // those and a carry out of the first digit.
    QVarLengthArray<char, 400>& digits = out.digits;
    digits.resize(1 + 330 + std::max(decimals, 0) + 1);
    char* const data = digits.data();
    data[0] = '0';  // room for a carry out of the first digit
    const std::to_chars_result made = std::to_chars(data + 1, data + 331, value, std::chars_format::fixed, precision);
    qsizetype size = made.ptr - data;
    const char* dot = static_cast<const char*>(std::memchr(data + 1, '.', size_t(size - 1)));
    qsizetype point = size;
    if (dot) {
        point = dot - data;
        std::memmove(data + point, data + point + 1, size_t(size - point - 1));
        --size;
    }
    const qsizetype keep = point + decimals;
    if (size <= keep) {
        std::memset(data + size, '0', size_t(keep + 1 - size));
        size = keep + 1;
    }
    finishDigits(out, point, keep);
}

// The literal text of part of a mask: quoted text without its quotes, other characters as they
// stand, digit placeholders left out.
QString literal(const QString& part)
{
    QString out;
    QChar quote;
    for (QChar c : part) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c != QLatin1Char('#') && c != QLatin1Char('0') && c != QLatin1Char(',') && c != QLatin1Char('.')) {
            out += c;
        }
    }
    return out;
}

// One section of a mask as it prints a number: the placeholders before and after the point,
// grouping, and the literal texts around the digits.
struct Section {
    bool literalOnly = false;  // no placeholder: prints `prefix` alone
    int intZeros = 0;          // '0' placeholders before the point, counted from the first '0'
    int fracMin = 0;
    int fracMax = 0;
    bool grouping = false;
    QString prefix;
    QString suffix;
};

Section readSection(const QString& section)
{
    Section s;
    int point = -1;
    bool seenZero = false;
    int firstPlaceholder = -1;
    int lastPlaceholder = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (firstPlaceholder < 0)
                firstPlaceholder = i;
            lastPlaceholder = i;
            if (point < 0) {
                if (c == QLatin1Char('0'))
                    seenZero = true;
                if (seenZero)
                    ++s.intZeros;
            } else {
                ++s.fracMax;
                if (c == QLatin1Char('0'))
                    s.fracMin = s.fracMax;
            }
        } else if (c == QLatin1Char('.') && point < 0) {
            point = i;
            if (firstPlaceholder < 0)
                firstPlaceholder = i;
            lastPlaceholder = i;
        } else if (c == QLatin1Char(',') && point < 0 && firstPlaceholder >= 0) {
            s.grouping = true;
            lastPlaceholder = i;
        }
    }
    if (firstPlaceholder < 0) {
        s.literalOnly = true;
        s.prefix = literal(section);
        return s;
    }
    s.prefix = literal(section.left(firstPlaceholder));
    s.suffix = literal(section.mid(lastPlaceholder + 1));
    return s;
}

// The letters of a formatted text as they are made: in room on the stack, moved to the heap when
// a text needs more (a long literal of a mask or a date pattern).
class Letters {
public:
    Letters() = default;
    Letters(const Letters&) = delete;
    Letters& operator=(const Letters&) = delete;

    // Where the next `more` letters go; wrote() then says where they end.
    char16_t* room(qsizetype more)
    {
        if (more > end_ - at_)
            grow(more);
        return at_;
    }
    void wrote(char16_t* end) { at_ = end; }
    void append(const char16_t* text, qsizetype length)
    {
        char16_t* to = room(length);
        std::memcpy(to, text, size_t(length) * sizeof(char16_t));
        at_ = to + length;
    }
    void append(char16_t c)
    {
        *room(1) = c;
        ++at_;
    }
    const char16_t* data() const { return begin_; }
    qsizetype size() const { return at_ - begin_; }

private:
    void grow(qsizetype more)
    {
        const qsizetype size = this->size();
        std::vector<char16_t> bigger(size_t(std::max<qsizetype>(2 * (end_ - begin_), size + more)));
        std::memcpy(bigger.data(), begin_, size_t(size) * sizeof(char16_t));
        heap_ = std::move(bigger);
        begin_ = heap_.data();
        at_ = begin_ + size;
        end_ = begin_ + heap_.size();
    }

    char16_t stack_[64];
    std::vector<char16_t> heap_;
    char16_t* begin_ = stack_;
    char16_t* at_ = stack_;
    char16_t* end_ = stack_ + 64;
};

void appendText(Letters& out, QStringView text)
{
    if (!text.isEmpty())  // a null text has no letters to copy from
        out.append(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

// Appends the text of `value` under section `s` to `out`; false when that text is null (a section
// of no placeholder and no text prints a null text), with nothing appended.
// `digits`: the digits of the value already rounded to s.fracMax places, when the caller has
// them. `minus` puts a '-' before everything.
bool applySection(double value, const Section& s, Letters& out, const Rounded* digits = nullptr, bool minus = false)
{
    if (s.literalOnly) {
        if (minus)
            out.append(u'-');
        appendText(out, s.prefix);
        return minus || !s.prefix.isNull();
    }
    Rounded own;
    if (!digits) {
        roundedDigits(value, s.fracMax, own);
        digits = &own;
    }
    const char* whole = digits->digits.constData() + digits->first;
    qsizetype wholeSize = digits->point - digits->first;
    const char* fraction = digits->digits.constData() + digits->point;
    qsizetype fractionSize = digits->digits.size() - digits->point;
    while (fractionSize > s.fracMin && fraction[fractionSize - 1] == '0')
        --fractionSize;
    if (wholeSize == 1 && whole[0] == '0' && s.intZeros == 0)
        wholeSize = 0;
    const qsizetype padding = std::max<qsizetype>(0, s.intZeros - wholeSize);
    const qsizetype shown = padding + wholeSize;  // whole digits printed
    const qsizetype commas = s.grouping && shown > 0 ? (shown - 1) / 3 : 0;
    const qsizetype length = (minus ? 1 : 0) + s.prefix.size() + shown + commas + (fractionSize > 0 ? 1 + fractionSize : 0)
                           + s.suffix.size();
    char16_t* to = out.room(length);
    if (minus)
        *to++ = u'-';
    std::memcpy(to, s.prefix.constData(), size_t(s.prefix.size()) * sizeof(char16_t));
    to += s.prefix.size();
    for (qsizetype i = 0; i < shown; ++i) {
        if (commas > 0 && i > 0 && (shown - i) % 3 == 0)
            *to++ = u',';
        *to++ = char16_t(i < padding ? '0' : whole[i - padding]);
    }
    if (fractionSize > 0) {
        *to++ = u'.';
        for (qsizetype i = 0; i < fractionSize; ++i)
            *to++ = char16_t(fraction[i]);
    }
    std::memcpy(to, s.suffix.constData(), size_t(s.suffix.size()) * sizeof(char16_t));
    out.wrote(to + s.suffix.size());
    return true;
}

// A mask read into its sections (positive, negative, zero; those it has) and the decimals the
// positive one shows, once per mask: reports print few masks many times.
struct Mask {
    QList<Section> sections;
    QList<bool> given;  // a section written and not empty
    int decimals = 0;
    // "0.00" and its like: one section of one whole digit, the point and two decimals, nothing
    // around them (most of what a report prints).
    bool plainCents = false;
};

const Mask& readMask(const QString& mask)
{
    thread_local std::map<QString, Mask> known;  // its entries stay where they are as it grows
    // The masks of the last few calls, compared before any hashing: a report's band repeats them.
    thread_local std::array<std::pair<QString, const Mask*>, 4> recent;
    thread_local size_t next = 0;
    for (const auto& [text, read] : recent)
        if (read && sameText(text, mask))
            return *read;
    const auto found = known.find(mask);
    if (found != known.end()) {
        recent[next++ % recent.size()] = {mask, &found->second};
        return found->second;
    }
    if (known.size() > 256) {
        known.clear();
        recent.fill({});
    }
    Mask m;
    const QStringList parts = sections(mask);
    for (const QString& part : parts) {
        m.sections.append(readSection(part));
        m.given.append(!part.isEmpty());
    }
    const QString& positive = parts.first();
    const int point = int(positive.indexOf(QLatin1Char('.')));
    if (point >= 0)
        for (int i = point + 1; i < positive.size(); ++i)
            if (positive.at(i) == QLatin1Char('0') || positive.at(i) == QLatin1Char('#'))
                ++m.decimals;
    const Section& first = m.sections.first();
    m.plainCents = (m.sections.size() < 2 || !m.given.at(1)) && (m.sections.size() < 3 || !m.given.at(2))
                   && !first.literalOnly && first.prefix.isEmpty() && first.suffix.isEmpty() && !first.grouping
                   && first.intZeros == 1 && first.fracMin == 2 && first.fracMax == 2 && m.decimals == 2;
    const Mask* read = &known.emplace(mask, m).first->second;
    recent[next++ % recent.size()] = {mask, read};
    return *read;
}

} // namespace

namespace {

// Appends the text of `value` under `mask` to `out`; false when that text is null, with nothing
// appended.
bool writeNumber(double value, const QString& mask, Letters& out)
{
    if (!std::isfinite(value))
        return false;
    if (mask.isEmpty()) {
        appendText(out, QString::number(value, 'g', 15));
        return true;
    }
    const Mask& m = readMask(mask);
    if (m.plainCents && std::fabs(value) < 1e10) {
        // A value that is a whole number of cents prints those cents as they are, as the digits
        // below would print them.
        const long long cents = std::llround(value * 100);
        if (double(cents) / 100 == value) {
            const bool minus = cents < 0;
            unsigned long long rest = minus ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
            char16_t text[24];
            int start = 24;
            text[--start] = char16_t(u'0' + rest % 10);
            rest /= 10;
            text[--start] = char16_t(u'0' + rest % 10);
            rest /= 10;
            text[--start] = u'.';
            do {
                text[--start] = char16_t(u'0' + rest % 10);
                rest /= 10;
            } while (rest > 0);
            if (minus)
                text[--start] = u'-';
            out.append(text + start, 24 - start);
            return true;
        }
    }
    // Decide on the section by the value as it will show, so -0.001 under "0.00" is zero.
    Rounded digits;
    roundedDigits(value, m.decimals, digits);
    const bool shownZero = std::all_of(digits.digits.cbegin() + digits.first, digits.digits.cend(),
                                       [](char c) { return c == '0'; });
    if (shownZero && m.sections.size() >= 3 && m.given.at(2))
        return applySection(0, m.sections.at(2), out);
    // The positive section shows the digits just rounded (it has the mask's decimals).
    const Section& positive = m.sections.first();
    const Rounded* shown = positive.fracMax == m.decimals ? &digits : nullptr;
    if (value < 0 && !shownZero) {
        if (m.sections.size() >= 2 && m.given.at(1))
            return applySection(value, m.sections.at(1), out);
        return applySection(value, positive, out, shown, true);
    }
    return applySection(value, positive, out, shown);
}

QString madeText(bool made, const Letters& letters)
{
    return made ? QString(reinterpret_cast<const QChar*>(letters.data()), letters.size()) : QString();
}

} // namespace

QString formatNumber(double value, const QString& mask)
{
    Letters letters;
    const bool made = writeNumber(value, mask, letters);
    return madeText(made, letters);
}

namespace {

// One piece of a date pattern: a text that prints as it stands, or a part of the date.
struct DatePiece {
    enum Kind { Text, Day, Day2, DayShort, DayName, ShortDate, Month, Month2, MonthShort, MonthName, Year2, Year4 };
    Kind kind = Text;
    QString text;
};

// A date pattern read into its pieces, once per pattern: a report prints a date or two on each
// of many rows with the same pattern. Only the ASCII letters of a pattern mean anything: other
// characters print as they stand.
std::vector<DatePiece> readDatePattern(const QString& pattern)
{
    const auto lowered = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
    };
    std::vector<DatePiece> pieces;
    const auto text = [&pieces](const QString& part) {
        if (pieces.empty() || pieces.back().kind != DatePiece::Text)
            pieces.push_back({DatePiece::Text, QString()});
        pieces.back().text += part;
    };
    const int n = pattern.size();
    for (int i = 0; i < n;) {
        const QChar c = pattern.at(i);
        const char16_t lower = lowered(c);
        int run = 1;
        while (i + run < n && lowered(pattern.at(i + run)) == lower)
            ++run;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int close = pattern.indexOf(c, i + 1);
            const int end = close < 0 ? n : close;
            text(pattern.mid(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (lower == u'd') {
            pieces.push_back({run >= 5   ? DatePiece::ShortDate
                              : run == 4 ? DatePiece::DayName
                              : run == 3 ? DatePiece::DayShort
                              : run == 2 ? DatePiece::Day2
                                         : DatePiece::Day,
                              QString()});
            i += std::min(run, 5);
        } else if (lower == u'm') {
            const int use = std::min(run, 4);
            pieces.push_back({use == 4   ? DatePiece::MonthName
                              : use == 3 ? DatePiece::MonthShort
                              : use == 2 ? DatePiece::Month2
                                         : DatePiece::Month,
                              QString()});
            i += use;
        } else if (lower == u'y') {
            pieces.push_back({run >= 3 ? DatePiece::Year4 : DatePiece::Year2, QString()});
            i += run;
        } else {
            text(QString(c));
            ++i;
        }
    }
    return pieces;
}

const std::vector<DatePiece>& datePieces(const QString& pattern)
{
    thread_local std::map<QString, std::vector<DatePiece>> known;  // entries stay where they are
    thread_local std::array<std::pair<QString, const std::vector<DatePiece>*>, 4> recent;
    thread_local size_t next = 0;
    for (const auto& [text, read] : recent)
        if (read && sameText(text, pattern))
            return *read;
    auto found = known.find(pattern);
    if (found == known.end()) {
        if (known.size() > 256) {
            known.clear();
            recent.fill({});
        }
        found = known.emplace(pattern, readDatePattern(pattern)).first;
    }
    recent[next++ % recent.size()] = {pattern, &found->second};
    return found->second;
}

} // namespace

namespace {

// `value`'s digits, at least `width` of them.
void appendDigits(Letters& out, int value, int width)
{
    if (value < 0) {
        appendText(out, QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')));
        return;
    }
    if (value < 100 && width <= 2) {
        // A day, a month, two digits of a year.
        char16_t* to = out.room(2);
        if (value >= 10 || width == 2)
            *to++ = char16_t(u'0' + value / 10);
        *to++ = char16_t(u'0' + value % 10);
        out.wrote(to);
        return;
    }
    if (value < 10000 && width == 4) {
        // A year.
        char16_t* to = out.room(4);
        to[0] = char16_t(u'0' + value / 1000);
        to[1] = char16_t(u'0' + value / 100 % 10);
        to[2] = char16_t(u'0' + value / 10 % 10);
        to[3] = char16_t(u'0' + value % 10);
        out.wrote(to + 4);
        return;
    }
    char16_t digits[16];
    int start = 16;
    do {
        digits[--start] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (16 - start < width)
        digits[--start] = u'0';
    out.append(digits + start, 16 - start);
}

void appendLatin(Letters& out, const char* text, qsizetype length)
{
    char16_t* to = out.room(length);
    for (qsizetype i = 0; i < length; ++i)
        to[i] = char16_t(static_cast<unsigned char>(text[i]));
    out.wrote(to + length);
}

// Appends the text of `date` under `pattern` to `out`; false when that text is null (a date
// that is not valid), with nothing appended.
bool writeDate(const QDate& date, const QString& pattern, Letters& out)
{
    if (!date.isValid())
        return false;
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    for (const DatePiece& piece : datePieces(pattern)) {
        switch (piece.kind) {
        case DatePiece::Text:
            appendText(out, piece.text);
            break;
        case DatePiece::ShortDate:
            // The workstation's format as it is now, not as it was when the pattern was read.
            writeDate(date, shortDatePattern(), out);
            break;
        case DatePiece::DayName:
            appendLatin(out, kDays[date.dayOfWeek() - 1], qsizetype(std::strlen(kDays[date.dayOfWeek() - 1])));
            break;
        case DatePiece::DayShort:
            appendLatin(out, kDays[date.dayOfWeek() - 1], 3);
            break;
        case DatePiece::Day2:
            appendDigits(out, day, 2);
            break;
        case DatePiece::Day:
            appendDigits(out, day, 1);
            break;
        case DatePiece::MonthName:
            appendLatin(out, kMonths[month - 1], qsizetype(std::strlen(kMonths[month - 1])));
            break;
        case DatePiece::MonthShort:
            appendLatin(out, kMonths[month - 1], 3);
            break;
        case DatePiece::Month2:
            appendDigits(out, month, 2);
            break;
        case DatePiece::Month:
            appendDigits(out, month, 1);
            break;
        case DatePiece::Year4:
            appendDigits(out, year, 4);
            break;
        case DatePiece::Year2:
            appendDigits(out, year % 100, 2);
            break;
        }
    }
    return true;
}

// A whole number's decimal digits, as QString::number() writes them.
void appendWhole(Letters& out, qlonglong value)
{
    const bool minus = value < 0;
    unsigned long long rest = minus ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char16_t digits[24];
    int start = 24;
    do {
        digits[--start] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (minus)
        digits[--start] = u'-';
    out.append(digits + start, 24 - start);
}

} // namespace

QString formatDate(const QDate& date, const QString& pattern)
{
    Letters letters;
    const bool made = writeDate(date, pattern, letters);
    return madeText(made, letters);
}

QString shortDate(const QDate& date)
{
    return formatDate(date, shortDatePattern());
}

QString shortDatePattern()
{
    // A report asks for it for every date it prints: made again only when the workstation's
    // locale is another than when it was last made.
    struct Made {
        QLocale locale = QLocale::c();
        QString pattern;
    };
    thread_local Made made;
    const QLocale now;
    if (made.pattern.isNull() || now != made.locale) {
        // Qt writes day and month as d/M; the report patterns use d/m.
        QString pattern = now.dateFormat(QLocale::ShortFormat);
        pattern.replace(QLatin1Char('M'), QLatin1Char('m'));
        made.locale = now;
        made.pattern = std::move(pattern);
    }
    return made.pattern;
}

void formatValueInto(const QVariant& value, const QString& numberMask, const QString& datePattern, FormattedText& out)
{
    out.length = -1;
    if (!out.text.isNull())
        out.text = QString();
    Letters letters;
    // The letters made go into the room of `out`, or into its string when they are more.
    const auto made = [&out, &letters](bool notNull) {
        if (!notNull)
            return;
        if (letters.size() <= FormattedText::kRoom) {
            std::memcpy(out.letters, letters.data(), size_t(letters.size()) * sizeof(char16_t));
            out.length = int(letters.size());
        } else {
            out.text = QString(reinterpret_cast<const QChar*>(letters.data()), letters.size());
        }
    };
    // What most of a report's texts are, read where they lie: a text as it is, a whole number's
    // digits, and money under its mask (a text or a number holds a value of its own type, and no
    // pointer).
    if (!value.data_ptr().is_null) {
        const int type = value.typeId();
        if (datePattern.isEmpty() && numberMask.isEmpty()) {
            if (type == QMetaType::QString) {
                out.text = *static_cast<const QString*>(value.constData());
                return;
            }
            if (type == QMetaType::LongLong) {
                appendWhole(letters, *static_cast<const qlonglong*>(value.constData()));
                made(true);
                return;
            }
            if (type == QMetaType::Int) {
                appendWhole(letters, *static_cast<const int*>(value.constData()));
                made(true);
                return;
            }
        }
        if (type == QMetaType::Double && !numberMask.isEmpty()) {
            made(writeNumber(*static_cast<const double*>(value.constData()), numberMask, letters));
            return;
        }
    }
    if (!value.isValid() || value.isNull())
        return;
    const int type = value.metaType().id();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
        made(writeDate(value.toDate(), datePattern.isEmpty() ? shortDatePattern() : datePattern, letters));
        return;
    }
    if (!datePattern.isEmpty() && type == QMetaType::QString) {
        const QString text = value.toString();
        if (text.isEmpty())
            return;
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        if (date.isValid())
            made(writeDate(date, datePattern, letters));
        else
            out.text = text;
        return;
    }
    if (!numberMask.isEmpty()) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            made(writeNumber(number, numberMask, letters));
        else
            out.text = value.toString();
        return;
    }
    if (type == QMetaType::Double || type == QMetaType::Float) {
        out.text = QString::number(value.toDouble(), 'g', 15);
    } else if (type == QMetaType::Bool) {
        letters.append(value.toBool() ? u'1' : u'0');
        made(true);
    } else {
        out.text = value.toString();
    }
}

QString formatValue(const QVariant& value, const QString& numberMask, const QString& datePattern)
{
    FormattedText text;
    formatValueInto(value, numberMask, datePattern, text);
    return text.toString();
}

} // namespace report
