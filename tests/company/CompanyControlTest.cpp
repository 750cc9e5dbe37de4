// The company's control row written from its editors: what goes with what (GST fields only while
// registered, the customer number only with automatic codes, budgets only while on), what each
// editor leaves alone, and a row that is no longer there.
#include <gtest/gtest.h>

#include "company/CompanyControl.h"
#include "platform/db/Connection.h"
#include "platform/db/RowById.h"
#include "support/DataFixture.h"
#include "support/Rows.h"

namespace company_test {
namespace {

class CompanyControlTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        makeFolder();
        testing_support::Rows(*connection, 1).company().name(QStringLiteral("Harbour Marine")).add();
        resetRow();
        id = connection->scalar("SELECT " + db::identity() + " FROM CBCNTRL WHERE COYCODE = 1").toLongLong();
    }
    void resetRow()
    {
        connection->exec("UPDATE CBCNTRL SET GSTENABLED = 1, GSTNUMBER = '111-222-333', GSTPERCENT = 15, "
                         "GSTPERIOD = 2, GSTTYPE = 'H', GSTEXCL = 1, LASTINV = 1500, USETABLE2 = 1, SCHEDTABNO = 42, "
                         "USEMAT1 = 1, COUNTRY = 'AU', INCDEFAULT = '200', NOMINUTES = 15, PAYDUEDAY = 20, "
                         "CLIENTAUTO = 1, BUDGETON = 1, MINBUDGET = 100, MAXBUDGET = 5000, WARNON = 1, "
                         "WARNLEVEL = 80, ITEMTYPE = 'GEN' WHERE COYCODE = 1");
    }
    QVariant stored(const QString& field)
    {
        return connection->scalar(QStringLiteral("SELECT %1 FROM CBCNTRL WHERE COYCODE = 1").arg(field));
    }
    qint64 id = 0;
};

// An entry as an editor with everything off fills it: only the shared fields.
company::CompanyControlEntry plainEntry()
{
    company::CompanyControlEntry e;
    e.name = QStringLiteral("Harbour Marine Ltd");
    e.phone = QStringLiteral("09 555 1234");
    return e;
}

TEST_F(CompanyControlTest, WhatIsWrittenGoesWithWhatIsTicked)
{
    struct Case {
        const char* what;
        company::CompanyControlEntry entry;
        QList<std::pair<QString, QVariant>> expected;
    };
    company::CompanyControlEntry registered = plainEntry();
    registered.gstRegistered = true;
    registered.gstNumber = QStringLiteral("123-456-789");
    registered.gstPercent = *sys::parsePercent(QStringLiteral("12.5"));
    registered.gstPeriod = 6;
    registered.gstBasis = QStringLiteral("P");
    registered.gstExclusive = false;
    registered.autoCustomerCodes = true;
    registered.lastCustomerNumber = 77;
    registered.lastInvoice = 0;
    company::CompanyControlEntry wizard = plainEntry();
    wizard.bookings = false;
    wizard.country = QStringLiteral("NZ");
    wizard.incomeAccount = QStringLiteral("300");
    company::CompanyControlEntry workshop = plainEntry();
    workshop.workshop = company::WorkshopControlEntry{.minutesPerChargeUnit = 6, .payDueDay = 31, .budgetsOn = false,
                                                      .minBudget = sys::Money::whole(5), .maxBudget = sys::Money::whole(9),
                                                      .warningsOn = false, .warnLevel = 50, .itemType = {}};
    company::CompanyControlEntry budgets = workshop;
    budgets.workshop->budgetsOn = true;
    budgets.workshop->warningsOn = true;
    budgets.workshop->itemType = QStringLiteral("MAR");

    const QList<Case> cases = {
        // Not registered: GST off, its number, rate, period, basis and exclusive flag kept; the
        // customer number cleared with automatic codes off; the invoice counter and every
        // editor's own field kept.
        {"plain", plainEntry(),
         {{"BUSNAME", "Harbour Marine Ltd"}, {"PHONENO", "09 555 1234"}, {"GSTENABLED", 0},
          {"GSTNUMBER", "111-222-333"}, {"GSTPERCENT", 15.0}, {"GSTPERIOD", 2}, {"GSTTYPE", "H"}, {"GSTEXCL", 1},
          {"USETABLE2", 0}, {"SCHEDTABNO", 0.0}, {"LASTINV", 1500.0}, {"USEMAT1", 1}, {"COUNTRY", "AU"},
          {"INCDEFAULT", "200"}, {"NOMINUTES", 15}, {"CLIENTAUTO", 1}, {"BUDGETON", 1}, {"ITEMTYPE", "GEN"}}},
        {"registered", registered,
         {{"GSTENABLED", 1}, {"GSTNUMBER", "123-456-789"}, {"GSTPERCENT", 12.5}, {"GSTPERIOD", 6},
          {"GSTTYPE", "P"}, {"GSTEXCL", 0}, {"USETABLE2", 1}, {"SCHEDTABNO", 77.0}, {"LASTINV", 0.0}}},
        {"wizard", wizard, {{"USEMAT1", 0}, {"COUNTRY", "NZ"}, {"INCDEFAULT", "300"}, {"NOMINUTES", 15}}},
        // Budgets off clear both amounts; warnings off keep the level; no item type keeps it.
        {"workshop, budgets off", workshop,
         {{"NOMINUTES", 6}, {"PAYDUEDAY", 31}, {"CLIENTAUTO", 0}, {"BUDGETON", 0}, {"MINBUDGET", 0.0},
          {"MAXBUDGET", 0.0}, {"WARNON", 0}, {"WARNLEVEL", 80.0}, {"ITEMTYPE", "GEN"}, {"COUNTRY", "AU"}}},
        {"workshop, budgets on", budgets,
         {{"BUDGETON", 1}, {"MINBUDGET", 5.0}, {"MAXBUDGET", 9.0}, {"WARNON", 1}, {"WARNLEVEL", 50.0},
          {"ITEMTYPE", "MAR"}}},
    };
    for (const Case& c : cases) {
        resetRow();
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(company::saveCompanyControl(*connection, id, c.entry));
        for (const auto& [field, value] : c.expected) {
            if (value.typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(stored(field).toDouble(), value.toDouble()) << field.toStdString();
            else
                EXPECT_EQ(stored(field).toString().trimmed(), value.toString()) << field.toStdString();
        }
    }
}

TEST_F(CompanyControlTest, ARowNoLongerThereIsNotSaved)
{
    connection->exec("DELETE FROM CBCNTRL WHERE COYCODE = 1");
    EXPECT_FALSE(company::saveCompanyControl(*connection, id, plainEntry()));
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM CBCNTRL").toInt(), 0);
}

} // namespace
} // namespace company_test
