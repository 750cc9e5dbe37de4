// The fixture base of tests that work on a data folder: a fresh data folder (a copy of a
// template made once per test program, so the tables are not built again for every test), a
// connection to check rows with, the scripted dialogs that answer the forms, a clock stopped at
// one moment, and the small helpers every test folder needs (insert, count, scalar, the text of
// a PDF).
//
// The clock: sys::now() and sys::today() give kFixtureMoment for the whole test, whatever the
// machine's date, so a test that must see "today" takes sys::today() and a test runs the same on
// any day. A test that needs another moment sets `clock` (or declares a sys::FixedClock of its own).
//
// Use:
//     class MyTest : public testing_support::DataFixture {};
//     TEST_F(MyTest, ...) { insert("CLIENTS", {{"CLICODE", "LEE"}}); EXPECT_EQ(count("CLIENTS"), 1); }
// A test that needs a folder without some modules calls makeFolder({.withoutModules = {...}}).
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "support/TestFolders.h"

namespace testing_support {

// The moment data-folder tests run at: a leap day, which is also the last day of its month, so
// that the date arithmetic of whatever a test runs (due dates, "in 30 days", last month, a year
// back) is tried where it goes wrong.
inline const QDateTime kFixtureMoment{QDate(2028, 2, 29), QTime(10, 0)};

class DataFixture : public ::testing::Test {
protected:
    void SetUp() override { makeFolder(); }
    // Whatever a test posted, no money column of its data folder holds a fraction of a cent.
    ~DataFixture() override { expectWholeCents(); }
    void expectWholeCents();

    // A fresh data folder (replacing the test's earlier one as the "ZRC" alias) and a
    // connection on it.
    void makeFolder(const db::CreateOptions& options = {});

    // One row with the given fields, values bound.
    void insert(const QString& table, const QVariantMap& values);
    // Rows of `table` that meet `condition` (plain SQL with ? for `values`; empty: all rows).
    int count(const QString& table, const QString& condition = {}, const QVariantList& values = {});
    // The first column of the first row of `sql` (an invalid value when there is none).
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    // The two companies that reports must keep apart: company 1 "Harbour Marine" (the data
    // folder's own) and company 2 "Other Company", their control rows (CBCNTRL) made where the
    // folder has none. `fields` are stored on both.
    void twoCompanies(const QVariantMap& fields = {});
    // A department of company `coyCode` (CBCOY): its accounts carry `linkCode`.
    void department(int coyCode, const QString& linkCode, const QString& deptCode, const QString& name);

    sys::FixedClock clock{kFixtureMoment};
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
// Page `page` (1 the first) of a PDF rendered at 300 dots per inch (pdftoppm): the PNG file.
QString pageImage(const QString& pdf, int page = 1);
// The codes a bar-code scanner (zbarimg) reads off that page, in the order it finds them.
QStringList scannedCodes(const QString& pdf, int page = 1);

} // namespace testing_support
