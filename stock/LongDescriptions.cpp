// Long descriptions in LongDesc.ini.
#include "stock/LongDescriptions.h"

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

// Whether `section` holds company `coyCode`'s text of `matCode` (an older section without a
// company is anyone's).
bool belongsTo(const ini::IniFile& file, const QString& section, int coyCode, const QString& matCode)
{
    if (!file.valueExists(section, kCoy))
        return true;
    return file.readInteger(section, kCoy) == coyCode
           && file.readString(section, kStockCode, matCode).compare(matCode, Qt::CaseInsensitive) == 0;
}

QString sectionIn(const ini::IniFile& file, int coyCode, const QString& matCode)
{
    if (!file.sectionExists(matCode) || belongsTo(file, matCode, coyCode, matCode))
        return matCode;
    return matCode + QLatin1Char('-') + QString::number(coyCode);
}

} // namespace

QString longDescSection(const QString& dataFolder, int coyCode, const QString& matCode)
{
    return sectionIn(ini::IniFile(filePath(dataFolder)), coyCode, matCode);
}

QStringList readLongDescription(const QString& dataFolder, int coyCode, const QString& matCode)
{
    const ini::IniFile file(filePath(dataFolder));
    const QString section = sectionIn(file, coyCode, matCode);
    QStringList lines;
    if (!file.sectionExists(section) || !belongsTo(file, section, coyCode, matCode))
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
    ini::IniFile file(filePath(dataFolder));
    const QString section = sectionIn(file, coyCode, matCode);
    if (!file.valueExists(section, kOldDesc))
        return;
    file.deleteKey(section, kOldDesc);
    file.save();
}

} // namespace stock
