// The company logo in the company editors.
#include "company/CompanyLogo.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

#include "platform/ini/IniFile.h"

namespace company {

QString imagesFolder(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("images"));
}

QString logoFile(const QString& imagesFolder)
{
    const QDir images(imagesFolder);
    const QStringList names = images.entryList({QStringLiteral("logo.bmp")}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        if (name.compare(QStringLiteral("logo.bmp"), Qt::CaseInsensitive) == 0)
            return images.filePath(name);
    return {};
}

QString showCompanyLogo(QLabel* picture, const QString& dataFolder, int coyCode)
{
    const QDir images(imagesFolder(dataFolder));
    if (logoFile(images.path()).isEmpty()) {
        picture->hide();
        return {};
    }
    const ini::IniFile locations(images.filePath(QStringLiteral("Imageloc.ini")));
    const QString entry = locations.readString(QString::number(coyCode), QStringLiteral("Logo"));
    if (entry.isEmpty()) {
        picture->hide();
        return {};
    }
    // Entries written on another system may use backslashes between folders.
    QString path = entry;
    if (!QFileInfo::exists(path))
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QPixmap pixmap;
    if (!pixmap.load(path)) {
        picture->hide();
        return QStringLiteral("Could not find logo  ") + entry + QStringLiteral(". ") + QStringLiteral("You need to reload!");
    }
    picture->setPixmap(pixmap.scaled(picture->maximumSize().boundedTo(QSize(240, 120)),
                                     Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->show();
    return {};
}

} // namespace company
