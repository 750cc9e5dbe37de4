// Contains-searches through trigram indexes (ContainsSearch.h).
#include "platform/db/ContainsSearch.h"

#include <QStringList>

#include "platform/db/Connection.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"

namespace db {

namespace {

// The runs of `text` between its typed wildcards (the whole text when it takes none).
QStringList literalRuns(const QString& text, Wildcards wildcards)
{
    QStringList runs;
    QString run;
    for (const QChar c : text) {
        if (wildcards == Wildcards::Typed && (c == QLatin1Char('%') || c == QLatin1Char('_'))) {
            if (!run.isEmpty())
                runs.append(run);
            run.clear();
        } else {
            run += c;
        }
    }
    if (!run.isEmpty())
        runs.append(run);
    return runs;
}

} // namespace

QString trigramPhrases(const QString& text, Wildcards wildcards)
{
    QStringList phrases;
    for (QString run : literalRuns(text, wildcards))
        if (run.size() >= 3)
            phrases.append(QLatin1Char('"') + run.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'));
    return phrases.join(QLatin1String(" AND "));
}

QStringList gramPieces(const QString& text, Wildcards wildcards)
{
    QStringList pieces;
    for (const QString& run : literalRuns(text, wildcards)) {
        if (run.size() >= 3)
            return {};
        if (!pieces.contains(run))
            pieces.append(run);
    }
    return pieces;
}

void addContainsSearch(Query& query, Connection& connection, const QString& table, const QString& field,
                       const QString& parameter, const QString& text, Wildcards wildcards, const QString& qualifier)
{
    const QString column = qualifier.isEmpty() ? field : qualifier + QLatin1Char('.') + field;
    query.add(QStringLiteral("AND UPPER(%1) LIKE UPPER(:%2) ESCAPE '\\'").arg(column, parameter));
    query.bind(parameter, containsPattern(text, wildcards));
    const QString phrases = trigramPhrases(text, wildcards);
    detail::Engine& engine = connection.engine();
    if (phrases.isEmpty()) {
        const QStringList pieces = gramPieces(text, wildcards);
        if (pieces.isEmpty() || !engine.hasGramIndex(table, field))
            return;
        QVariantMap values;
        const QString narrowing = engine.gramCondition(table, field, qualifier, parameter + QStringLiteral("Grams"), pieces, values);
        if (narrowing.isEmpty())
            return;
        if (const QString mark = engine.plannedWithValues(); !mark.isEmpty())
            query.add(mark);
        query.add(narrowing);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            query.bind(it.key(), it.value());
        return;
    }
    if (const QString mark = engine.plannedWithValues(); !mark.isEmpty())
        query.add(mark);
    const QString phrasesParameter = parameter + QStringLiteral("Trigrams");
    const QString narrowing = engine.trigramCondition(table, field, qualifier, phrasesParameter);
    if (narrowing.isEmpty() || !engine.hasTrigramIndex(table, field))
        return;
    query.add(narrowing);
    query.bind(phrasesParameter, phrases);
}

qint64 firstAmongFirstRows(Connection& connection, const QString& table, const QString& field, const QString& text,
                           const QString& where, const QStringList& orderColumns, const QVariantMap& values)
{
    if (text.isEmpty())
        return 0;
    // Text of fewer than three characters: the index of single characters and pairs hands over
    // every row holding it, so a letter that most rows hold is looked for here first on either
    // engine (without that index the search alone reads every row of the company).
    if (!trigramPhrases(text).isEmpty()) {
        detail::Engine& engine = connection.engine();
        if (engine.trigramCondition(table, field, {}, QStringLiteral("p")).isEmpty() || !engine.hasTrigramIndex(table, field))
            return 0;
    }
    const QString order = orderColumns.join(QStringLiteral(", "));
    Query q(connection);
    q.add(QStringLiteral("SELECT %1 FROM (SELECT %2, %3 FROM %4 WHERE %5 ORDER BY %3 LIMIT %6) F")
              .arg(orderColumns.last(), field, order, table, where)
              .arg(kFirstRowsLookedThrough));
    q.add(QStringLiteral("WHERE UPPER(%1) LIKE UPPER(:sContainsText) ESCAPE '\\' ORDER BY %2 LIMIT 1").arg(field, order));
    for (auto it = values.begin(); it != values.end(); ++it)
        q.bind(it.key(), it.value());
    q.bind(QStringLiteral("sContainsText"), containsPattern(text));
    q.open();
    return q.eof() ? 0 : q.recordId();
}

} // namespace db
