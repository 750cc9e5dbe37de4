// Every screen is used on 1024 x 768 monitors: a form shown the way its opener shows it must
// keep its whole window, frame included, on such a screen. Its picture can be kept for a look.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QWidget>

namespace testing_support {

// The window's frame, title bar and borders included, fits 1024 x 768; `what` names the screen
// in a failure.
inline void expectFrameFits(const QWidget& form, const QString& what = {})
{
    EXPECT_LE(form.frameGeometry().width(), 1024) << what.toStdString();
    EXPECT_LE(form.frameGeometry().height(), 768) << what.toStdString();
}

// With the environment variable `folderVariable` naming a folder, the form's picture is written
// there as `picture` for a look.
inline void savePicture(QWidget& form, const char* folderVariable, const QString& picture)
{
    const QString folder = qEnvironmentVariable(folderVariable);
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    form.grab().save(QDir(folder).filePath(picture));
}

// What a widget is called in a failure: its caption when it has one.
inline QString widgetName(const QWidget& w)
{
    QString caption = w.objectName();
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        caption = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
        caption = button->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(&w))
        caption = group->title();
    return QString::fromLatin1(w.metaObject()->className()) + QStringLiteral(" \"") + caption + QLatin1Char('"');
}

// No two widgets shown side by side in one parent cover each other: a layout that puts two of
// them in one place shows one over the other. `what` names the screen in a failure. Only a shown
// form has its layouts applied: before that every child still sits at its first place.
inline void expectNothingOverlaps(const QWidget& form, const QString& what = {})
{
    ASSERT_TRUE(form.isVisible()) << what.toStdString() << ": show the form before looking for overlaps";
    QList<const QWidget*> parents{&form};
    for (const QWidget* w : form.findChildren<QWidget*>())
        if (w->isVisibleTo(&form))
            parents.append(w);
    for (const QWidget* parent : parents) {
        QList<const QWidget*> shown;
        for (const QObject* child : parent->children()) {
            const auto* w = qobject_cast<const QWidget*>(child);
            if (w && !w->isWindow() && w->isVisibleTo(&form))
                shown.append(w);
        }
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << what.toStdString() << ": " << widgetName(*shown[i]).toStdString() << " overlaps "
                    << widgetName(*shown[j]).toStdString();
    }
}

// A 1024 x 768 screen as a desktop leaves it to windows (a panel of 40 pixels along its top or
// foot), and what the desktop draws round a window (a title bar and thin borders).
inline const QSize kSmallScreenRoom(1024, 728);
inline const QMargins kTypicalFrame(4, 32, 4, 4);

// Opened at the size it gives itself, the window with its frame fits that room: nothing of it
// lies off such a screen.
inline void expectOpensWholeOnASmallScreen(const QWidget& form, const QString& what = {})
{
    const QSize framed = form.size().grownBy(kTypicalFrame);
    EXPECT_LE(framed.width(), kSmallScreenRoom.width()) << what.toStdString();
    EXPECT_LE(framed.height(), kSmallScreenRoom.height()) << what.toStdString();
}

// Shows the form as its opener does (show, then the events of its opening), checks that its
// window fits the screen and keeps its picture when `folderVariable` names a folder.
inline void showWithinTheScreen(QWidget& form, const QString& picture, const char* folderVariable)
{
    form.show();
    QApplication::processEvents();
    expectFrameFits(form, picture);
    savePicture(form, folderVariable, picture);
}

} // namespace testing_support
