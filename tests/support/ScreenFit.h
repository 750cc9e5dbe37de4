// Every screen is used on 1024 x 768 monitors: a form shown the way its opener shows it must
// keep its whole window, frame included, on such a screen. Its picture can be kept for a look.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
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
