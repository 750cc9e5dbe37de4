// A fresh data folder with its first company row, a connection to check rows with, and the
// scripted dialogs that answer the forms.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QVariant>

#include "platform/db/Connection.h"
#include "support/DataFixture.h"
#include "support/Rows.h"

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
    // The row builders of company `coy`.
    testing_support::Rows rows(int coy = 1) { return testing_support::Rows(*connection, coy); }
};

} // namespace shell_tests
