// The fixture of the jobs tests: a fresh data folder with the rows a test adds, its own
// connection, and the scripted dialogs that record every message.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QVariantMap>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "support/TestFolders.h"

namespace jobs_tests {

class JobsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = temp.makeDataFolder();
        connection = db::Connection::openFolder(folder);
    }

    // Appends one row with the given fields.
    void addRow(const QString& table, const QVariantMap& fields)
    {
        db::Table t(*connection, table);
        t.open();
        t.append();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            t.setValue(it.key(), it.value());
        t.post();
    }

    int count(const QString& table, const QString& condition = QStringLiteral("1 = 1"),
              const QVariantList& values = {})
    {
        return connection->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table
                                      + QStringLiteral(" WHERE ") + condition,
                                  values)
            .toInt();
    }

    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        return connection->scalar(sql, values);
    }

    // The company control row (CBCNTRL) of company `coy`, made when the folder has none.
    void setCompany(int coy, const QString& name, double noMinutes = 15)
    {
        if (count(QStringLiteral("CBCNTRL"), QStringLiteral("COYCODE = ?"), {coy}) == 0)
            addRow(QStringLiteral("CBCNTRL"), {{"COYCODE", coy}});
        connection->exec(QStringLiteral("UPDATE CBCNTRL SET BUSNAME = ?, NOMINUTES = ? WHERE COYCODE = ?"),
                         {name, noMinutes, coy});
    }

    testing_support::TempFolders temp;
    QString folder;
    std::unique_ptr<db::Connection> connection;
    ui::ScriptedDialogs dialogs;
};

} // namespace jobs_tests
