// A fresh data folder with its first company row, a connection to check rows with, and the
// scripted dialogs that answer the forms.
#pragma once

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QVariant>

#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "pos/QJSelectForm.h"
#include "support/DataFixture.h"
#include "support/Rows.h"
#include "support/TestFolders.h"

namespace shell_tests {

class ShellFixture : public testing_support::DataFixture {
protected:
    // Sets fields of the first company row.
    void setCompany(const QVariantMap& values)
    {
        for (auto it = values.begin(); it != values.end(); ++it)
            connection->exec(QStringLiteral("UPDATE CBCNTRL SET %1 = ? WHERE COYCODE = 1").arg(it.key()), {it.value()});
    }
    QVariant company(const QString& field)
    {
        return connection->scalar(QStringLiteral("SELECT %1 FROM CBCNTRL WHERE COYCODE = 1").arg(field));
    }
    // EFTPOS switched on for the first company, with a start of day whose terminal does not
    // answer; returns how many times the start of day has run.
    std::function<int()> eftposWithASilentTerminal()
    {
        connection->exec("INSERT INTO QJGLOBAL (COYCODE, EFTPOSON, EFTPROV) VALUES (1, 1, 'DPS')");
        auto started = std::make_shared<int>(0);
        dialogs.onForm<pos::TQJSelectForm>([started](pos::TQJSelectForm& form) {
            ++*started;
            form.bEftposOn = false;
            return int(QDialog::Accepted);
        });
        return [started] { return *started; };
    }
    // How a start-up test spoils the test's data folder: a table held exclusively elsewhere
    // (by the table returned, while it lives), the control table gone or without a row, or a
    // folder whose database cannot be opened at all (the connection is let go of).
    enum class Spoil { HeldTable, NoControlTable, EmptyControlTable, NotADatabase };
    std::unique_ptr<db::Table> spoil(Spoil how, const QString& heldTable = {})
    {
        std::unique_ptr<db::Table> held;
        switch (how) {
        case Spoil::HeldTable:
            held = std::make_unique<db::Table>(*connection, heldTable);
            held->openExclusive();
            break;
        case Spoil::NoControlTable:
            connection->dropTable("CBCNTRL");
            break;
        case Spoil::EmptyControlTable:
            connection->exec("DELETE FROM CBCNTRL");
            break;
        case Spoil::NotADatabase: {
            connection.reset();
            if (testing_support::onServer()) {
                // The folder names a database the server does not hold.
                ini::IniFile settings(QDir(folder).filePath("zrc-server.ini"));
                settings.writeString("Server", "Database", "zrc_no_such_database");
                settings.save();
                break;
            }
            QFile file(db::Connection::databaseFile(folder));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(4096, 'x'));
            break;
        }
        }
        return held;
    }
    // The row builders of company `coy`.
    testing_support::Rows rows(int coy = 1) { return testing_support::Rows(*connection, coy); }
};

} // namespace shell_tests
