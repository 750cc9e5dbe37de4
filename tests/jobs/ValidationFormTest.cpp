// The job-costing code tables editor and the staff rates dialogs, driven as a user would.
#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "company/DeptViewForm.h"
#include "jobs/ChangeRatesForm.h"
#include "jobs/NewEmployeeForm.h"
#include "jobs/ValidationForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "tests/jobs/JobsFixture.h"

namespace jobs_tests {
namespace {

using jobs::TValidationForm;

// Fixture for tests that drive the editor through its controls and handlers, then check both the
// screen and the tables. Company 2 is there so that tests can show that its rows neither block nor
// suffer a change made in company 1. A test adds the rows it wants listed first and calls open()
// afterwards.
class ValidationFormTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        // The last argument is the charge unit in minutes. The editor turns it into units to the
        // hour, here 60 / 15 = 4, and the rates dialogs take that number as their divisor.
        setCompany(1, "Acme Motors", 15);
        setCompany(2, "Bell Marine", 15);
    }

    // Opens the editor on company 1.
    void open()
    {
        // Each call builds a new editor and destroys the one before it. The company code is set
        // before runShow(), which loads that company's data. A failed ASSERT here ends only this
        // helper, not the test that called it.
        form = std::make_unique<TValidationForm>();
        form->iCoyCode = 1;
        form->runShow();
        ASSERT_TRUE(form->bTablesOpen);
    }

    // Answers the new-rates dialog with these normal-time rates (and OT/DT left at 0.00).
    void answerNewRates(const QString& cost, const QString& charge, const QDate& start = QDate(2026, 7, 1))
    {
        // The handler runs later, when a save opens the dialog, so it must be registered before
        // that save. It captures the rates and the date by value because the arguments of this
        // call are gone by then.
        dialogs.onForm<jobs::TNewEmployeeForm>([cost, charge, start](jobs::TNewEmployeeForm& f) {
            f.runShow();
            f.CostRateEdit->setText(cost);
            f.ChargeRateEdit->setText(charge);
            f.StartDatePicker->setDate(start);
            f.SaveBitBtnClick();
            return f.result();
        });
    }

    // Goes through a whole staff entry, from Add to Save. A save that is accepted goes on to ask
    // for rates, so answerNewRates() has to come first. A refused one leaves the form adding, and
    // the caller must cancel before the next entry.
    void addStaff(const QString& code, const QString& first, const QString& initials, const QString& last)
    {
        form->AddEmpButtonClick();
        form->EmployeeCodeEdit->setText(code);
        // setText() moves no focus, so the handler for leaving the field is called by hand, as it
        // would run when a user tabs on.
        form->EmployeeCodeEditExit();
        form->FirstNameEdit->setText(first);
        form->InitialsEdit->setText(initials);
        form->LastNameEdit->setText(last);
        form->SaveButtonClick();
    }

    // Null until open() has run. As a member of the derived fixture it is destroyed before the
    // members of the base class.
    std::unique_ptr<TValidationForm> form;
};

TEST_F(ValidationFormTest, OpensOnTheCompanyWithItsChargeUnit)
{
    open();
    EXPECT_EQ(form->windowTitle(), "Maintain Gearwell settings :  Acme Motors");
    // 15 minutes to the unit gives 60 / 15 = 4 units to the hour.
    EXPECT_EQ(form->dCharUnit, 15);
    EXPECT_EQ(form->dUnitFrac, 4);
    EXPECT_EQ(form->ModePanel->text(), "Browsing");
    EXPECT_EQ(form->UnitPanel->text(), "Charge unit : 15 minutes");
    EXPECT_EQ(form->activePage(), TValidationForm::Labour);
    // Indexed by the Page value, so the order must follow the enum, and a new page needs its own
    // entry here or the loop reads past the end.
    const int helpContexts[] = {150, 220, 240, 260, 130, 130, 130, 130};
    // Counting down leaves page 0 active, and the visibility checks after the loop rely on it:
    // staff have their own Add button, and the general one is hidden there.
    for (int page = TValidationForm::PageCount - 1; page >= 0; --page) {
        form->setActivePage(TValidationForm::Page(page));
        EXPECT_EQ(form->helpContext(), helpContexts[page]) << page;
    }
    EXPECT_TRUE(form->AddEmpButton->isVisibleTo(form.get()));
    EXPECT_FALSE(form->AddButton->isVisibleTo(form.get()));
    QStringList tabs;
    for (int i = 0; i < form->PageControl1->count(); ++i)
        tabs << form->PageControl1->tabText(i);
    // Captions are compared exactly, with the spaces before the work types one and on both sides
    // of the plant one.
    EXPECT_EQ(tabs, QStringList({"Labour", "Overheads", "Activity types", " Work Types/Stages", " Plant ",
                                 "Item brands", "Item Models", "Item types"}));
}

// Takes one staff member through a good save, two refused ones and an edit. The row count stays at
// 1 throughout, which shows that the refusals added nothing and that the edit changed the row in
// place.
TEST_F(ValidationFormTest, AddingStaffStoresTheCodeUpperCaseAndAsksForRates)
{
    open();
    answerNewRates("10.50", "20");
    // The spaces and lower case are deliberate: "  ab1 " must be stored as AB1. The company number
    // is then joined on to make EMPCOY, AB1-1, the key that the rate rows share.
    addStaff("  ab1 ", "Ann", "B", "Cole");
    EXPECT_TRUE(form->bBrowsing);
    EXPECT_EQ(count("TIMCODE", "COYCODE = 1 AND EMPCODE = 'AB1' AND EMPCOY = 'AB1-1' AND EMPFULLNA = 'Ann B Cole'"
                               " AND ACTIVE = 1"),
              1);
    // The typed "10.50" and "20" arrive as numbers, with the default start date of
    // answerNewRates(). The rate row carries the same EMPCODE and EMPCOY as the staff row.
    EXPECT_EQ(count("EMPRATES", "EMPCOY = 'AB1-1' AND EMPCODE = 'AB1' AND COSTRATE = 10.5 AND CHRATE = 20"
                                " AND NORMAL = 'NT' AND OT = 'OT' AND DT = 'DT' AND STARTDATE = '2026-07-01'"),
              1);
    EXPECT_EQ(form->RatesGrid->rowCount(), 1);
    // One accepted save asks for rates exactly once.
    EXPECT_EQ(dialogs.formsShown().size(), 1);

    // The same code again is refused and the form stays adding with the entry as typed.
    dialogs.clear();
    // Typed in lower case, so the duplicate is found only if the code is converted before it is
    // compared with the stored AB1.
    addStaff("ab1", "Other", "", "Person");
    EXPECT_TRUE(dialogs.saw("Duplicate Employee Code!"));
    EXPECT_TRUE(form->bAppending);
    EXPECT_EQ(form->LastNameEdit->text(), "Person");
    EXPECT_EQ(count("TIMCODE"), 1);
    // The refusal left the form adding. Cancelling returns it to browsing, where the next entry
    // can start.
    form->CancelButtonClick();

    dialogs.clear();
    // A first name alone is not enough: with the last name empty the entry is refused.
    addStaff("xy", "No", "", "");
    EXPECT_TRUE(dialogs.saw("Must enter a name!"));
    EXPECT_EQ(count("TIMCODE"), 1);
    form->CancelButtonClick();

    // Editing keeps the code and rewrites the names, the full name and the active flag.
    form->EditButtonClick();
    // The code is part of EMPCOY, which ties the rate rows to their staff member, so it is locked
    // once the row exists.
    EXPECT_FALSE(form->EmployeeCodeEdit->isEnabled());
    form->FirstNameEdit->setText("Anne");
    form->ActiveCheckBox->setChecked(false);
    // Leaving the last name field rebuilds the full name from its three parts: "Anne", "B" and
    // "Cole" give "Anne B Cole". The label is checked before the save, so it cannot have come from
    // the stored row.
    form->LastNameEditExit();
    EXPECT_EQ(form->FullNameLabel->text(), "Anne B Cole");
    form->FormKeyDown(Qt::Key_F4);
    EXPECT_TRUE(form->bBrowsing);
    EXPECT_EQ(count("TIMCODE", "EMPCODE = 'AB1' AND EMPFNAME = 'Anne' AND EMPFULLNA = 'Anne B Cole' AND ACTIVE = 0"), 1);
    EXPECT_EQ(count("TIMCODE"), 1);
}

// A staff member counts as in use through either of two tables: the timesheet ledger by EMPCODE,
// or the invoice lines by STOCKNO. BOB is held by the first, SUE by the second and TIM by neither.
TEST_F(ValidationFormTest, StaffInUseStaysAndFreeStaffGoesWithItsOwnRatesOnly)
{
    addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"EMPCOY", "BOB-1"}, {"EMPFULLNA", "Bob K Lee"}});
    addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "SUE"}, {"EMPCOY", "SUE-1"}, {"EMPFULLNA", "Sue M Ray"}});
    addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "TIM"}, {"EMPCOY", "TIM-1"}, {"EMPFULLNA", "Tim O Day"}});
    // Each key is taken apart into its row: "TIM-2" gives code TIM and company 2. This works only
    // for three-letter codes and one-digit companies.
    for (const char* emp : {"BOB-1", "TIM-1", "TIM-2"})
        addRow("EMPRATES", {{"COYCODE", QString(emp).right(1).toInt()}, {"EMPCODE", QString(emp).left(3)},
                            {"EMPCOY", emp}, {"STARTDATE", QDate(2026, 1, 1)}, {"COSTRATE", 5.0}});
    // BOB has a timesheet entry. The next row puts SUE's code in the stock number of an invoice
    // line.
    addRow("TSLEDGER", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"JOBNO", "X-1"}, {"CLICODE", "X"}});
    addRow("INVDETAIL", {{"COYCODE", 1}, {"STOCKNO", "SUE"}});
    open();

    const struct {
        int row;
        const char* warning;
    } refused[] = {{0, "Cannot delete. Employee Bob K Lee is in use!"}, {1, "Cannot delete. Employee Sue M Ray is in use!"}};
    // Rows 0, 1 and 2 of the list are BOB, SUE and TIM. The whole list of texts is compared, which
    // fixes the order: the question comes first, and use is checked only once it is confirmed.
    for (const auto& r : refused) {
        dialogs.clear();
        form->moveTo(r.row);
        form->DeleteButtonClick();
        EXPECT_EQ(dialogs.texts(), QStringList({"Confirm you want to delete this entry?", r.warning}));
    }
    EXPECT_EQ(count("TIMCODE"), 3);

    // Answering No deletes nothing.
    form->moveTo(2);
    // A question without a prepared answer counts as confirmed, as the other deletions in this
    // test show, so No has to be set before the click.
    dialogs.answer(ui::Answer::No);
    form->DeleteButtonClick();
    EXPECT_EQ(count("TIMCODE"), 3);

    form->moveTo(2);
    form->DeleteButtonClick();
    EXPECT_EQ(count("TIMCODE", "EMPCODE = 'TIM'"), 0);
    // TIM exists under the same code in both companies. The rates must go by EMPCOY, since a
    // delete by EMPCODE alone would take the TIM-2 row too.
    EXPECT_EQ(count("EMPRATES", "EMPCOY = 'TIM-1'"), 0);
    EXPECT_EQ(count("EMPRATES", "EMPCOY = 'TIM-2'"), 1);  // company 2's own staff member keeps them
    EXPECT_EQ(count("EMPRATES", "EMPCOY = 'BOB-1'"), 1);
}

// What differs between the seven plain code tabs, so that one test can take them all through the
// same steps.
struct SimplePage {
    TValidationForm::Page page;
    // Functions rather than pointers, because the table of pages is built before open() has
    // created the form and its fields.
    std::function<QLineEdit*(TValidationForm&)> code;
    std::function<QLineEdit*(TValidationForm&)> desc;
    const char* table;
    const char* codeField;
    const char* descField;
    // The exact messages in order: two on some tabs, one on the others.
    QStringList duplicateTexts;
    // The table whose rows keep a code in use. The test empties it completely between the refused
    // delete and the accepted one.
    const char* useTable;
    QVariantMap useRow;  // a row of the company that carries the code "ab"
    QString inUseText;
};

// Each tab starts with an empty table and ends with one: add, edit, refused duplicate, refused
// delete, delete, then the buttons with nothing left. The steps build on each other, so the first
// failure on a tab can bring later ones with it.
TEST_F(ValidationFormTest, EachCodeTableAddsEditsAndRefusesDuplicatesAndDeletesInUse)
{
    // The column that holds a code in use is not always named after it: an overhead sits in JOBNO
    // of the ledger, a brand in ITEMDESC and a model in ITEMID1. An item type is matched by
    // ITEMCODE on a row whose ITEMTYPE is GEN.
    const SimplePage pages[] = {
        {TValidationForm::Overheads, [](TValidationForm& f) { return f.OverheadCodeEdit; },
         [](TValidationForm& f) { return f.OverheadDescEdit; }, "OHCODE", "OHCODE", "OHDESC",
         {"Duplicate Code!", "Duplicate overhead codes not permitted."}, "TSLEDGER",
         {{"COYCODE", 1}, {"JOBNO", "AB"}, {"EMPCODE", "BOB"}}, "Cannot delete. Overhead AB is in use!"},
        {TValidationForm::Activities, [](TValidationForm& f) { return f.ActivityCodeEdit; },
         [](TValidationForm& f) { return f.ActivityDescEdit; }, "JOBCODE", "JOBCODE", "JOBDESC",
         {"Duplicate Code!", "Duplicate activity codes not permitted."}, "TSLEDGER",
         {{"COYCODE", 1}, {"JOBCODE", "AB"}, {"JOBNO", "X-1"}, {"CLICODE", "X"}}, "Cannot delete. Job code AB is in use!"},
        {TValidationForm::WorkTypes, [](TValidationForm& f) { return f.WorkTypeCodeEdit; },
         [](TValidationForm& f) { return f.WorkTypeDescEdit; }, "JOBTYPE", "TYPECODE", "TYPEDESC",
         {"Duplicate Code!", "Duplicate work codes not permitted."}, "CLIJOBS",
         {{"COYCODE", "1"}, {"JOBNO", "X-1"}, {"WORKTYPE", "AB"}}, "Cannot delete. Work type AB is in use!"},
        {TValidationForm::Plant, [](TValidationForm& f) { return f.EdPltCode; },
         [](TValidationForm& f) { return f.EdPltDesc; }, "YUXPLANT", "PLTCODE", "PLTDESC", {"Duplicate plant code!"},
         "PLTLEDGER", {{"COYCODE", 1}, {"PLTCODE", "AB"}}, "Cannot delete this plant item.  It is in use."},
        {TValidationForm::Brands, [](TValidationForm& f) { return f.edBrand; },
         [](TValidationForm& f) { return f.edBrandDesc; }, "GWBRAND", "BRANDCODE", "BRANDDESC", {"Duplicate brand code!"},
         "PMCUSTITEMS", {{"COYCODE", 1}, {"ITEMDESC", "AB"}}, "Cannot delete this brand code.  It is in use."},
        {TValidationForm::Models, [](TValidationForm& f) { return f.edModelCode; },
         [](TValidationForm& f) { return f.edModelDesc; }, "GWMODEL", "MODELCODE", "MODELDESC", {"Duplicate model code!"},
         "PMCUSTITEMS", {{"COYCODE", 1}, {"ITEMID1", "AB"}}, "Cannot delete this model code.  It is in use."},
        {TValidationForm::Types, [](TValidationForm& f) { return f.edTypeCode; },
         [](TValidationForm& f) { return f.edTypeDesc; }, "GWTYPE", "TYPECODE", "TYPEDESC", {"Duplicate type code!"},
         "PMCUSTITEMS", {{"COYCODE", 1}, {"ITEMTYPE", "GEN"}, {"ITEMCODE", "AB"}},
         "Cannot delete this item type code.  It is in use."},
    };
    open();
    for (const SimplePage& p : pages) {
        SCOPED_TRACE(p.table);
        form->setActivePage(p.page);
        ASSERT_EQ(form->activePage(), p.page);

        // Add a code typed in lower case.
        form->AddButtonClick();
        EXPECT_EQ(form->ModePanel->text(), "Adding data");
        // The leading space must be dropped and the letters raised: " ab" is stored as AB.
        p.code(*form)->setText(" ab");
        // Had F2 started a new entry here, the code just typed would be lost and the count below
        // would fail.
        form->FormKeyDown(Qt::Key_F2);  // ignored while adding
        p.desc(*form)->setText("First words");
        form->FormKeyDown(Qt::Key_F4);
        EXPECT_TRUE(form->bBrowsing);
        const QString table = QString::fromLatin1(p.table);
        EXPECT_EQ(count(table, QStringLiteral("COYCODE = 1 AND %1 = 'AB' AND %2 = 'First words'")
                                   .arg(QLatin1String(p.codeField), QLatin1String(p.descField))),
                  1);

        // Edit: the code stays, the description changes.
        form->EditButtonClick();
        EXPECT_FALSE(p.code(*form)->isEnabled());
        p.desc(*form)->setText("Second words");
        form->SaveButtonClick();
        EXPECT_EQ(count(table, QStringLiteral("%1 = 'Second words'").arg(QLatin1String(p.descField))), 1);
        EXPECT_EQ(p.desc(*form)->text(), "Second words");

        // A duplicate is refused and the form stays adding.
        dialogs.clear();
        form->AddButtonClick();
        p.code(*form)->setText("AB");
        p.desc(*form)->setText("Again");
        form->SaveButtonClick();
        // Compared as a whole list, so an extra message or another order fails too.
        EXPECT_EQ(dialogs.texts(), p.duplicateTexts);
        EXPECT_TRUE(form->bAppending);
        EXPECT_EQ(count(table), 1);
        // F5 cancels. Without it the form would still be adding, and the delete below needs the
        // stored row as the current one.
        form->FormKeyDown(Qt::Key_F5);
        EXPECT_TRUE(form->bBrowsing);

        // In use: refused; once free: deleted.
        addRow(p.useTable, p.useRow);
        dialogs.clear();
        form->DeleteButtonClick();
        // Looks for the one text among all that were shown, so a question asked before the refusal
        // does no harm.
        EXPECT_TRUE(dialogs.saw(p.inUseText)) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(count(table), 1);
        // Frees the code, and also clears the ledger for the next tab: overheads and activities
        // both look for their use in TSLEDGER.
        connection->exec(QStringLiteral("DELETE FROM ") + p.useTable);
        form->FormKeyDown(Qt::Key_F6);
        EXPECT_EQ(count(table), 0);

        // Editing or deleting on an empty tab does nothing harmful.
        dialogs.clear();
        form->EditButtonClick();
        EXPECT_EQ(dialogs.texts(), QStringList({"There are no records to edit."}));
        form->DeleteButtonClick();
        EXPECT_TRUE(form->bBrowsing);
    }
}

// An overhead stores the LINKCODE of its department, not the department code that was typed. No
// department and an unknown one both save with an empty link, so a wrong code does not stop the
// save.
TEST_F(ValidationFormTest, OverheadDepartmentDecidesItsLinkCode)
{
    addRow("CBCOY", {{"COYCODE", 1}, {"DEPTCODE", "WS"}, {"LINKCODE", "1-1"}, {"BUSNAME", "Workshop"}});
    open();
    form->setActivePage(TValidationForm::Overheads);
    const struct {
        const char* code;
        const char* dept;
        const char* label;
        const char* linkCode;
        const char* labelAfterSave;
    } cases[] = {
        {"OH1", "", "Company-level overhead.", "", "Company-level overhead."},
        {"OH2", "XX", "Cannot find this department code.", "", "Company-level overhead."},
        {"OH3", "ws", "Workshop", "1-1", "Workshop"},
    };
    for (const auto& c : cases) {
        form->AddButtonClick();
        EXPECT_EQ(form->DeptCodeEdit->text(), "WS");  // the current department is offered
        form->OverheadCodeEdit->setText(c.code);
        form->OverheadDescEdit->setText("Overhead");
        // The test raises the case itself, so "ws" reaches the form as "WS" and finds Workshop
        // with link 1-1.
        form->DeptCodeEdit->setText(QString::fromLatin1(c.dept).toUpper());
        EXPECT_EQ(form->DeptNameLabel->text(), QString::fromLatin1(c.label));
        form->SaveButtonClick();
        // COALESCE makes a NULL link and an empty one count alike, since either means no
        // department.
        EXPECT_EQ(scalar("SELECT COALESCE(LINKCODE, '') FROM OHCODE WHERE OHCODE = ?", {c.code}).toString(),
                  QString::fromLatin1(c.linkCode))
            << c.code;
        // After the save the label describes what was stored: for OH2 it changes from "Cannot find
        // this department code." to "Company-level overhead.", because XX left no link behind.
        EXPECT_EQ(form->DeptNameLabel->text(), QString::fromLatin1(c.labelAfterSave)) << c.code;
    }
}

TEST_F(ValidationFormTest, ChoosingADepartmentWhileAddingKeepsAdding)
{
    addRow("CBCOY", {{"COYCODE", 1}, {"DEPTCODE", "WS"}, {"LINKCODE", "1-1"}, {"BUSNAME", "Workshop"}});
    addRow("CBCOY", {{"COYCODE", 1}, {"DEPTCODE", "SH"}, {"LINKCODE", "1-2"}, {"BUSNAME", "Shop"}});
    bool selectOffered = false;
    // One handler serves both picks. It tries to choose SH each time and notes through the
    // captured reference whether the Select button was enabled, so the flag holds the answer of
    // the latest pick.
    dialogs.onForm<company::TDeptViewForm>([&selectOffered](company::TDeptViewForm& list) {
        list.runShow();
        selectOffered = list.SelectBtn->isEnabled();
        list.selectCode("SH");
        return list.result();
    });
    open();
    form->setActivePage(TValidationForm::Overheads);
    form->DeptPickButtonClick();  // browsing: a view only
    EXPECT_FALSE(selectOffered);
    // The handler chose SH here as well, but while browsing nothing may reach the overhead's
    // field.
    EXPECT_TRUE(form->DeptCodeEdit->text().isEmpty());

    form->AddButtonClick();
    form->OverheadCodeEdit->setText("OH");
    form->DeptPickButtonClick();
    EXPECT_TRUE(selectOffered);
    // Coming back from the list must not end the entry or lose its mode, otherwise the save below
    // would store nothing.
    EXPECT_TRUE(form->bAppending);
    EXPECT_EQ(form->DeptCodeEdit->text(), "SH");
    EXPECT_EQ(form->DeptNameLabel->text(), "Shop");
    form->SaveButtonClick();
    // Link 1-2 is that of SH. The department offered at the start of the entry, WS, would have
    // given 1-1.
    EXPECT_EQ(count("OHCODE", "OHCODE = 'OH' AND LINKCODE = '1-2'"), 1);
}

// Brand and model share the code FORD on purpose: the delete must work on the table of the active
// tab and leave the same code in the other one alone.
TEST_F(ValidationFormTest, DeletingAModelLeavesTheBrandOfTheSameCode)
{
    addRow("GWBRAND", {{"COYCODE", 1}, {"BRANDCODE", "FORD"}, {"BRANDDESC", "Ford"}});
    addRow("GWMODEL", {{"COYCODE", 1}, {"MODELCODE", "FORD"}, {"MODELDESC", "Ford model"}});
    open();
    form->setActivePage(TValidationForm::Models);
    form->DeleteButtonClick();
    EXPECT_EQ(count("GWMODEL"), 0);
    EXPECT_EQ(count("GWBRAND"), 1);
}

TEST_F(ValidationFormTest, PlantIsInUseOnlyByItsOwnCompanysLedger)
{
    addRow("YUXPLANT", {{"COYCODE", 1}, {"PLTCODE", "DIGGER"}, {"PLTDESC", "Digger"}, {"COSTRATE", 12.5},
                        {"CHARGERATE", 30.0}, {"STATUS", "I"}, {"TYPE", "Km"}});
    // The same plant code in company 2's ledger. A check of use by code alone would find it and
    // refuse the delete below.
    addRow("PLTLEDGER", {{"COYCODE", 2}, {"PLTCODE", "DIGGER"}});
    open();
    form->setActivePage(TValidationForm::Plant);
    EXPECT_EQ(form->EdCostRate->text(), "12.50");
    EXPECT_EQ(form->EdChargeRate->text(), "30.00");
    EXPECT_FALSE(form->PltActiveCheckBox->isChecked());
    EXPECT_EQ(form->EdChargeUnit->text(), "Km");
    form->DeleteButtonClick();
    EXPECT_EQ(count("YUXPLANT"), 0);

    form->AddButtonClick();
    // A new item starts with zero rates, active and charged by Hr, not with the values of the item
    // just deleted.
    EXPECT_EQ(form->EdCostRate->text(), "0.00");
    EXPECT_TRUE(form->PltActiveCheckBox->isChecked());
    EXPECT_EQ(form->EdChargeUnit->text(), "Hr");
    dialogs.clear();
    // An empty code is refused and the entry stays open, so the lines below complete the same
    // entry without another Add.
    form->SaveButtonClick();
    EXPECT_EQ(dialogs.texts(), QStringList({"Please enter a unique plant code."}));
    form->EdPltCode->setText("loader");
    form->EdCostRate->setText("8");
    form->SaveButtonClick();
    // Only the code and the cost rate were typed. Status A comes from the ticked box and Hr from
    // the default unit.
    EXPECT_EQ(count("YUXPLANT", "PLTCODE = 'LOADER' AND COSTRATE = 8 AND STATUS = 'A' AND TYPE = 'Hr'"), 1);
}

// The keys follow the mode: F2 adds, F3 edits, F4 saves, F5 cancels and F6 deletes. An edit holds
// the user on its tab and keeps the form open, while an unfinished staff entry may be closed.
TEST_F(ValidationFormTest, KeysTabsAndClosingFollowTheMode)
{
    addRow("JOBCODE", {{"COYCODE", 1}, {"JOBCODE", "WELD"}, {"JOBDESC", "Welding"}});
    open();
    form->setActivePage(TValidationForm::Activities);
    form->FormKeyDown(Qt::Key_F4);  // browsing: nothing to save
    form->FormKeyDown(Qt::Key_F5);
    EXPECT_TRUE(form->bBrowsing);

    form->FormKeyDown(Qt::Key_F3);
    EXPECT_TRUE(form->bEditing);
    form->FormKeyDown(Qt::Key_F2);  // editing: no add
    EXPECT_TRUE(form->bEditing);
    // The call returns without effect during an edit, so the page is read back to see that it
    // stayed.
    form->setActivePage(TValidationForm::Plant);
    EXPECT_EQ(form->activePage(), TValidationForm::Activities);  // the tab cannot change
    dialogs.clear();
    // A refused close returns false and says why. The edit is still open afterwards, and F5 ends
    // it before the next part.
    EXPECT_FALSE(form->runClose());
    EXPECT_EQ(dialogs.texts(), QStringList({"Complete edits, or Cancel!"}));
    form->FormKeyDown(Qt::Key_F5);

    // Adding a staff member may be left: the entry is dropped.
    form->setActivePage(TValidationForm::Labour);
    form->AddEmpButtonClick();
    // Unlike the edit above, a new staff entry leaves Exit enabled. New rates stay disabled
    // because the staff row they would belong to is not stored yet.
    EXPECT_TRUE(form->ExitButton->isEnabled());
    EXPECT_FALSE(form->NewRatesButton->isEnabled());
    // F10 and F11 do what their disabled buttons do: nothing, no rate row for the unsaved code.
    form->EmployeeCodeEdit->setText(QStringLiteral("new1"));
    dialogs.clear();
    form->FormKeyDown(Qt::Key_F10);
    form->FormKeyDown(Qt::Key_F11);
    EXPECT_TRUE(form->bAppending);
    EXPECT_EQ(dialogs.formsShown(), QStringList());
    EXPECT_EQ(count("EMPRATES"), 0);
    EXPECT_TRUE(form->runClose());
    EXPECT_EQ(count("TIMCODE"), 0);
}

// An empty list has nothing to edit or delete: on each tab the two buttons follow its records.
TEST_F(ValidationFormTest, EditAndDeleteFollowTheRecordsOfTheTab)
{
    addRow("JOBCODE", {{"COYCODE", 1}, {"JOBCODE", "WELD"}, {"JOBDESC", "Welding"}});
    open();
    // The Labour buttons are checked before any change of tab, so this covers the state that
    // opening itself sets.
    ASSERT_EQ(form->activePage(), TValidationForm::Labour);
    EXPECT_TRUE(form->AddEmpButton->isEnabled());
    EXPECT_FALSE(form->EditButton->isEnabled()) << "no staff";
    EXPECT_FALSE(form->DeleteButton->isEnabled()) << "no staff";
    form->setActivePage(TValidationForm::Activities);
    EXPECT_TRUE(form->EditButton->isEnabled());
    EXPECT_TRUE(form->DeleteButton->isEnabled());
    form->setActivePage(TValidationForm::Plant);
    EXPECT_FALSE(form->EditButton->isEnabled()) << "no plant";
    EXPECT_FALSE(form->DeleteButton->isEnabled()) << "no plant";
}

// The divisor is 60 over the charge unit, rounded to a whole number: 15 gives 4, and 7 gives 8.57,
// so 9. With 0 there is no divisor, and both dialogs refuse to save.
TEST_F(ValidationFormTest, RatesDialogsNameTheDivisorOrRefuseWithoutAChargeUnit)
{
    // The two hints are kept apart because the texts for a missing unit differ by one space after
    // "set.".
    const struct {
        double noMinutes;
        const char* newHint;
        const char* changeHint;
        bool canSave;
    } cases[] = {
        {15, "Divide the hourly rate by 4 for unit charge and cost rates.",
         "Divide the hourly rate by 4 for unit charge and cost rates.", true},
        {7, "Divide the hourly rate by 9 for unit charge and cost rates.",
         "Divide the hourly rate by 9 for unit charge and cost rates.", true},
        {0, "No unit charge rate set.  Do so in Company Control.", "No unit charge rate set. Do so in Company Control.",
         false},
    };
    for (const auto& c : cases) {
        // Company 1 is set anew on each pass, and a fresh editor reads it, so the divisor handed
        // to the dialogs is the one worked out from the company's own setting.
        setCompany(1, "Acme Motors", c.noMinutes);
        TValidationForm editor;
        editor.iCoyCode = 1;
        editor.runShow();
        jobs::TNewEmployeeForm newRates;
        // Set before runShow(), since the hint and the Save button are decided from it as the
        // dialog is shown.
        newRates.dUnit = editor.dUnitFrac;
        newRates.runShow();
        EXPECT_EQ(newRates.HintLabel->text(), QString::fromLatin1(c.newHint));
        EXPECT_EQ(newRates.SaveBitBtn->isEnabled(), c.canSave);
        jobs::TChangeRatesForm change;
        change.dUnit = editor.dUnitFrac;
        change.runShow();
        EXPECT_EQ(change.HintLabel->text(), QString::fromLatin1(c.changeHint));
        EXPECT_EQ(change.OkBitBtn->isEnabled(), c.canSave);
    }
}

TEST_F(ValidationFormTest, NewRatesNeedPositiveNormalRatesAndCancelWritesNothing)
{
    // The dialog is used on its own here, without the editor. A divisor of 4 keeps its Save button
    // from being disabled for want of a charge unit.
    jobs::TNewEmployeeForm dialog;
    dialog.dUnit = 4;
    dialog.runShow();
    dialog.CostRateEdit->setText("0");
    dialog.ChargeRateEdit->setText("");
    // One click reports both faults, cost first. Zero and an empty field are refused alike.
    dialog.SaveBitBtnClick();
    EXPECT_FALSE(dialog.bCanSave);
    EXPECT_EQ(dialogs.texts(), QStringList({"Please enter a Cost Rate amount!", "Please enter a Charge Rate amount!"}));
    dialog.CostRateEdit->setText("5");
    dialog.ChargeRateEdit->setText("9");
    // Only the normal-time pair decides whether the rates can be saved: these overtime and
    // double-time values do not hold it back.
    dialog.OTCostEdit->setText("0");
    dialog.DTChargeEdit->setText("-1");
    dialog.SaveBitBtnClick();
    EXPECT_TRUE(dialog.bCanSave);

    addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"EMPCOY", "BOB-1"}, {"EMPFULLNA", "Bob K Lee"}});
    open();
    // The rates entered are good ones, so Cancel alone can be the reason that no row is written.
    dialogs.onForm<jobs::TNewEmployeeForm>([](jobs::TNewEmployeeForm& f) {
        f.runShow();
        f.CostRateEdit->setText("5");
        f.ChargeRateEdit->setText("9");
        f.CancelBitBtnClick();
        return f.result();
    });
    form->EditButtonClick();
    form->NewRatesButtonClick();
    EXPECT_EQ(count("EMPRATES"), 0);
    // Leaving the dialog by Cancel also ends the edit that it was opened from.
    EXPECT_TRUE(form->bBrowsing);
}

// Two rate rows, July at 10 and 20 and October at 11 and 22, let each check tell by the amount
// which row the dialog is on.
TEST_F(ValidationFormTest, ChangeRatesStepsThroughTheRowsAndSaves)
{
    addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"EMPCOY", "BOB-1"}, {"EMPFULLNA", "Bob K Lee"}});
    addRow("EMPRATES", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"EMPCOY", "BOB-1"}, {"STARTDATE", QDate(2026, 7, 1)},
                        {"COSTRATE", 10.0}, {"CHRATE", 20.0}});
    addRow("EMPRATES", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"EMPCOY", "BOB-1"}, {"STARTDATE", QDate(2026, 10, 1)},
                        {"COSTRATE", 11.0}, {"CHRATE", 22.0}});
    open();
    EXPECT_EQ(form->RatesGrid->rowCount(), 2);

    // The dialog opens on the selected rate row.
    int shown = 0;
    // The dialog opens twice. The first time it must show the row selected second in the list, and
    // is left at once. The second time it starts on July, so a dialog that always opened on the
    // same row would fail one of the two.
    dialogs.onForm<jobs::TChangeRatesForm>([&shown](jobs::TChangeRatesForm& f) {
        f.runShow();
        if (++shown == 1) {
            EXPECT_EQ(f.CostRateEdit->text(), "11.00");
            // Cast to int because a lambda with two returns needs one type, and result() below
            // returns int.
            return int(QDialog::Rejected);
        }
        EXPECT_EQ(f.NameLabel->text(), "Bob K Lee");
        EXPECT_EQ(f.CostRateEdit->text(), "10.00");
        f.RatesNavigatorClick(jobs::TChangeRatesForm::Move::Next);
        EXPECT_EQ(f.CostRateEdit->text(), "11.00");
        EXPECT_EQ(f.StartDatePicker->date(), QDate(2026, 10, 1));
        f.CostRateEdit->setText("99");
        // F5 puts back the stored amount, so the 99 is gone before the save. The check for
        // COSTRATE = 11 after the dialog closes confirms it.
        f.FormKeyDown(Qt::Key_F5);
        EXPECT_EQ(f.CostRateEdit->text(), "11.00");
        f.ChargeRateEdit->setText("abc");
        f.OkBitBtnClick();  // not a number: stays open, row unchanged
        // Rejected is also the result of a dialog that nobody has accepted yet, so this shows that
        // the failed save did not accept it.
        EXPECT_EQ(f.result(), QDialog::Rejected);
        f.ChargeRateEdit->setText("25.5");
        f.OkBitBtnClick();
        return f.result();
    });
    // The rows stand in order of start date: 1 is October, 0 is July.
    form->RatesGrid->setCurrentRow(1);
    form->EditButtonClick();
    form->ChangeButtonClick();
    form->RatesGrid->setCurrentRow(0);
    // Closing the dialog returned the editor to browsing, so Edit is needed again before the
    // second change.
    form->EditButtonClick();
    form->ChangeButtonClick();
    EXPECT_TRUE(dialogs.saw("New rates were not saved. Try again."));
    EXPECT_EQ(count("EMPRATES", "STARTDATE = '2026-10-01' AND COSTRATE = 11 AND CHRATE = 25.5"), 1);
    // The dialog was opened on July but saved after moving on to October, so the July row must be
    // as it was.
    EXPECT_EQ(count("EMPRATES", "STARTDATE = '2026-07-01' AND COSTRATE = 10 AND CHRATE = 20"), 1);
    EXPECT_TRUE(form->bBrowsing);
    // The list shows the rates as saved.
    EXPECT_EQ(form->RatesGrid->value(1, "CHRATE").toDouble(), 25.5);

    // Without rates the dialog is not offered.
    connection->exec("DELETE FROM EMPRATES");
    // The rows were deleted behind the editor's back. It has to read the tables again before the
    // check for missing rates can see that.
    form->runActivate();
    form->moveTo(0);
    form->EditButtonClick();
    dialogs.clear();
    form->ChangeButtonClick();
    EXPECT_EQ(dialogs.texts(), QStringList({"Employee has no rate entries. Click 'New Rates.'"}));
}

} // namespace
} // namespace jobs_tests
