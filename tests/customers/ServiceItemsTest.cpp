// Tests of customers' service items as the workshop uses them: the items hub lists, finds and
// deletes items and raises job cards from them; the item form records vehicles, computers,
// marine and general items; the item actions record due services; the service history lists
// an item's invoice lines; the customer job list shows a customer's cards.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "CustomerFixture.h"
#include "customers/CustItemsForm.h"
#include "customers/CustomerActions.h"
#include "customers/ItemActionsForm.h"
#include "customers/ItemBrandForm.h"
#include "customers/ItemModelForm.h"
#include "customers/ItemTypeForm.h"
#include "customers/ItemsForm.h"
#include "customers/PMActionsForm.h"
#include "customers/SelectedJobsForm.h"
#include "customers/ServiceHistoryForm.h"
#include "customers/ServiceItems.h"
#include "invoicing/BillingForm.h"
#include "jobs/ListPOSServicesForm.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"

// Drives the service item screens without a user and checks what they leave in the database. Tests
// typically seed rows, set up answers for the forms that will open, open the hub and press its
// buttons. The answers have to be registered before the click, because a click runs the nested
// form through its handler and returns only when that form is done. Results are then read from
// grids, from the messages recorded in `dialogs` and from the tables. `PrintTo` sits in the global
// namespace beside `QString`, where GoogleTest finds it by argument-dependent lookup and prints
// readable text when a comparison fails.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using customers::TCustItemsForm;
using customers::TItemsForm;

// Gives the tests two customers, direct item inserts and one reusable answer for the item form.
// ANN has a postal address because job cards copy it as their location; BOB is the second owner in
// ownership and filter cases.
class ServiceItemsTest : public customers_test::CustomerFixture {
protected:
    // The base set-up has to run first: `connection` and `coy` are used right after it.
    void SetUp() override
    {
        CustomerFixture::SetUp();
        addCustomer("ANN", "Ann", "Lee", coy, {{"POSTADDR1", "1 Quay St"}, {"POSTADDR2", "Port Hills"}, {"EMAILID", "ann@example.test"}});
        addCustomer("BOB", "Bob", "Ray", coy);
        // A blank last job number makes ANN's first card number 1, which the job card tests expect
        // as ANN-1.
        connection->exec("UPDATE CLIENTS SET LASTJOBNO = '' WHERE CLICODE = 'ANN'");
    }

    // Inserts an item row directly, without the item form's checks, so tests can create rows the
    // form would refuse, such as one owned by a customer code that does not exist. Returns the new
    // item's id, by which history rows and invoices refer to it.
    qint64 addItem(const QString& cli, const QString& type, const QString& regio, const QString& desc,
                   const QDate& date = sys::today(), int active = 1, const QStringList& ids = {})
    {
        // COALESCE turns the NULL maximum of an empty table into 0, so the first item gets id 1.
        const qint64 id = scalar("SELECT COALESCE(MAX(ITEMID), 0) + 1 FROM PMCUSTITEMS").toLongLong();
        QVariantMap row{{"ITEMID", id}, {"COYCODE", coy}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-" + QString::number(coy)},
                        {"ITEMTYPE", type}, {"ITEMREGIO", regio}, {"ITEMDESC", desc},
                        {"ITEMDATE", date.toString(Qt::ISODate)}, {"ITEMACTIVE", active}, {"CUSTOWNS", 1}};
        // Extra values fill the numbered columns in order: {"M1", "2020", "Red"} gives ITEMID1 =
        // M1, ITEMID2 = 2020 and ITEMID3 = Red. Columns without a value are left out of the
        // insert.
        for (int i = 0; i < ids.size(); ++i)
            row.insert(QStringLiteral("ITEMID%1").arg(i + 1), ids.at(i));
        insert("PMCUSTITEMS", row);
        return id;
    }

    // The company is set before the form is shown, as the first list is loaded for it. Control
    // settings that choose the opening kind must therefore be written before this call. The caller
    // owns the hub.
    std::unique_ptr<TCustItemsForm> openHub()
    {
        auto hub = std::make_unique<TCustItemsForm>();
        hub->iCoyCode = coy;
        hub->runShow();
        return hub;
    }

    // Returns registrations in grid order, so comparing the whole list also checks the sorting.
    static QStringList listed(const TCustItemsForm& hub)
    {
        QStringList regos;
        for (int row = 0; row < hub.DBGrid1->rowCount(); ++row)
            regos << hub.DBGrid1->value(row, "ITEMREGIO").toString();
        return regos;
    }

    // Answers the next item forms: fills what `fill` sets and saves.
    void answerItemForm(const std::function<void(TItemsForm&)>& fill)
    {
        // Only the stored function is replaced on later calls; the handler below reads it when a
        // form opens. A `fill` that captures locals by reference must not be used after those
        // locals are gone, so loops set a new one in each pass.
        fillItem_ = fill;
        if (itemFormAnswered_)
            return;
        // One handler serves the whole test. ItemFormRefusals calls `dialogs.clear()` between its
        // cases and relies on the handler staying registered.
        itemFormAnswered_ = true;
        dialogs.onForm<TItemsForm>([this](TItemsForm& form) {
            // The form is shown before it is filled, so the typed values come after whatever
            // showing it sets. The result is returned as the save left it, so a refused save
            // reaches the hub as a form that was not accepted.
            form.runShow();
            fillItem_(form);
            form.SaveBtnClick();
            return form.result();
        });
    }

    std::function<void(TItemsForm&)> fillItem_;
    bool itemFormAnswered_ = false;
};

TEST_F(ServiceItemsTest, HubOpensOnTheCompanysDefaultKind)
{
    addItem("ANN", "EL", "EL1", "Toaster");
    addItem("ANN", "VEH", "ABC123", "Ford Focus");
    // A blank setting falls back to vehicles, and an unknown code selects no kind and lists
    // nothing. ELEC selects the electrical kind, whose items are stored under EL. The trailing
    // space in its list name is part of the expected text.
    const struct {
        const char* control;
        const char* listName;
        QStringList regos;
    } cases[] = {
        {"", "Vehicles", {"ABC123"}},
        {"ELEC", "Electrical ", {"EL1"}},
        {"XYZ", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        // The setting is read when a hub opens, so every case writes it first and opens a new hub.
        connection->exec("UPDATE CBCNTRL SET ITEMTYPE = ?", {QString::fromLatin1(c.control)});
        auto hub = openHub();
        EXPECT_EQ(hub->ListTypeBox->currentText(), QString::fromLatin1(c.listName));
        EXPECT_EQ(listed(*hub), c.regos);
        EXPECT_EQ(hub->windowTitle(), "Customer items list.");
    }
}

TEST_F(ServiceItemsTest, HubFiltersByStatusDateAndSortsByTitle)
{
    addItem("ANN", "VEH", "AAA1", "Ford", sys::today().addDays(-10));
    addItem("BOB", "VEH", "BBB2", "Audi", sys::today().addDays(-3));
    addItem("ANN", "VEH", "OLD9", "Morris", sys::today().addDays(-10), 0);
    addItem("BOB", "VEH", "ANCIENT", "Model T", sys::today().addDays(-800));
    auto hub = openHub();
    // Only active items inside the opening date range appear: OLD9 is inactive and ANCIENT is 800
    // days old. The order agrees with ascending descriptions, Audi before Ford.
    EXPECT_EQ(listed(*hub), (QStringList{"BBB2", "AAA1"}));

    // Button 1 lists inactive items and button 0 goes back to the active ones.
    hub->StatusGroup->button(1)->click();
    EXPECT_EQ(listed(*hub), QStringList{"OLD9"});
    hub->StatusGroup->button(0)->click();

    hub->DBGrid1TitleClick(1);  // "Description": first click descending
    EXPECT_EQ(listed(*hub), (QStringList{"AAA1", "BBB2"}));
    hub->DBGrid1TitleClick(1);
    EXPECT_EQ(listed(*hub), (QStringList{"BBB2", "AAA1"}));

    // An end date before the start date is refused and keeps the list.
    hub->EndDatePicker->setDate(sys::today().addDays(-400));
    // An end date 400 days back is refused, so the opening start date is later than that. It is
    // also at least ten days back, since AAA1 was listed.
    EXPECT_TRUE(dialogs.saw("The 'Opened date' must be before the 'and' date."));
    EXPECT_EQ(listed(*hub).size(), 2);
    // The same day in both pickers lists that day's items.
    hub->StartDatePicker->setDate(sys::today().addDays(-3));
    hub->EndDatePicker->setDate(sys::today().addDays(-3));
    // Both ends of the range are inclusive: BBB2 is dated exactly three days ago, while AAA1, at
    // ten days, drops out.
    EXPECT_EQ(listed(*hub), QStringList{"BBB2"});
}

TEST_F(ServiceItemsTest, SearchesFindItemsByPattern)
{
    addItem("ANN", "VEH", "ABC123", "Ford Focus");
    addItem("BOB", "VEH", "XY%7", "Holden 100% rust");
    addItem("BOB", "COMP", "ZZZ9", "Laptop");
    auto hub = openHub();
    // Starts on the last of the two vehicles, so that finding the Ford has to move the selection.
    hub->DBGrid1->setCurrentRow(hub->DBGrid1->rowCount() - 1);

    // Setting the text is enough to start the search; no button is pressed. Case is ignored, as
    // "abc" finds ABC123.
    hub->RegioSrchEdit->setText("abc");
    EXPECT_EQ(hub->currentValue("ITEMREGIO"), "ABC123");
    hub->DescSrchEdit->setText("100%");
    EXPECT_EQ(hub->currentValue("ITEMREGIO"), "XY%7");
    // The typed text is a pattern: "%" any run of characters, "_" any one.
    EXPECT_EQ(customers::findItemRegistration(*connection, coy, customers::ItemSearch::Registration, "C%3"), "ABC123");
    // A pattern may match anywhere in the registration. "C%3" fits the C123 within ABC123, with
    // "%" standing for 12, and "_Y" fits the start of XY%7, with "_" standing for X.
    EXPECT_EQ(customers::findItemRegistration(*connection, coy, customers::ItemSearch::Registration, "_Y"), "XY%7");
    // An item of another kind is found but not listed: the selection stays.
    hub->RegioSrchEdit->setText("ZZZ");
    EXPECT_EQ(hub->currentValue("ITEMREGIO"), "XY%7");
}

TEST_F(ServiceItemsTest, RecordsVehicleComputerAndMarineItems)
{
    // `kind` is the position in the hub's type list and also in `itemKinds()`, which supplies the
    // code expected in ITEMTYPE. Registrations are typed in lower case to show that they are
    // stored in capitals.
    const struct {
        int kind;
        const char* regioTyped;
        const char* regio;
        const char* desc;
        const char* firstCaption;
    } cases[] = {
        {0, "abc123", "ABC123", "Ford Focus", "Rego No.:"},
        {1, "sn-55x", "SN-55X", "Dell", "Serial No.:"},
        {4, "nz 4410", "NZ 4410", "Stabicraft", "Id. Code:"},
    };
    auto hub = openHub();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.regio);
        hub->ListTypeBoxChange(c.kind);
        QString caption;
        answerItemForm([&](TItemsForm& form) {
            EXPECT_EQ(form.ItemGroup->title(), "  Adding item  ");
            // The caption is looked up by its text among all labels of the form, so it stays empty
            // if the form shows the wording of another kind.
            for (const QLabel* label : form.findChildren<QLabel*>())
                if (label->text() == QString::fromLatin1(c.firstCaption))
                    caption = label->text();
            form.edCliCode->setText("ANN");
            form.edRegio->setText(c.regioTyped);
            form.edDesc->setText(c.desc);
            form.edVin->setText("Model x");
            form.edId2->setText("2019");
            form.NotesMemo->setPlainText("line one\nline two");
        });
        // The whole form runs inside this click, so the row is already saved when the checks below
        // read it.
        hub->NewItemBtnClick();
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
        EXPECT_EQ(caption, QString::fromLatin1(c.firstCaption));
        EXPECT_EQ(scalar("SELECT ITEMDESC FROM PMCUSTITEMS WHERE ITEMREGIO = ?", {c.regio}).toString(), c.desc);
        // CLIENTCOY joins the customer code and the company number with a dash: ANN in company 1
        // gives ANN-1.
        EXPECT_EQ(scalar("SELECT CLIENTCOY FROM PMCUSTITEMS WHERE ITEMREGIO = ?", {c.regio}).toString(), "ANN-1");
        EXPECT_EQ(scalar("SELECT ITEMNOTES FROM PMCUSTITEMS WHERE ITEMREGIO = ?", {c.regio}).toString(), "line one\nline two");
        EXPECT_EQ(scalar("SELECT ITEMTYPE FROM PMCUSTITEMS WHERE ITEMREGIO = ?", {c.regio}).toString(),
                  customers::itemKinds().at(c.kind).code);
        // The hub reloads after a save: the new item is listed without reopening the hub.
        EXPECT_TRUE(listed(*hub).contains(c.regio));
    }
}

// Another workstation changes an item while this one's item form edits it: the save says so and
// writes nothing, the form keeps what was typed; saved again, it replaces the other change.
TEST_F(ServiceItemsTest, TwoDesksEditingOneItemOverwriteNothingUnseen)
{
    addItem("ANN", "VEH", "ABC123", "Ford Focus");
    auto hub = openHub();
    ASSERT_EQ(listed(*hub), QStringList({"ABC123"}));
    // Starting from -1 tells a result that was never read from the 0 of a form that has not been
    // accepted.
    int results[2] = {-1, -1};
    QString typed;
    // Needs its own handler, because `answerItemForm` saves only once and this case saves twice in
    // the same form.
    dialogs.onForm<TItemsForm>([&](TItemsForm& form) {
        form.runShow();
        // The other desk's change must come after `runShow`, when the form has already loaded
        // "Ford Focus"; made earlier, it would simply be loaded and there would be no conflict.
        connection->exec("UPDATE PMCUSTITEMS SET ITEMDESC = 'Ford Focus wagon' WHERE ITEMREGIO = 'ABC123'");
        form.NotesMemo->setPlainText("Tow bar fitted");
        form.SaveBtnClick();
        results[0] = form.result();
        typed = form.NotesMemo->toPlainText();
        form.SaveBtnClick();
        results[1] = form.result();
        return form.result();
    });
    hub->EditItemBtnClick();
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(typed, "Tow bar fitted");
    EXPECT_EQ(results[1], int(QDialog::Accepted));
    // A single message means the second save went through without another warning.
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith("Another workstation changed this item after this screen showed "
                                                  "it:\n    Description: now \"Ford Focus wagon\" (shown here: "
                                                  "\"Ford Focus\")\n"))
        << dialogs.texts().first().toStdString();
    // The second save writes the form's own description too, so "Ford Focus wagon" becomes "Ford
    // Focus" again although only the notes were edited here.
    EXPECT_EQ(scalar("SELECT ITEMDESC FROM PMCUSTITEMS WHERE ITEMREGIO = 'ABC123'").toString(), "Ford Focus");
    EXPECT_EQ(scalar("SELECT ITEMNOTES FROM PMCUSTITEMS WHERE ITEMREGIO = 'ABC123'").toString(), "Tow bar fitted");
}

TEST_F(ServiceItemsTest, ItemFormRefusals)
{
    addItem("BOB", "VEH", "TAKEN1", "Audi");
    // An inactive item does not reserve its registration: ANN can record FREE2 again, while the
    // active TAKEN1 is refused.
    addItem("BOB", "VEH", "FREE2", "Old Audi", sys::today(), 0);
    // A closed customer is pointed out in the label but does not stop the save.
    rows().customer("SHUT").fullName("Sam Shut").closed().add();
    const struct {
        const char* cli;
        const char* regio;
        // Days added to today for the issue date: 0 is accepted and 1, tomorrow, is refused.
        int days;
        const char* message;  // empty: saved
    } cases[] = {
        {"", "NEW1", 0, "Please enter a valid customer code!"},
        {"NOBODY", "NEW1", 0, "Please enter a valid customer code!"},
        {"ANN", "", 0, "Please enter a unique registration/id number."},
        {"ANN", "taken1", 0, "The registration # TAKEN1 is already owned by Bob Ray"},
        {"ANN", "NEW2", 1, "The WOF issued date cannot be in the future!"},
        {"ANN", "free2", 0, ""},
        {"SHUT", "NEW3", 0, ""},
    };
    auto hub = openHub();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.regio);
        dialogs.clear();
        const int before = count("PMCUSTITEMS");
        QString label;
        answerItemForm([&](TItemsForm& form) {
            form.edCliCode->setText(c.cli);
            // The label is read straight after the code is typed, so it must follow the text and
            // not wait for the save.
            label = form.CliNameLabel->text();
            form.edRegio->setText(c.regio);
            form.DatePicker->setDate(sys::today().addDays(c.days));
        });
        hub->NewItemBtnClick();
        if (QString::fromLatin1(c.message).isEmpty()) {
            // FREE2 raises the count as well, so the old inactive row is kept and a second row is
            // added.
            EXPECT_EQ(count("PMCUSTITEMS"), before + 1);
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
        } else {
            // The message quotes the registration in capitals, TAKEN1, although "taken1" was
            // typed.
            EXPECT_EQ(dialogs.texts(), QStringList{c.message});
            EXPECT_EQ(dialogs.beeps(), 2);
            EXPECT_EQ(count("PMCUSTITEMS"), before);
        }
        if (QString::fromLatin1(c.cli) == "SHUT") {
            EXPECT_EQ(label, "Sam Shut is closed.");
        }
        if (QString::fromLatin1(c.cli) == "NOBODY") {
            EXPECT_EQ(label, "Could not find that customer code.");
        }
    }
}

TEST_F(ServiceItemsTest, GeneralItemKeepsBrandModelAndType)
{
    insert("GWBRAND", {{"COYCODE", coy}, {"BRANDCODE", "ACME"}, {"BRANDDESC", "Acme Ltd"}});
    insert("GWBRAND", {{"COYCODE", coy}, {"BRANDCODE", "BOLT"}, {"BRANDDESC", "Bolt Co"}});
    insert("GWMODEL", {{"COYCODE", coy}, {"MODELCODE", "M1"}, {"MODELDESC", "Mark one"}});
    insert("GWTYPE", {{"COYCODE", coy}, {"TYPECODE", "SOFA"}, {"TYPEDESC", "Sofa"}});
    // Builds a handler for any of the three code lists through their common base `ItemCodeList`:
    // it shows the list, selects the given row and presses the select button.
    const auto pickRow = [](int row) {
        return [row](customers::ItemCodeList& list) {
            list.runShow();
            list.DBGrid1->setCurrentRow(row);
            list.BitBtn1Click();
            return list.result();
        };
    };
    // Row 1 is the second brand, BOLT, so the result depends on the row chosen and not on the
    // list's first entry.
    dialogs.onForm<customers::TItemBrandForm>(pickRow(1));
    dialogs.onForm<customers::TItemModelForm>(pickRow(0));
    dialogs.onForm<customers::TItemTypeForm>(pickRow(0));
    auto hub = openHub();
    hub->ListTypeBoxChange(5);
    QStringList labels;
    answerItemForm([&](TItemsForm& form) {
        EXPECT_TRUE(form.edType->isVisibleTo(&form));
        form.edCliCode->setText("ANN");
        form.edRegio->setText("g-1");
        form.BrandPickBtnClick();
        form.ModelPickBtnClick();
        form.TypePickBtnClick();
        form.edId2->setText("2020");
        form.edId3->setText("Red");
        labels = {form.BrandLabel->text(), form.ModelLabel->text(), form.TypeLabel->text()};
    });
    hub->NewItemBtnClick();
    EXPECT_EQ(labels, (QStringList{"Bolt Co", "Mark one", "Sofa"}));
    const qint64 id = scalar("SELECT ITEMID FROM PMCUSTITEMS WHERE ITEMREGIO = 'G-1'").toLongLong();
    ASSERT_GT(id, 0);
    // A general item has no description of its own: the brand code is stored in ITEMDESC and the
    // model code in ITEMID1. The labels above show the descriptions that belong to these codes.
    EXPECT_EQ(scalar("SELECT ITEMDESC || '/' || ITEMID1 FROM PMCUSTITEMS WHERE ITEMID = ?", {id}).toString(), "BOLT/M1");

    // Reopened for editing, the type shows again; saving unchanged keeps the row as it was.
    QString typeShown;
    ASSERT_TRUE(hub->selectRegistration("G-1"));
    // Types nothing, so the save that follows writes back only what the form loaded. The
    // registration is locked when an existing item is edited.
    answerItemForm([&](TItemsForm& form) {
        typeShown = form.edType->text();
        EXPECT_FALSE(form.edRegio->isEnabled());
        EXPECT_EQ(form.windowTitle(), "Maintain item...");
    });
    // No WHERE clause is needed, as this item is the only row in the table.
    const QString before = scalar("SELECT ITEMCODE || ITEMDESC || ITEMID1 || ITEMID2 || ITEMID3 || ITEMNOTES FROM PMCUSTITEMS").toString();
    hub->EditItemBtnClick();
    EXPECT_EQ(typeShown, "SOFA");
    EXPECT_EQ(scalar("SELECT ITEMCODE || ITEMDESC || ITEMID1 || ITEMID2 || ITEMID3 || ITEMNOTES FROM PMCUSTITEMS").toString(), before);
}

TEST_F(ServiceItemsTest, ItemFormListsTheCodesOfTheItemsOwnCompany)
{
    addCompany(2, "Second");
    addCustomer("ZED", "Zed", "Ng", 2);
    insert("GWBRAND", {{"COYCODE", coy}, {"BRANDCODE", "ACME"}, {"BRANDDESC", "Acme Ltd"}});
    insert("GWBRAND", {{"COYCODE", 2}, {"BRANDCODE", "OTHER"}, {"BRANDDESC", "Other"}});
    // This local hides the fixture's `listed()` for the rest of the test.
    QStringList listed;
    dialogs.onForm<customers::TItemBrandForm>([&](customers::TItemBrandForm& list) {
        list.runShow();
        for (int row = 0; row < list.DBGrid1->rowCount(); ++row)
            listed << list.DBGrid1->value(row, "BRANDCODE").toString();
        // Leaves the list without picking, so the brand can be typed by hand afterwards.
        return int(QDialog::Rejected);
    });
    // `openHub()` would set the fixture's own company, so this hub is built by hand for company 2.
    auto hub = std::make_unique<TCustItemsForm>();
    hub->iCoyCode = 2;
    hub->runShow();
    hub->ListTypeBoxChange(5);
    QString label;
    answerItemForm([&](TItemsForm& form) {
        form.BrandPickBtnClick();
        form.edDesc->setText("OTHER");
        label = form.BrandLabel->text();
    });
    hub->NewItemBtnClick();
    EXPECT_EQ(listed, QStringList{"OTHER"});
    // The label names the code of the same company.
    EXPECT_EQ(label, "Other");
}

TEST_F(ServiceItemsTest, CodeListsShowTheFirstCompanyAndSelectNothingWhenEmpty)
{
    addCompany(2, "Second");
    insert("GWBRAND", {{"COYCODE", coy}, {"BRANDCODE", "ACME"}, {"BRANDDESC", "Acme Ltd"}});
    insert("GWBRAND", {{"COYCODE", 2}, {"BRANDCODE", "OTHER"}, {"BRANDDESC", "Other"}});
    // No company is passed to the list; it then shows the codes of the first company, and OTHER
    // from company 2 is left out.
    customers::TItemBrandForm brands;
    brands.runShow();
    ASSERT_EQ(brands.DBGrid1->rowCount(), 1);
    EXPECT_EQ(brands.windowTitle(), "View/Select item types");
    brands.BitBtn1Click();
    EXPECT_EQ(brands.CodeHolder, "ACME");

    customers::TItemModelForm models;
    models.runShow();
    models.BitBtn1Click();
    EXPECT_EQ(models.result(), QDialog::Accepted);
    // Selecting in an empty list still accepts the form and sets `bSelected`. Only an empty
    // `CodeHolder` tells the caller that there was no code to take.
    EXPECT_TRUE(models.bSelected);
    EXPECT_EQ(models.CodeHolder, QString());
}

TEST_F(ServiceItemsTest, JobCardFromItem)
{
    const QDate today = sys::today();
    const qint64 gen = addItem("ANN", "GEN", "G1", "BOLT", today.addDays(-5), 1, {"M1", "2020", "Red"});
    // Makes the hub open on general items, so that G1 is in the list and can be selected.
    connection->exec("UPDATE CBCNTRL SET ITEMTYPE = 'GEN'");
    auto hub = openHub();
    ASSERT_TRUE(hub->selectRegistration("G1"));
    hub->JobCardBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Job card # ANN-1 has been created with low priority."});
    EXPECT_EQ(scalar("SELECT LASTJOBNO FROM CLIENTS WHERE CLICODE = 'ANN'").toString(), "1");
    // For a general item the card's description joins brand, model and the two further values:
    // BOLT, M1, 2020 and Red. The location is the first line of the customer's postal address, and
    // the item id links the card to the item.
    EXPECT_EQ(scalar("SELECT DESC || '|' || REGIOID || '|' || ITEMID || '|' || LOCATION1 || '|' || PRIORITY || '|' || JOBOPEN"
                     " FROM CLIJOBS WHERE JOBNO = 'ANN-1'").toString(),
              QString("BOLT M1 2020 Red|G1|%1|1 Quay St|0|1").arg(gen));
    // The item is dated five days ago, so the card ends tomorrow. A date still ahead is used as it
    // stands, as the next test shows.
    EXPECT_EQ(scalar("SELECT ENDDATE FROM CLIJOBS WHERE JOBNO = 'ANN-1'").toString(), today.addDays(1).toString(Qt::ISODate));

    // A second card for the same item asks first; No leaves everything as it was.
    dialogs.clear();
    dialogs.answer(ui::Answer::No);
    hub->JobCardBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"This item already has a job set up. Do you want to create another?"});
    EXPECT_EQ(count("CLIJOBS"), 1);
    // Declining must not use up a job number, so the card made after Yes is ANN-2.
    EXPECT_EQ(scalar("SELECT LASTJOBNO FROM CLIENTS WHERE CLICODE = 'ANN'").toString(), "1");
    dialogs.answer(ui::Answer::Yes);
    hub->JobCardBtnClick();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CLIJOBS WHERE JOBNO = 'ANN-2'").toInt(), 1);
}

TEST_F(ServiceItemsTest, JobCardForAVehicleDueLaterAndItsFailures)
{
    const QDate later = sys::today().addDays(20);
    // The extra values stay out of a vehicle's job description, which is expected to be just "Ford
    // Focus".
    addItem("ANN", "VEH", "CAR1", "Ford Focus", later, 1, {"VIN", "Petrol"});
    // GONE has no customer row, so there is no address or last job number to build a card from.
    addItem("GONE", "VEH", "CAR2", "Lost car", later);
    auto hub = openHub();
    hub->EndDatePicker->setDate(later);  // items dated later are listed once the range reaches them
    ASSERT_TRUE(hub->selectRegistration("CAR2"));
    hub->JobCardBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Could not find the client record. Please check thatGONE is a valid client code."});
    EXPECT_EQ(count("CLIJOBS"), 0);

    // The card and the customer's last job number are written together: when the number
    // cannot be written back, no card is left behind.
    dialogs.clear();
    // Blocks only the update of the customer, the step that stores the new job number, so the card
    // has to be undone with it.
    failWrites("CLIENTS", "UPDATE");
    ASSERT_TRUE(hub->selectRegistration("CAR1"));
    hub->JobCardBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Could not create a new job card."});
    EXPECT_EQ(count("CLIJOBS"), 0);
    allowWrites("CLIENTS", "UPDATE");

    dialogs.clear();
    hub->JobCardBtnClick();
    // The failed attempt used no number: the retry still gets ANN-1. The end date is the item's
    // own date, 20 days ahead.
    EXPECT_EQ(scalar("SELECT DESC || '|' || ENDDATE FROM CLIJOBS WHERE JOBNO = 'ANN-1'").toString(),
              "Ford Focus|" + later.toString(Qt::ISODate));
}

TEST_F(ServiceItemsTest, DeleteItemTakesItsActionsFirst)
{
    const qint64 keep = addItem("ANN", "VEH", "KEEP1", "Keep");
    const qint64 gone = addItem("ANN", "VEH", "GONE1", "Gone");
    // Both items get an action, so the final count shows that only those of the deleted item went.
    insert("PMITEMHIST", {{"COYCODE", coy}, {"ITEMID", gone}, {"ITEMACTION", "WOF"}});
    insert("PMITEMHIST", {{"COYCODE", coy}, {"ITEMID", keep}, {"ITEMACTION", "WOF"}});
    auto hub = openHub();
    ASSERT_TRUE(hub->selectRegistration("GONE1"));
    dialogs.answer(ui::Answer::No);
    hub->DeleteItemBtnClick();
    EXPECT_EQ(count("PMCUSTITEMS"), 2);
    // No answer is set for this second question, and the deletion goes ahead: the one No above
    // served only the first click.
    hub->DeleteItemBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Confirm you wish to delete this item.", "Confirm you wish to delete this item."}));
    EXPECT_EQ(count("PMCUSTITEMS", "ITEMID = ?", {gone}), 0);
    EXPECT_EQ(count("PMITEMHIST"), 1);
    EXPECT_EQ(listed(*hub), QStringList{"KEEP1"});
}

// A due service is deleted or marked reminded by its id alone; the item's other services stay.
TEST_F(ServiceItemsTest, ADueServiceIsDeletedOrRemindedAlone)
{
    const qint64 item = addItem("ANN", "VEH", "CAR1", "Ford Focus");
    // `connection->insert` returns the id of the new history row, which the two calls below use to
    // address a single service.
    const qint64 wof = connection->insert("PMITEMHIST", {{"COYCODE", coy}, {"ITEMID", item}, {"ITEMACTION", "WOF"}, {"ITEMREMIND", 0}});
    const qint64 oil = connection->insert("PMITEMHIST", {{"COYCODE", coy}, {"ITEMID", item}, {"ITEMACTION", "Oil"}, {"ITEMREMIND", 0}});
    customers::markItemActionReminded(*connection, oil);
    customers::deleteItemAction(*connection, wof);
    EXPECT_EQ(count("PMITEMHIST"), 1);
    EXPECT_EQ(scalar("SELECT ITEMACTION || '|' || ITEMREMIND FROM PMITEMHIST").toString(), "Oil|1");
}

TEST_F(ServiceItemsTest, ItemActionsRecordDueServicesAsCustomerActions)
{
    const qint64 id = addItem("ANN", "VEH", "CAR1", "Ford Focus");
    auto hub = openHub();
    const QDate due = sys::today().addDays(7);
    QString proposed;
    int attempt = 0;
    // The service list is never shown here; setting its code and accepting stands for the user's
    // pick.
    dialogs.onForm<jobs::TListPOSServicesForm>([](jobs::TListPOSServicesForm& list) {
        list.sServiceCode = "WOF";
        return int(QDialog::Accepted);
    });
    dialogs.onForm<customers::TPMActionsForm>([&](customers::TPMActionsForm& form) {
        form.runShow();
        // Read before anything is typed, so this is the date the form itself proposes: a week from
        // today.
        proposed = form.DatePicker->date().toString(Qt::ISODate);
        form.ActionEdit->setText("typed");
        form.SaveBtnClick();  // typed, not picked: refused
        form.PickBtnClick();
        // Once a service has been picked its text may be extended; only text with no pick behind
        // it is refused.
        form.ActionEdit->setText(form.ActionEdit->text() + " and brakes");
        form.SaveBtnClick();
        ++attempt;
        return form.result();
    });
    dialogs.onForm<customers::TItemActionsForm>([&](customers::TItemActionsForm& form) {
        form.runShow();
        form.NewActionBtnClick();
        // The grid reloads when the action form closes, so the new service shows at once, as "Not
        // sent" because it has not been reminded.
        EXPECT_EQ(form.DBGrid1->rowCount(), 1);
        EXPECT_EQ(form.DBGrid1->value(0, "REMINDED").toString(), "Not sent");
        return int(QDialog::Accepted);
    });
    hub->DBGrid1DblClick();
    // Guards against the inner form never opening, in which case its checks would not have run.
    EXPECT_EQ(attempt, 1);
    EXPECT_EQ(proposed, due.toString(Qt::ISODate));
    EXPECT_EQ(dialogs.texts(), QStringList{"Please select an action from the list."});
    EXPECT_EQ(scalar("SELECT ITEMACTION || '|' || ITEMDATE || '|' || ITEMREMIND || '|' || CLIENTCOY FROM PMITEMHIST WHERE ITEMID = ?", {id})
                  .toString(),
              "WOF and brakes|" + due.toString(Qt::ISODate) + "|0|ANN-1");
    // Saving the service also writes a customer action. It carries the registration in KEYCODE and
    // the item id in ACTCODE, and its description is the item's followed by the service text. It
    // is dated on the due day and opened today.
    EXPECT_EQ(scalar("SELECT CONCODE || '|' || CONDESC || '|' || KEYCODE || '|' || ACTCODE || '|' || CONDATE || '|' || BEGINACT"
                     " || '|' || FINACT || '|' || CLOSED || '|' || OPENDATE FROM CLICONTACT")
                  .toString(),
              QString("WAR|Ford Focus WOF and brakes|CAR1|%1|%2|12:30:00|12:30:00|0|%3")
                  .arg(id)
                  .arg(due.toString(Qt::ISODate), sys::today().toString(Qt::ISODate)));
}

TEST_F(ServiceItemsTest, ServiceHistoryListsTheItemsInvoiceLines)
{
    const qint64 id = addItem("ANN", "VEH", "CAR1", "Ford Focus");
    const qint64 bare = addItem("ANN", "VEH", "CAR2", "Bare car");
    addCompany(2, "Second");
    const QString item = QString::number(id);
    // An invoice belongs to an item when its ACCTNO holds the item's id. The newer invoice is
    // inserted first, so the expected order, Tyres from invoice 400 before the lines of 500,
    // cannot come from insertion order.
    insert("CBINVOICE", {{"COYCODE", "1"}, {"INVOICENO", "500"}, {"ACCTNO", item}, {"INVDATE", "2025-02-01"}});
    insert("CBINVOICE", {{"COYCODE", "1"}, {"INVOICENO", "400"}, {"ACCTNO", item}, {"INVDATE", "2025-01-01"}});
    for (const QString& line : {QString("Oil"), QString("Filter"), QString("Labour")})
        insert("INVDETAIL", {{"COYCODE", 1}, {"INVNUM", "500"}, {"LINEDESC", line}, {"LINEAMT", 10.0}, {"LINEUNITS", 1.0}});
    insert("INVDETAIL", {{"COYCODE", 1}, {"INVNUM", "400"}, {"LINEDESC", "Tyres"}, {"LINEAMT", 200.0}, {"LINEUNITS", 4.0}});
    // Another company's invoice 500 and its line belong to someone else.
    insert("CBINVOICE", {{"COYCODE", "2"}, {"INVOICENO", "500"}, {"ACCTNO", "999"}, {"INVDATE", "2025-03-01"}});
    // Invoice numbers repeat between companies, so lines must be matched by company as well as
    // number; otherwise "Not ours" would appear under CAR1.
    insert("INVDETAIL", {{"COYCODE", 2}, {"INVNUM", "500"}, {"LINEDESC", "Not ours"}, {"LINEAMT", 5.0}});
    auto hub = openHub();
    QStringList shown;
    QString customer;
    dialogs.onForm<customers::TServiceHistoryForm>([&](customers::TServiceHistoryForm& form) {
        form.runShow();
        for (int row = 0; row < form.DBGrid1->rowCount(); ++row)
            shown << form.DBGrid1->value(row, "LINEDESC").toString();
        customer = form.CustomerLabel->text();
        EXPECT_EQ(form.windowTitle(), "Service history.");
        return int(QDialog::Accepted);
    });
    for (const auto& [regio, lines, label] :
         {std::tuple{"CAR1", QStringList{"Tyres", "Oil", "Filter", "Labour"}, QString("Ann Lee")},
          std::tuple{"CAR2", QStringList{}, QString("Ann Lee No service history for this item.")}}) {
        SCOPED_TRACE(regio);
        ASSERT_TRUE(hub->selectRegistration(regio));
        // Cleared so that values from the previous item cannot pass for this one. CAR2 expects no
        // lines, so its label is what proves that the form opened.
        shown.clear();
        customer.clear();
        hub->HistoryBtnClick();
        EXPECT_EQ(shown, lines);
        EXPECT_EQ(customer, label);
    }
    (void)bare;
}

TEST_F(ServiceItemsTest, NewInvoiceStartsAnInvoiceOfTheItemsCustomerForTheItem)
{
    // The next invoice takes the number after this one, 701.
    connection->exec("UPDATE CBCNTRL SET LASTINV = 700");
    const qint64 id = addItem("ANN", "VEH", "CAR1", "Ford Focus");
    auto hub = openHub();
    ASSERT_TRUE(hub->selectRegistration("CAR1"));
    dialogs.onForm<invoicing::TBillingForm>([](invoicing::TBillingForm& billing) {
        billing.runShow();
        EXPECT_FALSE(billing.bBrowsing);
        EXPECT_EQ(billing.InvNoEdit->text(), "701");
        EXPECT_EQ(billing.ChargesDescrEdit->text(), "Ford Focus");
        billing.SaveBtnClick();
        EXPECT_TRUE(billing.runClose());
        return int(QDialog::Accepted);
    });
    hub->InvoiceBtnClick();
    // ACCTNO receives the item's id, the same link by which the service history finds an item's
    // invoices.
    EXPECT_EQ(scalar("SELECT CLICODE || '|' || ACCTNO || '|' || DESC FROM CBINVOICE WHERE INVOICENO = '701'").toString(),
              QString("ANN|%1|Ford Focus").arg(id));
    EXPECT_EQ(hub->DBGrid1->currentValue("ITEMREGIO").toString(), "CAR1");
}

TEST_F(ServiceItemsTest, CustomerJobList)
{
    rows().jobCard("ANN").add();  // ANN-1
    // Closed cards are listed too: ANN-2 is expected along with the open ANN-1.
    rows().jobCard("ANN").closed().add();
    rows().jobCard("BOB").add();
    // The first "ANN-1" is a customer key, ANN in company 1, and not the job number that looks the
    // same. An empty key lists the cards of all customers and changes the window title.
    for (const auto& [clientCoy, jobs, caption] :
         {std::tuple{QString("ANN-1"), QStringList{"ANN-1", "ANN-2"}, QString("Jobs list for a selected client.")},
          std::tuple{QString(), QStringList{"ANN-1", "ANN-2", "BOB-1"}, QString("List Client Jobs")}}) {
        customers::TSelectedJobsForm form;
        form.iCoyCode = coy;
        form.sClientCoy = clientCoy;
        form.runShow();
        QStringList shown;
        for (int row = 0; row < form.DBGrid1->rowCount(); ++row)
            shown << form.DBGrid1->value(row, "JOBNO").toString();
        // Sorted here so that the check does not depend on the order of the grid.
        shown.sort();
        EXPECT_EQ(shown, jobs);
        EXPECT_EQ(form.windowTitle(), caption);
        form.runClose();
    }
}

} // namespace
