// Contains-searches through trigram indexes (ContainsSearch.h).
#include "platform/db/ContainsSearch.h"

#include <chrono>

#include <QHash>
#include <QSet>
#include <QStringList>

#include "platform/db/Connection.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"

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

// The rows at either end of a table (its first and its latest) whose values of a field show
// which trigrams are common, and for how long such a sample holds on a connection.
constexpr int kSampledRowsEachEnd = 100;
constexpr auto kSampleHolds = std::chrono::minutes(10);

// The trigrams (upper case) that more than one in fifty of `table`'s first rows, or of its
// latest rows, hold in `field`: codes counted up (invoice numbers, references) share their first
// characters, the old ones others than the new ones, and an index hands over every row holding
// such a trigram, to be matched against the others'.
const QSet<QString>& commonTrigrams(Connection& connection, const QString& table, const QString& field)
{
    auto& known = connection.commonTrigrams();
    const QString key = table.toUpper() + QLatin1Char('.') + field.toUpper();
    const auto now = std::chrono::steady_clock::now();
    if (const auto it = known.constFind(key); it != known.constEnd() && now - it->sampled < kSampleHolds)
        return it->trigrams;
    Connection::CommonTrigrams sample;
    sample.sampled = now;
    for (const char* direction : {"ASC", "DESC"}) {
        Query q(connection);
        q.setSql(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 %4 LIMIT %5")
                     .arg(field, table, identity(), QLatin1String(direction))
                     .arg(kSampledRowsEachEnd));
        q.open();
        QHash<QString, int> holding;
        int rows = 0;
        for (; !q.eof(); q.next(), ++rows) {
            const QString value = q.value(0).toString().toUpper();
            QSet<QString> held;
            for (qsizetype i = 0; i + 3 <= value.size(); ++i)
                held.insert(value.mid(i, 3));
            for (const QString& trigram : std::as_const(held))
                ++holding[trigram];
        }
        for (auto it = holding.cbegin(); it != holding.cend(); ++it)
            if (it.value() * 50 > rows)
                sample.trigrams.insert(it.key());
    }
    return known.insert(key, sample)->trigrams;
}

// The longest part of `run` that holds none of the field's common trigrams, when it is of two
// trigrams or more (a sample may miss how common one alone is); empty when there is none.
QString uncommonPart(Connection& connection, const QString& table, const QString& field, const QString& run)
{
    // A part must not split a character written as two UTF-16 units.
    for (const QChar c : run)
        if (c.isSurrogate())
            return {};
    const QSet<QString>& common = commonTrigrams(connection, table, field);
    const QString upper = run.toUpper();
    qsizetype bestFrom = 0;
    qsizetype bestLength = 0;
    qsizetype from = 0;  // where the part without common trigrams that ends here starts
    for (qsizetype i = 0; i + 3 <= upper.size(); ++i) {
        if (common.contains(upper.mid(i, 3))) {
            from = i + 1;
            continue;
        }
        if (i + 3 - from > bestLength) {
            bestFrom = from;
            bestLength = i + 3 - from;
        }
    }
    return bestLength >= 4 ? run.mid(bestFrom, bestLength) : QString();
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
    const QString phrases = trigramPhrases(text, wildcards);
    detail::Engine& engine = connection.engine();
    const QString phrasesParameter = parameter + QStringLiteral("Trigrams");
    const QString narrowing = phrases.isEmpty() ? QString() : engine.trigramCondition(table, field, qualifier, phrasesParameter);
    // Text of one run whose first characters most values hold (an invoice number): the index
    // is asked for the part of it that few rows hold, and the LIKE condition decides on those.
    QString part;
    const QStringList runs = literalRuns(text, wildcards);
    if (!phrases.isEmpty() && runs.size() == 1) {
        part = uncommonPart(connection, table, field, runs.first());
        if (part == runs.first())
            part.clear();
    }
    if (!part.isEmpty() && narrowing.isEmpty()) {
        // The planner takes a LIKE condition on the indexed expression to the index: the whole
        // text's condition is kept off it, the part's goes to it.
        query.add(QStringLiteral("AND (UPPER(%1) || '') LIKE UPPER(:%2) ESCAPE '\\'").arg(column, parameter));
        query.add(QStringLiteral("AND UPPER(%1) LIKE UPPER(:%2Part) ESCAPE '\\'").arg(column, parameter));
        query.bind(parameter + QStringLiteral("Part"), containsPattern(part));
    } else {
        query.add(QStringLiteral("AND UPPER(%1) LIKE UPPER(:%2) ESCAPE '\\'").arg(column, parameter));
    }
    query.bind(parameter, containsPattern(text, wildcards));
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
    if (narrowing.isEmpty() || !engine.hasTrigramIndex(table, field))
        return;
    query.add(narrowing);
    query.bind(phrasesParameter, part.isEmpty() ? phrases : trigramPhrases(part));
}

bool walksFirstRows(Connection& connection, const QString& table, const QString& field, const QString& text)
{
    if (literalRuns(text, Wildcards::Literal).size() != 1 || trigramPhrases(text).isEmpty())
        return false;
    // Asked of the engine without a round trip: the walk answers as the search does whether the
    // field has its index or not, so a keystroke of text like none of the rows costs no look-up.
    if (!connection.engine().trigramCondition(table, field, {}, QStringLiteral("p")).isEmpty())
        return false;
    const QSet<QString>& common = commonTrigrams(connection, table, field);
    const QString upper = text.toUpper();
    for (qsizetype i = 0; i + 3 <= upper.size(); ++i)
        if (common.contains(upper.mid(i, 3)))
            return true;
    return false;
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
