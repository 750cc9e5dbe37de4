// The fixture of the jobs tests: a fresh data folder with the rows a test adds, its own
// connection, and the scripted dialogs that record every message; after each test every stored
// balance of the folder must agree with its rows.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QVariantMap>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/Balances.h"
#include "support/DataFixture.h"
#include "support/Rows.h"

namespace jobs_tests {

class JobsTest : public testing_support::DataFixture {
protected:
    // Whatever a test wrote, stock on order and every other stored balance agrees with its rows;
    // a test that leaves them apart on purpose clears `balancesFollowRows` and says why.
    void TearDown() override
    {
        if (balancesFollowRows && connection)
            testing_support::expectStoredBalancesAgree(*connection);
    }
    bool balancesFollowRows = true;

    // Appends one row with the given fields through a table cursor (widths and types applied).
    void addRow(const QString& table, const QVariantMap& fields)
    {
        db::Table t(*connection, table);
        t.open();
        t.append();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            t.setValue(it.key(), it.value());
        t.post();
    }

    // The row builders of company `coy`.
    testing_support::Rows rows(int coy = 1) { return testing_support::Rows(*connection, coy); }

    // The company control row (CBCNTRL) of company `coy`, made when the folder has none.
    void setCompany(int coy, const QString& name, double noMinutes = 15)
    {
        rows(coy).company().name(name).set(QStringLiteral("NOMINUTES"), noMinutes).add();
    }

};

} // namespace jobs_tests
