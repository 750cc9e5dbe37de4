// The fixture base of tests that work on a data folder: a fresh data folder (a copy of a
// template made once per test program, so the tables are not built again for every test), a
// connection to check rows with, the scripted dialogs that answer the forms, and the small
// helpers every test folder needs (insert, count, scalar, the text of a PDF).
//
// Use:
//     class MyTest : public testing_support::DataFixture {};
//     TEST_F(MyTest, ...) { insert("CLIENTS", {{"CLICODE", "LEE"}}); EXPECT_EQ(count("CLIENTS"), 1); }
// A test that needs a folder without some modules calls makeFolder({.withoutModules = {...}}).
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "support/TestFolders.h"

namespace testing_support {

class DataFixture : public ::testing::Test {
protected:
    void SetUp() override { makeFolder(); }

    // A fresh data folder (replacing the test's earlier one as the "ZRC" alias) and a
    // connection on it.
    void makeFolder(const db::CreateOptions& options = {});

    // One row with the given fields, values bound.
    void insert(const QString& table, const QVariantMap& values);
    // Rows of `table` that meet `condition` (plain SQL with ? for `values`; empty: all rows).
    int count(const QString& table, const QString& condition = {}, const QVariantList& values = {});
    // The first column of the first row of `sql` (an invalid value when there is none).
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    TempFolders folders;
    QString folder;
    std::unique_ptr<db::Connection> connection;
    ui::ScriptedDialogs dialogs;

private:
    int folderCount_ = 0;
};

// The text of a PDF file (pdftotext; `layout` keeps the columns). A missing pdftotext is a
// test failure that says what to install, never an empty text that a check might accept.
QString pdfText(const QString& pdf, bool layout = false);

} // namespace testing_support
