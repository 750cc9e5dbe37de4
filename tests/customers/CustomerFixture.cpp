// The shared customer test fixture.
#include "CustomerFixture.h"

#include <QDate>
#include <QStringList>

#include "customers/CustomerForm.h"
#include "platform/ui/PickList.h"

namespace customers_test {

// Builds a data folder holding one company, then lets tests add customers to it and show the hub
// on it. The base class has to make the folder first, because the company code is read through its
// connection and later rows are filed under that code. Blocking and allowing writes go through the
// same connection.
void CustomerFixture::makeFolder(const db::CreateOptions& options)
{
    DataFixture::makeFolder(options);
    coy = ui::firstCompanyCode(*connection);
    rows(coy).company().name(QStringLiteral("Harbour Marine")).add();
}

void CustomerFixture::TearDown()
{
    // The hub belongs to the test, so the global would otherwise be left pointing at a destroyed
    // form.
    customers::CustomerForm = nullptr;
}

void CustomerFixture::openHub(customers::TCustomerForm& hub, const QString& selectFirst)
{
    customers::CustomerForm = &hub;
    hub.iCoyCode = coy;
    hub.sCliCode = selectFirst;
    hub.runShow();
}

void CustomerFixture::addCustomer(const QString& code, const QString& first, const QString& last, int coyCode,
                                  const QVariantMap& wip, int canBill)
{
    testing_support::CustomerRow customer = rows(coyCode).customer(code);
    customer.name(first, last).lastJobNo("0").opened(QDate(2024, 5, 1));
    if (!canBill)
        customer.closed();
    // Keys of `wip` are column names, such as PHONENUM.
    for (auto it = wip.begin(); it != wip.end(); ++it)
        customer.setWip(it.key(), it.value());
    customer.add();
}

void CustomerFixture::addCompany(int coyCode, const QString& name)
{
    rows(coyCode).company().name(name).add();
}

void CustomerFixture::failWrites(const QString& table, const QString& op)
{
    testing_support::failWrites(*connection, table, op);
}

void CustomerFixture::allowWrites(const QString& table, const QString& op)
{
    testing_support::allowWrites(*connection, table, op);
}

} // namespace customers_test
