// The PostgreSQL engine: the database that a data folder's server settings name, made to behave
// as the folder's SQLite file does.
//  - Stored forms: text, memo and dates as text in byte order (COLLATE "C": the order of keys is
//    the same as SQLite's), whole numbers as bigint, decimals as double precision; the declared
//    type of each column ("CHAR(10)", "DATE TEXT") is its comment, so widths and presentation
//    are read back as on SQLite. Object names are stored in lower case, as the server folds the
//    unquoted names of the system's SQL; result names are read back in upper case.
//  - Parameters are sent untyped and take the type of what they are compared with (a company
//    code bound as text matches an integer column); text that is no number, bound where a
//    number is compared, compares as NULL (never equal), as SQLite's text never equals a number.
//  - Functions under the names the system's SQL uses: SUM that reads 0 over no rows, ROUND of a
//    double to decimals (half away from zero), `=` and `<>` between text and whole numbers.
//  - A write transaction takes a lock of the whole database first (one writer at a time, as
//    SQLite's BEGIN IMMEDIATE), waiting a few seconds (then Busy).
//  - Per-table locks are session advisory locks, held by one session per process and database,
//    so they vanish with the process.
//  - A list is read in batches through one cursor (as SQLite reads rows as the cursor moves): its
//    first screen and every row after it come from that one reading, so no row comes twice and
//    none is missed whatever order the statement leaves open (a grouping without an order, rows
//    equal in the order). Cursors are planned to give their first rows quickly (down the index
//    that fits the order rather than sorting the whole list), so opening a list costs the same
//    at any size. A statement is first run with the LIMIT of a screen: a list that fits in it is
//    read whole that way (a look-up costs one prepared run); a longer one is read again through
//    its cursor, from its first row, and the statement goes straight to a cursor from then on.
//    The cursors live in a read transaction of the session that ends when the last of them is
//    closed, and before anything else than a read runs on the session (a write, a transaction, a
//    change of structure). A list stopped there reads on with the data as it is then, as on
//    SQLite after a write. Inside a write transaction, for a statement with a LIMIT, and for one
//    that groups, sums or combines its rows (read whole by its callers: its sums are planned
//    for the whole result), the rows come whole.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>

#include <poll.h>
#include <sys/socket.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <libpq-fe.h>

#include "platform/db/EndedWrites.h"
#include "platform/db/Engine.h"
#include "platform/db/Internal.h"
#include "platform/db/NoAnswerPrompt.h"
#include "platform/db/PasswordPrompt.h"
#include "platform/ini/IniFile.h"

namespace db::detail {

namespace {

// The mark of a statement planned with its values on every run (Engine::plannedWithValues()).
const QString kPlannedWithValues = QStringLiteral("/* planned with its values */");

QString trigramIndex(const QString& table, const QString& field)
{
    return QStringLiteral("TRI_") + table.toUpper() + QLatin1Char('_') + field.toUpper();
}

// Beside it, a GIN index of the field's one- and two-character pieces (kGramsFunction).
QString gramIndex(const QString& table, const QString& field)
{
    return trigramIndex(table, field) + QStringLiteral("_GRAMS");
}

// The distinct single characters and pairs of a text, as the gram indexes hold them: in the
// schema of the tables, made with the first such index.
const QString kGramsFunction = QStringLiteral("zrc_grams");
const QString kMakeGramsFunction = QStringLiteral(
    "CREATE FUNCTION zrc_grams(t text) RETURNS text[] LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $body$ "
    "SELECT ARRAY(SELECT DISTINCT substr(t, i, n) FROM generate_series(1, length(t)) i "
    "CROSS JOIN (VALUES (1), (2)) v(n) WHERE i + n <= length(t) + 1) $body$");

QString keptTrigger(const QString& table, const KeptTotal& total)
{
    return QStringLiteral("KEPT_") + table.toUpper() + QLatin1Char('_') + total.field.toUpper();
}

const char* kLockWait = "5s";
QString lockWait()
{
    const int forTests = lockWaitForTests.load();
    return forTests > 0 ? QStringLiteral("%1ms").arg(forTests) : QString::fromLatin1(kLockWait);
}
// The share of a cursor's rows its plan expects to be read: a list's first screen of a long
// list, as a LIMIT of a screen would have it planned.
const char* kCursorFraction = "0.001";
// The advisory lock that makes write transactions one at a time: a key of the system's own.
const qint64 kWriteLock = 0x5A52430057524954LL;
const int kTableLockClass = 0x5A524354;
const int kLayerVersion = 7;
// The channel on which the layer's trigger on zrc_layer tells of each change of structure
// (named in kLayerSql too).
const char* kStructureChannel = "zrc_structure";
// Set when the user ended the wait for the last request: it failed for good and is not tried
// again on a new session.
thread_local bool waitEnded = false;
// Counts the transactions this process ended and the changes of structure it made, on any
// session: a structure version read with none since may still hold (see
// PgEngine::structureVersion()).
std::atomic<quint64> structureMayHaveMoved{0};

// Object ids of the server's built-in types (stable across versions).
enum : Oid {
    BoolOid = 16,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    NumericOid = 1700,
};

bool isIntegerType(Oid type)
{
    return type == Int8Oid || type == Int2Oid || type == Int4Oid || type == OidOid;
}

bool isNumberType(Oid type)
{
    return isIntegerType(type) || type == Float4Oid || type == Float8Oid || type == NumericOid;
}

ErrorKind errorKind(const QString& state)
{
    if (state == QLatin1String("55P03") || state == QLatin1String("40001") || state == QLatin1String("40P01")
        || state == QLatin1String("57014"))
        return ErrorKind::Busy;
    if (state.startsWith(QLatin1String("23")))
        return ErrorKind::Constraint;
    if (state == QLatin1String("42P01") || state == QLatin1String("42703") || state == QLatin1String("42883")
        || state == QLatin1String("3D000") || state == QLatin1String("42704"))
        return ErrorKind::Missing;
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("53")) || state.startsWith(QLatin1String("58"))
        || state == QLatin1String("28P01") || state == QLatin1String("28000"))
        return ErrorKind::Io;
    if (state.startsWith(QLatin1String("22")))
        return ErrorKind::BadValue;
    if (state == QLatin1String("42P02") || state == QLatin1String("08P01"))
        return ErrorKind::BadParameter;
    return ErrorKind::Other;
}

QString messageOf(PGconn* conn, const PGresult* result)
{
    QString text = QString::fromUtf8(result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr);
    if (text.isEmpty())
        text = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn)).trimmed();
    if (text.isEmpty() && conn)
        text = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return text;
}

// A server that cannot be reached, in the program's words (`notSaved`: what it means for a change
// under way). After the user's action saved something (EndedWrites.h) the action is not "not
// saved": it is of unknown outcome.
Error serverAway(const QString& notSaved = QString())
{
    if (savedInUserAction())
        return Error(OutcomeUnknownMessage, ErrorKind::OutcomeUnknown);
    return Error(notSaved.isEmpty() ? ServerAwayMessage : notSaved, ErrorKind::ServerAway);
}

Error serverError(PGconn* conn, const PGresult* result, const QString& what)
{
    const QString reason = waitEnded ? QStringLiteral("the server does not answer") : messageOf(conn, result);
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    ErrorKind kind = state ? errorKind(QString::fromLatin1(state)) : ErrorKind::Io;
    if (!state && PQstatus(conn) == CONNECTION_OK)
        kind = ErrorKind::Other;
    if (!conn || PQstatus(conn) == CONNECTION_BAD)
        return serverAway();
    if (what.isEmpty())
        return Error(reason, kind);
    return Error(reason.isEmpty() ? what : QStringLiteral("%1: %2").arg(what, reason), kind);
}

// A result freed when leaving a scope.
struct Result {
    PGresult* r = nullptr;
    explicit Result(PGresult* result = nullptr) : r(result) {}
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result(Result&& other) noexcept : r(other.r) { other.r = nullptr; }
    Result& operator=(Result&& other) noexcept
    {
        if (this != &other) {
            PQclear(r);
            r = other.r;
            other.r = nullptr;
        }
        return *this;
    }
    bool ok() const
    {
        const ExecStatusType status = PQresultStatus(r);
        return r && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
    }
    PGresult* release()
    {
        PGresult* out = r;
        r = nullptr;
        return out;
    }
};

// Stored columns named DESC: the server reserves the word, SQLite takes it as a name where a
// name fits. It is a column after one of these words or after , ( . or an operator; after a
// name, a value or ")" it is the sort order ("ORDER BY DESC DESC").
bool reservedColumnName(const QString& upperWord)
{
    return upperWord == QLatin1String("DESC");
}

bool namePlace(const QString& previousWord, QChar previousMark)
{
    static const QSet<QString> before{QStringLiteral("SELECT"), QStringLiteral("WHERE"),    QStringLiteral("AND"),
                                      QStringLiteral("OR"),     QStringLiteral("NOT"),      QStringLiteral("BY"),
                                      QStringLiteral("SET"),    QStringLiteral("ON"),       QStringLiteral("DISTINCT"),
                                      QStringLiteral("WHEN"),   QStringLiteral("THEN"),     QStringLiteral("ELSE"),
                                      QStringLiteral("CASE"),   QStringLiteral("LIKE"),     QStringLiteral("IN"),
                                      QStringLiteral("IS"),     QStringLiteral("BETWEEN"),  QStringLiteral("HAVING"),
                                      QStringLiteral("ALL"),    QStringLiteral("RETURNING")};
    if (!previousWord.isEmpty())
        return before.contains(previousWord);
    return previousMark.isNull() || QStringLiteral(",(.=<>+-*/|%!").contains(previousMark);
}

// `?N` and `?` parameters become `$N` (a bare `?` takes the next number), stored columns
// named DESC are quoted, outside quotes and comments, and quoted names are folded to lower
// case; returns the highest number.
int serverParameters(const QString& sql, QString& out)
{
    out.clear();
    out.reserve(sql.size() + 8);
    int next = 0;
    int highest = 0;
    qsizetype i = 0;
    QString previousWord;  // the last token when it was a word, upper case
    QChar previousMark;    // the last token when it was a mark; a value or quoted name: 'v'
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype end = i + 1;
            while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_') || sql.at(end) == QLatin1Char('$')))
                ++end;
            const QString word = sql.mid(i, end - i);
            const QString upper = word.toUpper();
            if (reservedColumnName(upper) && namePlace(previousWord, previousMark)) {
                out += QLatin1Char('"') + word.toLower() + QLatin1Char('"');
                previousWord.clear();
                previousMark = QLatin1Char('v');
            } else {
                out += word;
                previousWord = upper;
                previousMark = QChar();
            }
            i = end;
            continue;
        }
        if (c.isDigit()) {
            while (i < sql.size() && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('.')))
                out += sql.at(i++);
            previousWord.clear();
            previousMark = QLatin1Char('v');
            continue;
        }
        const bool collation = previousWord == QLatin1String("COLLATE");
        if (!c.isSpace() && !(c == QLatin1Char('-') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('-'))) {
            previousWord.clear();
            previousMark = c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('?') || c == QLatin1Char(')')
                             ? QLatin1Char('v')
                             : c;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted name matches without case on SQLite; the server's stored names are lower
            // case (a collation's name is the server's own and stays as written).
            const bool name = c == QLatin1Char('"') && !collation;
            out += c;
            ++i;
            while (i < sql.size()) {
                const QChar q = sql.at(i++);
                out += name ? q.toLower() : q;
                if (q == c) {
                    if (i < sql.size() && sql.at(i) == c) {
                        out += sql.at(i++);
                        continue;
                    }
                    break;
                }
            }
        } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < sql.size() && sql.at(i) != QLatin1Char('\n'))
                out += sql.at(i++);
        } else if (c == QLatin1Char('?')) {
            ++i;
            qsizetype end = i;
            while (end < sql.size() && sql.at(end).isDigit())
                ++end;
            const int number = end > i ? sql.mid(i, end - i).toInt() : ++next;
            if (end > i)
                next = number;
            highest = std::max(highest, number);
            out += QLatin1Char('$') + QString::number(number);
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return highest;
}

QString literal(const QString& text)
{
    QString inner = text;
    inner.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString columnType(const Field& field)
{
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Date:
    case FieldType::DateTime:
        return QStringLiteral("text COLLATE \"C\"");
    case FieldType::Numeric:
        return field.decimals > 0 ? QStringLiteral("double precision") : QStringLiteral("bigint");
    case FieldType::Double:
    case FieldType::Currency:
    case FieldType::Money:
        return QStringLiteral("double precision");
    case FieldType::Integer:
    case FieldType::Logical:
    case FieldType::AutoInc:
        return QStringLiteral("bigint");
    }
    return QStringLiteral("text");
}

// FNV-1a of the upper-case name, as a lock key.
int tableKey(const QString& table)
{
    quint32 hash = 2166136261u;
    for (const char byte : table.toUpper().toUtf8()) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return int(hash);
}

// The functions and operators the system's SQL uses under the names it uses on SQLite.
const char* kLayerSql = R"SQL(
CREATE TABLE IF NOT EXISTS zrc_layer (functions integer NOT NULL, structure bigint NOT NULL);
INSERT INTO zrc_layer SELECT 0, 0 WHERE NOT EXISTS (SELECT 1 FROM zrc_layer);
ALTER TABLE zrc_layer ADD COLUMN IF NOT EXISTS statistics bigint NOT NULL DEFAULT -1;
ALTER TABLE zrc_layer ADD COLUMN IF NOT EXISTS upkeep bigint NOT NULL DEFAULT 0;
CREATE OR REPLACE FUNCTION public.round(double precision, integer) RETURNS double precision
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT pg_catalog.round($1::numeric, $2)::double precision';
CREATE OR REPLACE FUNCTION public.round(double precision) RETURNS double precision
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT pg_catalog.round($1::numeric)::double precision';
CREATE OR REPLACE FUNCTION public.zrc_text_eq_number(text, bigint) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $f$SELECT CASE WHEN $1 ~ '^\s*[-+]?[0-9]{1,18}\s*$' THEN pg_catalog.int8in(pg_catalog.textout(pg_catalog.btrim($1))) OPERATOR(pg_catalog.=) $2 ELSE false END$f$;
CREATE OR REPLACE FUNCTION public.zrc_number_eq_text(bigint, text) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT public.zrc_text_eq_number($2, $1)';
CREATE OR REPLACE FUNCTION public.zrc_text_ne_number(text, bigint) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT NOT public.zrc_text_eq_number($1, $2)';
CREATE OR REPLACE FUNCTION public.zrc_number_ne_text(bigint, text) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT NOT public.zrc_text_eq_number($2, $1)';
CREATE OR REPLACE FUNCTION public.zrc_real_text(double precision) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $f$SELECT CASE WHEN $1 OPERATOR(pg_catalog.=) pg_catalog.trunc($1) AND pg_catalog.abs($1) OPERATOR(pg_catalog.<) 1e15
               THEN pg_catalog.textcat(pg_catalog.trunc($1)::numeric::text, '.0') ELSE $1::text END$f$;
CREATE OR REPLACE FUNCTION public.zrc_text_cat_real(text, double precision) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT pg_catalog.textcat($1, public.zrc_real_text($2))';
CREATE OR REPLACE FUNCTION public.zrc_real_cat_text(double precision, text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT pg_catalog.textcat(public.zrc_real_text($1), $2)';
CREATE OR REPLACE FUNCTION public.zrc_text_cat_whole(text, bigint) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT pg_catalog.textcat($1, $2::text)';
CREATE OR REPLACE FUNCTION public.zrc_whole_cat_text(bigint, text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT pg_catalog.textcat($1::text, $2)';
CREATE OR REPLACE FUNCTION public.zrc_text_cat_whole(text, integer) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT pg_catalog.textcat($1, $2::text)';
CREATE OR REPLACE FUNCTION public.zrc_whole_cat_text(integer, text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT pg_catalog.textcat($1::text, $2)';
CREATE OR REPLACE FUNCTION public.zrc_text_cat_whole(text, numeric) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT pg_catalog.textcat($1, $2::text)';
CREATE OR REPLACE FUNCTION public.zrc_whole_cat_text(numeric, text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT pg_catalog.textcat($1::text, $2)';
DO $d$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace
                 WHERE n.nspname = 'public' AND o.oprname = '||' AND o.oprright = 'double precision'::regtype) THEN
    CREATE OPERATOR public.|| (LEFTARG = text, RIGHTARG = double precision, FUNCTION = public.zrc_text_cat_real);
    CREATE OPERATOR public.|| (LEFTARG = double precision, RIGHTARG = text, FUNCTION = public.zrc_real_cat_text);
  END IF;
  -- Whole numbers keep their own text (without these they would be taken as decimals above).
  IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace
                 WHERE n.nspname = 'public' AND o.oprname = '||' AND o.oprright = 'bigint'::regtype) THEN
    CREATE OPERATOR public.|| (LEFTARG = text, RIGHTARG = bigint, FUNCTION = public.zrc_text_cat_whole);
    CREATE OPERATOR public.|| (LEFTARG = bigint, RIGHTARG = text, FUNCTION = public.zrc_whole_cat_text);
    CREATE OPERATOR public.|| (LEFTARG = text, RIGHTARG = integer, FUNCTION = public.zrc_text_cat_whole);
    CREATE OPERATOR public.|| (LEFTARG = integer, RIGHTARG = text, FUNCTION = public.zrc_whole_cat_text);
    CREATE OPERATOR public.|| (LEFTARG = text, RIGHTARG = numeric, FUNCTION = public.zrc_text_cat_whole);
    CREATE OPERATOR public.|| (LEFTARG = numeric, RIGHTARG = text, FUNCTION = public.zrc_whole_cat_text);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace
                 WHERE n.nspname = 'public' AND o.oprname = '=' AND o.oprleft = 'text'::regtype) THEN
    CREATE OPERATOR public.= (LEFTARG = text, RIGHTARG = bigint, FUNCTION = public.zrc_text_eq_number, COMMUTATOR = OPERATOR(public.=), NEGATOR = OPERATOR(public.<>));
    CREATE OPERATOR public.= (LEFTARG = bigint, RIGHTARG = text, FUNCTION = public.zrc_number_eq_text, COMMUTATOR = OPERATOR(public.=), NEGATOR = OPERATOR(public.<>));
    CREATE OPERATOR public.<> (LEFTARG = text, RIGHTARG = bigint, FUNCTION = public.zrc_text_ne_number, COMMUTATOR = OPERATOR(public.<>), NEGATOR = OPERATOR(public.=));
    CREATE OPERATOR public.<> (LEFTARG = bigint, RIGHTARG = text, FUNCTION = public.zrc_number_ne_text, COMMUTATOR = OPERATOR(public.<>), NEGATOR = OPERATOR(public.=));
  END IF;
  -- SUM reads 0 over no rows. Partial sums combine, so a long sum may be shared among the
  -- server's workers as its own is (a database set up before has them made again).
  IF NOT EXISTS (SELECT 1 FROM pg_aggregate a JOIN pg_proc p ON p.oid = a.aggfnoid JOIN pg_namespace n ON n.oid = p.pronamespace
                 WHERE n.nspname = 'public' AND p.proname = 'sum' AND a.aggcombinefn <> 0) THEN
    DROP AGGREGATE IF EXISTS public.sum(smallint), public.sum(integer), public.sum(bigint), public.sum(real),
      public.sum(double precision), public.sum(numeric);
    CREATE AGGREGATE public.sum(smallint) (SFUNC = pg_catalog.int82pl, STYPE = bigint, COMBINEFUNC = pg_catalog.int8pl, INITCOND = '0', PARALLEL = SAFE);
    CREATE AGGREGATE public.sum(integer) (SFUNC = pg_catalog.int84pl, STYPE = bigint, COMBINEFUNC = pg_catalog.int8pl, INITCOND = '0', PARALLEL = SAFE);
    CREATE AGGREGATE public.sum(bigint) (SFUNC = pg_catalog.int8pl, STYPE = bigint, COMBINEFUNC = pg_catalog.int8pl, INITCOND = '0', PARALLEL = SAFE);
    CREATE AGGREGATE public.sum(real) (SFUNC = pg_catalog.float84pl, STYPE = double precision, COMBINEFUNC = pg_catalog.float8pl, INITCOND = '0', PARALLEL = SAFE);
    CREATE AGGREGATE public.sum(double precision) (SFUNC = pg_catalog.float8pl, STYPE = double precision, COMBINEFUNC = pg_catalog.float8pl, INITCOND = '0', PARALLEL = SAFE);
    CREATE AGGREGATE public.sum(numeric) (SFUNC = pg_catalog.numeric_add, STYPE = numeric, COMBINEFUNC = pg_catalog.numeric_add, INITCOND = '0', PARALLEL = SAFE);
  END IF;
END $d$;
-- Every change of the tables' structure moves zrc_layer.structure in its own transaction: the
-- sessions listening hear of it once it is committed (never of one rolled back).
CREATE OR REPLACE FUNCTION public.zrc_structure_moved() RETURNS trigger LANGUAGE plpgsql AS
  $f$BEGIN PERFORM pg_catalog.pg_notify('zrc_structure', NEW.structure::text); RETURN NULL; END$f$;
DO $d$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_trigger WHERE tgname = 'zrc_structure_moved' AND tgrelid = pg_catalog.to_regclass('zrc_layer')) THEN
    CREATE TRIGGER zrc_structure_moved AFTER UPDATE OF structure ON zrc_layer FOR EACH ROW
      WHEN (NEW.structure IS DISTINCT FROM OLD.structure) EXECUTE FUNCTION public.zrc_structure_moved();
  END IF;
END $d$;
UPDATE zrc_layer SET functions = %1;
)SQL";

// ---- Waiting for the server's answer

std::mutex noAnswerMutex;
NoAnswerPrompt noAnswerPrompt;
std::chrono::milliseconds noAnswerAfter{15000};

// Waits until the answer to what was sent is in. A server silent past the bound is put to the
// prompt; when the user ends the wait the connection is cut here, so the request fails as one
// whose session ended (the server ends its side when it next reads).
void awaitAnswer(PGconn* conn)
{
    while (PQisBusy(conn)) {
        const int socket = PQsocket(conn);
        if (socket < 0)
            return;
        NoAnswerPrompt prompt;
        std::chrono::milliseconds after;
        {
            std::lock_guard guard(noAnswerMutex);
            prompt = noAnswerPrompt;
            after = noAnswerAfter;
        }
        pollfd wanted{socket, POLLIN, 0};
        const int ready = ::poll(&wanted, 1, prompt ? int(after.count()) : -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            if (prompt() == NoAnswer::WaitOn)
                continue;
            waitEnded = true;
            ::shutdown(socket, SHUT_RDWR);
        }
        if (PQconsumeInput(conn) == 0)
            return;  // the connection failed: the result says why
    }
}

bool failed(const PGresult* result)
{
    const ExecStatusType status = PQresultStatus(result);
    return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_PIPELINE_SYNC;
}

// The next result of a pipeline or a request, once it is in.
PGresult* nextResult(PGconn* conn)
{
    awaitAnswer(conn);
    return PQgetResult(conn);
}

// Sends with `send` (a PQsend... call) and returns the answer as PQexec would: the result that
// failed, else the last one; none when nothing could be sent.
Result request(PGconn* conn, const std::function<int(PGconn*)>& send)
{
    waitEnded = false;
    if (send(conn) != 1)
        return Result();
    PGresult* kept = nullptr;
    while (PGresult* next = nextResult(conn)) {
        if (kept && failed(kept)) {
            PQclear(next);
        } else {
            PQclear(kept);
            kept = next;
        }
    }
    return Result(kept);
}

Result request(PGconn* conn, const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    return request(conn, [&text](PGconn* c) { return PQsendQuery(c, text.constData()); });
}

// ---- Connecting

std::mutex passwordsMutex;
PasswordPrompt passwordPrompt;
// Passwords given at the prompt this run, by connection string (memory only).
QHash<QString, QString> passwords;

QString connectionValue(const QString& value);

// A start against a server that does not answer gives up after a while (libpq's own
// PGCONNECT_TIMEOUT holds when it is set), and an idle session whose server has gone silent,
// or whose network was cut, is found out by TCP keepalives rather than at the next posting.
const int kConnectSeconds = 10;
const char* kKeepalives = " keepalives=1 keepalives_idle=30 keepalives_interval=10 keepalives_count=3 tcp_user_timeout=60000";

int connectSeconds()
{
    const int given = qEnvironmentVariableIntValue("PGCONNECT_TIMEOUT");
    return given > 0 ? given : kConnectSeconds;
}

QByteArray connectionText(const ServerSettings& settings, const QString& password = QString())
{
    QString text = settings.connectionString() + QLatin1String(kKeepalives);
    if (qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT"))
        text += QStringLiteral(" connect_timeout=%1").arg(kConnectSeconds);
    if (!password.isNull())
        text += QStringLiteral(" password=") + connectionValue(password);
    return text.toUtf8();
}

PGconn* connectOnce(const ServerSettings& settings, const QString& password)
{
    return PQconnectdb(connectionText(settings, password).constData());
}

// Connects with TLS checked when the server offers it; a server without TLS is reached as it is.
PGconn* connectChecked(const ServerSettings& settings, const QString& password)
{
    ServerSettings tried = settings;
    if (tried.sslMode.isEmpty())
        tried.sslMode = QStringLiteral("verify-full");
    PGconn* conn = connectOnce(tried, password);
    if (PQstatus(conn) != CONNECTION_OK && settings.sslMode.isEmpty()
        && QString::fromUtf8(PQerrorMessage(conn)).contains(QLatin1String("does not support SSL"))) {
        PQfinish(conn);
        tried.sslMode = QStringLiteral("disable");
        conn = connectOnce(tried, password);
    }
    return conn;
}

bool refusedPassword(PGconn* conn)
{
    if (PQconnectionNeedsPassword(conn))
        return true;
    const QString reason = QString::fromUtf8(PQerrorMessage(conn));
    return PQconnectionUsedPassword(conn) && reason.contains(QLatin1String("password authentication failed"));
}

PGconn* connectTo(const ServerSettings& settings)
{
    const QString key = settings.connectionString();
    QString password;
    PasswordPrompt prompt;
    {
        std::lock_guard guard(passwordsMutex);
        password = passwords.value(key);
        prompt = passwordPrompt;
    }
    const QDeadlineTimer waited{std::chrono::seconds(connectSeconds())};
    PGconn* conn = connectChecked(settings, password);
    // The server wants a password libpq could not find: asked for (three tries), never stored.
    for (int attempt = 0; attempt < 3 && PQstatus(conn) != CONNECTION_OK && prompt && refusedPassword(conn); ++attempt) {
        const std::optional<QString> given = prompt(settings.database.isEmpty() ? settings.service : settings.database,
                                                     settings.user.isEmpty() ? QString::fromUtf8(PQuser(conn)) : settings.user);
        if (!given)
            break;
        PQfinish(conn);
        conn = connectChecked(settings, *given);
        if (PQstatus(conn) == CONNECTION_OK) {
            std::lock_guard guard(passwordsMutex);
            passwords.insert(key, *given);
        }
    }
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString reason = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        const bool refused = refusedPassword(conn);
        PQfinish(conn);
        // A server that is stopped, starting, shutting down or silent is away (the next
        // statement tries again); one that answers and refuses (no such database, a wrong
        // password) is a fault of the settings.
        ErrorKind kind = ErrorKind::Io;
        if (!refused) {
            ServerSettings pinged = settings;
            if (pinged.sslMode.isEmpty())
                pinged.sslMode = QStringLiteral("prefer");
            const PGPing ping = waited.hasExpired() ? PQPING_NO_RESPONSE : PQping(connectionText(pinged).constData());
            if (ping == PQPING_NO_RESPONSE || ping == PQPING_REJECT)
                kind = ErrorKind::ServerAway;
        }
        if (kind == ErrorKind::ServerAway)
            throw serverAway(QStringLiteral("The database %1 on the server cannot be opened: the database server cannot "
                                            "be reached.  Please try again when it is back.")
                                 .arg(settings.database));
        throw Error(QStringLiteral("The database %1 on the server cannot be opened: %2").arg(settings.database, reason), kind);
    }
    return conn;
}


// One server session, shared by the engine and its statements so that a statement outliving
// its connection object still has a session to release itself on.
//
// A session the server ended (a restart, an idle session cut, the user ending a wait) is
// replaced by a new one before the next statement, outside a write transaction only: the list
// cursors read on from where they were, and statements are prepared again. A write transaction
// under way when it ended is cut: every statement of it fails until it ends, and its commit
// says that nothing was saved; it is never run again on the new session. A commit whose answer
// was lost with the session is reported as of unknown outcome.
struct Session {
    ServerSettings settings;
    PGconn* conn = nullptr;
    quint64 generation = 0;  // changes with each new server session
    bool writeOpen = false;  // a write transaction the system began (BEGIN and the write lock)
    quint64 writeNumber = 0;  // changes with each write transaction begun
    // Called after a new session replaced one that ended (the process's table locks are taken again).
    std::function<void()> reconnected;
    int nextName = 0;
    int changes = 0;
    // The read transaction that holds the open list cursors: whether it is open, how many
    // cursors it holds, and a number that changes whenever it ends (cursors of an earlier one
    // are gone).
    bool reading = false;
    int cursors = 0;
    quint64 readNumber = 0;
    bool ending = false;  // the read transaction's COMMIT is sent, its answer not yet read

    QStringList released;  // prepared statements to deallocate at the next chance
    QString pendingRelease;  // the savepoint released but not yet ended on the server
    // The declared types of stored columns by table object id and column number.
    std::map<Oid, QHash<int, QString>> declared;

    ~Session()
    {
        if (conn)
            PQfinish(conn);
    }

    bool ended() const { return !conn || PQstatus(conn) == CONNECTION_BAD; }

    // Reads the answer to the read transaction's COMMIT sent without waiting.
    void drain()
    {
        if (!ending)
            return;
        ending = false;
        while (PGresult* r = nextResult(conn))
            PQclear(r);
    }

    // The connection, ready for the next command: a session that ended is replaced first,
    // unless a write transaction was cut with it.
    PGconn* ready()
    {
        drain();
        if (ended()) {
            if (writeOpen)
                throw serverAway(QStringLiteral("The connection to the server was lost during the change: it was not saved."));
            reconnect();
        }
        return conn;
    }

    PGTransactionStatusType status()
    {
        drain();
        if (ended())
            return writeOpen ? PQTRANS_INERROR : PQTRANS_IDLE;
        return PQtransactionStatus(conn);
    }

    // The system's own settings of every session, on a connection just made (closed when they
    // cannot be set). The functions of the layer come before the server's own of the same name
    // (SUM, ROUND); commits are durable whatever the server's default; list cursors are planned
    // to give their first screen quickly. The session listens for changes of structure
    // (structureNews()) from then on.
    static void setUp(PGconn* fresh)
    {
        Result result = request(fresh, QStringLiteral("SET search_path = public, pg_catalog; SET lock_timeout = '%1'; "
                                                      "SET client_min_messages = warning; SET synchronous_commit = on; "
                                                      "SET cursor_tuple_fraction = %2; LISTEN %3")
                                           .arg(lockWait(), QLatin1String(kCursorFraction), QLatin1String(kStructureChannel)));
        if (!result.ok()) {
            const Error error = serverError(fresh, result.r, QStringLiteral("The server session cannot be set up"));
            PQfinish(fresh);
            throw error;
        }
    }

    // What the server told this session of changes of structure committed since it last
    // looked, from what already came in: the socket is read only when it holds something, and
    // nothing is asked. The server tells a session between its transactions, before the answer
    // that leaves it idle, so while the session is idle every change committed before its last
    // answer was told with it (one committed a moment ago may still be on its way, as a change
    // asked for a moment too early). Moved: a change was told (each is told once); Nothing: none
    // was, the session is idle and nothing else came; Unknown: none was, but one may be held
    // back (a transaction is open, a COMMIT's answer not yet read), or the session ended or
    // something else came (the server ending the session says so before it closes it).
    enum class News { Nothing, Moved, Unknown };
    News structureNews()
    {
        if (ended() || ending)
            return News::Unknown;
        pollfd waiting{PQsocket(conn), POLLIN, 0};
        const bool came = ::poll(&waiting, 1, 0) > 0;
        if (came && PQconsumeInput(conn) == 0)
            return News::Unknown;
        bool moved = false;
        while (PGnotify* told = PQnotifies(conn)) {
            moved = true;
            PQfreemem(told);
        }
        if (moved)
            return News::Moved;
        return came || ended() || reading || PQtransactionStatus(conn) != PQTRANS_IDLE ? News::Unknown : News::Nothing;
    }

    // A new server session in place of the one that ended. Throws db::Error
    // (ErrorKind::ServerAway) while the server cannot be reached.
    void reconnect()
    {
        PGconn* fresh = connectTo(settings);
        setUp(fresh);
        if (conn)
            PQfinish(conn);
        conn = fresh;
        ++generation;
        forgetReads();
        released.clear();
        pendingRelease.clear();
        changes = 0;
        if (reconnected)
            reconnected();
    }

    void forgetReads()
    {
        if (reading || cursors > 0)
            ++readNumber;
        reading = false;
        cursors = 0;
        ending = false;
    }

    // After a command failed: whether it failed because the session ended. Its list cursors
    // are gone with it; a write transaction under way stays open (cut) until it ends.
    bool sessionEnded()
    {
        if (!ended())
            return false;
        forgetReads();
        return true;
    }

    // After a command failed: whether it may run again on a new session, as nothing of a
    // change was under way when the session ended (and the user did not end the wait).
    bool tryAgainOnNewSession() { return sessionEnded() && !writeOpen && !waitEnded; }

    Result exec(const QString& sql)
    {
        return request(ready(), sql);
    }

    // A read of the engine's own: on a new session when this one is found ended outside a write.
    Result read(const QString& sql)
    {
        Result result = exec(sql);
        if (!result.ok() && tryAgainOnNewSession())
            result = exec(sql);
        return result;
    }

    // Anything but a read: the list cursors' read transaction ends first.
    void run(const QString& sql, const QString& what = QString())
    {
        endRead();
        Result result = exec(sql);
        if (!result.ok()) {
            sessionEnded();
            throw serverError(conn, result.r, what);
        }
    }

    // A transaction the system began (not the cursors' read transaction).
    bool writing()
    {
        if (ended())
            return writeOpen;
        return !reading && status() != PQTRANS_IDLE;
    }

    // `wait`: false when nothing follows at once (the last list read to its end), so that the
    // COMMIT's answer is read with the next command instead of costing a round trip of its own.
    void endRead(bool wait = true)
    {
        if (!reading)
            return;
        reading = false;
        cursors = 0;
        ++readNumber;
        if (ended())
            return;
        const bool failed = status() == PQTRANS_INERROR;
        if (!wait && !failed && PQsendQuery(conn, "COMMIT") == 1) {
            ending = true;
            return;
        }
        request(conn, failed ? QStringLiteral("ROLLBACK") : QStringLiteral("COMMIT"));
    }

    // After a failed statement: a read transaction that failed holds nothing usable any more.
    void recover()
    {
        if (reading && status() == PQTRANS_INERROR)
            endRead();
    }

    // A prepared statement of session `of` that is no longer used.
    void release(const QString& name, quint64 of)
    {
        if (of != generation || ended())
            return;  // gone with its session
        released.append(name);
        if (released.size() < 64 || status() == PQTRANS_INERROR || ended())
            return;
        QString sql;
        for (const QString& n : std::as_const(released))
            sql += QStringLiteral("DEALLOCATE %1;").arg(n);
        released.clear();
        request(conn, sql);
    }

    // BEGIN and the database's write lock (one writer at a time), waiting a few seconds, sent
    // together; `thenRead`, when given, is read in the same round trip once the lock is held
    // (each statement of the text sees what was committed before it began) and its answer is
    // returned. A session found ended at the BEGIN had nothing under way: a new one takes its place.
    Result beginWrite(const QString& what = QString(), const QString& thenRead = QString())
    {
        endRead();
        pendingRelease.clear();
        QString sql = QStringLiteral("BEGIN; SELECT pg_advisory_xact_lock(%1)").arg(kWriteLock);
        if (!thenRead.isEmpty())
            sql += QStringLiteral("; ") + thenRead;
        for (int attempt = 0;; ++attempt) {
            Result result = exec(sql);
            if (result.ok()) {
                writeOpen = true;
                ++writeNumber;
                return result;
            }
            if (attempt == 0 && tryAgainOnNewSession())
                continue;
            if (sessionEnded() || PQtransactionStatus(conn) == PQTRANS_IDLE)
                throw serverError(conn, result.r, what);
            const Error error = serverError(conn, result.r, QStringLiteral("The data is in use on another workstation"));
            request(conn, QStringLiteral("ROLLBACK"));
            throw error;
        }
    }

    // A savepoint released stays open on the server until the next statement that needs it
    // gone (another savepoint, or the end of the transaction, which ends it anyway), so
    // releasing costs no round trip of its own. Its rows are kept either way; a rollback to an
    // outer savepoint undoes them with it, as after a release.
    void release(const QString& name)
    {
        if (status() != PQTRANS_INTRANS) {
            pendingRelease.clear();
            run(QStringLiteral("RELEASE ") + name);
            return;
        }
        pendingRelease = name;  // releasing an outer savepoint releases the inner ones with it
    }

    void savepoint(const QString& name)
    {
        QString sql = QStringLiteral("SAVEPOINT ") + name;
        if (!pendingRelease.isEmpty())
            sql = QStringLiteral("RELEASE %1; ").arg(pendingRelease) + sql;
        pendingRelease.clear();
        run(sql);
    }

    void commit(const QString& what = QString())
    {
        endRead();
        pendingRelease.clear();
        if (writeOpen && ended()) {
            writeOpen = false;
            throw serverAway(QStringLiteral("The connection to the server was lost before the change was saved: nothing was saved."));
        }
        Result result = exec(QStringLiteral("COMMIT"));
        ++structureMayHaveMoved;
        const bool wasOpen = writeOpen;
        writeOpen = false;
        if (result.ok()) {
            if (wasOpen)
                noteWriteSaved();
            return;
        }
        if (sessionEnded() && wasOpen)
            throw Error(OutcomeUnknownMessage, ErrorKind::OutcomeUnknown);
        throw serverError(conn, result.r, what);
    }

    // Never throws when the session ended: the server ended the transaction with it.
    void rollback()
    {
        ++structureMayHaveMoved;
        writeOpen = false;
        pendingRelease.clear();
        endRead();
        if (ended())
            return;
        Result result = request(conn, QStringLiteral("ROLLBACK"));
        if (!result.ok() && !sessionEnded())
            throw serverError(conn, result.r, QString());
    }

    QString declaredType(Oid table, int column)
    {
        if (table == InvalidOid || column <= 0)
            return QString();
        auto found = declared.find(table);
        if (found == declared.end()) {
            const QByteArray oid = QByteArray::number(table);
            const char* values[] = {oid.constData()};
            if (ended())
                return QString();
            Result result = request(conn, [&values](PGconn* c) {
                return PQsendQueryParams(c,
                                         "SELECT attnum, col_description(attrelid, attnum) FROM pg_attribute "
                                         "WHERE attrelid = $1::oid AND attnum > 0 AND NOT attisdropped",
                                         1, nullptr, values, nullptr, nullptr, 0);
            });
            QHash<int, QString> types;
            if (!result.ok()) {
                sessionEnded();
                return QString();  // not kept: read again next time
            }
            for (int row = 0; row < PQntuples(result.r); ++row)
                if (!PQgetisnull(result.r, row, 1))
                    types.insert(QByteArray(PQgetvalue(result.r, row, 0)).toInt(),
                                 QString::fromUtf8(PQgetvalue(result.r, row, 1)));
            found = declared.emplace(table, types).first;
        }
        return found->second.value(column);
    }
};

// Rows of a list read per batch: a first screenful at the opening, larger ones after.
// A stored value as COPY's text format writes it into a column of type `type`: the text a
// statement would bind (whole numbers whole in an integer column), with the format's escapes.
void copyText(QByteArray& out, const QVariant& value, Oid type)
{
    if (!value.isValid() || value.isNull()) {
        out += "\\N";
        return;
    }
    QByteArray text;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = finiteNumber(value.toDouble());
        text = isIntegerType(type) ? QByteArray::number(qint64(std::nearbyint(number))) : QByteArray::number(number, 'g', 17);
        break;
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
        text = QByteArray::number(value.toLongLong());
        break;
    default:
        text = value.toString().toUtf8();
        if (isNumberType(type)) {
            bool ok = false;
            text = text.trimmed();
            if (isIntegerType(type))
                text.toLongLong(&ok);
            else
                ok = std::isfinite(text.toDouble(&ok)) && ok;
            if (!ok)
                throw Error(QStringLiteral("\"%1\" is not a number.").arg(QString::fromUtf8(text)), ErrorKind::BadValue);
        }
        break;
    }
    for (const char c : std::as_const(text)) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

// A stored value of type `type` from its text form in a result, in the form a statement reads
// it: whole numbers as qint64, decimals as double, truth as 0/1, anything else as text.
QVariant storedValue(const char* text, int length, Oid type)
{
    if (isIntegerType(type))
        return qint64(QByteArray::fromRawData(text, length).toLongLong());
    if (type == Float8Oid || type == Float4Oid)
        return QByteArray::fromRawData(text, length).toDouble();
    if (type == NumericOid) {
        const QByteArray number = QByteArray::fromRawData(text, length);
        bool whole = false;
        const qint64 integer = number.toLongLong(&whole);
        return whole ? QVariant(integer) : QVariant(number.toDouble());
    }
    if (type == BoolOid)
        return qint64(length > 0 && text[0] == 't' ? 1 : 0);
    return QString::fromUtf8(text, length);
}

const int kFirstBatch = 100;
const int kBatch = 1000;

// One key of an index as the catalogue lists them, index by index, key by key.
void addIndexKey(QList<QPair<QString, QStringList>>& indexes, const QString& index, const QString& key)
{
    const QString name = index.toUpper();
    if (indexes.isEmpty() || indexes.last().first != name)
        indexes.append({name, {}});
    indexes.last().second.append(key);
}

// The row identity closes every index that is not unique (see createIndex); it is not one of
// the index's own keys.
void dropIdentityKeys(QList<QPair<QString, QStringList>>& indexes)
{
    for (auto& [name, keys] : indexes)
        if (!keys.isEmpty() && keys.last().compare(RecordIdField, Qt::CaseInsensitive) == 0)
            keys.removeLast();
}

// Whether a SELECT groups, sums or combines its rows at its own level (a sub-select's doing so
// does not count): GROUP BY, HAVING, DISTINCT, UNION, INTERSECT, EXCEPT or an aggregate call.
bool combinesRows(const QString& sql)
{
    const QString top = topLevel(sql);
    static const QRegularExpression combined(QStringLiteral("\\b(GROUP\\s+BY|HAVING|DISTINCT|UNION|INTERSECT|EXCEPT)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (top.contains(combined))
        return true;
    // An aggregate call: the name at the statement's own level, its parenthesis next.
    static const QRegularExpression aggregate(
        QStringLiteral("\\b(SUM|COUNT|MIN|MAX|AVG|TOTAL|GROUP_CONCAT|STRING_AGG|BOOL_AND|BOOL_OR)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = aggregate.globalMatch(top); it.hasNext();) {
        qsizetype at = it.next().capturedEnd();
        while (at < sql.size() && sql.at(at).isSpace())
            ++at;
        if (at < sql.size() && sql.at(at) == QLatin1Char('('))
            return true;
    }
    return false;
}

class PgStatement : public Statement {
public:
    // `batches`: a list (SELECT without LIMIT) is read through a cursor, batch by batch; one that
    // groups, sums or combines its rows is read whole (its callers read it to its end).
    PgStatement(std::shared_ptr<Session> session, const QString& sql, bool batches = true) : session_(std::move(session))
    {
        parameters_ = serverParameters(sql, text_);
        withValues_ = text_.contains(kPlannedWithValues);
        static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\b"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression limit(QStringLiteral("\\bLIMIT\\b"), QRegularExpression::CaseInsensitiveOption);
        batches_ = batches && select.match(text_).hasMatch() && !limit.match(text_).hasMatch() && !combinesRows(text_);
        prepare();
    }

    ~PgStatement() override
    {
        closeCursor();
        PQclear(result_);
        if (!name_.isEmpty())
            session_->release(QString::fromLatin1(name_), generation_);
        if (!firstScreenName_.isEmpty())
            session_->release(QString::fromLatin1(firstScreenName_), firstScreenGeneration_);
    }

    void bind(int index, const QVariant& value) override
    {
        if (index < 1 || index > parameters_)
            throw Error(QStringLiteral("The statement has no parameter %1.").arg(index), ErrorKind::BadParameter);
        if (values_.size() < parameters_) {
            values_.resize(parameters_);
            nulls_.resize(parameters_);
        }
        const Oid type = index <= types_.size() ? types_[index - 1] : 0;
        nulls_[index - 1] = false;
        if (!value.isValid() || value.isNull()) {
            nulls_[index - 1] = true;
            return;
        }
        QByteArray& out = values_[index - 1];
        switch (value.typeId()) {
        case QMetaType::Bool:
            out = type == BoolOid ? QByteArray(value.toBool() ? "t" : "f") : QByteArray(value.toBool() ? "1" : "0");
            return;
        case QMetaType::Double:
        case QMetaType::Float: {
            const double number = finiteNumber(value.toDouble());
            if (isIntegerType(type) && number == double(qint64(number))) {
                out = QByteArray::number(qint64(number));
            } else {
                out = QByteArray::number(number, 'g', 17);
                // The server guessed a whole number from the SQL ("? + 0"); SQLite takes the
                // value as it comes, so the statement is prepared again with a double there.
                if (isIntegerType(type))
                    widen(index, Float8Oid);
            }
            return;
        }
        case QMetaType::QDate:
            out = isoDate(value.toDate()).toUtf8();
            return;
        case QMetaType::QDateTime:
            out = value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8();
            return;
        default:
            out = value.toString().toUtf8();
            if (isNumberType(type)) {
                // Text that is no number never equals a number (as on SQLite): it compares as NULL.
                bool ok = false;
                const QByteArray trimmed = out.trimmed();
                if (isIntegerType(type)) {
                    trimmed.toLongLong(&ok);
                } else {
                    const double number = trimmed.toDouble(&ok);
                    ok = ok && std::isfinite(number);
                }
                if (!ok && writes())
                    throw Error(QStringLiteral("\"%1\" is not a number.").arg(QString::fromUtf8(trimmed)),
                                ErrorKind::BadValue);
                if (!ok)
                    nulls_[index - 1] = true;
                else
                    out = trimmed;
            } else if (type == BoolOid) {
                out = truth(out) ? "t" : "f";
            }
            return;
        }
    }

    bool step(const QString& what) override
    {
        if (!executed_)
            execute(what);
        if (row_ + 1 < rows_) {
            ++row_;
            ++delivered_;
            return true;
        }
        if (open_) {
            fetchNext(what);
        } else {
            row_ = rows_;
            return false;
        }
        if (rows_ > 0) {
            row_ = 0;
            ++delivered_;
            return true;
        }
        row_ = rows_;
        return false;
    }

    void reset() override
    {
        closeCursor();
        PQclear(result_);
        result_ = nullptr;
        executed_ = false;
        rows_ = 0;
        row_ = -1;
        delivered_ = 0;
        for (int i = 0; i < nulls_.size(); ++i) {
            nulls_[i] = true;
            values_[i].clear();
        }
    }

    int columnCount() override
    {
        if (!executed_)
            execute(QString());
        return result_ ? PQnfields(result_) : 0;
    }

    QString columnName(int column) override
    {
        return QString::fromUtf8(PQfname(result_, column)).toUpper();
    }

    QString declaredType(int column) override
    {
        return session_->declaredType(PQftable(result_, column), PQftablecol(result_, column));
    }

    QVariant value(int column) override
    {
        if (!result_ || row_ < 0 || row_ >= rows_ || PQgetisnull(result_, row_, column))
            return QVariant();
        return storedValue(PQgetvalue(result_, row_, column), PQgetlength(result_, row_, column), PQftype(result_, column));
    }

    // Rows not yet handed out were read before a write that may change them: the list reads
    // on from the data as it is then, as on SQLite.
    bool holdsRead() const override { return executed_ && (open_ || row_ + 1 < rows_); }

private:
    static bool truth(const QByteArray& text)
    {
        const QByteArray t = text.trimmed().toUpper();
        return t == "T" || t == "Y" || t == "TRUE" || t == "YES" || t.toDouble() != 0;
    }

    void widen(int index, Oid type)
    {
        if (forced_.size() < parameters_)
            forced_.resize(parameters_);
        forced_[index - 1] = type;
        if (index <= types_.size())
            types_[index - 1] = type;
        reprepare_ = true;
    }

    // Prepared on the session as it is now (a new one in place of one that ended, outside a
    // write transaction).
    void prepare()
    {
        const QByteArray sql = text_.toUtf8();
        for (int attempt = 0;; ++attempt) {
            PGconn* conn = session_->ready();
            name_ = QByteArray("zrc_") + QByteArray::number(++session_->nextName);
            Result prepared = request(conn, [this, &sql](PGconn* c) {
                return PQsendPrepare(c, name_.constData(), sql.constData(), int(forced_.size()),
                                     forced_.isEmpty() ? nullptr : forced_.constData());
            });
            if (prepared.ok())
                break;
            name_.clear();
            if (attempt == 0 && session_->tryAgainOnNewSession())
                continue;
            const Error error = serverError(conn, prepared.r, QString());
            session_->recover();
            throw error;
        }
        generation_ = session_->generation;
        types_.clear();
        if (parameters_ > 0) {
            Result described = request(session_->conn, [this](PGconn* c) { return PQsendDescribePrepared(c, name_.constData()); });
            if (described.ok())
                for (int i = 0; i < PQnparams(described.r); ++i)
                    types_.append(PQparamtype(described.r, i));
        }
        if (values_.size() != parameters_) {
            values_.resize(parameters_);
            nulls_ = QList<bool>(parameters_, true);
        }
    }

    // A write outside a transaction is a transaction of its own that waits for the database's
    // writer as SQLite's writes do (the rows it touches may be none).
    bool writes() const
    {
        static const QRegularExpression write(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        return write.match(text_).hasMatch();
    }

    void execute(const QString& what)
    {
        if (reprepare_ || generation_ != session_->generation) {
            reprepare_ = false;
            session_->release(QString::fromLatin1(name_), generation_);
            name_.clear();
            if (!firstScreenName_.isEmpty())
                session_->release(QString::fromLatin1(firstScreenName_), firstScreenGeneration_);
            firstScreenName_.clear();
            prepare();
        }
        if (batches_ && !session_->writing()) {
            readList(what);
            return;
        }
        const bool ownTransaction = !session_->writing() && writes();
        if (ownTransaction)
            session_->beginWrite(what);
        try {
            run(what);
        } catch (...) {
            if (ownTransaction)
                session_->rollback();
            throw;
        }
        if (ownTransaction)
            session_->commit(what);
    }

    // Runs the statement, or with `firstScreen` its first screen (see readList()). A read
    // outside a write transaction whose session is found ended runs again on a new one.
    void run(const QString& what, bool firstScreen = false)
    {
        for (int attempt = 0;; ++attempt) {
            PGconn* conn = session_->ready();
            if (generation_ != session_->generation) {
                firstScreenName_.clear();  // gone with the session it was prepared on
                prepare();
                conn = session_->conn;
            }
            if (firstScreen && !withValues_)
                prepareFirstScreen(what);
            const QByteArray& name = firstScreen ? firstScreenName_ : name_;
            const std::vector<const char*> values = parameterValues();
            PQclear(result_);
            result_ = request(conn, [this, &name, &values, firstScreen](PGconn* c) {
                          if (!withValues_)
                              return PQsendQueryPrepared(c, name.constData(), parameters_, values.data(), nullptr, nullptr, 0);
                          // Unnamed, with the parameter types the prepared one was given: the
                          // server plans this run with its values and keeps no plan.
                          const QByteArray sql = (firstScreen ? firstScreenText() : text_).toUtf8();
                          return PQsendQueryParams(c, sql.constData(), parameters_,
                                                   types_.size() == parameters_ ? types_.constData() : nullptr,
                                                   values.data(), nullptr, nullptr, 0);
                      }).release();
            const ExecStatusType status = PQresultStatus(result_);
            if (result_ && (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)) {
                executed_ = true;
                rows_ = status == PGRES_TUPLES_OK ? PQntuples(result_) : 0;
                row_ = -1;
                const char* command = PQcmdStatus(result_);
                if (qstrncmp(command, "INSERT", 6) == 0 || qstrncmp(command, "UPDATE", 6) == 0
                    || qstrncmp(command, "DELETE", 6) == 0)
                    session_->changes = QByteArray(PQcmdTuples(result_)).toInt();
                return;
            }
            const char* state = PQresultErrorField(result_, PG_DIAG_SQLSTATE);
            if (attempt == 0 && session_->tryAgainOnNewSession())
                continue;
            // A table changed under a kept statement: prepared again once, as SQLite does itself.
            if (attempt == 0 && state && qstrcmp(state, "0A000") == 0) {
                session_->recover();
                if (PQtransactionStatus(conn) != PQTRANS_INERROR) {
                    if (firstScreen) {
                        session_->release(QString::fromLatin1(firstScreenName_), firstScreenGeneration_);
                        firstScreenName_.clear();
                    } else {
                        session_->release(QString::fromLatin1(name_), generation_);
                        name_.clear();
                        prepare();
                    }
                    continue;
                }
            }
            const Error error = serverError(conn, result_, what);
            PQclear(result_);
            result_ = nullptr;
            session_->recover();
            throw error;
        }
    }

    std::vector<const char*> parameterValues() const
    {
        std::vector<const char*> values(size_t(parameters_), nullptr);
        for (int i = 0; i < parameters_; ++i)
            if (!nulls_.value(i, true))
                values[size_t(i)] = values_[i].constData();
        return values;
    }

    void takeBatch(PGresult* result, int asked)
    {
        PQclear(result_);
        result_ = result;
        executed_ = true;
        rows_ = PQntuples(result_);
        row_ = -1;
        if (rows_ < asked)
            closeCursor();  // read to its end: the read transaction need not wait for it
    }

    // A list outside a write transaction. Unless the statement's last list was longer than a
    // screen, it runs first with the LIMIT of one screen (prepared once beside it): a list that
    // fits is read whole so. A longer one is read from its first row again, through one cursor
    // that hands out every row of it: rows the LIMIT's run read are never handed out, as the
    // cursor may read them in another order (the statement's order may leave it open), and
    // passing as many rows of another reading would show some twice and lose as many.
    void readList(const QString& what)
    {
        if (!longList_) {
            run(what, true);
            if (rows_ < kFirstBatch)
                return;
            longList_ = true;
            PQclear(result_);
            result_ = nullptr;
            executed_ = false;
            rows_ = 0;
            row_ = -1;
        }
        declare(0, what);
        longList_ = open_;  // a first batch short of a screen: the next list runs with the LIMIT again
    }

    QString firstScreenText() const { return text_ + QStringLiteral("\nLIMIT ") + QString::number(kFirstBatch); }

    void prepareFirstScreen(const QString& what)
    {
        if (!firstScreenName_.isEmpty())
            return;
        PGconn* conn = session_->ready();
        const QByteArray name = QByteArray("zrc_") + QByteArray::number(++session_->nextName);
        const QByteArray sql = firstScreenText().toUtf8();
        Result prepared = request(conn, [this, &name, &sql](PGconn* c) {
            return PQsendPrepare(c, name.constData(), sql.constData(), int(forced_.size()),
                                 forced_.isEmpty() ? nullptr : forced_.constData());
        });
        if (!prepared.ok()) {
            const Error error = serverError(conn, prepared.r, what);
            session_->recover();
            throw error;
        }
        firstScreenName_ = name;
        firstScreenGeneration_ = session_->generation;
    }

    // Opens the list's cursor (in the session's read transaction, begun when none is open),
    // passes the `skip` rows already handed out and reads the first batch: one round trip. A
    // session found ended is replaced and the cursor opened there.
    void declare(qint64 skip, const QString& what)
    {
        for (int attempt = 0;; ++attempt)
            if (declareOnce(skip, what, attempt == 0))
                return;
    }

    // False when the session had ended and `mayRetry`.
    bool declareOnce(qint64 skip, const QString& what, bool mayRetry)
    {
        PGconn* conn = session_->ready();
        waitEnded = false;
        cursor_ = QByteArray("zrc_c") + QByteArray::number(++session_->nextName);
        const int asked = skip > 0 ? kBatch : kFirstBatch;
        const QByteArray declare = "DECLARE " + cursor_ + " NO SCROLL CURSOR FOR " + text_.toUtf8();
        const QByteArray move = "MOVE FORWARD " + QByteArray::number(skip) + " IN " + cursor_;
        const QByteArray fetch = "FETCH " + QByteArray::number(asked) + " FROM " + cursor_;
        const std::vector<const char*> values = parameterValues();
        const bool begin = !session_->reading;
        QList<QByteArray> sent;
        if (begin)
            sent.append("BEGIN");
        sent.append(declare);
        if (skip > 0)
            sent.append(move);
        sent.append(fetch);
        if (PQenterPipelineMode(conn) != 1)
            throw serverError(conn, nullptr, what);
        bool ok = true;
        for (qsizetype i = 0; i < sent.size(); ++i) {
            const bool declaring = i == (begin ? 1 : 0);
            ok = ok
              && PQsendQueryParams(conn, sent[i].constData(), declaring ? parameters_ : 0,
                                   declaring && forced_.size() == parameters_ ? forced_.constData() : nullptr,
                                   declaring ? values.data() : nullptr, nullptr, nullptr, 0)
                     == 1;
        }
        ok = ok && PQpipelineSync(conn) == 1;
        Result failed;
        Result batch;
        if (ok) {
            for (qsizetype i = 0; i < sent.size(); ++i) {
                while (PGresult* r = nextResult(conn)) {
                    Result result(r);
                    if (!result.ok()) {
                        if (!failed.r && PQresultStatus(r) != PGRES_PIPELINE_ABORTED)
                            failed = std::move(result);
                    } else if (i == sent.size() - 1) {
                        batch = std::move(result);
                    }
                }
            }
            for (;;) {
                Result sync(nextResult(conn));
                if (!sync.r || PQresultStatus(sync.r) == PGRES_PIPELINE_SYNC)
                    break;
            }
        }
        PQexitPipelineMode(conn);
        if (begin && !session_->ended() && PQtransactionStatus(conn) != PQTRANS_IDLE)
            session_->reading = true;
        if (!ok || failed.r || !batch.r) {
            const Error error = serverError(conn, failed.r, what);
            if (session_->sessionEnded()) {
                if (mayRetry && !waitEnded)
                    return false;
                throw error;
            }
            session_->recover();
            if (session_->reading && session_->cursors == 0)
                session_->endRead();
            throw error;
        }
        ++session_->cursors;
        readNumber_ = session_->readNumber;
        open_ = true;
        takeBatch(batch.r, asked);
        batch.r = nullptr;
        return true;
    }

    void fetchNext(const QString& what)
    {
        if (readNumber_ != session_->readNumber) {
            // The read transaction ended under the cursor (a write on this session): read on
            // past the rows handed out, from the data as it is now.
            open_ = false;
            declare(delivered_, what);
            return;
        }
        PGconn* conn = session_->ready();
        Result result = request(conn, QString::fromLatin1("FETCH " + QByteArray::number(kBatch) + " FROM " + cursor_));
        if (!result.ok()) {
            const Error error = serverError(conn, result.r, what);
            open_ = false;
            if (session_->tryAgainOnNewSession()) {
                // The server ended the session (a restart): read on from a new one.
                declare(delivered_, what);
                return;
            }
            session_->recover();
            throw error;
        }
        takeBatch(result.r, kBatch);
        result.r = nullptr;
    }

    // Never throws: the server ends a cursor with its transaction at the latest.
    void closeCursor()
    {
        if (!open_)
            return;
        open_ = false;
        session_->drain();
        if (readNumber_ != session_->readNumber || session_->ended())
            return;
        if (--session_->cursors <= 0)
            session_->endRead(false);
        else
            request(session_->conn, QStringLiteral("CLOSE ") + QString::fromLatin1(cursor_));
    }

    std::shared_ptr<Session> session_;
    QString text_;
    QByteArray name_;
    QByteArray firstScreenName_;  // the statement with the LIMIT of a list's first screen
    quint64 firstScreenGeneration_ = 0;  // the session it was prepared on
    bool longList_ = false;  // the last list read was longer than a screen: read through a cursor at once
    bool batches_ = false;
    bool withValues_ = false;  // every run planned with its values (kPlannedWithValues)
    QByteArray cursor_;
    bool open_ = false;         // the cursor holds rows not yet read
    quint64 readNumber_ = 0;    // the read transaction it was opened in
    qint64 delivered_ = 0;      // rows handed out by step()
    int parameters_ = 0;
    QList<Oid> types_;
    QList<Oid> forced_;  // parameter types given at prepare (0: the server's guess)
    quint64 generation_ = 0;  // the session it was prepared on
    bool reprepare_ = false;
    QList<QByteArray> values_;
    QList<bool> nulls_;
    PGresult* result_ = nullptr;
    bool executed_ = false;
    int rows_ = 0;
    int row_ = -1;
};

// The per-table locks of one process on one database: counted here (so cursors of one process
// conflict as they do with the lock file), held on the server in a session of their own. When
// that session ended (a server restart), a new one takes every counted lock again, as soon as
// any session of the process finds the server back.
struct LockRegistry {
    std::mutex mutex;
    ServerSettings settings;
    PGconn* conn = nullptr;
    struct Held {
        int shared = 0;
        bool exclusive = false;
    };
    QHash<QString, Held> held;
    ~LockRegistry()
    {
        if (conn)
            PQfinish(conn);
    }

    bool ended() const { return !conn || PQstatus(conn) == CONNECTION_BAD; }

    static QString call(const char* function, const QString& table)
    {
        return QStringLiteral("SELECT %1(%2, %3)").arg(QLatin1String(function)).arg(kTableLockClass).arg(tableKey(table));
    }

    // With the mutex held. A lock that another workstation took while the server was away
    // cannot be had again; the table stays open here all the same, as nothing can take it from
    // the form that holds it.
    void revive()
    {
        PGconn* fresh = connectTo(settings);
        if (conn)
            PQfinish(conn);
        conn = fresh;
        request(conn, QStringLiteral("SET client_min_messages = error"));
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            if (it->exclusive)
                request(conn, call("pg_try_advisory_lock", it.key()));
            else if (it->shared > 0)
                request(conn, call("pg_try_advisory_lock_shared", it.key()));
        }
    }

    // With the mutex held.
    bool server(const char* function, const QString& table)
    {
        for (int attempt = 0;; ++attempt) {
            if (ended())
                revive();
            Result result = request(conn, call(function, table));
            if (result.ok())
                return PQntuples(result.r) == 1 && PQgetvalue(result.r, 0, 0)[0] == 't';
            if (attempt == 0 && ended() && !waitEnded)
                continue;
            throw serverError(conn, result.r, QStringLiteral("The table %1 cannot be locked").arg(table));
        }
    }

    // `function` for every table of `tables` in one request, with the mutex held: the answer
    // of each. Nothing when `tables` is empty.
    QList<bool> serverAll(const char* function, const QStringList& tables)
    {
        QList<bool> answers;
        if (tables.isEmpty())
            return answers;
        QStringList calls;
        for (const QString& table : tables)
            calls.append(QStringLiteral("%1(%2, %3)").arg(QLatin1String(function)).arg(kTableLockClass).arg(tableKey(table)));
        const QString sql = QStringLiteral("SELECT ") + calls.join(QLatin1String(", "));
        for (int attempt = 0;; ++attempt) {
            if (ended())
                revive();
            Result result = request(conn, sql);
            if (result.ok() && PQntuples(result.r) == 1 && PQnfields(result.r) == tables.size()) {
                for (int c = 0; c < tables.size(); ++c)
                    answers.append(PQgetvalue(result.r, 0, c)[0] == 't');
                return answers;
            }
            if (attempt == 0 && ended() && !waitEnded)
                continue;
            throw serverError(conn, result.r, QStringLiteral("The table %1 cannot be locked").arg(tables.first()));
        }
    }

    // Another session of the process found the server restarted: the locks are taken again now
    // rather than when the next table is opened.
    void check()
    {
        std::lock_guard guard(mutex);
        if (!ended() && request(conn, QStringLiteral("SELECT 1")).ok())
            return;
        try {
            revive();
        } catch (const Error&) {
            // The server went away again: taken again at the next lock.
        }
    }
};

class PgTableLock : public TableLock {
public:
    PgTableLock(std::shared_ptr<LockRegistry> registry, const QString& table, Mode mode)
        : registry_(std::move(registry)), table_(table), mode_(mode)
    {
    }
    ~PgTableLock() override
    {
        std::lock_guard guard(registry_->mutex);
        LockRegistry::Held& held = registry_->held[table_];
        try {
            if (mode_ == Mode::Exclusive) {
                held.exclusive = false;
                registry_->server("pg_advisory_unlock", table_);
            } else if (--held.shared == 0) {
                registry_->server("pg_advisory_unlock_shared", table_);
            }
        } catch (const Error&) {
            // The server ends the lock with the session at the latest.
        }
        if (held.shared == 0 && !held.exclusive)
            registry_->held.remove(table_);
    }

private:
    std::shared_ptr<LockRegistry> registry_;
    QString table_;
    Mode mode_;
};

// Locks of several tables taken together (Engine::tryLockAll), let go in one request.
class PgTableLocks : public TableLock {
public:
    PgTableLocks(std::shared_ptr<LockRegistry> registry, QStringList tables, Mode mode)
        : registry_(std::move(registry)), tables_(std::move(tables)), mode_(mode)
    {
    }
    ~PgTableLocks() override
    {
        std::lock_guard guard(registry_->mutex);
        QStringList free;
        for (const QString& table : std::as_const(tables_)) {
            LockRegistry::Held& held = registry_->held[table];
            if (mode_ == Mode::Exclusive) {
                held.exclusive = false;
                free.append(table);
            } else if (--held.shared == 0) {
                free.append(table);
            }
            if (held.shared == 0 && !held.exclusive)
                registry_->held.remove(table);
        }
        try {
            registry_->serverAll(mode_ == Mode::Exclusive ? "pg_advisory_unlock" : "pg_advisory_unlock_shared", free);
        } catch (const Error&) {
            // The server ends the locks with the session at the latest.
        }
    }

private:
    std::shared_ptr<LockRegistry> registry_;
    QStringList tables_;
    Mode mode_;
};

std::mutex registriesMutex;
std::map<QString, std::weak_ptr<LockRegistry>> registries;

class PgEngine : public Engine {
public:
    PgEngine(const ServerSettings& settings, PGconn* conn) : settings_(settings), session_(std::make_shared<Session>())
    {
        session_->settings = settings;
        Session::setUp(conn);
        session_->conn = conn;
    }

    ~PgEngine() override
    {
        statements_.clear();
    }

    Kind kind() const override { return Kind::Postgres; }
    QString plannedWithValues() const override { return kPlannedWithValues; }

    std::unique_ptr<Statement> prepare(const QString& sql) override
    {
        return std::make_unique<PgStatement>(session_, sql);
    }

    // A write outside a transaction waits for the database's one writer, as a prepared one does.
    void run(const QString& given) override
    {
        const QString command = given.trimmed().toUpper();
        if (command == QLatin1String("COMMIT")) {
            // The version the write transaction held the write lock under is the structure as
            // it commits: it holds afterwards as one read at the commit would.
            // (Not when another session of this process ended a transaction meanwhile.)
            const qint64 held = knownVersion_ >= 0 && knownWrite_ == session_->writeNumber && writeHeld() ? knownVersion_ : -1;
            const quint64 moves = structureMayHaveMoved;
            session_->commit();
            if (held >= 0 && structureMayHaveMoved == moves + 1)
                keepRead(held);
            return;
        }
        if (command == QLatin1String("ROLLBACK")) {
            session_->rollback();
            return;
        }
        session_->endRead();
        QString sql;
        serverParameters(given, sql);
        static const QRegularExpression write(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        session_->ready();
        if (session_->status() != PQTRANS_IDLE || !write.match(sql).hasMatch()) {
            session_->run(sql);
            return;
        }
        session_->beginWrite();
        try {
            session_->run(sql);
        } catch (...) {
            session_->rollback();
            throw;
        }
        session_->commit();
    }

    int changes() override { return session_->changes; }

    // A list still open keeps its cursor in the session: it is closed with it. A read
    // transaction left open without cursors is ended here.
    bool setAside() override
    {
        if (session_->ended() || session_->writeOpen || session_->cursors > 0)
            return false;
        try {
            session_->endRead();
        } catch (const Error&) {
            return false;
        }
        return !session_->ended() && session_->status() == PQTRANS_IDLE;
    }

    bool inTransaction() override
    {
        if (session_->reading)
            return false;
        const PGTransactionStatusType status = session_->status();
        return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
    }

    // The structure version is read with the BEGIN, as every posting asks it before it writes.
    void begin() override
    {
        if (!layer_) {
            session_->beginWrite();
            return;
        }
        Result version = session_->beginWrite(QString(), QStringLiteral("SELECT structure FROM zrc_layer"));
        if (PQntuples(version.r) == 1)
            keepVersion(QByteArray(PQgetvalue(version.r, 0, 0)).toLongLong());
    }

    void savepoint(const QString& name) override { session_->savepoint(name); }
    void release(const QString& name) override { session_->release(name); }

    QString quoted(const QString& identifier) const override { return detail::quoted(identifier.toLower()); }

    bool hasTable(const QString& upperName) override
    {
        Statement& s = statement(QStringLiteral("SELECT 1 FROM pg_class WHERE relname = ?1 AND relkind IN ('r', 'p') "
                                                "AND relnamespace = current_schema()::regnamespace"));
        ResetOnExit reset(s);
        s.bind(1, upperName.toLower());
        return s.step();
    }

    bool tableNames(QSet<QString>& names) override
    {
        Statement& s = statement(QStringLiteral("SELECT relname FROM pg_class WHERE relkind IN ('r', 'p') "
                                                "AND relnamespace = current_schema()::regnamespace"));
        ResetOnExit reset(s);
        while (s.step())
            names.insert(s.value(0).toString().toUpper());
        return true;
    }

    bool hasTables() override
    {
        Statement& s = statement(QStringLiteral("SELECT 1 FROM pg_class WHERE relkind IN ('r', 'p') AND relname <> 'zrc_layer' "
                                                "AND relnamespace = current_schema()::regnamespace LIMIT 1"));
        ResetOnExit reset(s);
        return s.step();
    }

    // A column as the catalogue describes it: the type the layer declared it with (kept as the
    // column's comment), or one told by its stored type for a column made by plain SQL.
    static Column describedColumn(const QString& name, const QString& comment, const QString& type)
    {
        QString declared = comment;
        if (declared.isEmpty()) {
            declared = type == QLatin1String("bigint") || type == QLatin1String("integer") || type == QLatin1String("smallint")
                         ? QStringLiteral("INTEGER")
                     : type == QLatin1String("double precision") || type == QLatin1String("real") ? QStringLiteral("DOUBLE")
                                                                                                   : QStringLiteral("MEMO TEXT");
        }
        return Column{name, declared};
    }

    QList<Column> columns(const QString& table, bool* identity) override
    {
        if (identity)
            *identity = false;
        Statement& s = statement(QStringLiteral(
            "SELECT a.attname, col_description(a.attrelid, a.attnum), format_type(a.atttypid, a.atttypmod) "
            "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
            "WHERE c.relname = ?1 AND c.relnamespace = current_schema()::regnamespace AND a.attnum > 0 "
            "AND NOT a.attisdropped ORDER BY a.attnum"));
        ResetOnExit reset(s);
        s.bind(1, table.toLower());
        QList<Column> list;
        while (s.step()) {
            const QString name = s.value(0).toString().toUpper();
            if (name == RecordIdField) {
                if (identity)
                    *identity = true;
                continue;
            }
            list.append(describedColumn(name, s.value(1).toString(), s.value(2).toString()));
        }
        return list;
    }

    // The comments joined rather than asked for column by column: one look however many tables.
    bool allColumns(QHash<QString, QList<Column>>& columns, QSet<QString>& withIdentity) override
    {
        Statement& s = statement(QStringLiteral(
            "SELECT c.relname, a.attname, d.description, format_type(a.atttypid, a.atttypmod) "
            "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
            "LEFT JOIN pg_description d ON d.objoid = a.attrelid AND d.classoid = 'pg_class'::regclass "
            "AND d.objsubid = a.attnum "
            "WHERE c.relkind IN ('r', 'p') AND c.relnamespace = current_schema()::regnamespace AND a.attnum > 0 "
            "AND NOT a.attisdropped ORDER BY c.relname, a.attnum"));
        ResetOnExit reset(s);
        while (s.step()) {
            const QString table = s.value(0).toString().toUpper();
            const QString name = s.value(1).toString().toUpper();
            QList<Column>& list = columns[table];
            if (name == RecordIdField)
                withIdentity.insert(table);
            else
                list.append(describedColumn(name, s.value(2).toString(), s.value(3).toString()));
        }
        return true;
    }

    // Asked before every write of a posting. Every change of structure is made under the
    // database's write lock, so while this session's write transaction holds it the version read
    // once after the lock was taken holds until the transaction ends, or until this session
    // changes the structure itself (structureChanged() keeps the new one) or rolls back to a
    // savepoint. Outside a write transaction it is asked each time.
    qint64 structureVersion() override
    {
        if (!layer_)
            return 0;
        if (knownVersion_ >= 0 && knownWrite_ == session_->writeNumber && writeHeld())
            return knownVersion_;
        knownVersion_ = -1;
        // The version read last holds, on the session it was read on, while no transaction of
        // this process ended nor did it change a structure since (a commit of this session leaves
        // the version its write transaction held, as read at the commit), and the server told of
        // no change since: the session listens for them (Session::structureNews()). Where a change
        // could be held back from it (a transaction is open on the session), the version read
        // holds only while hardly any time passed, as a query asks two or three times before it
        // is sent (is the table there, its columns) and a screen's reads one after the other.
        // Another workstation's change is seen as soon as if they had been asked at once.
        if (readVersion_ >= 0 && readMoves_ == structureMayHaveMoved && readGeneration_ == session_->generation) {
            const bool aMoment = readAt_.isValid() && !readAt_.hasExpired(kVersionHoldsMs);
            if (session_->ending && !aMoment)
                session_->drain();  // the read transaction's end, with what it held back
            switch (told_ ? session_->structureNews() : Session::News::Unknown) {
            case Session::News::Nothing:
                return readVersion_;
            case Session::News::Unknown:
                if (aMoment)
                    return readVersion_;
                break;
            case Session::News::Moved:
                break;
            }
        }
        readVersion_ = -1;
        // What was told before this read is in it.
        session_->drain();
        session_->structureNews();
        Result result = session_->read(QStringLiteral("SELECT structure FROM zrc_layer"));
        if (!result.ok() || PQntuples(result.r) != 1)
            return 0;
        const qint64 version = QByteArray(PQgetvalue(result.r, 0, 0)).toLongLong();
        keepVersion(version);
        keepRead(version);
        return version;
    }

    QStringList indexNames(const QString& table) override
    {
        Statement& s = statement(QStringLiteral(
            "SELECT i.relname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid "
            "WHERE t.relname = ?1 AND t.relnamespace = current_schema()::regnamespace AND NOT x.indisprimary "
            "AND i.relname NOT LIKE 'tri\\_%' ORDER BY i.oid"));  // not the trigram indexes
        ResetOnExit reset(s);
        s.bind(1, table.toLower());
        QStringList names;
        while (s.step())
            names.append(s.value(0).toString().toUpper());
        return names;
    }

    QList<QPair<QString, QStringList>> indexesWithKeys(const QString& table) override
    {
        Statement& s = statement(QStringLiteral(
            "SELECT i.relname, pg_get_indexdef(i.oid, k, true) FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
            "JOIN pg_class t ON t.oid = x.indrelid CROSS JOIN generate_series(1, x.indnatts) k "
            "WHERE t.relname = ?1 AND t.relnamespace = current_schema()::regnamespace AND NOT x.indisprimary "
            "AND i.relname NOT LIKE 'tri\\_%' ORDER BY i.oid, k"));  // not the trigram indexes
        ResetOnExit reset(s);
        s.bind(1, table.toLower());
        QList<QPair<QString, QStringList>> indexes;
        while (s.step())
            addIndexKey(indexes, s.value(0).toString(), s.value(1).toString());
        dropIdentityKeys(indexes);
        return indexes;
    }

    QHash<QString, QList<QPair<QString, QStringList>>> indexesWithKeysByTable() override
    {
        Statement& s = statement(QStringLiteral(
            "SELECT t.relname, i.relname, pg_get_indexdef(i.oid, k, true) FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
            "JOIN pg_class t ON t.oid = x.indrelid CROSS JOIN generate_series(1, x.indnatts) k "
            "WHERE t.relnamespace = current_schema()::regnamespace AND NOT x.indisprimary "
            "AND i.relname NOT LIKE 'tri\\_%' ORDER BY i.oid, k"));  // not the trigram indexes
        ResetOnExit reset(s);
        QHash<QString, QList<QPair<QString, QStringList>>> all;
        while (s.step())
            addIndexKey(all[s.value(0).toString().toUpper()], s.value(1).toString(), s.value(2).toString());
        for (auto& indexes : all)
            dropIdentityKeys(indexes);
        return all;
    }

    QHash<QString, QStringList> indexNamesByTable() override
    {
        Statement& s = statement(QStringLiteral(
            "SELECT t.relname, i.relname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid "
            "WHERE t.relnamespace = current_schema()::regnamespace AND NOT x.indisprimary "
            "AND i.relname NOT LIKE 'tri\\_%' ORDER BY i.oid"));  // not the trigram indexes
        ResetOnExit reset(s);
        QHash<QString, QStringList> names;
        while (s.step())
            names[s.value(0).toString().toUpper()].append(s.value(1).toString().toUpper());
        return names;
    }

    QStringList indexKeys(const QString&, const QString& index) override
    {
        Statement& s = statement(QStringLiteral(
            "SELECT pg_get_indexdef(c.oid, k, true) FROM pg_class c JOIN pg_index x ON x.indexrelid = c.oid "
            "CROSS JOIN generate_series(1, x.indnatts) k "
            "WHERE c.relname = ?1 AND c.relnamespace = current_schema()::regnamespace ORDER BY k"));
        ResetOnExit reset(s);
        s.bind(1, index.toLower());
        QStringList keys;
        while (s.step())
            keys.append(s.value(0).toString());
        // The row identity closes every index that is not unique (see createIndex).
        if (!keys.isEmpty() && keys.last().compare(RecordIdField, Qt::CaseInsensitive) == 0)
            keys.removeLast();
        return keys;
    }

    void createTable(const QString& table, const QList<Field>& fields) override
    {
        setUp();
        QStringList columns{quoted(RecordIdField) + QStringLiteral(" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")};
        QString comments;
        for (const Field& field : fields) {
            columns.append(QStringLiteral("%1 %2 NOT NULL DEFAULT %3")
                               .arg(quoted(field.name), columnType(field), emptyLiteral(field)));
            comments += QStringLiteral("COMMENT ON COLUMN %1.%2 IS %3;")
                            .arg(quoted(table), quoted(field.name), literal(declaredType(field)));
        }
        session_->run(QStringLiteral("CREATE TABLE %1 (%2);").arg(quoted(table), columns.join(QLatin1String(", "))) + comments);
        structureChanged();
    }

    void createIndex(const QString& table, const QString& index, const QStringList& keys, bool unique) override
    {
        // Every index that is not unique ends in the row identity, so that a cursor moving in
        // key order (key, identity) reads the index alone; a tag naming the identity among its
        // keys has it where it says.
        QStringList all = keys;
        const bool named = std::any_of(keys.begin(), keys.end(), [this](const QString& key) {
            const QString column = key.trimmed().section(QLatin1Char(' '), 0, 0);  // without ASC or DESC
            return column == quoted(RecordIdField) || column.compare(RecordIdField, Qt::CaseInsensitive) == 0;
        });
        if (!unique && !named)
            all.append(quoted(RecordIdField));
        session_->run(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg(unique ? QStringLiteral("UNIQUE ") : QString(), quoted(index), quoted(table),
                               all.join(QLatin1String(", "))));
    }

    void addColumn(const QString& table, const Field& field) override
    {
        session_->run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3 NOT NULL DEFAULT %4; COMMENT ON COLUMN %1.%2 IS %5")
                          .arg(quoted(table), quoted(field.name), columnType(field), emptyLiteral(field),
                               literal(declaredType(field))));
        structureChanged();
    }

    // The server keeps text as text of any length: the width is the declared type in the
    // column's comment, which is all that changes.
    void widenColumns(const QString& table, const QList<Field>& fields) override
    {
        QString comments;
        for (const Field& field : fields)
            comments += QStringLiteral("COMMENT ON COLUMN %1.%2 IS %3;")
                            .arg(quoted(table), quoted(field.name), literal(declaredType(field)));
        session_->run(comments);
        structureChanged();
    }

    void structureChanged() override
    {
        ++structureMayHaveMoved;
        statements_.clear();
        session_->declared.clear();
        session_->endRead();
        knownVersion_ = -1;
        readVersion_ = -1;
        if (layer_ && !session_->ended() && session_->status() != PQTRANS_INERROR) {
            Result result = session_->exec(QStringLiteral("UPDATE zrc_layer SET structure = structure + 1 RETURNING structure"));
            if (result.ok() && PQntuples(result.r) == 1)
                keepVersion(QByteArray(PQgetvalue(result.r, 0, 0)).toLongLong());
        }
    }

    // Rolling back to a savepoint may undo a change of structure made since, with its version.
    void rollbackTo(const QString& name) override
    {
        ++structureMayHaveMoved;
        knownVersion_ = -1;
        readVersion_ = -1;
        session_->pendingRelease.clear();  // undone with the savepoint rolled back to, which holds it
        Engine::rollbackTo(name);
    }

    void reindex(const QString& table) override
    {
        if (table.isEmpty())
            session_->run(QStringLiteral("REINDEX SCHEMA ") + quoted(currentSchema()));
        else
            session_->run(QStringLiteral("REINDEX TABLE ") + quoted(table));
    }

    void compact() override
    {
        statements_.clear();
        session_->run(QStringLiteral("VACUUM"));
    }

    void refreshStatistics(const QStringList& tables) override
    {
        if (session_->writing())
            return;
        QStringList wanted;
        for (const QString& table : tables)
            wanted.append(quoted(table));
        // The look for tables without statistics reads the statistics of every column of every
        // table: it is made once per version of the tables' structure, which zrc_layer keeps
        // beside the version the last look was made for.
        qint64 structure = -1;
        bool looked = true;
        if (tables.isEmpty() && layer_) {
            Result versions = session_->read(QStringLiteral("SELECT structure, statistics FROM zrc_layer"));
            if (versions.ok() && PQntuples(versions.r) == 1) {
                structure = QByteArray(PQgetvalue(versions.r, 0, 0)).toLongLong();
                looked = QByteArray(PQgetvalue(versions.r, 0, 1)).toLongLong() == structure;
            }
        }
        if (tables.isEmpty() && !looked) {
            // Tables with rows and no statistics yet (the server's own round of statistics may be
            // a minute away, and its counts of rows lag behind the writes that made them)...
            Result never = session_->exec(QStringLiteral(
                "SELECT c.relname FROM pg_class c WHERE c.relkind = 'r' AND c.relnamespace = current_schema()::regnamespace "
                "AND NOT EXISTS (SELECT 1 FROM pg_stats s WHERE s.schemaname = current_schema() AND s.tablename = c.relname)"));
            QStringList probes;
            for (int row = 0; never.ok() && row < PQntuples(never.r); ++row) {
                const QString table = quoted(QString::fromUtf8(PQgetvalue(never.r, row, 0)));
                probes.append(QStringLiteral("SELECT '%1' WHERE EXISTS (SELECT 1 FROM %1)").arg(table));
            }
            if (!probes.isEmpty()) {
                Result filled = session_->exec(probes.join(QLatin1String(" UNION ALL ")));
                for (int row = 0; filled.ok() && row < PQntuples(filled.r); ++row)
                    wanted.append(QString::fromUtf8(PQgetvalue(filled.r, row, 0)));
            }
        }
        if (tables.isEmpty()) {
            // ... tables changed by more than a fifth since theirs were made, and those written
            // since the last look that have none yet (one read of the server's counters).
            Result changed = session_->exec(QStringLiteral(
                "SELECT relname FROM pg_stat_user_tables WHERE schemaname = current_schema() "
                "AND ((last_analyze IS NOT NULL OR last_autoanalyze IS NOT NULL) AND n_mod_since_analyze > 50 + n_live_tup / 5 "
                "OR last_analyze IS NULL AND last_autoanalyze IS NULL AND n_mod_since_analyze > 0)"));
            for (int row = 0; changed.ok() && row < PQntuples(changed.r); ++row)
                wanted.append(quoted(QString::fromUtf8(PQgetvalue(changed.r, row, 0))));
            wanted.removeDuplicates();
        }
        // The server samples a bounded number of rows of each table; a table another session
        // holds locked is not waited for (and the look is made again at the next start).
        try {
            if (!wanted.isEmpty()) {
                session_->run(QStringLiteral("BEGIN"));
                session_->run(QStringLiteral("SET LOCAL lock_timeout = '50ms'"));
                session_->run(QStringLiteral("ANALYZE ") + wanted.join(QLatin1String(", ")));
                session_->run(QStringLiteral("COMMIT"));
            }
            if (!looked) {
                session_->run(QStringLiteral("BEGIN"));
                session_->run(QStringLiteral("SET LOCAL lock_timeout = '50ms'"));
                session_->run(QStringLiteral("UPDATE zrc_layer SET statistics = structure WHERE structure = %1").arg(structure));
                session_->run(QStringLiteral("COMMIT"));
            }
        } catch (const Error&) {
            session_->exec(QStringLiteral("ROLLBACK"));
        }
    }

    qint64 upkeepMarks() override
    {
        if (!layer_)
            return 0;
        Result result = session_->read(QStringLiteral("SELECT upkeep FROM zrc_layer"));
        return result.ok() && PQntuples(result.r) == 1 ? QByteArray(PQgetvalue(result.r, 0, 0)).toLongLong() : 0;
    }

    void setUpkeepMarks(qint64 marks) override
    {
        setUp();
        session_->run(QStringLiteral("UPDATE zrc_layer SET upkeep = %1").arg(marks));
    }

    // A GIN index of pg_trgm over the field's upper case, the expression the searches' LIKE
    // condition reads: the planner takes the condition to it and the server keeps it in step.
    bool hasTrigramIndex(const QString& table, const QString& field) override { return hasIndex(trigramIndex(table, field)); }

    bool hasGramIndex(const QString& table, const QString& field) override { return hasIndex(gramIndex(table, field)); }

    // Whether the index `name` is in the tables' schema.
    bool hasIndex(const QString& name)
    {
        Statement& s = statement(QStringLiteral("SELECT 1 FROM pg_class WHERE relname = ?1 AND relkind = 'i' "
                                                "AND relnamespace = current_schema()::regnamespace"));
        ResetOnExit reset(s);
        s.bind(1, name.toLower());
        return s.step();
    }

    // The searches' condition reads the same expression as the index, so the planner weighs it.
    // The pieces go as one array's text, each quoted (upper case leaves the quotes as they are).
    QString gramCondition(const QString& table, const QString& field, const QString& qualifier, const QString& parameter,
                          const QStringList& pieces, QVariantMap& values) const override
    {
        Q_UNUSED(table);
        const QString column = qualifier.isEmpty() ? field : qualifier + QLatin1Char('.') + field;
        QStringList quotedPieces;
        for (QString piece : pieces) {
            piece.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
            quotedPieces.append(QLatin1Char('"') + piece + QLatin1Char('"'));
        }
        values.insert(parameter, QLatin1Char('{') + quotedPieces.join(QLatin1Char(',')) + QLatin1Char('}'));
        return QStringLiteral("AND %1(UPPER(%2)) @> CAST(UPPER(:%3) AS text[])").arg(kGramsFunction, column, parameter);
    }

    // The trigram index, and the index of one- and two-character pieces when the table has none
    // yet (it needs no module).
    bool createTrigramIndex(const QString& table, const QString& field) override
    {
        if (!hasGramIndex(table, field)) {
            Result made = session_->read(QStringLiteral(
                "SELECT 1 FROM pg_proc WHERE proname = 'zrc_grams' AND pronamespace = current_schema()::regnamespace"));
            if (made.ok() && PQntuples(made.r) == 0)
                session_->run(kMakeGramsFunction);
            session_->run(QStringLiteral("DROP INDEX IF EXISTS %1; CREATE INDEX %1 ON %2 USING gin (%3(UPPER(%4)))")
                              .arg(quoted(gramIndex(table, field)), quoted(table), kGramsFunction, quoted(field)));
        }
        // pg_trgm comes with the server's contributed modules and is trusted: the owner of a
        // database may add it. Without it the searches walk their tables, as before.
        Result present = session_->read(QStringLiteral(
            "SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace WHERE e.extname = 'pg_trgm'"));
        if (!present.ok())
            return false;
        QString module = QStringLiteral("public");
        if (PQntuples(present.r) > 0) {
            module = QString::fromUtf8(PQgetvalue(present.r, 0, 0));
        } else {
            Result offered = session_->read(QStringLiteral("SELECT 1 FROM pg_available_extensions WHERE name = 'pg_trgm'"));
            if (!offered.ok() || PQntuples(offered.r) == 0)
                return false;
            // A refusal (a user who may not add it) leaves an open transaction usable.
            session_->endRead();
            const bool inside = session_->status() == PQTRANS_INTRANS;
            if (inside)
                session_->run(QStringLiteral("SAVEPOINT trigram_module"));
            Result made = session_->exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm SCHEMA public"));
            if (inside)
                session_->run(made.ok() ? QStringLiteral("RELEASE trigram_module")
                                        : QStringLiteral("ROLLBACK TO trigram_module; RELEASE trigram_module"));
            if (!made.ok())
                return false;
        }
        const QString index = quoted(trigramIndex(table, field));
        session_->run(QStringLiteral("DROP INDEX IF EXISTS %1; CREATE INDEX %1 ON %2 USING gin (UPPER(%3) %4.gin_trgm_ops)")
                          .arg(index, quoted(table), quoted(field), detail::quoted(module)));
        return true;
    }

    bool hasKeptTotal(const QString& table, const KeptTotal& total) override
    {
        Statement& s = statement(QStringLiteral("SELECT 1 FROM pg_trigger g JOIN pg_class c ON c.oid = g.tgrelid "
                                                "WHERE g.tgname = ?1 AND c.relname = ?2 "
                                                "AND c.relnamespace = current_schema()::regnamespace"));
        ResetOnExit reset(s);
        s.bind(1, keptTrigger(table, total).toLower());
        s.bind(2, table.toLower());
        return s.step();
    }

    // One trigger function per total: whole cents summed as integers, the old row taken out and
    // the new one added, inside the writing statement's transaction.
    void createKeptTotal(const QString& table, const KeptTotal& total) override
    {
        const QString name = quoted(keptTrigger(table, total));
        const QString t = quoted(table);
        const QString f = quoted(total.field);
        const QString k = quoted(total.key);
        const QString which = QStringLiteral("'%1', '%2'").arg(table.toUpper(), total.field.toUpper());
        session_->run(
            QStringLiteral(
                "CREATE TABLE IF NOT EXISTS zrc_totals (tbl text NOT NULL, fld text NOT NULL, keyval text NOT NULL, "
                "cents bigint NOT NULL, rowcnt bigint NOT NULL, PRIMARY KEY (tbl, fld, keyval));"
                "CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN "
                "IF TG_OP <> 'INSERT' THEN UPDATE zrc_totals SET cents = cents - round(OLD.%2 * 100)::bigint, "
                "rowcnt = rowcnt - 1 WHERE tbl = '%3' AND fld = '%4' AND keyval = OLD.%5::text; END IF; "
                "IF TG_OP <> 'DELETE' THEN INSERT INTO zrc_totals VALUES (%6, NEW.%5::text, round(NEW.%2 * 100)::bigint, 1) "
                "ON CONFLICT (tbl, fld, keyval) DO UPDATE SET cents = zrc_totals.cents + excluded.cents, "
                "rowcnt = zrc_totals.rowcnt + 1; END IF; "
                "RETURN NULL; END $body$;"
                "DROP TRIGGER IF EXISTS %1 ON %7;"
                "DELETE FROM zrc_totals WHERE tbl = '%3' AND fld = '%4';"
                "CREATE TRIGGER %1 AFTER INSERT OR DELETE OR UPDATE OF %2, %5 ON %7 FOR EACH ROW EXECUTE FUNCTION %1();"
                "INSERT INTO zrc_totals SELECT %6, %5::text, SUM(round(%2 * 100)::bigint), COUNT(*) FROM %7 GROUP BY %5::text;")
                .arg(name, f, table.toUpper(), total.field.toUpper(), k, which, t));
    }

    // The indexes that no constraint owns (the trigram indexes among them), and the table's own
    // triggers, as the server writes them out.
    UpkeepAside setUpkeepAside(const QString& table) override
    {
        UpkeepAside aside;
        QStringList indexNames;
        {
            Statement& s = statement(QStringLiteral(
                "SELECT i.relname, pg_get_indexdef(x.indexrelid) FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                "JOIN pg_class t ON t.oid = x.indrelid WHERE t.relname = ?1 AND t.relnamespace = current_schema()::regnamespace "
                "AND NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conindid = x.indexrelid) ORDER BY i.oid"));
            ResetOnExit reset(s);
            s.bind(1, table.toLower());
            while (s.step()) {
                indexNames.append(s.value(0).toString());
                aside.indexes.append(s.value(1).toString());
            }
        }
        {
            Statement& s = statement(QStringLiteral(
                "SELECT g.tgname, pg_get_triggerdef(g.oid) FROM pg_trigger g JOIN pg_class t ON t.oid = g.tgrelid "
                "WHERE t.relname = ?1 AND t.relnamespace = current_schema()::regnamespace AND NOT g.tgisinternal ORDER BY g.oid"));
            ResetOnExit reset(s);
            s.bind(1, table.toLower());
            while (s.step()) {
                aside.triggerNames.append(s.value(0).toString());
                aside.triggers.append(s.value(1).toString());
            }
        }
        QString drops;
        for (const QString& index : std::as_const(indexNames))
            drops += QStringLiteral("DROP INDEX %1;").arg(detail::quoted(index));
        for (const QString& trigger : std::as_const(aside.triggerNames))
            drops += QStringLiteral("DROP TRIGGER %1 ON %2;").arg(detail::quoted(trigger), quoted(table));
        if (!drops.isEmpty())
            session_->run(drops);
        statements_.clear();
        return aside;
    }

    void takeUpkeepBack(const QString& table, const UpkeepAside& aside) override
    {
        if (!aside.indexes.isEmpty())
            session_->run(aside.indexes.join(QLatin1String("; ")));
        if (const TableUpkeep* upkeep = tableUpkeep(table))
            for (const KeptTotal& total : upkeep->keptTotals)
                if (aside.triggerNames.contains(keptTrigger(table, total), Qt::CaseInsensitive))
                    createKeptTotal(table, total);
        // Any other trigger as it was.
        for (qsizetype i = 0; i < aside.triggerNames.size(); ++i) {
            Statement& s = statement(QStringLiteral("SELECT 1 FROM pg_trigger g JOIN pg_class t ON t.oid = g.tgrelid "
                                                    "WHERE g.tgname = ?1 AND t.relname = ?2 "
                                                    "AND t.relnamespace = current_schema()::regnamespace"));
            bool present = false;
            {
                ResetOnExit reset(s);
                s.bind(1, aside.triggerNames.at(i));
                s.bind(2, table.toLower());
                present = s.step();
            }
            if (!present)
                session_->run(aside.triggers.at(i));
        }
        statements_.clear();
    }

    // One COPY: each row a line of the columns' text forms, as a statement would bind them.
    qint64 appendRows(const QString& table, const QStringList& columns, Statement& source) override
    {
        QList<Oid> types;
        {
            Statement& s = statement(QStringLiteral(
                "SELECT a.attname, a.atttypid FROM pg_attribute a JOIN pg_class t ON t.oid = a.attrelid "
                "WHERE t.relname = ?1 AND t.relnamespace = current_schema()::regnamespace AND a.attnum > 0"));
            ResetOnExit reset(s);
            s.bind(1, table.toLower());
            QHash<QString, Oid> byName;
            while (s.step())
                byName.insert(quoted(s.value(0).toString()), Oid(s.int64(1)));
            for (const QString& column : columns)
                types.append(byName.value(column.toLower(), 0));
        }
        session_->endRead();
        PGconn* conn = session_->ready();
        {
            Result started(PQexec(conn, QStringLiteral("COPY %1 (%2) FROM STDIN")
                                            .arg(quoted(table), columns.join(QLatin1String(", ")))
                                            .toUtf8()
                                            .constData()));
            if (PQresultStatus(started.r) != PGRES_COPY_IN) {
                session_->sessionEnded();
                throw serverError(conn, started.r, QStringLiteral("Writing the rows failed"));
            }
        }
        QByteArray buffer;
        qint64 rows = 0;
        QString refused;
        const auto send = [&] {
            if (!buffer.isEmpty() && PQputCopyData(conn, buffer.constData(), int(buffer.size())) != 1)
                refused = QString::fromUtf8(PQerrorMessage(conn));
            buffer.clear();
        };
        try {
            while (refused.isEmpty() && source.step(QStringLiteral("Reading the rows failed"))) {
                for (int c = 0; c < types.size(); ++c) {
                    if (c > 0)
                        buffer += '\t';
                    copyText(buffer, source.value(c), types.at(c));
                }
                buffer += '\n';
                ++rows;
                if (buffer.size() > 1 << 16)
                    send();
            }
            send();
        } catch (const Error& e) {
            PQputCopyEnd(conn, e.message().toUtf8().constData());
            while (PGresult* r = nextResult(conn))
                PQclear(r);
            throw;
        }
        PQputCopyEnd(conn, refused.isEmpty() ? nullptr : refused.toUtf8().constData());
        Result kept;
        while (PGresult* r = nextResult(conn)) {
            if (kept.r && failed(kept.r))
                PQclear(r);
            else
                kept = Result(r);
        }
        if (!kept.ok()) {
            session_->sessionEnded();
            throw serverError(conn, kept.r, QStringLiteral("Writing the rows failed"));
        }
        return rows;
    }

    // One plain request, its rows whole in one answer (as a read inside the backup's snapshot
    // comes anyway), each value bound as it stands in the answer.
    qint64 copyRowsTo(const QString& select, Statement& to) override
    {
        PGconn* conn = session_->ready();
        Result read = request(conn, select);
        if (!read.ok()) {
            const Error error = serverError(conn, read.r, QStringLiteral("Reading the rows failed"));
            session_->sessionEnded();
            throw error;
        }
        const int columns = PQnfields(read.r);
        QList<Oid> types;
        for (int c = 0; c < columns; ++c)
            types.append(PQftype(read.r, c));
        const int rows = PQntuples(read.r);
        for (int row = 0; row < rows; ++row) {
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(read.r, row, c))
                    to.bind(c + 1, QVariant());
                else
                    to.bind(c + 1, storedValue(PQgetvalue(read.r, row, c), PQgetlength(read.r, row, c), types.at(c)));
            }
            to.step(QStringLiteral("Writing the rows failed"));
            to.reset();
        }
        return rows;
    }

    qint64 insert(const QString& sql, const QVariantList& values) override
    {
        Statement& s = statement(sql + QStringLiteral(" RETURNING ") + quoted(RecordIdField));
        ResetOnExit reset(s);
        for (int i = 0; i < values.size(); ++i)
            s.bind(i + 1, values[i]);
        if (!s.step(QString()))
            throw Error(QStringLiteral("The new row has no identity."));
        return s.int64(0);
    }

    std::unique_ptr<TableLock> tryLock(const QString& table, TableLock::Mode mode) override
    {
        std::shared_ptr<LockRegistry> registry = lockRegistry();
        std::lock_guard guard(registry->mutex);
        LockRegistry::Held& held = registry->held[table.toUpper()];
        if (mode == TableLock::Mode::Shared) {
            if (held.exclusive)
                return nullptr;
            if (held.shared == 0 && !registry->server("pg_try_advisory_lock_shared", table.toUpper())) {
                registry->held.remove(table.toUpper());
                return nullptr;
            }
            ++held.shared;
        } else {
            if (held.exclusive || held.shared > 0)
                return nullptr;
            if (!registry->server("pg_try_advisory_lock", table.toUpper())) {
                registry->held.remove(table.toUpper());
                return nullptr;
            }
            held.exclusive = true;
        }
        return std::make_unique<PgTableLock>(registry, table.toUpper(), mode);
    }

    // Each table this process does not hold yet is asked of the server, all in one request; when
    // one is refused, those granted by it are let go in one more.
    std::unique_ptr<TableLock> tryLockAll(const QStringList& given, TableLock::Mode mode, qsizetype& refused) override
    {
        std::shared_ptr<LockRegistry> registry = lockRegistry();
        std::lock_guard guard(registry->mutex);
        const bool exclusive = mode == TableLock::Mode::Exclusive;
        QStringList tables;
        QList<qsizetype> at;  // the index in `given` of each table
        for (qsizetype i = 0; i < given.size(); ++i) {
            const QString table = given.at(i).toUpper();
            if (tables.contains(table))
                continue;
            const auto held = registry->held.constFind(table);
            if (held != registry->held.cend() && (held->exclusive || (exclusive && held->shared > 0))) {
                refused = i;
                return nullptr;
            }
            tables.append(table);
            at.append(i);
        }
        QStringList asked;
        for (const QString& table : std::as_const(tables))
            if (exclusive || registry->held.value(table).shared == 0)
                asked.append(table);
        const QList<bool> answers =
            registry->serverAll(exclusive ? "pg_try_advisory_lock" : "pg_try_advisory_lock_shared", asked);
        QStringList granted;
        qsizetype first = -1;
        for (qsizetype i = 0; i < asked.size(); ++i) {
            if (answers.at(i))
                granted.append(asked.at(i));
            else if (first < 0)
                first = at.at(tables.indexOf(asked.at(i)));
        }
        if (first >= 0) {
            try {
                registry->serverAll(exclusive ? "pg_advisory_unlock" : "pg_advisory_unlock_shared", granted);
            } catch (const Error&) {
                // The server ends the locks with the session at the latest.
            }
            refused = first;
            return nullptr;
        }
        for (const QString& table : std::as_const(tables)) {
            LockRegistry::Held& held = registry->held[table];
            if (exclusive)
                held.exclusive = true;
            else
                ++held.shared;
        }
        return std::make_unique<PgTableLocks>(registry, tables, mode);
    }

    QStringList tableHolders(const QString& table) override
    {
        return holders(QStringLiteral("l.objid::bigint = (%1::bigint & 4294967295)").arg(tableKey(table.toUpper())),
                       QStringLiteral("The holders of table %1 cannot be read").arg(table));
    }

    QStringList dataHolders() override
    {
        return holders(QStringLiteral("true"), QStringLiteral("The workstations using the data cannot be read"));
    }

private:
    // Each process holds its table locks in one session: the sessions other than this process's
    // that hold a table lock meeting `which` (a condition on the lock's object) are the other
    // workstations, one entry each. Two keys of an advisory lock stand in its class and object
    // columns, the object as an unsigned number.
    QStringList holders(const QString& which, const QString& what)
    {
        std::shared_ptr<LockRegistry> registry = lockRegistry();
        std::lock_guard guard(registry->mutex);
        if (registry->ended())
            registry->revive();
        const QString sql = QStringLiteral(
            "SELECT DISTINCT ON (l.pid) COALESCE(a.client_hostname, host(a.client_addr), '') FROM pg_locks l "
            "JOIN pg_stat_activity a ON a.pid = l.pid "
            "WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 2 "
            "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
            "AND l.classid::bigint = %1 AND %2 AND l.pid <> %3 "
            "ORDER BY l.pid")
                                .arg(kTableLockClass)
                                .arg(which)
                                .arg(PQbackendPID(registry->conn));
        Result result = request(registry->conn, sql);
        if (!result.ok())
            throw serverError(registry->conn, result.r, what);
        QStringList found;
        for (int row = 0; row < PQntuples(result.r); ++row)
            found << QString::fromUtf8(PQgetvalue(result.r, row, 0));
        return found;
    }

public:

    // A lock of the write transaction's own: taken in one round trip on this session, and let
    // go by its commit or rollback with no round trip of its own.
    std::unique_ptr<TableLock> tryLockInTransaction(const QString& table) override
    {
        if (!session_->writeOpen)
            return tryLock(table, TableLock::Mode::Shared);
        const QString key = table.toUpper();
        {
            std::shared_ptr<LockRegistry> registry = lockRegistry();
            std::lock_guard guard(registry->mutex);
            const auto held = registry->held.constFind(key);
            if (held != registry->held.cend() && held->exclusive)
                return nullptr;
        }
        Result result = session_->exec(LockRegistry::call("pg_try_advisory_xact_lock_shared", key));
        if (!result.ok()) {
            session_->sessionEnded();
            throw serverError(session_->conn, result.r, QStringLiteral("The table %1 cannot be locked").arg(table));
        }
        if (PQntuples(result.r) != 1 || PQgetvalue(result.r, 0, 0)[0] != 't')
            return nullptr;
        return std::make_unique<TableLock>();
    }

    // The same lock taken by the statement that reads or moves a counter: a scalar subquery, so
    // the server runs it once for the statement (when the statement reaches a row at all).
    QString lockInTransactionSql(const QString& table) override
    {
        if (!session_->writeOpen)
            return {};
        const QString key = table.toUpper();
        {
            std::shared_ptr<LockRegistry> registry = lockRegistry();
            std::lock_guard guard(registry->mutex);
            const auto held = registry->held.constFind(key);
            if (held != registry->held.cend() && held->exclusive)
                return {};  // refused by tryLockInTransaction() without asking the server
        }
        return QLatin1Char('(') + LockRegistry::call("pg_try_advisory_xact_lock_shared", key) + QLatin1Char(')');
    }

    // Installs the layer's functions in a database being set up (once; kept in the database).
    void setUp()
    {
        if (layer_)
            return;
        session_->run(QString::fromUtf8(kLayerSql).arg(kLayerVersion), QStringLiteral("Setting up the database failed"));
        layer_ = true;
    }

    void findLayer()
    {
        Result result = session_->read(QStringLiteral("SELECT to_regclass('zrc_layer') IS NOT NULL"));
        layer_ = result.ok() && PQntuples(result.r) == 1 && PQgetvalue(result.r, 0, 0)[0] == 't';
        if (!layer_)
            return;
        // A database set up by an older program gets the functions added since (all of them
        // are made so that making them again changes nothing). One whose trigger that tells of
        // changes of structure was taken away is asked for the version as before.
        Result version = session_->read(QStringLiteral(
            "SELECT functions, EXISTS (SELECT 1 FROM pg_trigger WHERE tgname = 'zrc_structure_moved' "
            "AND tgrelid = pg_catalog.to_regclass('zrc_layer') AND tgenabled <> 'D') FROM zrc_layer"));
        if (!version.ok() || PQntuples(version.r) != 1)
            return;
        if (QByteArray(PQgetvalue(version.r, 0, 0)).toInt() < kLayerVersion)
            session_->run(QString::fromUtf8(kLayerSql).arg(kLayerVersion), QStringLiteral("Bringing the database up to date failed"));
        else
            told_ = PQgetvalue(version.r, 0, 1)[0] == 't';
    }

private:
    Statement& statement(const QString& sql)
    {
        // The engine's own look-ups are small: read whole.
        auto& s = statements_[sql];
        if (!s)
            s = std::make_unique<PgStatement>(session_, sql, false);
        return *s;
    }

    // This session's write transaction is open, holds the write lock and has not failed.
    bool writeHeld() { return session_->writeOpen && !session_->ended() && session_->status() == PQTRANS_INTRANS; }

    void keepVersion(qint64 version)
    {
        if (writeHeld()) {
            knownVersion_ = version;
            knownWrite_ = session_->writeNumber;
        }
    }

    // `version` was the structure's a moment ago, outside a write transaction.
    void keepRead(qint64 version)
    {
        readVersion_ = version;
        readMoves_ = structureMayHaveMoved;
        readGeneration_ = session_->generation;
        readAt_.start();
    }

    QString currentSchema()
    {
        Result result = session_->read(QStringLiteral("SELECT current_schema()"));
        return result.ok() && PQntuples(result.r) == 1 ? QString::fromUtf8(PQgetvalue(result.r, 0, 0)) : QStringLiteral("public");
    }

    std::shared_ptr<LockRegistry> lockRegistry()
    {
        if (locks_)
            return locks_;
        const QString key = settings_.connectionString();
        std::lock_guard guard(registriesMutex);
        std::shared_ptr<LockRegistry> registry = registries[key].lock();
        if (!registry) {
            registry = std::make_shared<LockRegistry>();
            registry->settings = settings_;
            std::lock_guard held(registry->mutex);
            registry->revive();
            registries[key] = registry;
        }
        locks_ = registry;
        session_->reconnected = [kept = std::weak_ptr<LockRegistry>(registry)] {
            if (const std::shared_ptr<LockRegistry> registry = kept.lock())
                registry->check();
        };
        return registry;
    }

    ServerSettings settings_;
    std::shared_ptr<Session> session_;
    std::unordered_map<QString, std::unique_ptr<Statement>, SqlTextHash> statements_;
    std::shared_ptr<LockRegistry> locks_;
    bool layer_ = false;
    // The database tells of every change of structure (its zrc_layer has the trigger).
    bool told_ = true;
    // The structure version read or made in the write transaction numbered knownWrite_; -1: none.
    qint64 knownVersion_ = -1;
    quint64 knownWrite_ = 0;
    // The version read last outside a write transaction, structureMayHaveMoved as it stood at
    // that read, the session it was read on and when.
    static constexpr qint64 kVersionHoldsMs = 20;
    qint64 readVersion_ = -1;
    quint64 readMoves_ = 0;
    quint64 readGeneration_ = 0;
    QElapsedTimer readAt_;
};

QString connectionValue(const QString& value)
{
    QString inner = value;
    inner.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    inner.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

} // namespace

QString ServerSettings::connectionString() const
{
    QStringList parts;
    const auto add = [&parts](const char* key, const QString& value) {
        if (!value.isEmpty())
            parts.append(QLatin1String(key) + QLatin1Char('=') + connectionValue(value));
    };
    add("service", service);
    add("host", host);
    if (port > 0)
        add("port", QString::number(port));
    add("dbname", database);
    add("user", user);
    add("sslmode", sslMode);
    add("application_name", QStringLiteral("zrc"));
    add("client_encoding", QStringLiteral("UTF8"));
    return parts.join(QLatin1Char(' '));
}

QString serverSettingsFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("zrc-server.ini"));
}

bool readServerSettings(const QString& folder, ServerSettings& settings)
{
    const QString file = serverSettingsFile(folder);
    if (!QFileInfo::exists(file))
        return false;
    const ini::IniFile ini(file);
    const QString section = QStringLiteral("Server");
    settings.host = ini.readString(section, QStringLiteral("Host"));
    settings.port = ini.readInteger(section, QStringLiteral("Port"), 0);
    settings.database = ini.readString(section, QStringLiteral("Database"));
    settings.user = ini.readString(section, QStringLiteral("User"));
    settings.sslMode = ini.readString(section, QStringLiteral("SslMode"));
    settings.service = ini.readString(section, QStringLiteral("Service"));
    if (settings.database.isEmpty() && settings.service.isEmpty())
        throw Error(QStringLiteral("The server settings %1 name no database.").arg(file), ErrorKind::Missing);
    return true;
}

void writeServerSettings(const QString& folder, const ServerSettings& settings)
{
    ini::IniFile ini(serverSettingsFile(folder));
    const QString section = QStringLiteral("Server");
    ini.writeString(section, QStringLiteral("Host"), settings.host);
    if (settings.port > 0)
        ini.writeInteger(section, QStringLiteral("Port"), settings.port);
    ini.writeString(section, QStringLiteral("Database"), settings.database);
    if (!settings.user.isEmpty())
        ini.writeString(section, QStringLiteral("User"), settings.user);
    if (!settings.sslMode.isEmpty())
        ini.writeString(section, QStringLiteral("SslMode"), settings.sslMode);
    if (!settings.service.isEmpty())
        ini.writeString(section, QStringLiteral("Service"), settings.service);
    ini.save();
}

} // namespace db::detail

namespace db {

void setPasswordPrompt(PasswordPrompt prompt)
{
    std::lock_guard guard(detail::passwordsMutex);
    detail::passwordPrompt = std::move(prompt);
}

void setNoAnswerPrompt(NoAnswerPrompt prompt, std::chrono::milliseconds after)
{
    std::lock_guard guard(detail::noAnswerMutex);
    detail::noAnswerPrompt = std::move(prompt);
    detail::noAnswerAfter = std::max(after, std::chrono::milliseconds(1));
}

} // namespace db

namespace db::detail {

std::unique_ptr<Engine> openPostgres(const QString& folder, const ServerSettings& settings)
{
    Q_UNUSED(folder);
    auto engine = std::make_unique<PgEngine>(settings, connectTo(settings));
    engine->findLayer();
    return engine;
}

} // namespace db::detail
