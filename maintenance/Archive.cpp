// The full backup and its restore (see Archive.h).
#include "maintenance/Archive.h"

#include <map>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Schema.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "platform/db/TableHolders.h"
#include "platform/system/Folders.h"

namespace maintenance {

namespace {

const QStringList kBackupAlways{
    "CBAccBud", "CBAccDet", "CBActTr", "CBBkhdr", "CBBnkAct", "CBBnkTr", "CBBudCntr", "CBQuotes",
    "QuoteDet", "CBChHdr", "CBChqDet", "CBCoy", "CBCrDet", "CBCntrl", "CBGST", "CBJournal",
    "CBInvoice", "CBNotes", "CBRecTr", "FerrowickPL", "InvLines", "StkTake", "StkCntrl", "StckGrp",
    "stkLine", "CBSupp", "Clients", "CliLedg", "CliWip", "Creditors", "Debtors", "InvDetail",
    "Tranjou", "Writeoff", "Materials", "StkOrder", "OrdDetail", "StkItems", "CBJouTran",
    "CBJouCntr", "CBDepCntr", "DepItem", "DepDetails", "CliContact", "Contacts"};
const QStringList kBackupJobCosting{"CliJobs", "PREXPCODE", "MatLedg", "OHCode", "JobCode",
                                    "ZRQuotes", "MatQuote", "TSQuote", "Timcode", "EmpRates",
                                    "JobType", "PMCustItems", "PMItemHist"};

const QStringList kRestoreAlways{
    "CBAccBud", "CBAccDet", "CBActTr", "CBBkHdr", "CBBnkAct", "CBBnkTr", "CBBudCntr", "CBChHdr",
    "CBChqDet", "CBCntrl", "CBCoy", "CBCrDet", "CBGst", "CBQuotes", "QuoteDet", "FerrowickPL",
    "CBInvoice", "CBNotes", "CBRecTr", "CBSupp", "Clients", "Cliledg", "CliWip", "Creditors",
    "Debtors", "InvDetail", "Writeoff", "Materials", "StkOrder", "OrdDetail", "StkItems",
    "StkCntrl", "Tranjou", "CBJournal", "CBJouTran", "CBjouCntr", "CBDepCntr", "DepItem",
    "DepDetails", "CBInvRecTr", "StkTake", "StckGrp", "StkLine", "Contacts", "CliContact"};
const QStringList kRestoreJobCosting{"MatLedg", "EmpRates", "PREXPCODE", "ZRQuotes", "MATQuote",
                                     "TSQuote", "CliJobs", "JobCode", "JobType", "OHCode",
                                     "PMCustItems", "PMItemHist"};

// Less room than this left on a disk after a write failed: the write filled it.
const qint64 kFullDisk = 1 << 20;

// The table that a restore never takes back: the data folder keeps its own copy.
const QString kKeptByFolder = QStringLiteral("INVLINES");

ArchiveEntry entry(const QString& name)
{
    return {db::Schema::normalName(name), name + QStringLiteral(".db")};
}

void addAll(QList<ArchiveEntry>& list, const QStringList& names)
{
    for (const QString& name : names)
        list.append(entry(name));
}

// A report's work table: its rows live only while a report runs, tagged with the run's key.
bool isWorkTable(const db::TableDef& table)
{
    const db::Field* key = table.field(QStringLiteral("KEYCODE"));
    return key && key->type == db::FieldType::Text && key->width == 5;
}

QSet<QString> names(const QStringList& list)
{
    QSet<QString> set;
    for (const QString& name : list)
        set.insert(db::Schema::normalName(name));
    return set;
}

// Keeps the entries whose table the data folder holds.
QList<ArchiveEntry> held(db::Connection& connection, const QList<ArchiveEntry>& list)
{
    QList<ArchiveEntry> kept;
    for (const ArchiveEntry& e : list)
        if (connection.hasTable(e.table))
            kept.append(e);
    return kept;
}


// The file of the set named `name` in `folder`: names are compared without regard to case, as
// the lists spell some tables differently. Empty when there is none.
QString setFile(const QDir& folder, const QString& name)
{
    const QStringList found = folder.entryList({name}, QDir::Files, QDir::Name);
    return found.isEmpty() ? QString() : folder.filePath(found.first());
}

// The files of a source folder by their names without regard to case, listed once and again
// after each disk prompt (a new disk holds other files).
class SetFolder {
public:
    explicit SetFolder(const QDir& folder) : folder_(folder) { relist(); }

    void relist()
    {
        files_.clear();
        // In name order, so that of two names equal without case the first is found, as setFile finds it.
        const QStringList found = folder_.entryList(QDir::Files, QDir::Name);
        for (const QString& name : found)
            files_.try_emplace(name.toCaseFolded(), name);
    }
    // As setFile.
    QString file(const QString& name) const
    {
        const auto found = files_.find(name.toCaseFolded());
        return found == files_.end() ? QString() : folder_.filePath(found->second);
    }

private:
    QDir folder_;
    std::map<QString, QString> files_;
};

ArchiveResult failed(const QString& file, const QString& reason, bool cancelled = false)
{
    ArchiveResult result;
    result.failedFile = file;
    result.reason = reason;
    result.cancelled = cancelled;
    return result;
}

} // namespace

QList<ArchiveEntry> unlistedTables(db::Connection& connection)
{
    const QSet<QString> listed = names(kBackupAlways + kBackupJobCosting + kRestoreAlways + kRestoreJobCosting
                                       + QStringList{"CBInvRecTr", "TSLedger", "YUXPlant", "PltLedger"});
    QList<ArchiveEntry> list;
    for (const db::TableDef* table : db::Schema::instance().tables()) {
        if (listed.contains(table->name) || table->module == db::module::Companion || isWorkTable(*table)
            || !connection.hasTable(table->name))
            continue;
        list.append({table->name, QFileInfo(table->fileName).completeBaseName() + QStringLiteral(".db")});
    }
    return list;
}

QList<ArchiveEntry> backupList(db::Connection& connection)
{
    QList<ArchiveEntry> list;
    addAll(list, kBackupAlways);
    if (connection.hasTable(QStringLiteral("CBInvRecTr.dbf")))
        list.append(entry(QStringLiteral("CBInvRecTr")));
    const bool jobCosting = connection.hasTable(QStringLiteral("Timcode.dbf"));
    if (jobCosting)
        list.append(entry(QStringLiteral("TSLedger")));
    if (jobCosting && connection.hasTable(QStringLiteral("YUXPlant.dbf")))
        addAll(list, {"YUXPlant", "PltLedger"});
    if (jobCosting)
        addAll(list, kBackupJobCosting);
    return held(connection, list + unlistedTables(connection));
}

QList<ArchiveEntry> restoreList(db::Connection& connection)
{
    QList<ArchiveEntry> list;
    addAll(list, kRestoreAlways);
    const bool timeCodes = connection.hasTable(QStringLiteral("TimCode.dbf"));
    const bool timeLedger = timeCodes && connection.hasTable(QStringLiteral("TSLedger.dbf"));
    if (timeCodes)
        list.append(entry(QStringLiteral("TimCode")));
    if (timeLedger)
        list.append(entry(QStringLiteral("TSLedger")));
    if (timeLedger && connection.hasTable(QStringLiteral("YUXPLant.dbf")))
        addAll(list, {"YUXPlant", "PltLedger"});
    if (timeLedger)
        addAll(list, kRestoreJobCosting);
    return held(connection, list + unlistedTables(connection));
}

qint64 volumeFreeSpace(const QString& folder)
{
    QStorageInfo volume(folder);
    if (!volume.isValid() || !volume.isReady())
        return -1;
    return volume.bytesAvailable();
}

ArchiveResult backUp(db::Connection& connection, const QString& target, int firstDisk, const ArchiveSteps& steps)
{
    const QList<ArchiveEntry> list = backupList(connection);
    const QDir targetDir(target);
    const auto freeSpace = [&] { return steps.freeSpace ? steps.freeSpace(target) : volumeFreeSpace(target); };
    int disk = firstDisk;
    qint64 capacity = freeSpace();
    qint64 total = 0;
    // Every table is read at one moment, whatever other workstations post meanwhile; a table
    // held exclusively elsewhere (being restored or packed) is not copied half way, so the moment
    // is taken while none is, all of them locked at once.
    std::unique_ptr<db::ReadSnapshot> snapshot;
    QHash<QString, QList<QPair<QString, QStringList>>> indexes;
    {
        QStringList tables;
        for (const ArchiveEntry& e : list)
            tables.append(e.table);
        qsizetype refused = -1;
        std::optional<db::TableLocks> locks;
        try {
            locks.emplace(connection, tables, false, refused);
        } catch (const db::Error& e) {
            return failed(refused >= 0 ? list.at(refused).file : QString(), e.message());
        }
        try {
            snapshot = std::make_unique<db::ReadSnapshot>(connection);
            indexes = db::tableFileIndexes(connection);
        } catch (const db::Error& e) {
            return failed(QString(), e.message());
        }
    }
    // Each file is written once, straight into the target under a name of this run's own (so
    // that another backup into the same folder at the same time keeps apart), and given its
    // name once whole on the disk: the files of a disk are synced together, before it is
    // changed and at the end, and only then renamed.
    const QString partial = QStringLiteral(".partial-%1-%2")
                                .arg(QCoreApplication::applicationPid())
                                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    struct Pending {
        QString written;
        QString copy;
        QString file;
    };
    std::vector<Pending> pending;
    const auto dropPending = [&] {
        for (const Pending& p : pending)
            QFile::remove(p.written);
        pending.clear();
    };
    // The files written on this disk whole on it, under their names.
    const auto settle = [&]() -> std::optional<ArchiveResult> {
        QStringList files;
        for (const Pending& p : pending)
            files.append(p.written);
        QString reason;
        if (const qsizetype notSynced = db::syncTableFiles(files, reason); notSynced >= 0) {
            const QString file = pending[std::size_t(notSynced)].file;
            dropPending();
            return failed(file, reason);
        }
        for (std::size_t i = 0; i < pending.size(); ++i) {
            const Pending& p = pending[i];
            const QString now = setFile(targetDir, p.file);
            if (!now.isEmpty() && QFileInfo::exists(now) && !QFile::remove(now)) {
                const ArchiveResult failure = failed(p.file, QStringLiteral("The file %1 cannot be replaced.").arg(p.copy));
                pending.erase(pending.begin(), pending.begin() + qsizetype(i));
                dropPending();
                return failure;
            }
            QFile written(p.written);
            if (!written.rename(p.copy)) {
                const ArchiveResult failure = failed(p.file, written.errorString());
                pending.erase(pending.begin(), pending.begin() + qsizetype(i));
                dropPending();
                return failure;
            }
        }
        pending.clear();
        return std::nullopt;
    };
    const db::TableFileWriting writing{&indexes, false};
    for (int i = 0; i < list.size(); ++i) {
        const ArchiveEntry& e = list.at(i);
        if (steps.progress)
            steps.progress(e.file, i);
        const QString copy = targetDir.filePath(e.file);
        // Written on this disk; `fits` whether it fitted the space left there (a write that
        // filled the disk did not).
        const auto write = [&](QString& written, bool& fits, bool freshDisk) -> std::optional<ArchiveResult> {
            written = copy + partial;
            try {
                db::exportTable(connection, e.table, written, writing);
            } catch (const db::Error& err) {
                const qint64 left = freeSpace();
                QFile::remove(written);
                if (freshDisk || err.kind() != db::ErrorKind::Io || left < 0 || left >= kFullDisk) {
                    dropPending();
                    return failed(e.file, err.message());
                }
                fits = false;
                return std::nullopt;
            }
            const qint64 size = QFileInfo(written).size();
            total += size;
            fits = total <= capacity;
            if (!fits)
                total = size;
            return std::nullopt;
        };
        QString written;
        bool fits = true;
        if (auto failure = write(written, fits, false))
            return *failure;
        const QString earlier = setFile(targetDir, e.file);
        if (!fits) {
            QFile::remove(written);
            if (!earlier.isEmpty())
                QFile::remove(earlier);
            if (auto failure = settle())
                return *failure;
            if (!steps.replaceDisk || !steps.replaceDisk(disk, disk + 1))
                return failed(e.file, QString(), true);
            ++disk;
            capacity = freeSpace();
            total = 0;
            if (auto failure = write(written, fits, true))
                return *failure;
        }
        pending.push_back({written, copy, e.file});
    }
    if (auto failure = settle())
        return *failure;
    ArchiveResult result;
    result.ok = true;
    return result;
}

ArchiveResult restore(db::Connection& connection, const QString& source, const ArchiveSteps& steps)
{
    const QList<ArchiveEntry> list = restoreList(connection);
    const QDir sourceDir(source);
    // Nobody may have a listed table open while its rows are replaced; the locks go with the run.
    std::optional<db::TableLocks> locks;
    {
        QStringList tables;
        for (const ArchiveEntry& e : list)
            tables.append(e.table);
        qsizetype refused = -1;
        try {
            locks.emplace(connection, tables, true, refused);
        } catch (const db::Error& err) {
            ArchiveResult result = failed(refused >= 0 ? list.at(refused).file : QString(), err.message());
            if (err.kind() == db::ErrorKind::Exclusive) {
                result.inUse = true;
                try {
                    result.workstations = db::dataHolders(connection);
                } catch (const db::Error&) {
                    // Who they are is only said when the server can tell.
                }
            }
            return result;
        }
    }
    // Each file is found, checked and read into one transaction: a file unreadable or refused
    // leaves every table as it was; a file the set lacks is passed over.
    QStringList missing;
    SetFolder sourceFiles(sourceDir);
    try {
        db::Transaction transaction(connection);
        for (int i = 0; i < list.size(); ++i) {
            const ArchiveEntry& e = list.at(i);
            if (steps.progress)
                steps.progress(e.file, i);
            QString path = sourceFiles.file(e.file);
            if (path.isEmpty()) {
                if (!steps.insertDisk || !steps.insertDisk(sourceDir.filePath(e.file)))
                    return failed(e.file, QString(), true);
                sourceFiles.relist();
                path = sourceFiles.file(e.file);
                if (path.isEmpty()) {
                    missing.append(e.file);
                    continue;
                }
            }
            try {
                db::checkTableFile(path, e.table);
                db::importTable(connection, e.table, path);
            } catch (const db::Error& err) {
                return failed(e.file, err.message());
            }
        }
        transaction.commit();
    } catch (const db::Error& err) {
        return failed(QString(), err.message());
    }
    ArchiveResult result;
    result.ok = true;
    result.missing = missing;
    QSet<QString> restored;
    for (const ArchiveEntry& e : list)
        restored.insert(e.table);
    const QStringList files = sourceDir.entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        const db::TableDef* table = db::Schema::instance().find(QFileInfo(file).completeBaseName());
        if (table && table->name != kKeptByFolder && !restored.contains(table->name))
            result.leftOut.append(QFileInfo(file).completeBaseName());
    }
    return result;
}

} // namespace maintenance
