// The customer hub over a long list: it opens at any customer without reading the list up to it,
// moves through it by the keys, and keeps the selected customer when the list is read again
// after another workstation added or removed customers.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "CustomerFixture.h"
#include "company/LinkKeys.h"
#include "customers/CustomerForm.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"

using namespace customers;

namespace {

class CustomerHubListTest : public customers_test::CustomerFixture {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        db::Transaction transaction(*connection);
        for (int i = 0; i < 260; ++i)
            addCustomer(QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')), "Kim", QStringLiteral("Number %1").arg(i), coy);
        // Full-width codes, as typed on a Japanese keyboard: they sort after every plain code.
        for (int i = 0; i < 30; ++i)
            addCustomer(QString::fromUtf8("ＫＷ%1").arg(i, 2, 10, QLatin1Char('0')), "Kei", QStringLiteral("Wide %1").arg(i), coy);
        addCustomer("A10", "Ann", "Lee", coy);
        transaction.commit();
        total = 291;
    }
    void open(const QString& selectFirst) { openHub(hub, selectFirst); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(hub.DBGrid1, &event);
    }

    TCustomerForm hub;
    int total = 0;
};

TEST_F(CustomerHubListTest, OpensAtAnyCustomerOfALongListWithoutReadingUpToIt)
{
    const QString lastWide = QString::fromUtf8("ＫＷ29");
    struct Case {
        const char* name;
        QString asked;
        QString selected;
    } cases[] = {
        {"the first (a full-width code)", lastWide, lastWide},
        {"the middle", "K130", "K130"},
        {"the last", "A10", "A10"},
        {"unknown: the first row", "K1300", lastWide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCustomerForm form;
        openHub(form, c.asked);
        EXPECT_EQ(form.currentCode(), c.selected);
        EXPECT_LT(form.DBGrid1->model()->rowCount(), total) << "a window of the list, not all of it";
        EXPECT_EQ(form.DBGrid1->rowCount(), total);
        EXPECT_EQ(form.currentCode(), c.selected);
        form.runClose();
    }
}

TEST_F(CustomerHubListTest, KeysAndSearchBoxesMoveThroughTheWholeList)
{
    open("K130");
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(hub.currentCode(), "A10");
    press(Qt::Key_Up);
    EXPECT_EQ(hub.currentCode(), "K000");
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(hub.currentCode(), QString::fromUtf8("ＫＷ29"));
    press(Qt::Key_Down);
    EXPECT_EQ(hub.currentCode(), QString::fromUtf8("ＫＷ28"));
    press(Qt::Key_PageDown);
    EXPECT_LT(hub.currentCode(), QString::fromUtf8("ＫＷ28"));

    struct Search {
        QLineEdit* box;
        QString typed;
        QString selected;
    } searches[] = {
        {hub.CodeSrchEdit, "k007", "K007"},
        {hub.CodeSrchEdit, QString::fromUtf8("ＫＷ15"), QString::fromUtf8("ＫＷ15")},
        {hub.CodeSrchEdit, "ZZZ", QString::fromUtf8("ＫＷ15")},  // past the last code: the selection stays
        {hub.NameSrchEdit, "number 250", "K250"},
        {hub.NameSrchEdit, "nobody", "K250"},
    };
    for (const Search& s : searches) {
        SCOPED_TRACE(s.typed.toStdString());
        s.box->setText(s.typed);
        EXPECT_EQ(hub.currentCode(), s.selected);
    }
}

// Another workstation adds and removes customers while the hub's list is open: the list read
// again (by a sort title, or after a save) shows them and stays on the customer selected.
TEST_F(CustomerHubListTest, ReadAgainTheListShowsOtherWorkstationsChangesAndKeepsTheCustomer)
{
    open("K200");
    auto other = db::Connection::openFolder(folder);
    const QString key = company::linkKey("K1995", coy);
    other->exec("INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, FNAME, LNAME, FULLNAME, CANBILL, OPEN) "
                "VALUES ('K1995', ?, ?, 'New', 'Comer', 'New Comer', 1, 1)",
                {QString::number(coy), key});
    other->exec("DELETE FROM CLIENTS WHERE CLICODE IN ('K199', 'K201')");
    struct Step {
        const char* name;
        int title;
        QStringList around;  // the codes before, at and after the selected row
    } steps[] = {
        // Each click turns the direction round.
        {"by code ascending", 0, {"K1995", "K200", "K202"}},
        {"by name descending", 1, {}},
        {"by name ascending", 1, {}},
        {"by code descending", 0, {"K202", "K200", "K1995"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        hub.DBGrid1TitleClick(step.title);
        EXPECT_EQ(hub.currentCode(), "K200");
        const int row = hub.DBGrid1->currentRow();
        if (!step.around.isEmpty()) {
            EXPECT_EQ((QStringList{hub.DBGrid1->value(row - 1, "CLICODE").toString(), hub.currentCode(),
                                   hub.DBGrid1->value(row + 1, "CLICODE").toString()}),
                      step.around);
        }
    }
    EXPECT_EQ(hub.DBGrid1->rowCount(), total - 1);
}

} // namespace
