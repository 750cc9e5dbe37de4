// The invoice line text file.
#include "layouts/InvoiceLineText.h"

#include <QDir>

#include "platform/ini/IniFile.h"

namespace layouts {

namespace {

QString countKey(int lineNo)
{
    return QString::number(lineNo) + QStringLiteral("Lines");
}

QString itemKey(int lineNo, int item)
{
    return QString::number(lineNo) + QStringLiteral(".") + QString::number(item);
}

QString oldItemKey(int lineNo, int item)
{
    return QString::number(lineNo) + QStringLiteral("0") + QString::number(item);
}

// Deletes the keys of line `lineNo`'s text: its count, the items it counts (under the key form
// it was written in) and the single key. Whether anything was there.
bool deleteLineKeys(ini::IniFile& ini, const QString& invoiceNo, int lineNo)
{
    bool removed = false;
    const auto drop = [&](const QString& key) {
        if (ini.valueExists(invoiceNo, key)) {
            ini.deleteKey(invoiceNo, key);
            removed = true;
        }
    };
    const int count = ini.readString(invoiceNo, countKey(lineNo)).trimmed().toInt();
    const bool newKeys = ini.valueExists(invoiceNo, itemKey(lineNo, 0));
    for (int i = 0; i < count; ++i)
        drop(newKeys ? itemKey(lineNo, i) : oldItemKey(lineNo, i));
    // New keys beyond the count, left by a longer text before this was tidied.
    for (int i = count; ini.valueExists(invoiceNo, itemKey(lineNo, i)); ++i)
        drop(itemKey(lineNo, i));
    drop(countKey(lineNo));
    drop(QString::number(lineNo));
    return removed;
}

} // namespace

QString lineTextFile(const QString& dataFolder, int coyCode)
{
    return QDir(dataFolder).filePath(QStringLiteral("InvTxt") + QString::number(coyCode) + QStringLiteral(".ini"));
}

QStringList readLineText(const QString& file, const QString& invoiceNo, int lineNo)
{
    return readLineText(ini::IniFile(file), invoiceNo, lineNo);
}

QStringList readLineText(const ini::IniFile& ini, const QString& invoiceNo, int lineNo)
{
    bool ok = false;
    const int count = ini.readString(invoiceNo, countKey(lineNo)).trimmed().toInt(&ok);
    QStringList lines;
    if (!ok || count == 0) {
        lines << ini.readString(invoiceNo, QString::number(lineNo));
        return lines;
    }
    // A text saved by this system has its first line under the new key; an older one has not.
    const bool newKeys = ini.valueExists(invoiceNo, itemKey(lineNo, 0));
    for (int i = 0; i < count; ++i)
        lines << ini.readString(invoiceNo, newKeys ? itemKey(lineNo, i) : oldItemKey(lineNo, i));
    return lines;
}

void writeLineText(const QString& file, const QString& invoiceNo, int lineNo, const QStringList& lines)
{
    ini::IniFile ini(file);
    deleteLineKeys(ini, invoiceNo, lineNo);
    ini.writeInteger(invoiceNo, countKey(lineNo), int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        ini.writeString(invoiceNo, itemKey(lineNo, i), lines.at(i));
    ini.save();
}

void writeSingleLineTexts(const QString& file, const QString& invoiceNo, const QMap<int, QString>& texts)
{
    ini::IniFile ini(file);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        ini.writeString(invoiceNo, QString::number(it.key()), it.value());
    ini.save();
}

void removeLineText(const QString& file, const QString& invoiceNo, int lineNo)
{
    ini::IniFile ini(file);
    if (deleteLineKeys(ini, invoiceNo, lineNo))
        ini.save();
}

} // namespace layouts
