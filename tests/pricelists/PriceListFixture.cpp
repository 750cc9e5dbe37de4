// The price-list test fixture.
#include "PriceListFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "platform/db/Query.h"
#include "pricelists/LoadSupplierListFile.h"
#include "pricelists/LoadpricesForm.h"
#include "pricelists/MaterialsPriceUpdateForm.h"
#include "stock/StockItems.h"
#include "support/Rows.h"

namespace pricelists_tests {

// The base set-up comes first because the exchange folder's path is taken from its `folders`. The
// picker handler is registered once for the whole test and captures `this`, so it keeps working
// after a test calls freshFolder() again.
void PriceListTest::SetUp()
{
    DataFixture::SetUp();
    freshFolder();
    exchange = folders.path("exchange");
    QDir().mkpath(exchange);
    // The file picker answers with the file the test wrote last, as a user confirming it would.
    dialogs.onForm<pricelists::TLoadSupplierListFile>([this](pricelists::TLoadSupplierListFile& picker) {
        // The number is read when the picker opens, not when the handler is registered: after the
        // third screen run it answers list3.txt. Before any numbered file is written it answers
        // list0.txt, which the fixture never creates, and a file written under another name is
        // never picked.
        picker.PathEdit->setText(QDir(exchange).filePath(QStringLiteral("list%1.txt").arg(fileCount)));
        // The button is pressed as well as Accepted returned, because pressing it is what sets the
        // picker's bFileSel and sFileLoc.
        picker.ConfirmBtnClick();
        return int(QDialog::Accepted);
    });
}

// The folder has to exist before the rows are added through its connection. `exchange` and
// `fileCount` are left alone, so list numbers go on rising when a test asks for a second folder.
void PriceListTest::freshFolder()
{
    makeFolder();
    addCompany(1, "Harbour Marine");
    addSupplier("PLACE", "Placemakers Trade");
}

QString PriceListTest::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(exchange).filePath(name);
    // Opened without the Text flag, so "\r\n" and bytes outside ASCII reach the disk unchanged on
    // every platform. The file is closed when `file` goes out of scope, so the content is complete
    // before the caller uses the path.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

namespace {

// The screen of company `coy` as a user works it: the source at `position` first, then `setup`
// for the options, then "Get List" (the picker answers with the file written last) and `run`.
template <class Screen>
void workScreen(int position, int coy, const std::function<void(Screen&)>& setup, Screen& form, void (Screen::*run)())
{
    // The company is set before the screen is shown, since showing it already reads the company,
    // for its title among other things.
    form.iCoyCode = coy;
    form.runShow();
    form.SourceCombo->setCurrentIndex(position);
    // The change handler runs before `setup` because it brings up the options of the chosen
    // source; `setup` then works on the options a user would see.
    form.SourceComboChange();
    if (setup)
        setup(form);
    // Opens the picker, which answers with the list numbered `fileCount`, so the caller must have
    // written that file already.
    form.GetListBtnClick();
    (form.*run)();
    form.runClose();
}

} // namespace

// The count is raised before the file is written, so the first list is list1.txt and the picker
// names the same number. Each call has a form of its own, so the result speaks for this load only.
bool PriceListTest::loadOnScreen(int position, const QByteArray& bytes,
                                 const std::function<void(pricelists::TLoadpricesForm&)>& setup, int coy)
{
    writeFile(QStringLiteral("list%1.txt").arg(++fileCount), bytes);
    pricelists::TLoadpricesForm form;
    workScreen(position, coy, setup, form, &pricelists::TLoadpricesForm::LoadBtnClick);
    return form.bLoaded;
}

void PriceListTest::updateOnScreen(int position, const QByteArray& bytes,
                                   const std::function<void(pricelists::TMaterialsPriceUpdateForm&)>& setup, int coy)
{
    writeFile(QStringLiteral("list%1.txt").arg(++fileCount), bytes);
    pricelists::TMaterialsPriceUpdateForm form;
    workScreen(position, coy, setup, form, &pricelists::TMaterialsPriceUpdateForm::UpdateBtnClick);
}

// The row is inserted only when missing and then updated either way, so both cases end with the
// same name and GST at 15 %. Calling it again for the same company renames it.
void PriceListTest::addCompany(int coy, const QString& name)
{
    // A new data folder may hold its first company's row already.
    if (count("CBCNTRL", "COYCODE = ?", {coy}) == 0)
        insert("CBCNTRL", {{"COYCODE", coy}});
    connection->exec("UPDATE CBCNTRL SET BUSNAME = ?, GSTENABLED = 1, GSTPERCENT = 15 WHERE COYCODE = ?", {name, coy});
}

void PriceListTest::addSupplier(const QString& code, const QString& name, int coy)
{
    testing_support::Rows(*connection, coy).supplier(code).name(name).add();
}

void PriceListTest::addItem(const QString& code, const QVariantMap& fields, int coy)
{
    // `fields` is applied over these defaults, and a key in both takes the value from `fields`.
    // MATCODECOY is worked out from the `code` argument, so pass the code there and not as a
    // MATCODE field.
    QVariantMap row{{"COYCODE", coy},
                    {"MATCODE", code},
                    {"MATCODECOY", stock::itemLinkKey(code, coy)},
                    {"MATDESC", "Item " + code},
                    {"MATACTIVE", 1},
                    {"AUTOLOAD", 1}};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        row.insert(it.key(), it.value());
    insert("MATERIALS", row);
}

QVariantMap PriceListTest::item(const QString& code, int coy)
{
    db::Query q(*connection);
    q.setSql("SELECT * FROM MATERIALS WHERE COYCODE = :coy AND MATCODE = :code");
    q.bind("coy", coy);
    q.bind("code", code);
    q.open();
    QVariantMap row;
    if (q.eof())
        return row;
    // Keys are stored in upper case, so tests look up "MATPRICE" whatever case the query reports
    // its columns in.
    for (const QString& field : q.fieldNames())
        row.insert(field.toUpper(), q.value(field));
    return row;
}

void PriceListTest::expectColumns(const QVariantMap& actual, const QVariantMap& expected, const QString& what)
{
    // A missing item gives one clear failure here instead of one for each expected column.
    if (actual.isEmpty()) {
        ADD_FAILURE() << what.toStdString() << ": no such item";
        return;
    }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant got = actual.value(it.key());
        const QVariant want = it.value();
        // The type of the expected value picks the comparison: an expected 12 matches a stored
        // 12.0, and a price worked out as 5 x 1.1 matches 5.5 despite binary rounding. Anything
        // else, a bool included, is compared as text.
        const bool number = want.typeId() == QMetaType::Int || want.typeId() == QMetaType::Double
                            || want.typeId() == QMetaType::LongLong;
        if (number)
            EXPECT_DOUBLE_EQ(got.toDouble(), want.toDouble()) << what.toStdString() << " " << it.key().toStdString();
        else
            EXPECT_EQ(got.toString(), want.toString()) << what.toStdString() << " " << it.key().toStdString();
    }
}

} // namespace pricelists_tests
