// dBase table files: header, field descriptors and fixed-width records.
#include "platform/db/DbaseFile.h"

#include <cmath>

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include "platform/ini/CodePage.h"

namespace db {

namespace {

// The file starts with 32 fixed bytes, then one 32-byte descriptor per field, then the terminator;
// the records follow as plain bytes with no separators, so each offset below depends on these
// sizes.
constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr char kTerminator = 0x0D;
constexpr char kEndOfFile = 0x1A;

// The code page that a table's language driver byte (byte 29 of its header) declares.
const char* codePageOf(quint8 driver)
{
    // The names returned are string literals, so codePage_ can keep the bare pointer without
    // owning it.
    switch (driver) {
    case 0x01: case 0x09: case 0x0B: case 0x0D: case 0x0F: case 0x11: case 0x15: case 0x18: case 0x19: case 0x1B:
        return "CP437";
    case 0x02: case 0x0A: case 0x0E: case 0x10: case 0x12: case 0x14: case 0x16: case 0x1A: case 0x1D: case 0x25:
    case 0x37:
        return "CP850";
    case 0x04: return "MACINTOSH";
    case 0x08: case 0x17: case 0x66: return "CP865";
    case 0x13: case 0x7B: return "CP932";
    case 0x1C: return "CP863";
    case 0x1F: case 0x22: case 0x23: case 0x40: case 0x64: return "CP852";
    case 0x24: return "CP860";
    case 0x26: case 0x65: return "CP866";
    case 0x4D: case 0x7A: return "CP936";
    case 0x4E: case 0x79: return "CP949";
    case 0x4F: case 0x78: return "CP950";
    case 0x50: case 0x7C: return "CP874";
    case 0x67: return "CP861";
    case 0x6A: return "CP737";
    case 0x6B: return "CP857";
    case 0x7D: return "CP1255";
    case 0x7E: return "CP1256";
    case 0x96: return "MAC-CYRILLIC";
    case 0x97: return "MAC-CENTRALEUROPE";
    case 0xC8: return "CP1250";
    case 0xC9: return "CP1251";
    case 0xCA: return "CP1254";
    case 0xCB: return "CP1253";
    case 0xCC: return "CP1257";
    default: return "CP1252";  // none declared (0), Windows ANSI (0x03, 0x57 to 0x59), or unknown
    }
}

// A number right-aligned in its field with its decimals; stars when it does not fit.
QByteArray numberField(double value, const DbaseField& f)
{
    QByteArray text = QByteArray::number(value, 'f', f.decimals);
    // A small negative rounds to a negative zero: -0.004 with two decimals gives "-0.00", where
    // the zeros are all but two of the five characters, so the sign is dropped and "0.00" is
    // stored.
    if (text == "-0" || (text.startsWith("-0.") && text.count('0') == text.size() - 2))
        text.remove(0, 1);
    // Cutting digits would store a different number: 1234.5 with two decimals is "1234.50", seven
    // characters, so a field of five gets "*****".
    if (text.size() > f.length)
        return QByteArray(f.length, '*');
    return QByteArray(f.length - text.size(), ' ') + text;
}

// Returns exactly f.length bytes whatever the value, because readers find a field only by adding
// up the widths before it.
QByteArray fieldBytes(const QVariant& value, const DbaseField& f, const char* codePage)
{
    QByteArray bytes;
    if (!value.isValid() || value.isNull())
        return QByteArray(f.length, ' ');
    switch (f.type) {
    case 'N':
    case 'F':
        return numberField(value.toDouble(), f);
    case 'D': {
        const QDate d = value.toDate();
        // An invalid date leaves the bytes empty, and the padding below turns that into a blank
        // field.
        bytes = d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray();
        break;
    }
    case 'L':
        bytes = value.toBool() ? "T" : "F";
        break;
    case 'C':
        bytes = ini::encodeText(value.toString(), codePage);
        break;
    default:
        break;
    }
    bytes.truncate(f.length);
    return bytes + QByteArray(f.length - bytes.size(), ' ');
}

// Reverses fieldBytes(). A blank number comes back as a null value, not 0, so writing it again
// leaves it blank.
QVariant fieldValue(const QByteArray& bytes, const DbaseField& f, const char* codePage)
{
    const QByteArray t = bytes.trimmed();
    switch (f.type) {
    case 'N':
    case 'F':
        return t.isEmpty() ? QVariant() : QVariant(t.toDouble());
    case 'D':
        return QDate::fromString(QString::fromLatin1(t), QStringLiteral("yyyyMMdd"));
    case 'L':
        return t == "T" || t == "t" || t == "Y" || t == "y";
    default:
        // Text is decoded from the untrimmed bytes and trimmed afterwards, at both ends.
        return ini::decodeText(bytes, codePage).trimmed();
    }
}

} // namespace

// The fields are cleared first and stay empty on each failure, which is how write() knows there is
// no layout to use.
bool DbaseFile::readLayout(const QString& path)
{
    fields_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = file.errorString();
        return false;
    }
    const QByteArray head = file.read(kHeaderSize);
    if (head.size() < kHeaderSize) {
        error_ = QStringLiteral("not a table file");
        return false;
    }
    codePage_ = codePageOf(quint8(head.at(29)));
    const int headerLength = qFromLittleEndian<quint16>(head.constData() + 8);
    recordLength_ = qFromLittleEndian<quint16>(head.constData() + 10);
    // The smallest header is the fixed part plus a terminator; this also keeps the length of the
    // next read from going negative.
    if (headerLength < kHeaderSize + 1) {
        error_ = QStringLiteral("not a table file");
        return false;
    }
    // The whole declared header is kept as bytes, since write() puts it back with only the date
    // and row count changed.
    header_ = head + file.read(headerLength - kHeaderSize);
    // Starts at 1 for the deletion mark that leads each record: fields of 10 and 8 bytes make a
    // record of 19.
    int width = 1;
    for (int at = kHeaderSize; at + kDescriptorSize <= header_.size() && header_.at(at) != kTerminator;
         at += kDescriptorSize) {
        const QByteArray d = header_.mid(at, kDescriptorSize);
        DbaseField f;
        // Going through constData() ends the name at its first zero byte, dropping the padding of
        // the 11-byte slot.
        f.name = QString::fromLatin1(d.left(11).constData()).toUpper();
        f.type = d.at(11);
        // Read as unsigned, since a length of 200 would be negative in a signed char.
        f.length = quint8(d.at(16));
        f.decimals = quint8(d.at(17));
        width += f.length;
        fields_ << f;
    }
    // The widths must add up to the declared record length, or each field would be cut from the
    // wrong place.
    if (fields_.isEmpty() || width != recordLength_) {
        error_ = QStringLiteral("not a table file");
        fields_.clear();
        return false;
    }
    return true;
}

bool DbaseFile::hasField(const QString& name) const
{
    for (const DbaseField& f : fields_)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Replaces the layout held with that of `path`, so a later write() uses this one.
bool DbaseFile::readRows(const QString& path, QList<QVariantMap>& rows)
{
    if (!readLayout(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = file.errorString();
        return false;
    }
    const quint32 count = qFromLittleEndian<quint32>(header_.constData() + 4);
    file.seek(header_.size());
    rows.clear();
    for (quint32 i = 0; i < count; ++i) {
        const QByteArray record = file.read(recordLength_);
        // The rows read before the cut stay in `rows` even though the result is false.
        if (record.size() < recordLength_) {
            error_ = QStringLiteral("the table file is cut short");
            return false;
        }
        // A star in the first byte marks a deleted record, so fewer rows than the header's count
        // may come back.
        if (record.at(0) == '*')
            continue;
        QVariantMap row;
        int at = 1;
        for (const DbaseField& f : std::as_const(fields_)) {
            row.insert(f.name, fieldValue(record.mid(at, f.length), f, codePage_));
            at += f.length;
        }
        rows << row;
    }
    return true;
}

bool DbaseFile::write(const QString& path, const QList<QVariantMap>& rows, const QDate& today)
{
    if (fields_.isEmpty()) {
        error_ = QStringLiteral("no table layout");
        return false;
    }
    // Changes go into a copy, leaving header_ as read for further writes.
    QByteArray head = header_;
    // The year is one byte counted from 1900: 2024 is stored as 124.
    head[1] = char(today.year() - 1900);
    head[2] = char(today.month());
    head[3] = char(today.day());
    qToLittleEndian<quint32>(quint32(rows.size()), head.data() + 4);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error_ = file.errorString();
        return false;
    }
    // Single writes go unchecked because QSaveFile remembers a failed one and commit() then
    // returns false.
    file.write(head);
    for (const QVariantMap& row : rows) {
        QByteArray record(1, ' ');
        for (const DbaseField& f : std::as_const(fields_)) {
            // Stays invalid when the row has no such field, which fieldBytes() writes as blanks.
            // Of keys differing only in case, the last in map order wins.
            QVariant value;
            for (auto it = row.constBegin(); it != row.constEnd(); ++it)
                if (it.key().compare(f.name, Qt::CaseInsensitive) == 0)
                    value = it.value();
            record += fieldBytes(value, f, codePage_);
        }
        file.write(record);
    }
    file.write(QByteArray(1, kEndOfFile));
    if (!file.commit()) {
        error_ = file.errorString();
        return false;
    }
    return true;
}

} // namespace db
