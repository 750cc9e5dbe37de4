// The invoice line text file.
#include "layouts/InvoiceLineText.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <QDir>
#include <QFileInfo>

#include "platform/ini/IniFile.h"

namespace layouts {

namespace {

const QString kCountSuffix = QStringLiteral("Lines");

QString singleKey(int lineNo)
{
    return QString::number(lineNo);
}

QString countKey(int lineNo)
{
    return QString::number(lineNo) + kCountSuffix;
}

QString itemKey(int lineNo, int item)
{
    return QString::number(lineNo) + u'0' + QString::number(item);
}

// Text line `item` as earlier versions of this system wrote it.
QString dottedKey(int lineNo, int item)
{
    return QString::number(lineNo) + u'.' + QString::number(item);
}

bool allDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The item number that `rest` (a key after its line's prefix) names, as items are written:
// decimal without leading zeros.
std::optional<int> itemNumber(QStringView rest)
{
    if (!allDigits(rest) || (rest.size() > 1 && rest.front() == u'0'))
        return std::nullopt;
    bool ok = false;
    const int item = rest.toInt(&ok);
    return ok ? std::optional<int>(item) : std::nullopt;
}

bool dotted(const ini::IniFile& ini, const QString& section, int lineNo)
{
    return ini.valueExists(section, dottedKey(lineNo, 0));
}

// The text lines the section holds for line `lineNo`: one past its last item key present.
int linesHeld(const ini::IniFile& ini, const QString& section, int lineNo)
{
    const QString prefix = QString::number(lineNo) + (dotted(ini, section, lineNo) ? u'.' : u'0');
    int held = 0;
    for (const QString& key : ini.keys(section)) {
        if (!key.startsWith(prefix))
            continue;
        if (const std::optional<int> item = itemNumber(QStringView(key).mid(prefix.size())); item && *item >= held)
            held = *item + 1;
    }
    return held;
}

// The count key of line `lineNo` as the readers take it; `present` says whether it is a number.
// A count above what the section could hold (more lines than it has keys, and beyond the last
// text line there: a damaged or half-copied file) is no count to read by: the lines the section
// holds are read, and `written` (when given) keeps the count as written.
int countOf(const ini::IniFile& ini, const QString& section, int lineNo, bool* present = nullptr, int* written = nullptr)
{
    bool ok = false;
    int count = ini.readString(section, countKey(lineNo)).trimmed().toInt(&ok);
    if (present)
        *present = ok;
    if (!ok)
        return 0;
    if (written)
        *written = count;
    if (count > ini.keys(section).size())
        count = std::min(count, linesHeld(ini, section, lineNo));
    return count;
}

// A line whose text is read from keys L + "0" + i, i < count.
struct Block {
    int lineNo;
    int count;
};

QList<Block> numberedTexts(const ini::IniFile& ini, const QString& section)
{
    QList<Block> found;
    for (const QString& key : ini.keys(section)) {
        if (!key.endsWith(kCountSuffix, Qt::CaseInsensitive))
            continue;
        const QStringView number = QStringView(key).chopped(kCountSuffix.size());
        bool ok = false;
        const int lineNo = number.toInt(&ok);
        if (!allDigits(number) || !ok)
            continue;
        const int count = countOf(ini, section, lineNo);
        if (count > 0 && !dotted(ini, section, lineNo))
            found.append(Block{lineNo, count});
    }
    return found;
}

bool holds(const Block& block, const QString& key)
{
    const QString prefix = QString::number(block.lineNo) + u'0';
    if (!key.startsWith(prefix))
        return false;
    const std::optional<int> item = itemNumber(QStringView(key).mid(prefix.size()));
    return item && *item < block.count;
}

// The line, other than `lineNo`, whose numbered text reads `key`.
std::optional<int> otherHolder(const QList<Block>& blocks, const QString& key, int lineNo)
{
    for (const Block& b : blocks)
        if (b.lineNo != lineNo && holds(b, key))
            return b.lineNo;
    return std::nullopt;
}

// Deletes line `lineNo`'s keys that no other line's numbered text reads: its count, its text
// lines in either key form, its single key.
void dropLine(ini::IniFile& ini, const QString& section, int lineNo, const QList<Block>& blocks)
{
    const Block own{lineNo, dotted(ini, section, lineNo) ? 0 : countOf(ini, section, lineNo)};
    const QString dotPrefix = QString::number(lineNo) + u'.';
    for (const QString& key : ini.keys(section)) {
        const bool dottedItem = key.startsWith(dotPrefix) && itemNumber(QStringView(key).mid(dotPrefix.size()));
        if (dottedItem || (holds(own, key) && !otherHolder(blocks, key, lineNo)))
            ini.deleteKey(section, key);
    }
    if (!otherHolder(blocks, singleKey(lineNo), lineNo))
        ini.deleteKey(section, singleKey(lineNo));
    ini.deleteKey(section, countKey(lineNo));
}

void placeLine(ini::IniFile& ini, const QString& section, int lineNo, const QStringList& lines)
{
    // A key the text needs that holds another line's single-line text: that text moves to its
    // line's numbered form first (keys longer than this one's, so this ends).
    const Block own{lineNo, dotted(ini, section, lineNo) ? 0 : countOf(ini, section, lineNo)};
    for (int i = 0; i < lines.size(); ++i) {
        const QString key = itemKey(lineNo, i);
        bool ok = false;
        const int other = key.toInt(&ok);
        if (!ok || holds(own, key))
            continue;
        if (countOf(ini, section, other) != 0 || ini.readString(section, key).isEmpty())
            continue;
        if (!otherHolder(numberedTexts(ini, section), key, lineNo))
            placeLine(ini, section, other, {ini.readString(section, key)});
    }
    const QList<Block> blocks = numberedTexts(ini, section);
    for (int i = 0; i < lines.size(); ++i)
        if (const std::optional<int> other = otherHolder(blocks, itemKey(lineNo, i), lineNo))
            throw std::runtime_error(QStringLiteral("The text of line %1 cannot be saved: its text line %2 would be kept "
                                                    "under the key %3 of %4, which holds a text line of line %5.")
                                         .arg(lineNo)
                                         .arg(i + 1)
                                         .arg(itemKey(lineNo, i), QFileInfo(ini.path()).fileName())
                                         .arg(*other)
                                         .toStdString());
    dropLine(ini, section, lineNo, blocks);
    ini.writeInteger(section, countKey(lineNo), int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        ini.writeString(section, itemKey(lineNo, i), lines.at(i));
}

} // namespace

QString lineCountFault(const QString& fileName, const QString& invoiceNo, int lineNo, int written, int held)
{
    return QStringLiteral("%1 gives the text of line %2 of invoice %3 as %4 lines, more than the file holds: "
                          "the %5 line(s) it holds are shown.")
        .arg(fileName)
        .arg(lineNo)
        .arg(invoiceNo.trimmed())
        .arg(written)
        .arg(held);
}

QString lineTextFile(const QString& dataFolder, int coyCode)
{
    return QDir(dataFolder).filePath(QStringLiteral("InvTxt") + QString::number(coyCode) + QStringLiteral(".ini"));
}

QStringList readLineText(const QString& file, const QString& invoiceNo, int lineNo, QString* fault)
{
    return readLineText(ini::IniFile(file), invoiceNo, lineNo, fault);
}

QStringList readLineText(const ini::IniFile& ini, const QString& invoiceNo, int lineNo, QString* fault)
{
    bool present = false;
    int written = 0;
    const int count = countOf(ini, invoiceNo, lineNo, &present, &written);
    if (fault)
        *fault = count == written ? QString() : lineCountFault(QFileInfo(ini.path()).fileName(), invoiceNo, lineNo, written, count);
    if (!present || count == 0) {
        if (otherHolder(numberedTexts(ini, invoiceNo), singleKey(lineNo), lineNo))
            return {QString()};
        return {ini.readString(invoiceNo, singleKey(lineNo))};
    }
    const bool dot = dotted(ini, invoiceNo, lineNo);
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << ini.readString(invoiceNo, dot ? dottedKey(lineNo, i) : itemKey(lineNo, i));
    return lines;
}

void writeLineText(const QString& file, const QString& invoiceNo, int lineNo, const QStringList& lines)
{
    ini::IniFile::edit(file, [&](ini::IniFile& ini) { placeLine(ini, invoiceNo, lineNo, lines); });
}

void writeSingleLineTexts(const QString& file, const QString& invoiceNo, const QMap<int, QString>& texts)
{
    ini::IniFile::edit(file, [&](ini::IniFile& ini) {
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            const int lineNo = it.key();
            if (countOf(ini, invoiceNo, lineNo) != 0 || otherHolder(numberedTexts(ini, invoiceNo), singleKey(lineNo), lineNo))
                placeLine(ini, invoiceNo, lineNo, {it.value()});
            else
                ini.writeString(invoiceNo, singleKey(lineNo), it.value());
        }
    });
}

void removeLineText(const QString& file, const QString& invoiceNo, int lineNo)
{
    ini::IniFile::edit(file, [&](ini::IniFile& ini) { dropLine(ini, invoiceNo, lineNo, numberedTexts(ini, invoiceNo)); });
}

} // namespace layouts
