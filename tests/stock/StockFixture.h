// The fixture of the stock tests: a fresh data folder with one company and helpers that put stock
// items, lines and groups into it.
#pragma once

#include <optional>

#include <gtest/gtest.h>

#include <QVariantMap>

#include "platform/db/Connection.h"
#include "platform/report/Document.h"
#include "support/Balances.h"
#include "support/DataFixture.h"
#include "support/TestFolders.h"

namespace stock_tests {

// The document of the open preview window captioned `caption`, which is closed; nothing when
// no such preview is open.
std::optional<report::Document> takePreview(const QString& caption);

class StockTest : public testing_support::DataFixture {
protected:
    void SetUp() override { makeFolder(); }
    // Whatever a test wrote, stock on order and every other stored balance agrees with its rows;
    // a test that leaves them apart on purpose clears `balancesFollowRows` and says why.
    void TearDown() override
    {
        if (balancesFollowRows && connection)
            testing_support::expectStoredBalancesAgree(*connection);
    }
    bool balancesFollowRows = true;
    // A new data folder (without the modules the options leave out), company 1 "Harbour Marine".
    void makeFolder(const db::CreateOptions& options = {});

    void addRow(const QString& table, const QVariantMap& fields);

    // A stock item of company `coyCode` (1 unless given) with its keys and the fields given.
    void addItem(const QString& matCode, const QVariantMap& fields = {}, int coyCode = 1);
    // A field of the company's item.
    QVariant itemField(const QString& matCode, const QString& field, int coyCode = 1);
    void addLine(const QString& code, const QString& desc, int coyCode = 1);
    void addGroup(const QString& line, const QString& group, const QString& desc, int coyCode = 1);
    void addCompany(int coyCode, const QString& name);

    // Blocks writes of `op` ("INSERT", "UPDATE", "DELETE") on `table` from now on, as a full disk
    // or a broken file would.
    void failWrites(const QString& table, const QString& op);

    const int coy = 1;
};

} // namespace stock_tests
