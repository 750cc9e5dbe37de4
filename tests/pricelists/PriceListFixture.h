// The fixture of the price-list tests: a data folder with company 1 ("Harbour Marine", GST 15 %)
// and its supplier PLACE, an exchange folder where the tests write list files byte for byte as a
// supplier sends them, and the screens driven as a user drives them: pick the source and its
// options, "Get List" through the file picker, then "Load" or "Update".
#pragma once

#include <functional>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "support/Balances.h"
#include "support/DataFixture.h"

namespace pricelists {
class TLoadpricesForm;
class TMaterialsPriceUpdateForm;
}

namespace pricelists_tests {

class PriceListTest : public testing_support::DataFixture {
protected:
    void SetUp() override;
    // Whatever a run stored, stock on order and every other stored balance agrees with its rows;
    // a test that leaves them apart on purpose clears `balancesFollowRows` and says why.
    void TearDown() override
    {
        if (balancesFollowRows && connection)
            testing_support::expectStoredBalancesAgree(*connection);
    }
    bool balancesFollowRows = true;
    // A new data folder with company 1 and its supplier PLACE (the picker stays as it is).
    void freshFolder();

    // Writes `bytes` as file `name` of the exchange folder; its path.
    QString writeFile(const QString& name, const QByteArray& bytes);

    // The load screen of company `coy` over `bytes`: the source at `position` of its list is
    // chosen first, then `setup` sets the options, then the file is picked and "Load" pressed.
    // Returns whether the screen set bLoaded.
    bool loadOnScreen(int position, const QByteArray& bytes,
                      const std::function<void(pricelists::TLoadpricesForm&)>& setup = {}, int coy = 1);
    // The same on the update screen.
    void updateOnScreen(int position, const QByteArray& bytes,
                        const std::function<void(pricelists::TMaterialsPriceUpdateForm&)>& setup = {}, int coy = 1);

    void addCompany(int coy, const QString& name);
    void addSupplier(const QString& code, const QString& name, int coy = 1);
    // A stock item as an earlier load stored it.
    void addItem(const QString& code, const QVariantMap& fields = {}, int coy = 1);
    // Every column of item `code` of company `coy` (empty when there is none).
    QVariantMap item(const QString& code, int coy = 1);
    // Fails the test for each column of `expected` that `actual` does not hold (numbers compared
    // as numbers, text as text).
    static void expectColumns(const QVariantMap& actual, const QVariantMap& expected, const QString& what);
    int items(int coy = 1) { return count("MATERIALS", "COYCODE = ?", {coy}); }

    QString exchange;
    int fileCount = 0;
};

} // namespace pricelists_tests
