// SQL text as the system writes it, made ready for SQLite: named and positional parameters
// numbered in order of first appearance (names matched without case), and the column types
// of ALTER TABLE ... ADD translated into our declared types.
#include <QRegularExpression>

#include "platform/db/Internal.h"

namespace db::detail {

namespace {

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

PreparedText prepareText(const QString& sql)
{
    PreparedText result;
    QHash<QString, int> numbers;  // upper-case name -> parameter number
    QString& out = result.sql;
    out.reserve(sql.size() + 16);
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            i = copyQuoted(sql, i, c, out);
        } else if (c == QLatin1Char('[')) {
            i = copyQuoted(sql, i, QLatin1Char(']'), out);
        } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < sql.size() && sql.at(i) != QLatin1Char('\n'))
                out += sql.at(i++);
        } else if (c == QLatin1Char('/') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? sql.size() : end + 2;
            out += sql.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() && isNameStart(sql.at(i + 1))
                   && (i == 0 || sql.at(i - 1) != QLatin1Char(':'))) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNameChar(sql.at(end)))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            int number = numbers.value(name.toUpper(), 0);
            if (number == 0) {
                result.names.append(name);
                number = int(result.names.size());
                numbers.insert(name.toUpper(), number);
            }
            out += QLatin1Char('?') + QString::number(number);
            i = end;
        } else if (c == QLatin1Char('?')) {
            ++i;
            while (i < sql.size() && sql.at(i).isDigit())
                ++i;
            result.names.append(QString());
            out += QLatin1Char('?') + QString::number(result.names.size());
        } else {
            out += c;
            ++i;
        }
    }
    return result;
}

QString translateAlter(const QString& sql)
{
    static const QRegularExpression alter(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(?:COLUMN\\s+)?(\\w+)\\s+"
                       "(CHAR|VARCHAR|CHARACTER|INTEGER|INT|DATE|DATETIME|TIMESTAMP|DOUBLE|NUMERIC|LOGICAL|MEMO|CURRENCY)"
                       "\\s*(\\(\\s*\\d+\\s*(?:,\\s*\\d+\\s*)?\\))?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = alter.match(sql);
    if (!m.hasMatch())
        return sql;
    const Field field = fieldFromDeclared(m.captured(2), m.captured(3) + m.captured(4));
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3 NOT NULL DEFAULT %4")
        .arg(quoted(m.captured(1).toUpper()), quoted(m.captured(2).toUpper()), declaredType(field),
             emptyLiteral(field));
}

bool changesStructure(const QString& sql)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(ALTER|CREATE|DROP)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

} // namespace db::detail
