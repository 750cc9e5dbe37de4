// Contains-searches through trigram indexes (ContainsSearch.h).
#include "platform/db/ContainsSearch.h"

#include <QStringList>

#include "platform/db/Connection.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"

namespace db {

QString trigramPhrases(const QString& text, Wildcards wildcards)
{
    QStringList phrases;
    QString run;
    const auto endRun = [&] {
        if (run.size() >= 3) {
            QString phrase = run;
            phrases.append(QLatin1Char('"') + phrase.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'));
        }
        run.clear();
    };
    for (const QChar c : text) {
        if (wildcards == Wildcards::Typed && (c == QLatin1Char('%') || c == QLatin1Char('_')))
            endRun();
        else
            run += c;
    }
    endRun();
    return phrases.join(QLatin1String(" AND "));
}

void addContainsSearch(Query& query, Connection& connection, const QString& table, const QString& field,
                       const QString& parameter, const QString& text, Wildcards wildcards, const QString& qualifier)
{
    const QString column = qualifier.isEmpty() ? field : qualifier + QLatin1Char('.') + field;
    query.add(QStringLiteral("AND UPPER(%1) LIKE UPPER(:%2) ESCAPE '\\'").arg(column, parameter));
    query.bind(parameter, containsPattern(text, wildcards));
    const QString phrases = trigramPhrases(text, wildcards);
    if (phrases.isEmpty())
        return;
    detail::Engine& engine = connection.engine();
    if (const QString mark = engine.plannedWithValues(); !mark.isEmpty())
        query.add(mark);
    const QString phrasesParameter = parameter + QStringLiteral("Trigrams");
    const QString narrowing = engine.trigramCondition(table, field, qualifier, phrasesParameter);
    if (narrowing.isEmpty() || !engine.hasTrigramIndex(table, field))
        return;
    query.add(narrowing);
    query.bind(phrasesParameter, phrases);
}

} // namespace db
