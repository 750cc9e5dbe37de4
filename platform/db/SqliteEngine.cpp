// The SQLite engine: the database file of a data folder (WAL with full syncs, a busy time-out,
// LIKE heeding case), the SQL functions the system's queries need beyond SQLite's own, and
// per-table locks in the folder's lock file.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

#include "platform/db/Engine.h"
#include "platform/db/Internal.h"

namespace db::detail {

namespace {

QString trigramTable(const QString& table, const QString& field)
{
    return QStringLiteral("TRI_") + table.toUpper() + QLatin1Char('_') + field.toUpper();
}

// The rows of a table whose text a trigram index does not hold yet: their identities, written by
// the table's triggers, taken into the index when the writing transaction commits.
QString pendingTable(const QString& trigrams)
{
    return trigrams + QStringLiteral("_PENDING");
}

// Beside a trigram index, the full-text table of the field's spread text (spreadText()), whose
// trigrams are the text's single characters and pairs: it answers text too short for trigrams.
QString gramTable(const QString& trigrams)
{
    return trigrams + QStringLiteral("_GRAMS");
}

QString keptTrigger(const QString& table, const KeptTotal& total)
{
    return QStringLiteral("KEPT_") + table.toUpper() + QLatin1Char('_') + total.field.toUpper();
}

// A statement that writes a table with triggers keeps a journal of its own, so that a failure
// half way undoes only that statement: up to this size it stays in memory. SQLite's default of
// 64 KB is less than a row written into a table with ten indexes and a trigger may take, and
// once a journal went to a file every later statement of the transaction wrote its own there
// too, several writes to the disk a row. (Past 128 KB, SQLite 3.40 fails a journal's move to a
// file as a full disk.)
const int kStatementJournalInMemory = 128 << 10;
const bool statementJournalsInMemory = [] {
    return sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kStatementJournalInMemory) == SQLITE_OK;
}();

// Each page cache takes its pages one at a time as it needs them. By default a cache that holds
// no page yet takes room for twenty at once (some 85 KB), and so does the cache of each work
// table a statement opens to sort or gather rows: a receipt's save opened and dropped several,
// and the C library gave the block back to the system at each drop and took it again at the
// next, some eight system calls and forty-five fresh pages of memory a save, as much processor
// time as the save's own SQL.
const bool pageCachesGrowByThePage = [] {
    return sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
}();

const int kBusyTimeoutMs = 5000;
int busyTimeoutMs()
{
    const int forTests = lockWaitForTests.load();
    return forTests > 0 ? forTests : kBusyTimeoutMs;
}
// Planner statistics are made from every entry of each index. A sample of a few hundred entries
// sees a single company and says that a company holds as many rows as the sample, so that a
// search by company and customer walks the whole company through a company-led index.
const QString kWholeIndexes = QStringLiteral("PRAGMA analysis_limit = 0;");
const QString kIsoDateTime = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

ErrorKind errorKind(int code, const QString& message)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorKind::Busy;
    case SQLITE_CONSTRAINT:
        return ErrorKind::Constraint;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_PERM:
        return ErrorKind::Io;
    case SQLITE_RANGE:
        return ErrorKind::BadParameter;
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
        return ErrorKind::BadValue;
    default:
        break;
    }
    static const QRegularExpression missing(QStringLiteral("\\bno such (table|column|index|function)\\b|\\bhas no column\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return missing.match(message).hasMatch() ? ErrorKind::Missing : ErrorKind::Other;
}

Error engineError(sqlite3* db, const QString& what)
{
    const QString reason = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    const ErrorKind kind = db ? errorKind(sqlite3_extended_errcode(db), reason) : ErrorKind::Other;
    if (what.isEmpty())
        return Error(reason, kind);
    return Error(reason.isEmpty() ? what : QStringLiteral("%1: %2").arg(what, reason), kind);
}

QVariant columnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        // Most stored text (codes, dates, names) is plain ASCII, read in one pass.
        if (size > 0 && size <= 256) {
            QString ascii(size, Qt::Uninitialized);
            auto* to = reinterpret_cast<char16_t*>(ascii.data());
            int i = 0;
            for (; i < size && static_cast<unsigned char>(text[i]) < 0x80; ++i)
                to[i] = char16_t(text[i]);
            if (i == size)
                return ascii;
        }
        return QString::fromUtf8(text, size);
    }
    }
}

void bindRaw(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        return;
    case QMetaType::Bool:
        sqlite3_bind_int64(statement, index, value.toBool() ? 1 : 0);
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(statement, index, finiteNumber(value.toDouble()));
        return;
    case QMetaType::QDate:
        bindRaw(statement, index, isoDate(value.toDate()));
        return;
    case QMetaType::QDateTime:
        bindRaw(statement, index, value.toDateTime().toString(kIsoDateTime));
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

// SUM that reads 0 over no rows (SQLite's gives NULL), keeping whole numbers whole and moving
// to floating point on overflow, as the totals on the system's screens expect.
struct SumState {
    bool any;
    bool whole;
    sqlite3_int64 integer;
    double real;
};

// The separator spreadText() puts between and around a text's characters.
const char kSpread = '\x01';

// ZRC_SPREAD(text): the text with kSpread between and around every character ("AB" gives
// "\1A\1B\1"), so that a trigram tokenizer makes of it every single character ("\1A\1") and
// every pair ("A\1B") the text holds. NULL stays NULL.
void spreadText(sqlite3_context* context, int, sqlite3_value** args)
{
    const auto* text = sqlite3_value_text(args[0]);
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    const int size = sqlite3_value_bytes(args[0]);
    std::string spread;
    spread.reserve(size_t(size) * 2 + 1);
    for (int i = 0; i < size; ++i) {
        if ((text[i] & 0xC0) != 0x80)  // the first byte of a character
            spread += kSpread;
        spread += char(text[i]);
    }
    spread += kSpread;
    sqlite3_result_text(context, spread.data(), int(spread.size()), SQLITE_TRANSIENT);
}

// The full-text query asking the spread text's table for rows holding every one of `pieces`
// (one or two characters each).
QString spreadPieces(const QStringList& pieces)
{
    const QChar separator = QLatin1Char(kSpread);
    QStringList phrases;
    for (const QString& piece : pieces) {
        const QList<uint> characters = piece.toUcs4();
        QString phrase;
        if (characters.size() == 1)
            phrase = separator + piece + separator;
        else
            phrase = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), 1) + separator
                   + QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()) + 1, 1);
        phrases.append(QLatin1Char('"') + phrase.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'));
    }
    return phrases.join(QLatin1String(" AND "));
}

void sumStep(sqlite3_context* context, int, sqlite3_value** args)
{
    auto* state = static_cast<SumState*>(sqlite3_aggregate_context(context, sizeof(SumState)));
    if (!state)
        return;
    sqlite3_value* value = args[0];
    const int type = sqlite3_value_numeric_type(value);
    if (type == SQLITE_NULL)
        return;
    if (!state->any) {
        state->any = true;
        state->whole = true;
    }
    if (type == SQLITE_INTEGER && state->whole) {
        sqlite3_int64 sum = 0;
        if (!__builtin_add_overflow(state->integer, sqlite3_value_int64(value), &sum)) {
            state->integer = sum;
            return;
        }
    }
    if (state->whole) {
        state->whole = false;
        state->real = double(state->integer);
    }
    state->real += sqlite3_value_double(value);
}

void sumFinal(sqlite3_context* context)
{
    auto* state = static_cast<SumState*>(sqlite3_aggregate_context(context, 0));
    if (!state || !state->any)
        sqlite3_result_int64(context, 0);
    else if (state->whole)
        sqlite3_result_int64(context, state->integer);
    else
        sqlite3_result_double(context, state->real);
}

class SqliteStatement : public Statement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* s) : db_(db), s_(s) {}
    ~SqliteStatement() override { sqlite3_finalize(s_); }

    void bind(int index, const QVariant& value) override
    {
        if (value.isValid() && !value.isNull()) {
            if (value.typeId() == QMetaType::QString) {
                bindText(index, *static_cast<const QString*>(value.constData()));
                return;
            }
            if (value.typeId() == QMetaType::QDate && value.toDate().isValid()) {
                bindText(index, isoDate(value.toDate()));
                return;
            }
        }
        bindRaw(s_, index, value);
    }

    bool step(const QString& what) override
    {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        const Error error = engineError(db_, what);
        sqlite3_reset(s_);
        throw error;
    }

    void reset() override
    {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }

    void bindFrom(int index, Statement& source, int column) override
    {
        auto* from = dynamic_cast<SqliteStatement*>(&source);
        if (!from) {
            bind(index, source.value(column));
            return;
        }
        // Text and blobs are bound where the source row holds them, without a copy: the row
        // stays until this statement has run and been reset (which lets its values go).
        sqlite3_stmt* row = from->s_;
        switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(s_, index, sqlite3_column_int64(row, column));
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(s_, index, sqlite3_column_double(row, column));
            break;
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
            sqlite3_bind_text(s_, index, text, sqlite3_column_bytes(row, column), SQLITE_STATIC);
            break;
        }
        case SQLITE_BLOB: {
            const void* blob = sqlite3_column_blob(row, column);
            const int bytes = sqlite3_column_bytes(row, column);
            if (bytes == 0)
                sqlite3_bind_zeroblob(s_, index, 0);  // an empty blob reads as no pointer
            else
                sqlite3_bind_blob(s_, index, blob, bytes, SQLITE_STATIC);
            break;
        }
        default:
            sqlite3_bind_null(s_, index);
        }
    }

    int columnCount() override { return sqlite3_column_count(s_); }
    QString columnName(int column) override { return QString::fromUtf8(sqlite3_column_name(s_, column)); }
    QString declaredType(int column) override
    {
        const char* declared = sqlite3_column_decltype(s_, column);
        return declared ? QString::fromUtf8(declared) : QString();
    }
    // Read once per preparation: SQLite prepares the statement again when the tables it reads
    // change, and its columns are read afresh after that.
    void columnShape(QStringList& names, QStringList& declared) override
    {
        const int prepared = sqlite3_stmt_status(s_, SQLITE_STMTSTATUS_REPREPARE, 0);
        const int n = columnCount();
        if (!shapeKnown_ || prepared != shapePrepared_ || n != names_.size()) {
            Statement::columnShape(names_, declared_);
            shapePrepared_ = prepared;
            shapeKnown_ = true;
        }
        names = names_;
        declared = declared_;
    }
    QVariant value(int column) override { return columnValue(s_, column); }
    bool holdsRead() const override { return sqlite3_stmt_busy(s_) != 0; }

private:
    // Text is bound from a buffer the statement keeps for each parameter, valid until that
    // parameter is bound again, the statement is reset or it is finalized, so SQLite keeps no
    // copy of its own: a long run binds a key or two on every row.
    void bindText(int index, const QString& text)
    {
        const int kLongest = 1024;  // longer text (a memo) is copied by SQLite as before
        if (text.isEmpty()) {
            sqlite3_bind_text(s_, index, "", 0, SQLITE_STATIC);
            return;
        }
        if (text.size() > kLongest || index < 1 || index > sqlite3_bind_parameter_count(s_) || sqlite3_stmt_busy(s_)) {
            bindRaw(s_, index, text);
            return;
        }
        if (size_t(index) > text_.size())
            text_.resize(size_t(index));
        QByteArray& kept = text_[size_t(index) - 1];
        const auto* from = reinterpret_cast<const char16_t*>(text.constData());
        const qsizetype size = text.size();
        kept.resize(size);
        char* to = kept.data();
        for (qsizetype i = 0; i < size; ++i) {
            if (from[i] >= 0x80) {
                kept = text.toUtf8();
                break;
            }
            to[i] = char(from[i]);
        }
        sqlite3_bind_text(s_, index, kept.constData(), int(kept.size()), SQLITE_STATIC);
    }

    sqlite3* db_;
    sqlite3_stmt* s_;
    std::vector<QByteArray> text_;
    QStringList names_;
    QStringList declared_;
    int shapePrepared_ = 0;
    bool shapeKnown_ = false;
};

class SqliteEngine : public Engine {
public:
    SqliteEngine(const QString& folder, sqlite3* db, bool optimizeOnClose)
        : folder_(folder), db_(db), optimizeOnClose_(optimizeOnClose)
    {
        sqlite3_update_hook(db_, &SqliteEngine::noteWrite, this);
    }

    ~SqliteEngine() override
    {
        statements_.clear();
        optimize();
        sqlite3_close_v2(db_);
    }

    bool setAside() override
    {
        optimize();
        return sqlite3_txn_state(db_, nullptr) == SQLITE_TXN_NONE;
    }

    Kind kind() const override { return Kind::Sqlite; }

    // Planner statistics for the tables this connection's queries used, when they have none yet
    // or have grown many times over (at its close, or when it is set aside for the next form).
    // Without them a search by "COYCODE = ? AND MATCODE = ?" may take the company's index and
    // walk every item of the company. It waits only briefly for another workstation's write; it
    // tries again next time.
    void optimize()
    {
        if (!optimizeOnClose_ || sqlite3_get_autocommit(db_) == 0)
            return;
        settleOutsideTransaction();
        sqlite3_busy_timeout(db_, 50);
        const QByteArray sql = (kWholeIndexes + QStringLiteral(" PRAGMA optimize")).toUtf8();
        sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(db_, busyTimeoutMs_);
    }

    void refreshStatistics(const QStringList& tables) override
    {
        if (sqlite3_get_autocommit(db_) == 0)
            return;
        QStringList wanted = tables;
        if (wanted.isEmpty()) {
            // Tables with rows and no statistics yet (a folder loaded or converted elsewhere).
            const bool anyStatistics = exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_stat1'"));
            // (A trigram index's own table keeps no statistics; the tables under it do.)
            auto& s = statement(anyStatistics ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                               "AND name NOT LIKE 'sqlite%' AND sql NOT LIKE 'CREATE VIRTUAL%' "
                                                               "AND name NOT IN (SELECT tbl FROM sqlite_stat1)")
                                              : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                               "AND name NOT LIKE 'sqlite%' AND sql NOT LIKE 'CREATE VIRTUAL%'"));
            QStringList missing;
            while (s.step())
                missing.append(s.value(0).toString());
            s.reset();
            for (const QString& table : std::as_const(missing))
                if (exists(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(detail::quoted(table))))
                    wanted.append(table);
            // Tables whose statistics were made from a sample (by earlier releases): each index
            // then carries its own estimate of the table's rows, where a count of every entry
            // gives every index of a table the same number. They are made again, once.
            if (anyStatistics) {
                auto& sampled = statement(QStringLiteral(
                    "SELECT tbl FROM sqlite_stat1 WHERE idx IS NOT NULL GROUP BY tbl "
                    "HAVING COUNT(DISTINCT CAST(stat AS INTEGER)) > 1"));
                while (sampled.step())
                    wanted.append(sampled.value(0).toString());
                sampled.reset();
            }
        }
        // Another workstation's write is not waited for.
        sqlite3_busy_timeout(db_, 50);
        QString sql = kWholeIndexes;
        for (const QString& table : std::as_const(wanted))
            sql += QStringLiteral(" ANALYZE %1;").arg(detail::quoted(table));
        if (tables.isEmpty())
            sql += QStringLiteral(" PRAGMA optimize(0x10002);");
        sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(db_, busyTimeoutMs_);
    }

    qint64 upkeepMarks() override
    {
        auto& s = statement(QStringLiteral("PRAGMA user_version"));
        const qint64 marks = s.step() ? s.int64(0) : 0;
        s.reset();
        return marks;
    }

    void setUpkeepMarks(qint64 marks) override { run(QStringLiteral("PRAGMA user_version = %1").arg(qint32(marks))); }

    // A full-text table of the field's trigrams ("TRI_TABLE_FIELD", folding case), keyed by the
    // row identity. The table's three triggers only note the identity of each row written in a
    // plain table beside it (TRI_TABLE_FIELD_PENDING); the transaction's commit takes those rows
    // into the full-text table in one statement each (settleTrigrams). A write into a full-text
    // table in every row's trigger made each statement save the index's pending entries to disk
    // and merge them, ten times the cost of the row itself. Searches read the rows still pending
    // beside the index's. The full-text table holds its own copy of the text, so a row is taken
    // out by its identity alone.
    // Asked at each keystroke of a search box: the catalogue is read once per version of the
    // structure, which any connection's change of it moves.
    bool hasTrigramIndex(const QString& table, const QString& field) override
    {
        const QString index = trigramTable(table, field);
        const qint64 version = structureVersion();
        if (version != trigramsVersion_) {
            forgetTrigrams();
            trigramsVersion_ = version;
        }
        if (const auto known = trigrams_.find(index); known != trigrams_.end())
            return known->second;
        // The index, its table of pending rows and the three triggers that write there.
        auto& s = statement(QStringLiteral(
            "SELECT COUNT(*) FROM sqlite_master WHERE (type = 'table' AND name IN (?1, ?1 || '_PENDING')) "
            "OR (type = 'trigger' AND name IN (?1 || '_AI', ?1 || '_AD', ?1 || '_AU') AND sql LIKE '%' || ?1 || '_PENDING%')"));
        s.bind(1, index);
        const qint64 found = s.step() ? s.int64(0) : 0;
        s.reset();
        if (version >= 0)
            trigrams_[index] = found == 5;
        return found == 5;
    }

    bool hasGramIndex(const QString& table, const QString& field) override
    {
        if (!hasTrigramIndex(table, field))
            return false;
        const QString grams = gramTable(trigramTable(table, field));
        if (const auto known = trigrams_.find(grams); known != trigrams_.end())
            return known->second;
        auto& s = statement(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1"));
        s.bind(1, grams);
        const bool found = s.step();
        s.reset();
        if (trigramsVersion_ >= 0)
            trigrams_[grams] = found;
        return found;
    }

    // The index of one- and two-character pieces is made with the trigram index (afresh when
    // that is, or when the folder has none yet) and kept in step from the same pending rows.
    bool createTrigramIndex(const QString& table, const QString& field) override
    {
        const QString index = trigramTable(table, field);
        const QString t = quoted(table);
        const QString f = quoted(field.toUpper());
        const QString i = quoted(index);
        const QString p = quoted(pendingTable(index));
        const QString id = quoted(RecordIdField);
        const QString note = QStringLiteral("INSERT INTO %1 (ID) VALUES (new.%2);").arg(p, id);
        const QString noteOld = QStringLiteral("INSERT INTO %1 (ID) VALUES (old.%2);").arg(p, id);
        // An index kept in step by the triggers of an earlier release (each writing the full-text
        // table itself) holds every row: only its triggers change.
        auto& earlier = statement(QStringLiteral(
            "SELECT COUNT(*) FROM sqlite_master WHERE (type = 'table' AND name = ?1) "
            "OR (type = 'trigger' AND name IN (?1 || '_AI', ?1 || '_AD', ?1 || '_AU'))"));
        earlier.bind(1, index);
        const bool inStep = earlier.step() && earlier.int64(0) == 4;
        earlier.reset();
        const QString g = quoted(gramTable(index));
        const bool gramsMade = exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '%1'")
                                          .arg(gramTable(index)));
        statements_.clear();
        forgetTrigrams();
        run(QStringLiteral("SAVEPOINT trigram_index"));
        try {
            run(QStringLiteral("DROP TRIGGER IF EXISTS %1; DROP TRIGGER IF EXISTS %2; DROP TRIGGER IF EXISTS %3;"
                               "CREATE TABLE IF NOT EXISTS %4 (ID INTEGER NOT NULL);")
                    .arg(quoted(index + QStringLiteral("_AI")), quoted(index + QStringLiteral("_AD")),
                         quoted(index + QStringLiteral("_AU")), p));
            if (!inStep)
                run(QStringLiteral("DELETE FROM %1; DROP TABLE IF EXISTS %2;"
                                   "CREATE VIRTUAL TABLE %2 USING fts5(%3, tokenize = 'trigram');"
                                   "INSERT INTO %2 (rowid, %3) SELECT %4, %3 FROM %5;")
                        .arg(p, i, f, id, t));
            // Only the table's pieces are indexed (no positions), each a single trigram.
            if (!inStep || !gramsMade)
                run(QStringLiteral("DROP TABLE IF EXISTS %1;"
                                   "CREATE VIRTUAL TABLE %1 USING fts5(%2, tokenize = 'trigram', detail = 'none', columnsize = 0);"
                                   "INSERT INTO %1 (rowid, %2) SELECT %3, ZRC_SPREAD(%2) FROM %4;")
                        .arg(g, f, id, t));
            run(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %4 BEGIN %5 END;"
                               "CREATE TRIGGER %2 AFTER DELETE ON %4 BEGIN %6 END;"
                               "CREATE TRIGGER %3 AFTER UPDATE OF %7 ON %4 BEGIN %6 %5 END;")
                    .arg(quoted(index + QStringLiteral("_AI")), quoted(index + QStringLiteral("_AD")),
                         quoted(index + QStringLiteral("_AU")), t, note, noteOld, f));
        } catch (const Error&) {
            run(QStringLiteral("ROLLBACK TO trigram_index; RELEASE trigram_index"));
            throw;
        }
        run(QStringLiteral("RELEASE trigram_index"));
        return true;
    }

    // The rows written since the trigram indexes were last brought up to date taken into them:
    // each index loses the entries of those rows and gains their text as it is now. Only the
    // tables of pending rows this connection wrote are looked at; rows another connection left
    // pending are found by every search and settled with the next write to their table.
    void settleTrigrams()
    {
        readPendingTables();
        std::vector<QString> written;
        written.swap(written_);
        settlePending(written);
    }

    // Called by SQLite for each row written on this connection, the triggers' writes included:
    // the tables of pending rows written are noted for the commit.
    static void noteWrite(void* self, int op, const char*, const char* table, sqlite3_int64)
    {
        if (op != SQLITE_INSERT)
            return;
        static constexpr char kPrefix[] = "TRI_";
        static constexpr char kSuffix[] = "_PENDING";
        const size_t length = std::strlen(table);
        if (length <= sizeof kPrefix + sizeof kSuffix - 2 || sqlite3_strnicmp(table, kPrefix, sizeof kPrefix - 1) != 0
            || sqlite3_stricmp(table + length - (sizeof kSuffix - 1), kSuffix) != 0)
            return;
        auto& written = static_cast<SqliteEngine*>(self)->written_;
        for (const QString& name : written)
            if (name.size() == qsizetype(length) && name.compare(QLatin1StringView(table, qsizetype(length)), Qt::CaseInsensitive) == 0)
                return;
        written.push_back(QString::fromUtf8(table, qsizetype(length)));
    }

    // The tables of pending rows, and the table and field of each one's index, read once per
    // version of the structure.
    void readPendingTables()
    {
        const qint64 version = structureVersion();
        if (version != trigramsVersion_) {
            forgetTrigrams();
            trigramsVersion_ = version;
        }
        if (!pendingKnown_) {
            pending_.clear();
            indexOf_.clear();
            auto& tables = statement(QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'TRI\\_%\\_PENDING' ESCAPE '\\'"));
            while (tables.step())
                pending_.push_back(tables.value(0).toString());
            tables.reset();
            // The table and field each index is of, from the trigger that notes its rows.
            auto& trigger = statement(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'trigger' AND name = ?1"));
            for (const QString& name : pending_) {
                const QString index = name.chopped(int(QStringLiteral("_PENDING").size()));
                trigger.bind(1, index + QStringLiteral("_AI"));
                const QString table = trigger.step() ? trigger.value(0).toString() : QString();
                trigger.reset();
                const QString field = index.mid(int(QStringLiteral("TRI_").size()) + int(table.size()) + 1);
                if (!table.isEmpty() && trigramTable(table, field) == index)
                    indexOf_.emplace(name.toUpper(), PendingIndex{index, table, field});
            }
            grams_.clear();
            auto& grams = statement(QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'TRI\\_%\\_GRAMS' ESCAPE '\\'"));
            while (grams.step())
                grams_.insert(grams.value(0).toString());
            grams.reset();
            pendingKnown_ = version >= 0;
        }
    }

    // Takes the rows pending in the tables `names` into their indexes.
    void settlePending(const std::vector<QString>& names)
    {
        for (const QString& name : names) {
            const auto found = indexOf_.find(name.toUpper());
            if (found == indexOf_.end())
                continue;
            const auto& [index, table, field] = found->second;
            step(QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT ID FROM %2)").arg(quoted(index), quoted(name)));
            step(QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT %3, %2 FROM %4 WHERE %3 IN (SELECT ID FROM %5)")
                     .arg(quoted(index), quoted(field), quoted(RecordIdField), quoted(table), quoted(name)));
            if (grams_.count(gramTable(index)) > 0) {
                const QString g = quoted(gramTable(index));
                step(QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT ID FROM %2)").arg(g, quoted(name)));
                step(QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT %3, ZRC_SPREAD(%2) FROM %4 WHERE %3 IN (SELECT ID FROM %5)")
                         .arg(g, quoted(field), quoted(RecordIdField), quoted(table), quoted(name)));
            }
            step(QStringLiteral("DELETE FROM %1").arg(quoted(name)));
        }
    }

    // Whether the table of pending rows `name` holds any.
    bool waiting(const QString& name)
    {
        auto& any = statement(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quoted(name)));
        const bool found = any.step();
        any.reset();
        return found;
    }

    void beforeCommit() override
    {
        if (!written_.empty())
            settleTrigrams();
    }

    // Rows written outside any transaction of the system's (one statement each, or by another
    // program) are settled when the connection closes, when no other connection is writing.
    void settleOutsideTransaction()
    {
        if (sqlite3_get_autocommit(db_) == 0 || sqlite3_total_changes64(db_) == 0)
            return;
        // Read first: only rows pending take the write lock.
        std::vector<QString> waitingTables;
        try {
            readPendingTables();
            std::copy_if(pending_.begin(), pending_.end(), std::back_inserter(waitingTables),
                         [this](const QString& name) { return waiting(name); });
        } catch (const Error&) {
            return;  // nothing can be settled now: the rows stay pending
        }
        if (waitingTables.empty())
            return;
        sqlite3_busy_timeout(db_, 50);
        try {
            run(QStringLiteral("BEGIN IMMEDIATE"));
            readPendingTables();
            settlePending(waitingTables);
            written_.clear();
            run(QStringLiteral("COMMIT"));
        } catch (const Error&) {
            // Busy elsewhere: the rows stay pending, found by every search, for the next commit.
            if (sqlite3_get_autocommit(db_) == 0)
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_busy_timeout(db_, busyTimeoutMs_);
    }

    void forgetTrigrams()
    {
        trigrams_.clear();
        pending_.clear();
        indexOf_.clear();
        grams_.clear();
        pendingKnown_ = false;
    }

    bool hasKeptTotal(const QString& table, const KeptTotal& total) override
    {
        const QString name = keptTrigger(table, total);
        auto& s = statement(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' "
                                           "AND name IN (?1 || '_AI', ?1 || '_AD', ?1 || '_AU')"));
        s.bind(1, name);
        const qint64 found = s.step() ? s.int64(0) : 0;
        s.reset();
        return found == 3;
    }

    void createKeptTotal(const QString& table, const KeptTotal& total) override
    {
        const QString name = keptTrigger(table, total);
        const QString t = quoted(table);
        const QString f = quoted(total.field.toUpper());
        const QString k = quoted(total.key.toUpper());
        const QString which = QStringLiteral("'%1', '%2'").arg(table.toUpper(), total.field.toUpper());
        // Whole cents, summed as integers: the total never drifts by a fraction of a cent.
        const QString add = QStringLiteral("INSERT INTO ZRC_TOTALS (TBL, FLD, KEYVAL, CENTS, ROWCNT) VALUES (%1, CAST(new.%2 AS TEXT), "
                                           "CAST(ROUND(new.%3 * 100) AS INTEGER), 1) ON CONFLICT (TBL, FLD, KEYVAL) DO UPDATE "
                                           "SET CENTS = CENTS + excluded.CENTS, ROWCNT = ROWCNT + 1;")
                                .arg(which, k, f);
        const QString take = QStringLiteral("UPDATE ZRC_TOTALS SET CENTS = CENTS - CAST(ROUND(old.%1 * 100) AS INTEGER), "
                                            "ROWCNT = ROWCNT - 1 WHERE TBL = '%2' AND FLD = '%3' AND KEYVAL = CAST(old.%4 AS TEXT);")
                                 .arg(f, table.toUpper(), total.field.toUpper(), k);
        statements_.clear();
        run(QStringLiteral("SAVEPOINT kept_total"));
        try {
            run(QStringLiteral("CREATE TABLE IF NOT EXISTS ZRC_TOTALS (TBL TEXT NOT NULL, FLD TEXT NOT NULL, "
                               "KEYVAL TEXT NOT NULL, CENTS INTEGER NOT NULL, ROWCNT INTEGER NOT NULL, "
                               "PRIMARY KEY (TBL, FLD, KEYVAL)) WITHOUT ROWID;"
                               "DROP TRIGGER IF EXISTS %1; DROP TRIGGER IF EXISTS %2; DROP TRIGGER IF EXISTS %3;"
                               "DELETE FROM ZRC_TOTALS WHERE TBL = '%4' AND FLD = '%5';"
                               "CREATE TRIGGER %1 AFTER INSERT ON %6 BEGIN %7 END;"
                               "CREATE TRIGGER %2 AFTER DELETE ON %6 BEGIN %8 END;"
                               "CREATE TRIGGER %3 AFTER UPDATE OF %9 ON %6 BEGIN %8 %7 END;")
                    .arg(quoted(name + QStringLiteral("_AI")), quoted(name + QStringLiteral("_AD")),
                         quoted(name + QStringLiteral("_AU")), table.toUpper(), total.field.toUpper(), t, add, take,
                         f + QStringLiteral(", ") + k));
            run(QStringLiteral("INSERT INTO ZRC_TOTALS (TBL, FLD, KEYVAL, CENTS, ROWCNT) SELECT %1, CAST(%2 AS TEXT), "
                               "SUM(CAST(ROUND(%3 * 100) AS INTEGER)), COUNT(*) FROM %4 GROUP BY CAST(%2 AS TEXT)")
                    .arg(which, k, f, t));
        } catch (const Error&) {
            run(QStringLiteral("ROLLBACK TO kept_total; RELEASE kept_total"));
            throw;
        }
        run(QStringLiteral("RELEASE kept_total"));
    }

    UpkeepAside setUpkeepAside(const QString& table) override
    {
        UpkeepAside aside;
        QStringList indexNames;
        auto& list = statement(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('index', 'trigger') "
                                              "AND upper(tbl_name) = upper(?1) AND sql IS NOT NULL ORDER BY rowid"));
        list.bind(1, table);
        while (list.step()) {
            if (list.value(0).toString() == QLatin1String("index")) {
                indexNames.append(list.value(1).toString());
                aside.indexes.append(list.value(2).toString());
            } else {
                aside.triggerNames.append(list.value(1).toString());
                aside.triggers.append(list.value(2).toString());
            }
        }
        list.reset();
        statements_.clear();
        forgetTrigrams();
        for (const QString& index : std::as_const(indexNames))
            run(QStringLiteral("DROP INDEX %1").arg(quoted(index)));
        for (const QString& trigger : std::as_const(aside.triggerNames))
            run(QStringLiteral("DROP TRIGGER %1").arg(quoted(trigger)));
        return aside;
    }

    void takeUpkeepBack(const QString& table, const UpkeepAside& aside) override
    {
        for (const QString& index : aside.indexes)
            run(index);
        if (const TableUpkeep* upkeep = tableUpkeep(table)) {
            for (const QString& field : upkeep->searchedFields)
                if (aside.triggerNames.contains(trigramTable(table, field) + QStringLiteral("_AI"), Qt::CaseInsensitive))
                    createTrigramIndex(table, field);
            for (const KeptTotal& total : upkeep->keptTotals)
                if (aside.triggerNames.contains(keptTrigger(table, total) + QStringLiteral("_AI"), Qt::CaseInsensitive))
                    createKeptTotal(table, total);
        }
        // Any other trigger as it was.
        for (qsizetype i = 0; i < aside.triggerNames.size(); ++i)
            if (!exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = '%1'")
                            .arg(QString(aside.triggerNames.at(i)).replace(QLatin1Char('\''), QStringLiteral("''")))))
                run(aside.triggers.at(i));
        statements_.clear();
        forgetTrigrams();
    }

    qint64 appendRows(const QString& table, const QStringList& columns, Statement& source) override
    {
        QStringList marks;
        for (qsizetype i = 1; i <= columns.size(); ++i)
            marks.append(QStringLiteral("?%1").arg(i));
        auto write = prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(quoted(table), columns.join(QLatin1String(", ")), marks.join(QLatin1String(", "))));
        const int n = int(columns.size());
        qint64 rows = 0;
        while (source.step(QStringLiteral("Reading the rows failed"))) {
            for (int c = 0; c < n; ++c)
                write->bindFrom(c + 1, source, c);
            write->step(QStringLiteral("Writing the rows failed"));
            write->reset();
            ++rows;
        }
        return rows;
    }

    // The planner takes the phrases' rows from the full-text table and looks each up by its
    // identity, instead of walking the table in the list's order.
    QString trigramCondition(const QString& table, const QString& field, const QString& qualifier,
                             const QString& parameter) const override
    {
        const QString i = quoted(trigramTable(table, field));
        const QString p = quoted(pendingTable(trigramTable(table, field)));
        const QString id = qualifier.isEmpty() ? quoted(RecordIdField) : qualifier + QLatin1Char('.') + quoted(RecordIdField);
        return QStringLiteral("AND %1 IN (SELECT rowid FROM %2 WHERE %2 MATCH :%3 UNION ALL SELECT ID FROM %4)")
            .arg(id, i, parameter, p);
    }

    QString gramCondition(const QString& table, const QString& field, const QString& qualifier, const QString& parameter,
                          const QStringList& pieces, QVariantMap& values) const override
    {
        const QString index = trigramTable(table, field);
        const QString id = qualifier.isEmpty() ? quoted(RecordIdField) : qualifier + QLatin1Char('.') + quoted(RecordIdField);
        values.insert(parameter, spreadPieces(pieces));
        return QStringLiteral("AND %1 IN (SELECT rowid FROM %2 WHERE %2 MATCH :%3 UNION ALL SELECT ID FROM %4)")
            .arg(id, quoted(gramTable(index)), parameter, quoted(pendingTable(index)));
    }

    std::unique_ptr<Statement> prepare(const QString& sql) override
    {
        knownVersion_ = -1;  // the statement may change a table
        sqlite3_stmt* s = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            throw engineError(db_, QStringLiteral("The statement cannot be prepared"));
        if (!s)
            throw Error(QStringLiteral("The statement is empty."));
        return std::make_unique<SqliteStatement>(db_, s);
    }

    void run(const QString& sql) override
    {
        knownVersion_ = -1;  // the statements may change a table
        char* message = nullptr;
        if (const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message); rc != SQLITE_OK) {
            const QString reason = QString::fromUtf8(message ? message : sqlite3_errmsg(db_));
            sqlite3_free(message);
            throw Error(reason, errorKind(sqlite3_extended_errcode(db_), reason));
        }
    }

    int changes() override { return sqlite3_changes(db_); }
    bool inTransaction() override { return sqlite3_get_autocommit(db_) == 0; }
    void begin() override
    {
        run(QStringLiteral("BEGIN IMMEDIATE"));
    }
    // Prepared once per name: an import opens and ends one for each of its lines.
    void savepoint(const QString& name) override { step(QStringLiteral("SAVEPOINT ") + name); }
    void release(const QString& name) override { step(QStringLiteral("RELEASE ") + name); }
    void rollbackTo(const QString& name) override
    {
        // It may undo a change of structure made since: the version is read again.
        knownVersion_ = -1;
        step(QStringLiteral("ROLLBACK TO ") + name);
        step(QStringLiteral("RELEASE ") + name);
    }

    QString quoted(const QString& identifier) const override { return detail::quoted(identifier); }

    bool hasTable(const QString& upperName) override
    {
        auto& s = statement(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND upper(name) = ?"));
        s.bind(1, upperName);
        const bool found = s.step();
        s.reset();
        return found;
    }

    // One read of the catalogue answers a start's asks after every table the system knows: one
    // look each walked the whole catalogue, the trigram indexes' tables and triggers included.
    bool tableNames(QSet<QString>& names) override
    {
        auto& s = statement(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (s.step())
            names.insert(s.value(0).toString().toUpper());
        s.reset();
        return true;
    }

    bool hasTables() override
    {
        auto& s = statement(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' LIMIT 1"));
        const bool found = s.step();
        s.reset();
        return found;
    }

    QList<Column> columns(const QString& table, bool* identity) override
    {
        if (identity)
            *identity = false;
        auto& s = statement(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"));
        s.bind(1, table);
        QList<Column> list;
        while (s.step()) {
            const QString name = s.value(0).toString();
            if (name.compare(RecordIdField, Qt::CaseInsensitive) != 0)
                list.append(Column{name, s.value(1).toString()});
            else if (identity)
                *identity = true;
        }
        s.reset();
        return list;
    }

    bool allColumns(QHash<QString, QList<Column>>& columns, QSet<QString>& withIdentity) override
    {
        auto& s = statement(QStringLiteral("SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
                                           "WHERE m.type = 'table' ORDER BY m.name, p.cid"));
        while (s.step()) {
            const QString table = s.value(0).toString().toUpper();
            const QString name = s.value(1).toString();
            QList<Column>& list = columns[table];
            if (name.compare(RecordIdField, Qt::CaseInsensitive) == 0)
                withIdentity.insert(table);
            else
                list.append(Column{name, s.value(2).toString()});
        }
        s.reset();
        return true;
    }

    qint64 structureVersion() override
    {
        // Asked before every write of a posting. Inside a transaction that has read the file no
        // other connection's change is seen, so while the file's data version is the one the
        // structure version was read under, that version still holds.
        unsigned int data = 0;
        if (knownVersion_ >= 0 && sqlite3_txn_state(db_, "main") != SQLITE_TXN_NONE
            && sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &data) == SQLITE_OK && data == knownData_)
            return knownVersion_;
        auto& s = statement(QStringLiteral("PRAGMA schema_version"));
        const qint64 version = s.step() ? s.int64(0) : -1;
        s.reset();
        knownVersion_ = -1;
        if (version >= 0 && sqlite3_txn_state(db_, "main") != SQLITE_TXN_NONE
            && sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &data) == SQLITE_OK) {
            knownVersion_ = version;
            knownData_ = data;
        }
        return version;
    }

    QStringList indexNames(const QString& table) override
    {
        auto& s = statement(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'index' AND upper(tbl_name) = ? AND sql IS NOT NULL ORDER BY rowid"));
        s.bind(1, table.toUpper());
        QStringList names;
        while (s.step())
            names.append(s.value(0).toString().toUpper());
        s.reset();
        return names;
    }

    QHash<QString, QStringList> indexNamesByTable() override
    {
        auto& s = statement(
            QStringLiteral("SELECT upper(tbl_name), upper(name) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                           "ORDER BY rowid"));
        QHash<QString, QStringList> names;
        while (s.step())
            names[s.value(0).toString()].append(s.value(1).toString());
        s.reset();
        return names;
    }

    QStringList indexKeys(const QString&, const QString& index) override
    {
        auto& s = statement(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND upper(name) = ?"));
        s.bind(1, index.toUpper());
        const QString sql = s.step() ? s.value(0).toString() : QString();
        s.reset();
        if (sql.isEmpty())
            return {};
        const qsizetype on = sql.indexOf(QLatin1String(" ON "), 0, Qt::CaseInsensitive);
        const qsizetype open = sql.indexOf(QLatin1Char('('), on);
        const qsizetype close = sql.lastIndexOf(QLatin1Char(')'));
        if (on < 0 || open < 0 || close <= open)
            return {};
        return splitTopLevel(sql.mid(open + 1, close - open - 1));
    }

    void createTable(const QString& table, const QList<Field>& fields) override
    {
        // The row identity: an alias of SQLite's own rowid, so it never changes, not even when
        // the file is compacted.
        QStringList columns{quoted(RecordIdField) + QStringLiteral(" INTEGER PRIMARY KEY")};
        for (const Field& field : fields)
            columns.append(QStringLiteral("%1 %2 NOT NULL DEFAULT %3")
                               .arg(quoted(field.name.toUpper()), declaredType(field), emptyLiteral(field)));
        run(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(table), columns.join(QLatin1String(", "))));
    }

    void createIndex(const QString& table, const QString& index, const QStringList& keys, bool unique) override
    {
        run(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(unique ? QStringLiteral("UNIQUE ") : QString(), quoted(index), quoted(table), keys.join(QLatin1String(", "))));
    }

    void addColumn(const QString& table, const Field& field) override
    {
        run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3 NOT NULL DEFAULT %4")
                .arg(quoted(table), quoted(field.name.toUpper()), declaredType(field), emptyLiteral(field)));
    }

    // SQLite keeps a column's declared type (and so its width) only in the table's CREATE
    // statement: the table is made again under the wider declaration and its rows copied with
    // their identities; its indexes and triggers are made again after it.
    void widenColumns(const QString& table, const QList<Field>& fields) override
    {
        QHash<QString, QString> wider;
        for (const Field& field : fields)
            wider.insert(field.name.toUpper(), declaredType(field));
        statements_.clear();
        const auto info = prepare(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1) "
                                                 "ORDER BY cid"));
        info->bind(1, table);
        QStringList definitions;
        QStringList names;
        QList<std::pair<int, QString>> keys;
        while (info->step()) {
            const QString name = info->value(0).toString();
            QString definition = quoted(name) + QLatin1Char(' ') + wider.value(name.toUpper(), info->value(1).toString());
            if (info->int64(2) != 0)
                definition += QStringLiteral(" NOT NULL");
            if (const QVariant fallback = info->value(3); !fallback.isNull())
                definition += QStringLiteral(" DEFAULT ") + fallback.toString();
            if (info->int64(4) > 0)
                keys.append({int(info->int64(4)), quoted(name)});
            definitions.append(definition);
            names.append(quoted(name));
        }
        info->reset();
        if (keys.size() == 1) {
            const int column = int(names.indexOf(keys.first().second));
            definitions[column] += QStringLiteral(" PRIMARY KEY");
        } else if (!keys.isEmpty()) {
            std::sort(keys.begin(), keys.end());
            QStringList keyNames;
            for (const auto& key : keys)
                keyNames.append(key.second);
            definitions.append(QStringLiteral("PRIMARY KEY (%1)").arg(keyNames.join(QLatin1String(", "))));
        }
        const auto dependants = prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') "
                                                       "AND upper(tbl_name) = upper(?1) AND sql IS NOT NULL ORDER BY rowid"));
        dependants->bind(1, table);
        QStringList recreate;
        while (dependants->step())
            recreate.append(dependants->value(0).toString());
        dependants->reset();
        const QString work = quoted(table.toUpper() + QStringLiteral("_WIDENED"));
        const QString columns = names.join(QLatin1String(", "));
        run(QStringLiteral("CREATE TABLE %1 (%2)").arg(work, definitions.join(QLatin1String(", "))));
        run(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(work, columns, quoted(table)));
        run(QStringLiteral("DROP TABLE %1").arg(quoted(table)));
        run(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(work, quoted(table)));
        for (const QString& sql : recreate)
            run(sql);
    }

    // A run writing rows into several tables and each of their indexes (an import of a year's
    // cash book) keeps up to 16 MB of pages (the usual cache is SQLite's 2 MB), so changed pages
    // are not pushed out to the log and read back before its transaction ends. Lists and
    // postings keep the usual cache, so a large folder costs no more memory to browse.
    void longWriteRun(bool on) override
    {
        run(on ? QStringLiteral("PRAGMA cache_size = -16384") : QStringLiteral("PRAGMA cache_size = -2000"));
    }

    void structureChanged() override
    {
        statements_.clear();
        forgetTrigrams();
        knownVersion_ = -1;
    }

    void reindex(const QString& table) override
    {
        run(table.isEmpty() ? QStringLiteral("REINDEX") : QStringLiteral("REINDEX %1").arg(quoted(table)));
    }

    void compact() override
    {
        statements_.clear();
        run(QStringLiteral("VACUUM"));
    }

    qint64 insert(const QString& sql, const QVariantList& values) override
    {
        Statement& s = statement(sql);
        ResetOnExit reset(s);
        for (int i = 0; i < values.size(); ++i)
            s.bind(i + 1, values[i]);
        s.step();
        return sqlite3_last_insert_rowid(db_);
    }

    std::unique_ptr<TableLock> tryLock(const QString& table, TableLock::Mode mode) override
    {
        return tryFileLock(folder_, table, mode);
    }

private:
    // The engine's own look-ups, prepared once.
    Statement& statement(const QString& sql)
    {
        auto& s = statements_[sql];
        if (!s)
            s = prepare(sql);
        return *s;
    }

    // Runs one of the engine's own statements that returns no rows.
    void step(const QString& sql)
    {
        Statement& s = statement(sql);
        s.step();
        s.reset();
    }

    // Whether `sql` returns a row (false when it cannot run).
    bool exists(const QString& sql)
    {
        try {
            return prepare(sql)->step();
        } catch (const Error&) {
            return false;
        }
    }

    QString folder_;
    sqlite3* db_;
    // How long a write waits for another connection's, as it was when the connection was opened.
    const int busyTimeoutMs_ = busyTimeoutMs();
    std::unordered_map<QString, std::unique_ptr<Statement>, SqlTextHash> statements_;
    bool optimizeOnClose_ = false;
    // The structure version read last inside a transaction and the file's data version then
    // (-1: to be read).
    qint64 knownVersion_ = -1;
    unsigned int knownData_ = 0;
    // Whether each trigram index asked about is there, and the tables of the rows pending for
    // them, as of structure version trigramsVersion_.
    std::map<QString, bool> trigrams_;
    std::vector<QString> pending_;
    struct PendingIndex {
        QString index;
        QString table;
        QString field;
    };
    std::map<QString, PendingIndex> indexOf_;  // by the upper-case name of its table of pending rows
    std::set<QString> grams_;  // the tables of spread text beside them
    bool pendingKnown_ = false;
    // The tables of pending rows this connection wrote since they were last settled.
    std::vector<QString> written_;
    qint64 trigramsVersion_ = -1;
};

} // namespace

std::unique_ptr<Engine> openSqlite(const QString& folder, const QString& file, SqliteOpen mode)
{
    sqlite3* db = nullptr;
    const bool create = mode == SqliteOpen::Create;
    const int flags = SQLITE_OPEN_NOMUTEX | (mode == SqliteOpen::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                    | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close_v2(db);
        throw Error(create ? QStringLiteral("The data folder %1 cannot be created: %2").arg(folder, reason)
                           : QStringLiteral("The data folder %1 cannot be opened: %2").arg(folder, reason),
                    ErrorKind::Io);
    }
    auto engine = std::make_unique<SqliteEngine>(folder, db, mode == SqliteOpen::Open);
    if (mode != SqliteOpen::ReadOnly && sqlite3_db_readonly(db, "main") == 1)
        throw Error(QStringLiteral("The data folder %1 cannot be written.").arg(folder), ErrorKind::Io);
    sqlite3_busy_timeout(db, busyTimeoutMs());
    // A misspelt "COLUMN" must be an error, never silently the text 'COLUMN'.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    try {
        // FULL: a posting acknowledged to the user has reached the disk, so a power cut loses none.
        // LIKE heeds the case of letters, as on the database server; searches that mean to
        // ignore it compare UPPER() of both sides.
        switch (mode) {
        case SqliteOpen::Create:
            engine->run(QStringLiteral("PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; PRAGMA case_sensitive_like = ON"));
            break;
        case SqliteOpen::Open:
            engine->run(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA case_sensitive_like = ON; "
                                       "PRAGMA foreign_keys = OFF; SELECT count(*) FROM sqlite_master;"));
            break;
        case SqliteOpen::ReadOnly:
            engine->run(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            break;
        }
    } catch (const Error& e) {
        throw Error(QStringLiteral("The folder %1 is not a usable data folder: %2").arg(folder, e.message()),
                    e.kind() == ErrorKind::Busy ? e.kind() : ErrorKind::Io);
    }
    sqlite3_create_function_v2(db, "SUM", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, sumStep, sumFinal,
                               nullptr);
    sqlite3_create_function_v2(db, "ZRC_SPREAD", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                               spreadText, nullptr, nullptr, nullptr);
    return engine;
}

} // namespace db::detail
