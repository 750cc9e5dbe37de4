// Long descriptions in LongDesc.ini.
#include "stock/LongDescriptions.h"

#include <stdexcept>

#include <QDir>

#include "platform/ini/IniFile.h"

namespace stock {

namespace {

const QString kCoy = QStringLiteral("Coy");
const QString kStockCode = QStringLiteral("StockCode");
const QString kLineCount = QStringLiteral("iLine");
const QString kOldDesc = QStringLiteral("Desc");

QString lineKey(int n)
{
    return QStringLiteral("Desc%1").arg(n);
}

QString filePath(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(kLongDescFile);
}

// Whether `section` holds company `coyCode`'s text of `matCode`. An older section without a
// company is anyone's, but only under the plain code: under any other name it is the text of
// another item whose code is that name.
bool belongsTo(const ini::IniFile& file, const QString& section, int coyCode, const QString& matCode, bool plainCode)
{
    if (!file.valueExists(section, kCoy))
        return plainCode;
    return file.readInteger(section, kCoy) == coyCode
           && file.readString(section, kStockCode, matCode).compare(matCode, Qt::CaseInsensitive) == 0;
}

// The names an item's text may live under, in order: its code, then code + "-" + company, then
// code + "-" + company + "-" + 2, 3 ...
QString candidate(const QString& matCode, int coyCode, int k)
{
    if (k == 0)
        return matCode;
    const QString own = matCode + QLatin1Char('-') + QString::number(coyCode);
    return k == 1 ? own : own + QLatin1Char('-') + QString::number(k);
}

// The first candidate that holds the company's text of the item, else the first free one: a
// section that holds another item's text (whatever its name) is passed over, never taken.
QString sectionIn(const ini::IniFile& file, int coyCode, const QString& matCode)
{
    for (int k = 0;; ++k) {
        const QString section = candidate(matCode, coyCode, k);
        if (!file.sectionExists(section) || belongsTo(file, section, coyCode, matCode, k == 0))
            return section;
    }
}

void requireFolder(const QString& dataFolder)
{
    // Never the program's working folder.
    if (dataFolder.isEmpty())
        throw std::runtime_error("No data folder to keep long descriptions in.");
}

} // namespace

QString longDescSection(const QString& dataFolder, int coyCode, const QString& matCode)
{
    return sectionIn(ini::IniFile(filePath(dataFolder)), coyCode, matCode);
}

QStringList readLongDescription(const QString& dataFolder, int coyCode, const QString& matCode)
{
    QStringList lines;
    if (dataFolder.isEmpty())
        return lines;
    const ini::IniFile file(filePath(dataFolder));
    const QString section = sectionIn(file, coyCode, matCode);
    if (!file.sectionExists(section))
        return lines;
    if (file.readInteger(section, kLineCount) != 0) {
        for (int n = 1; n <= kLongDescLines; ++n) {
            const QString line = file.readString(section, lineKey(n));
            if (!line.isEmpty())
                lines << line;
        }
    } else {
        const QString line = file.readString(section, kOldDesc);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

bool writeLongDescription(const QString& dataFolder, int coyCode, const QString& matCode, const QStringList& lines)
{
    if (lines.isEmpty() || lines.first().isEmpty())
        return false;
    requireFolder(dataFolder);
    ini::IniFile file(filePath(dataFolder));
    const QString section = sectionIn(file, coyCode, matCode);
    file.deleteKey(section, kOldDesc);
    file.writeInteger(section, kCoy, coyCode);
    file.writeString(section, kStockCode, matCode);
    file.writeInteger(section, kLineCount, int(lines.size()));
    file.writeString(section, lineKey(1), lines.first());
    for (int n = 2; n <= kLongDescLines; ++n) {
        const QString line = n <= lines.size() ? lines.at(n - 1) : QString();
        // A line left empty drops the key an earlier, longer text wrote there.
        if (line.isEmpty())
            file.deleteKey(section, lineKey(n));
        else
            file.writeString(section, lineKey(n), line);
    }
    file.save();
    return true;
}

void clearOldLongDescription(const QString& dataFolder, int coyCode, const QString& matCode)
{
    requireFolder(dataFolder);
    ini::IniFile file(filePath(dataFolder));
    const QString section = sectionIn(file, coyCode, matCode);
    if (!file.valueExists(section, kOldDesc))
        return;
    file.deleteKey(section, kOldDesc);
    file.save();
}

} // namespace stock
