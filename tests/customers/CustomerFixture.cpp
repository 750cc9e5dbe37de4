// The shared customer test fixture.
#include "CustomerFixture.h"

#include <QDate>
#include <QStringList>

#include "customers/CustomerForm.h"
#include "customers/CustomerRecords.h"
#include "customers/LinkKeys.h"
#include "platform/ui/PickList.h"

namespace customers_test {

void CustomerFixture::makeFolder(const db::CreateOptions& options)
{
    DataFixture::makeFolder(options);
    connection->exec(QStringLiteral("UPDATE CBCNTRL SET BUSNAME = ?"), {QStringLiteral("Harbour Marine")});
    coy = ui::firstCompanyCode(*connection);
}

void CustomerFixture::TearDown()
{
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
    const QString key = customers::linkKey(code, coyCode);
    const QString coyText = QString::number(coyCode);
    insert(QStringLiteral("CLIENTS"),
           {{"CLICODE", code}, {"COYCODE", coyText}, {"CLIENTCOY", key}, {"FNAME", first}, {"LNAME", last},
            {"FULLNAME", customers::fullName(first, QString(), last)}, {"CANBILL", canBill}, {"OPEN", 1},
            {"PAYREF", 0}, {"LASTJOBNO", "0"}, {"OPENDATE", QStringLiteral("2024-05-01")}});
    QVariantMap wipRow = wip;
    wipRow.insert(QStringLiteral("CLICODE"), code);
    wipRow.insert(QStringLiteral("COYCODE"), coyText);
    wipRow.insert(QStringLiteral("CLIENTCOY"), key);
    insert(QStringLiteral("CLIWIP"), wipRow);
    insert(QStringLiteral("CLILEDG"), {{"CLICODE", code}, {"COYCODE", coyText}, {"CLIENTCOY", key}});
}

void CustomerFixture::addCompany(int coyCode, const QString& name)
{
    insert(QStringLiteral("CBCNTRL"), {{"COYCODE", coyCode}, {"BUSNAME", name}});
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
