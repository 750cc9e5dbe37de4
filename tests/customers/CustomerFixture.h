// A fresh data folder with a company set up and helpers to put customers and their dependent rows
// into it, shared by the customer tests.
#pragma once

#include <QString>
#include <QVariantMap>

#include "support/DataFixture.h"
#include "support/Rows.h"

namespace customers {
class TCustomerForm;
}

namespace customers_test {

class CustomerFixture : public testing_support::DataFixture {
protected:
    // Creates the data folder (without the modules named) and opens a connection on it.
    void makeFolder(const db::CreateOptions& options = {});
    void SetUp() override { makeFolder(); }
    void TearDown() override;  // the global CustomerForm points at no hub of the test

    // Shows `hub` as its openers do: the global CustomerForm on it, this company, and the
    // customer to select first (none: the first row).
    void openHub(customers::TCustomerForm& hub, const QString& selectFirst = {});

    // The row builders of company `coyCode`.
    testing_support::Rows rows(int coyCode = 1) { return testing_support::Rows(*connection, coyCode); }

    // A customer of `coy` with its CLIENTS, CLIWIP and CLILEDG rows, opened 1 May 2024, its
    // CLIWIP row holding `wip`.
    void addCustomer(const QString& code, const QString& first, const QString& last, int coy = 1,
                     const QVariantMap& wip = {}, int canBill = 1);
    // Makes `coy` a second company with its own control row.
    void addCompany(int coy, const QString& name);

    // Blocks writes of `op` ("INSERT", "UPDATE", "DELETE") on `table` from now on, as a full disk
    // or a broken file would.
    void failWrites(const QString& table, const QString& op);
    void allowWrites(const QString& table, const QString& op);

    int coy = 1;
};

} // namespace customers_test
