// The purchasing tests' data: company 1 "Harbour Marine" charging GST at 15 percent, with a
// department that has GST (WS) and one that has none (EX); expense accounts 6100 (GST), 6200
// (40 percent private), 6300 (wholly private), 6400 (no GST), 6500 (of the department without
// GST), 6600 (of the workshop department), 6700 (30 percent private), 6800 (25 percent private)
// and the income account 4000; suppliers ACME and BOLTS (registered for GST) and NOGST (not);
// and company 2, whose supplier ACME must never show in company 1.
#pragma once

#include <gtest/gtest.h>

#include <QDate>

#include "platform/system/Clock.h"
#include "purchasing/Payables.h"
#include "support/Balances.h"
#include "support/DataFixture.h"
#include "support/Rows.h"

namespace purchasing_tests {

class PayablesTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        twoCompanies({{"GSTENABLED", 1}, {"GSTPERCENT", 15}});
        connection->exec("UPDATE CBCNTRL SET GSTTYPE = 'I', GSTEXCL = 0 WHERE COYCODE = 1");
        insert("CBCOY", {{"COYCODE", 1}, {"LINKCODE", "1-1"}, {"DEPTCODE", "WS"}, {"BUSNAME", "Workshop"},
                         {"GSTENABLED", 1}, {"BRANCH", 1}});
        insert("CBCOY", {{"COYCODE", 1}, {"LINKCODE", "1-2"}, {"DEPTCODE", "EX"}, {"BUSNAME", "Export"},
                         {"GSTENABLED", 0}, {"BRANCH", 2}});
        addAccount("6100", "Parts", "EXP", 1, 0);
        addAccount("6200", "Vehicle", "EXP", 1, 40);
        addAccount("6300", "Own use", "EXP", 1, 100);
        addAccount("6400", "Bank fees", "EXP", 0, 0);
        addAccount("6500", "Export freight", "EXP", 1, 0, "1-2");
        addAccount("6600", "Workshop tools", "EXP", 1, 0, "1-1");
        addAccount("6700", "Phone", "EXP", 1, 30);
        addAccount("6800", "Cleaning", "EXP", 1, 25);
        addAccount("4000", "Sales", "INC", 1, 0);
        addSupplier(1, "ACME", "Acme Marine Supplies", true);
        addSupplier(1, "BOLTS", "Bolts Limited", true);
        addSupplier(1, "NOGST", "Hobby Welding", false);
        addSupplier(2, "ACME", "Acme of the other company", true);
    }
    testing_support::Rows rows(int coyCode = 1) { return testing_support::Rows(*connection, coyCode); }
    // Whatever a test posted, every kept balance still equals what its rows give.
    void TearDown() override { testing_support::expectStoredBalancesAgree(*connection); }

    void addAccount(const QString& code, const QString& desc, const QString& type, int gst, int allocPer,
                    const QString& link = "0")
    {
        testing_support::LedgerAccountRow account = rows().ledgerAccount(code);
        account.description(desc).type(type).gst(gst == 1).share(allocPer);
        if (link != "0")
            account.department(link);
        account.add();
    }

    void addSupplier(int coy, const QString& code, const QString& name, bool registered)
    {
        rows(coy).supplier(code).name(name).registered(registered).add();
    }

    // A charge of company 1 added as the screen adds it; its key.
    QString addCharge(const QString& supplier, const QString& invoice, const QString& dept = {})
    {
        return rows().supplierCharge(supplier, invoice).entered(QDate(2024, 2, 29)).due(QDate(2024, 3, 20))
            .department(dept).add();
    }

    // A line as the screen computes it from the amount typed (and the line charge typed on an
    // account with a private share).
    purchasing::LineSaved addLine(const QString& key, const QString& account, double typed, bool addTax = false)
    {
        return purchasing::addChargeLine(*connection, key, entry(key, account, typed, addTax));
    }

    purchasing::ChargeLineEntry entry(const QString& key, const QString& account, double typed, bool addTax = false)
    {
        const auto charge = purchasing::readCharge(*connection, key);
        const auto supplier = purchasing::supplierByKey(*connection, charge->suppKey);
        const auto a = purchasing::lineAccount(*connection, 1, account);
        const sys::Money amount = sys::Money::fromDouble(typed);
        purchasing::ChargeLineEntry e;
        e.account = account;
        e.narrative = a.description;
        e.lineCharge = amount;
        e.business = purchasing::businessShare(amount, a);
        const bool companyGst = scalar("SELECT GSTENABLED FROM CBCNTRL WHERE COYCODE = 1").toInt() == 1;
        e.tax = purchasing::lineTax(e.business, addTax, purchasing::gstAppliesToLine(companyGst, supplier->gstRegistered, a),
                                    sys::Percent::whole(15));
        e.addTax = addTax;
        return e;
    }

    double number(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toDouble(); }
    double chargeField(const QString& key, const QString& field)
    {
        return number(QString("SELECT %1 FROM CREDITORS WHERE INVSUPCOY = ?").arg(field), {key});
    }
    // The header's three totals equal the sums over its lines, and its amount less GST follows.
    void expectTotalsMatchLines(const QString& key)
    {
        for (const auto& [header, line] : {std::pair{"AMOUNT", "CHAR_AMT"}, {"BUSAMT", "BUS_AMT"}, {"GSTAMOUNT", "GSTAMT"}})
            EXPECT_NEAR(chargeField(key, header),
                        number(QString("SELECT SUM(%1) FROM CBCRDET WHERE INVSUPCOY = ?").arg(line), {key}), 0.001)
                << header;
        EXPECT_NEAR(chargeField(key, "MINUSGST"), chargeField(key, "AMOUNT") - chargeField(key, "GSTAMOUNT"), 0.001);
    }

    sys::FixedClock clock{QDate(2024, 2, 29)};
};

} // namespace purchasing_tests
