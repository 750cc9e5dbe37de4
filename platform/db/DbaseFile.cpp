// dBase table files: header, field descriptors and fixed-width records.
#include "platform/db/DbaseFile.h"

#include <cmath>

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include "platform/ini/CodePage.h"

namespace db {

namespace {

constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr char kTerminator = 0x0D;
constexpr char kEndOfFile = 0x1A;

// A number right-aligned in its field with its decimals; stars when it does not fit.
QByteArray numberField(double value, const DbaseField& f)
{
    QByteArray text = QByteArray::number(value, 'f', f.decimals);
    if (text == "-0" || (text.startsWith("-0.") && text.count('0') == text.size() - 2))
        text.remove(0, 1);
    if (text.size() > f.length)
        return QByteArray(f.length, '*');
    return QByteArray(f.length - text.size(), ' ') + text;
}

QByteArray fieldBytes(const QVariant& value, const DbaseField& f)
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
        bytes = d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray();
        break;
    }
    case 'L':
        bytes = value.toBool() ? "T" : "F";
        break;
    case 'C':
        bytes = ini::encodeWindowsText(value.toString());
        break;
    default:
        break;
    }
    bytes.truncate(f.length);
    return bytes + QByteArray(f.length - bytes.size(), ' ');
}

QVariant fieldValue(const QByteArray& bytes, const DbaseField& f)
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
        return ini::decodeWindowsText(bytes).trimmed();
    }
}

} // namespace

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
    const int headerLength = qFromLittleEndian<quint16>(head.constData() + 8);
    recordLength_ = qFromLittleEndian<quint16>(head.constData() + 10);
    if (headerLength < kHeaderSize + 1) {
        error_ = QStringLiteral("not a table file");
        return false;
    }
    header_ = head + file.read(headerLength - kHeaderSize);
    int width = 1;
    for (int at = kHeaderSize; at + kDescriptorSize <= header_.size() && header_.at(at) != kTerminator;
         at += kDescriptorSize) {
        const QByteArray d = header_.mid(at, kDescriptorSize);
        DbaseField f;
        f.name = QString::fromLatin1(d.left(11).constData()).toUpper();
        f.type = d.at(11);
        f.length = quint8(d.at(16));
        f.decimals = quint8(d.at(17));
        width += f.length;
        fields_ << f;
    }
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
        if (record.size() < recordLength_) {
            error_ = QStringLiteral("the table file is cut short");
            return false;
        }
        if (record.at(0) == '*')
            continue;
        QVariantMap row;
        int at = 1;
        for (const DbaseField& f : std::as_const(fields_)) {
            row.insert(f.name, fieldValue(record.mid(at, f.length), f));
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
    QByteArray head = header_;
    head[1] = char(today.year() - 1900);
    head[2] = char(today.month());
    head[3] = char(today.day());
    qToLittleEndian<quint32>(quint32(rows.size()), head.data() + 4);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error_ = file.errorString();
        return false;
    }
    file.write(head);
    for (const QVariantMap& row : rows) {
        QByteArray record(1, ' ');
        for (const DbaseField& f : std::as_const(fields_)) {
            QVariant value;
            for (auto it = row.constBegin(); it != row.constEnd(); ++it)
                if (it.key().compare(f.name, Qt::CaseInsensitive) == 0)
                    value = it.value();
            record += fieldBytes(value, f);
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
