// A fresh data folder with a company set up and helpers to put customers and their dependent rows
// into it, shared by the customer tests.
#pragma once

#include <memory>

#include <QString>
#include <QVariantMap>

#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/Schema.h"
#include "platform/ui/Dialogs.h"
#include "support/TestFolders.h"

namespace customers_test {

class CustomerFixture : public ::testing::Test {
protected:
    // Creates the data folder (without the modules named) and opens a connection on it.
    void makeFolder(const db::CreateOptions& options = {});
    void SetUp() override { makeFolder(); }

    void insert(const QString& table, const QVariantMap& values);
    int count(const QString& table, const QString& condition = {}, const QVariantList& values = {});
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    // A customer of `coy` with its CLIENTS, CLIWIP and CLILEDG rows.
    void addCustomer(const QString& code, const QString& first, const QString& last, int coy = 1,
                     const QVariantMap& wip = {}, int canBill = 1);
    // Makes `coy` a second company with its own control row.
    void addCompany(int coy, const QString& name);

    // Blocks writes of `op` ("INSERT", "UPDATE", "DELETE") on `table` from now on, as a full disk
    // or a broken file would.
    void failWrites(const QString& table, const QString& op);
    void allowWrites(const QString& table, const QString& op);

    testing_support::TempFolders folders;
    QString dataFolder;
    std::unique_ptr<db::Connection> conn;
    ui::ScriptedDialogs dialogs;
    int coy = 1;

private:
    int folderCount_ = 0;
};

} // namespace customers_test
