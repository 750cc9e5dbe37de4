// Reading and writing ini files the way the workstation's Windows programs wrote them.
#include "platform/ini/IniFile.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThread>

#include "platform/ini/CodePage.h"

namespace ini {

namespace {

bool isSectionLine(const QString& trimmed)
{
    return trimmed.startsWith(u'[') && trimmed.contains(u']');
}

// A key line holds "=" after a non-empty key; other lines (comments, blanks) are kept verbatim.
bool splitKeyLine(const QString& line, QString& key, QString& value)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
        return false;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    if (key.isEmpty())
        return false;
    value = line.mid(eq + 1).trimmed();
    return true;
}

// How long a save waits for the lock: one holder that keeps it this long is busy elsewhere (a save
// holds it for milliseconds), and however many saves come first, the wait ends after the second
// bound. Between tries a few milliseconds pass, a different few for each save, so that saves
// waiting together take turns.
constexpr int kHeldTooLongMs = 3000;
constexpr int kLockWaitMs = 20000;
constexpr int kRetryMs = 4;
constexpr int kRetrySpreadMs = 12;
// A lock file is made and its holder written in it at once: one without a holder that is older
// than this was left by a save that died in between, and holds nothing.
constexpr int kHolderWrittenMs = 2000;

// Who holds a lock file, as far as the file tells: its text (a holder written by QLockFile starts
// with the process number) and when it was made.
struct LockHolder {
    QByteArray text;
    QDateTime made;
    bool operator==(const LockHolder&) const = default;
};

std::optional<LockHolder> lockHolder(const QString& lockPath)
{
    QFile file(lockPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return LockHolder{file.read(256), QFileInfo(lockPath).lastModified()};
}

// A lock file without a holder in it: empty, or not starting with a process number.
bool withoutHolder(const LockHolder& holder)
{
    bool number = false;
    const qint64 pid = holder.text.left(holder.text.indexOf('\n')).trimmed().toLongLong(&number);
    return !number || pid <= 0;
}

// Removes a lock file left without a holder, when it is still the one that was read: under a lock
// of its own, as QLockFile removes a stale lock, so that two saves never remove a new lock that
// another one made meanwhile.
void removeLeftLock(const QString& lockPath, const LockHolder& left)
{
    QLockFile removing(lockPath + QStringLiteral(".rmlock"));
    if (!removing.tryLock(0))
        return;
    if (lockHolder(lockPath) == left)
        QFile::remove(lockPath);
}

// Takes `lock` (the lock file of `path`); throws IniBusy when another save keeps it, or the
// wait ends, and std::runtime_error when the lock file cannot be made.
void takeLock(QLockFile& lock, const QString& lockPath, const QString& path)
{
    QElapsedTimer waited;
    waited.start();
    QElapsedTimer heldFor;
    std::optional<LockHolder> holder;
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError)
            throw std::runtime_error(QStringLiteral("Cannot write %1: its lock file cannot be made.")
                                         .arg(QDir::toNativeSeparators(path))
                                         .toStdString());
        const std::optional<LockHolder> now = lockHolder(lockPath);
        if (!holder || now != holder) {
            holder = now;
            heldFor.start();
        }
        // Its age by its time stamp, or by how long it has been seen here when the folder's clock
        // is behind.
        if (now && withoutHolder(*now)
            && std::max(now->made.msecsTo(QDateTime::currentDateTime()), heldFor.elapsed()) > kHolderWrittenMs) {
            removeLeftLock(lockPath, *now);
            continue;
        }
        if (heldFor.elapsed() > kHeldTooLongMs || waited.elapsed() > kLockWaitMs)
            throw IniBusy(QStringLiteral("%1 is busy: another workstation is saving it. Try again in a moment.")
                              .arg(QDir::toNativeSeparators(path))
                              .toStdString());
        QThread::msleep(kRetryMs + QRandomGenerator::global()->bounded(kRetrySpreadMs));
    }
}

bool looksQuoted(const QString& value)
{
    return value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
}

// Blanks at either end would be lost on reading, and a value that is itself in quotes would lose
// them: both are written inside a pair of quotes.
bool needsQuotes(const QString& value)
{
    return (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace())) || looksQuoted(value);
}

// A line break inside a value would turn the rest into keys of its own when read back.
QString stored(QString value)
{
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return needsQuotes(value) ? u'"' + value + u'"' : value;
}

// The value of a stored one: the quotes that stored() adds are taken off. Other quoted values
// (a quoted word written by hand) read as they always did.
QString unquoted(const QString& value)
{
    if (looksQuoted(value)) {
        const QString inner = value.mid(1, value.size() - 2);
        if (needsQuotes(inner))
            return inner;
    }
    return value;
}

} // namespace

IniFile::IniFile(const QString& path) : path_(path)
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    exists_ = true;
    const QString text = decodeText(file.readAll());
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the final line break ends the last line, it opens no new one
    Section* current = nullptr;
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (isSectionLine(trimmed)) {
            sections_.append(Section{trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed(), {}});
            current = &sections_.last();
            continue;
        }
        QString key;
        QString value;
        if (current == nullptr)
            leading_.append(line);
        else if (splitKeyLine(line, key, value))
            current->entries.append(Entry{key, value});
        else
            current->entries.append(Entry{QString(), line});  // comment or blank line, kept as it was
    }
}

QString IniFile::path() const
{
    return path_;
}

bool IniFile::exists() const
{
    return exists_ || QFileInfo::exists(path_);
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    for (Section& s : sections_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& s : sections_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (!e.key.isEmpty() && e.key.compare(key, Qt::CaseInsensitive) == 0)
                return unquoted(e.value);
    return def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    const QString text = readString(section, key).trimmed();
    bool ok = false;
    int value = 0;
    if (text.startsWith(u'$'))
        value = text.mid(1).toInt(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else
        value = text.toInt(&ok, 10);
    return ok ? value : def;
}

double IniFile::readFloat(const QString& section, const QString& key, double def) const
{
    QString text = readString(section, key).trimmed();
    // Files written on a machine whose decimal separator is a comma hold "12,5".
    if (!text.contains(u'.') && text.count(u',') == 1)
        text.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? value : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    changed_ = true;
    Section* s = findSection(section);
    if (s == nullptr) {
        sections_.append(Section{section, {}});
        s = &sections_.last();
    }
    qsizetype lastKey = -1;
    for (qsizetype i = 0; i < s->entries.size(); ++i) {
        Entry& e = s->entries[i];
        if (e.key.isEmpty())
            continue;
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = stored(value);
            return;
        }
        lastKey = i;
    }
    // After the section's last key, so blank lines between sections stay between sections.
    s->entries.insert(lastKey + 1, Entry{key, stored(value)});
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeFloat(const QString& section, const QString& key, double value)
{
    writeString(section, key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (!e.key.isEmpty() && e.key.compare(key, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section& s : sections_)
        names.append(s.name);
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (!e.key.isEmpty())
                names.append(e.key);
    return names;
}

void IniFile::eraseSection(const QString& section)
{
    if (sections_.removeIf([&](const Section& s) { return s.name.compare(section, Qt::CaseInsensitive) == 0; }) > 0)
        changed_ = true;
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    if (Section* s = findSection(section))
        if (s->entries.removeIf([&](const Entry& e) {
                return !e.key.isEmpty() && e.key.compare(key, Qt::CaseInsensitive) == 0;
            }) > 0)
            changed_ = true;
}

void IniFile::save() const
{
    QString text;
    for (const QString& line : leading_)
        text += line + u'\n';
    for (const Section& s : sections_) {
        text += u'[' + s.name + QStringLiteral("]\n");
        for (const Entry& e : s.entries)
            text += (e.key.isEmpty() ? e.value : e.key + u'=' + e.value) + u'\n';
    }
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath()))
        throw std::runtime_error(QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()).toStdString());
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(path_, file.errorString()).toStdString());
    file.write(text.toUtf8());
    if (!file.commit())
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(path_, file.errorString()).toStdString());
}

void IniFile::edit(const QString& path, const std::function<void(IniFile&)>& change)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw std::runtime_error(QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()).toStdString());
    const QString lockPath = path + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    takeLock(lock, lockPath, path);
    IniFile file(path);
    change(file);
    if (file.changed_)
        file.save();
}

} // namespace ini
