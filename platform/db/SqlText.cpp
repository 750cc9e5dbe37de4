// SQL text as the system writes it, made ready for SQLite: named and positional parameters
// numbered in order of first appearance (names matched without case), and the column types
// of ALTER TABLE ... ADD translated into our declared types.
#include <cstdint>
#include <cstring>

#include <QRegularExpression>

#include "platform/db/Internal.h"

namespace db::detail {

namespace {

// A digit cannot start a name, so the colon in an unquoted 12:30 is not taken for a parameter.
bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Copies a quoted run (string literal or quoted identifier) starting at `i`; returns the index
// after it.
qsizetype copyQuoted(const QString& sql, qsizetype i, QChar close, QString& out)
{
    out += sql.at(i++);
    while (i < sql.size()) {
        const QChar c = sql.at(i++);
        out += c;
        if (c == close) {
            // A doubled closing quote is a quote within the text: 'it''s' is one run. A square
            // bracket has no such doubling here, so the first ] ends the run. A run that is never
            // closed goes to the end of the text.
            if (i < sql.size() && sql.at(i) == close && close != QLatin1Char(']')) {
                out += sql.at(i++);
                continue;
            }
            break;
        }
    }
    return i;
}

} // namespace

// Only part of a long text is read, so different texts may share a hash; the table's comparison of
// keys tells them apart.
size_t sqlTextHash(QStringView text, size_t seed) noexcept
{
    // Texts of one length mostly differ near an end (the table, the last condition) or in a
    // column list: both ends are taken whole and sixteen words between.
    const auto* bytes = reinterpret_cast<const char*>(text.utf16());
    const size_t size = size_t(text.size()) * sizeof(char16_t);
    std::uint64_t h = std::uint64_t(seed) ^ (std::uint64_t(size) * 0x9E3779B97F4A7C15ull);
    const auto mix = [&h](std::uint64_t word) {
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    const auto wordAt = [bytes](size_t at) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, sizeof word);
        return word;
    };
    constexpr size_t kEnd = 64;  // bytes taken whole at each end
    // Up to 128 bytes (64 characters) the text is read whole. Of 20 bytes, the words at 0 and 8
    // are mixed first, then the last 4 bytes padded with zeros. The size is already in the hash,
    // so the padding does not stand for characters.
    if (size <= 2 * kEnd) {
        size_t at = 0;
        for (; at + 8 <= size; at += 8)
            mix(wordAt(at));
        if (at < size) {
            std::uint64_t last = 0;
            std::memcpy(&last, bytes + at, size - at);
            mix(last);
        }
    } else {
        for (size_t at = 0; at < kEnd; at += 8)
            mix(wordAt(at));
        // These words need not lie on an 8-byte boundary, which is why wordAt() copies the bytes
        // instead of reading through a cast pointer.
        for (size_t at = size - kEnd; at < size; at += 8)
            mix(wordAt(at));
        // The sixteen words are spread evenly from the end of the head to the start of the tail.
        // For 200 bytes the span is 64: the first word is at 64, the last at 128, and the tail
        // starts at 136. A middle shorter than one word is left out of the hash.
        if (size >= 2 * kEnd + 8) {
            const size_t span = size - 2 * kEnd - 8;
            for (size_t i = 0; i < 16; ++i)
                mix(wordAt(kEnd + span * i / 15));
        }
    }
    // Folds the high bits into the low ones, from which QHash picks the bucket.
    return size_t(h ^ (h >> 29));
}

namespace {

PreparedText readPreparedText(const QString& sql, int firstNumber);

} // namespace

PreparedText prepareText(const QString& sql, int firstNumber)
{
    // Postings run the same few statements thousands of times: each text is read once. The
    // result depends on the text and the first number only.
    thread_local QHash<SqlKey, PreparedText> known[16];
    // There is one table for each first number from 0 to 15, as the same text gets other parameter
    // numbers under another one. Beyond that, as for the condition of an update of 16 columns, the
    // text is read anew at each call.
    if (firstNumber < 0 || firstNumber >= 16)
        return readPreparedText(sql, firstNumber);
    QHash<SqlKey, PreparedText>& texts = known[firstNumber];
    if (const auto found = texts.constFind(SqlKey{sql}); found != texts.constEnd())
        return *found;
    // Dropping everything at 2048 texts bounds the memory when callers build ever new texts.
    // Results are handed out by value, so no caller is left with a reference into the cleared
    // table.
    if (texts.size() >= 2048)
        texts.clear();
    return *texts.insert(SqlKey{sql}, readPreparedText(sql, firstNumber));
}

namespace {

// The other readings of a text below are kept the same way, by the text alone: each is asked
// at every write a posting makes.
template <typename T, typename Read>
T remembered(QHash<SqlKey, T>& known, const QString& sql, Read read)
{
    // The answer for a text that did not match is kept too, so it is not read again either. Each
    // caller passes a table of its own thread, hence no lock.
    if (const auto found = known.constFind(SqlKey{sql}); found != known.constEnd())
        return *found;
    if (known.size() >= 2048)
        known.clear();
    return *known.insert(SqlKey{sql}, read(sql));
}

// Copies the text and puts ?N for each parameter, N being the first number plus the parameter's
// place in names. With first number 0, "A = :x AND B = ? AND C = :X" becomes "A = ?1 AND B = ?2
// AND C = ?1", and names holds x and an empty name.
PreparedText readPreparedText(const QString& sql, int firstNumber)
{
    PreparedText result;
    QHash<QString, int> numbers;  // upper-case name -> parameter number
    QString& out = result.sql;
    out.reserve(sql.size() + 16);
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        // Quoted runs and comments are copied unchanged, so that a colon or question mark in them
        // is not numbered, nor an apostrophe in a comment taken for the start of a string.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            i = copyQuoted(sql, i, c, out);
        } else if (c == QLatin1Char('[')) {
            i = copyQuoted(sql, i, QLatin1Char(']'), out);
        } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < sql.size() && sql.at(i) != QLatin1Char('\n'))
                out += sql.at(i++);
        } else if (c == QLatin1Char('/') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            // A comment that is never closed takes the rest of the text.
            const qsizetype stop = end < 0 ? sql.size() : end + 2;
            out += sql.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() && isNameStart(sql.at(i + 1))
                   && (i == 0 || sql.at(i - 1) != QLatin1Char(':'))) {
            // Only a single colon gets here: in a cast such as TOTAL::numeric the first colon is
            // followed by no name and the second has a colon before it, so both are copied.
            qsizetype end = i + 1;
            while (end < sql.size() && isNameChar(sql.at(end)))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            const QString upper = name.toUpper();
            // 0 means a name not met before, as numbers start at 1. The new number is the size of
            // the list after the append, which counts the ? parameters too, so both kinds share
            // one sequence.
            int number = numbers.value(upper, 0);
            if (number == 0) {
                result.names.append(name);
                result.upperNames.append(upper);
                number = int(result.names.size());
                numbers.insert(upper, number);
            }
            out += QLatin1Char('?') + QString::number(firstNumber + number);
            i = end;
        } else if (c == QLatin1Char('?')) {
            // Digits after the question mark are skipped: the parameter takes the next number in
            // the sequence, whatever number was written.
            ++i;
            while (i < sql.size() && sql.at(i).isDigit())
                ++i;
            // The empty name holds the place, so that the list's positions stay in step with the
            // numbers.
            result.names.append(QString());
            result.upperNames.append(QString());
            out += QLatin1Char('?') + QString::number(firstNumber + result.names.size());
        } else {
            out += c;
            ++i;
        }
    }
    return result;
}

} // namespace

namespace {

struct AlterText {
    bool adds = false;
    QString table;
    Field field;
};

AlterText readAlter(const QString& sql)
{
    // The pattern must cover the whole statement: one added column with a listed type and at most
    // a width and decimals. "ALTER TABLE Clients ADD Rate NUMERIC(10, 2)" gives CLIENTS, RATE and
    // "NUMERIC(10, 2)"; with a DEFAULT clause behind it the statement does not match.
    static const QRegularExpression alter(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(?:COLUMN\\s+)?(\\w+)\\s+"
                       "(CHAR|VARCHAR|CHARACTER|INTEGER|INT|DATE|DATETIME|TIMESTAMP|DOUBLE|NUMERIC|LOGICAL|MEMO|CURRENCY)"
                       "\\s*(\\(\\s*\\d+\\s*(?:,\\s*\\d+\\s*)?\\))?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = alter.match(sql);
    if (!m.hasMatch())
        return {};
    return {true, m.captured(1).toUpper(), fieldFromDeclared(m.captured(2).toUpper(), m.captured(3) + m.captured(4))};
}

} // namespace

bool parseAlter(const QString& sql, QString& table, Field& field)
{
    thread_local QHash<SqlKey, AlterText> known;
    const AlterText alter = remembered(known, sql, readAlter);
    // The caller's table and field stay untouched when the answer is false.
    if (!alter.adds)
        return false;
    table = alter.table;
    field = alter.field;
    return true;
}

// Blanks out quotes, brackets and what they enclose, one space for each character. The length must
// stay the same, as readWriteShape() uses positions found in the result to cut the original text.
QString topLevel(const QString& sql)
{
    QString out = sql;
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out[i] = QLatin1Char(' ');
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out[i] = QLatin1Char(' ');
        } else if (c == QLatin1Char('(')) {
            ++depth;
            out[i] = QLatin1Char(' ');
        } else if (c == QLatin1Char(')')) {
            --depth;
            out[i] = QLatin1Char(' ');
        } else if (depth > 0) {
            out[i] = QLatin1Char(' ');
        }
    }
    return out;
}

// Splits at the commas outside brackets and quotes: "A, ROUND(B, 2), 'x,y'" gives three parts. A
// doubled quote closes and at once reopens the run, so it needs no case of its own. An empty part
// between two commas is kept, one at the end is dropped.
QStringList splitTopLevel(const QString& text)
{
    QStringList parts;
    int depth = 0;
    QString current;
    bool inQuote = false;
    QChar quote;
    for (const QChar c : text) {
        if (inQuote) {
            current += c;
            if (c == quote)
                inQuote = false;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            inQuote = true;
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            parts.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        parts.append(current.trimmed());
    return parts;
}

namespace {

// Takes an INSERT or UPDATE apart into columns with their value texts, and the text before and
// after them. A statement it cannot read in full gives an empty shape, never a partial list of
// targets.
WriteShape readWriteShape(const QString& sql)
{
    static const QRegularExpression insert(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+\"?(\\w+)\"?\\s*\\(([^()]*)\\)\\s*VALUES\\s*\\((.*)\\)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression update(QStringLiteral("^(\\s*UPDATE\\s+\"?(\\w+)\"?\\s+SET\\s+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The statement's own condition: the first WHERE outside every bracket and quote (a subquery
    // of an assignment may have one of its own).
    static const QRegularExpression where(QStringLiteral("\\bWHERE\\s"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression end(QStringLiteral("\\s*;?\\s*$"));
    static const QRegularExpression column(QStringLiteral("^\"?(\\w+)\"?$"));
    static const QRegularExpression assignment(QStringLiteral("^\"?(\\w+)\"?\\s*=\\s*(.+)$"),
                                               QRegularExpression::DotMatchesEverythingOption);
    WriteShape shape;
    if (const QRegularExpressionMatch m = insert.match(sql); m.hasMatch()) {
        const QStringList names = splitTopLevel(m.captured(2));
        const QStringList values = splitTopLevel(m.captured(3));
        // Columns and values are paired by position, so unequal counts leave nothing to pair.
        if (names.size() != values.size())
            return shape;
        shape.table = m.captured(1);
        QStringList rebuilt;
        for (int i = 0; i < names.size(); ++i) {
            const QRegularExpressionMatch c = column.match(names[i]);
            if (!c.hasMatch())
                return WriteShape{};
            shape.targets.append({c.captured(1), values[i]});
        }
        // Both are cut from the original text around the values: the prefix ends with the opening
        // bracket and the suffix begins with the closing one.
        shape.prefix = sql.left(m.capturedStart(3));
        shape.suffix = sql.mid(m.capturedEnd(3));
        shape.insert = true;
        return shape;
    }
    if (const QRegularExpressionMatch m = update.match(sql); m.hasMatch()) {
        const qsizetype from = m.capturedEnd(1);
        // In "UPDATE T SET A = (SELECT MAX(B) FROM U WHERE C = 1) WHERE D = 2" the inner WHERE is
        // blanked, so the second one is found.
        const QRegularExpressionMatch condition = where.match(topLevel(sql), from);
        // Without a condition the assignments end before the closing blanks and semicolon. With
        // one, the loop below tests the original text: in the blanked copy a bracket closing the
        // last assignment is a space too and would be cut off.
        qsizetype to = condition.hasMatch() ? condition.capturedStart(0) : end.match(sql, from).capturedStart(0);
        // The blanks before the condition go with it (the nested text is blanked in the look).
        while (condition.hasMatch() && to > from && sql.at(to - 1).isSpace())
            --to;
        shape.table = m.captured(2);
        for (const QString& item : splitTopLevel(sql.mid(from, to - from))) {
            // The name ends at the first equals sign, so later ones stay in the value. An item
            // such as "(A, B) = (1, 2)" does not start with a plain name and empties the whole
            // shape.
            const QRegularExpressionMatch a = assignment.match(item);
            if (!a.hasMatch())
                return WriteShape{};
            shape.targets.append({a.captured(1), a.captured(2).trimmed()});
        }
        shape.prefix = m.captured(1);
        shape.suffix = condition.hasMatch() ? sql.mid(to) : QString();
        return shape;
    }
    return shape;
}

bool readChangesStructure(const QString& sql)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(ALTER|CREATE|DROP)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

bool readChangesTables(const QString& sql)
{
    // A database, a tablespace or the server's settings are not the tables of this database,
    // and the server refuses to change them (or to build an index concurrently) inside a
    // transaction.
    static const QRegularExpression outside(
        QStringLiteral("^\\s*(ALTER|CREATE|DROP)\\s+(DATABASE|TABLESPACE|SYSTEM)\\b|\\bCONCURRENTLY\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // CREATE TABLE passes both tests, while CREATE DATABASE changes structure but not this
    // database's tables.
    return readChangesStructure(sql) && !outside.match(sql).hasMatch();
}

} // namespace

WriteShape writeShape(const QString& sql)
{
    // The readings have a table each, as one text has a different answer in each of them.
    thread_local QHash<SqlKey, WriteShape> known;
    return remembered(known, sql, readWriteShape);
}

bool changesStructure(const QString& sql)
{
    thread_local QHash<SqlKey, bool> known;
    return remembered(known, sql, readChangesStructure);
}

bool changesTables(const QString& sql)
{
    thread_local QHash<SqlKey, bool> known;
    return remembered(known, sql, readChangesTables);
}

} // namespace db::detail
