// The account and department pick lists' contract, and the chart of accounts audit list
// written to PDF and read back.
#include <QProcess>
#include <QPushButton>

#include "company/AcctsListForm.h"
#include "platform/report/Output.h"
#include "platform/ui/DataGrid.h"
#include "company/AcctAudRptForm.h"
#include "company/CBCashAccountForm.h"
#include "company/DeptAcctListForm.h"
#include "company/DeptViewForm.h"
#include "shell/ShellFixture.h"
#include "support/ReportFit.h"
#include "support/DataFixture.h"

namespace {

using namespace company;
using shell_tests::ShellFixture;

// Runs the account and department pick lists, and the chart of accounts report, against rows each
// test adds itself. A test fills the database, sets the company on a form, shows it, then calls
// the click handlers directly and compares the grid, the code handed back and the dialogs
// recorded. The company must be set before the list is shown, because showing it is what reads the
// rows. The report test builds a document from the same kind of rows, exports it and checks the
// text read back.
class AccountPickListsTest : public ShellFixture {
protected:
    // Reads one field from each row in the order the grid shows them, so a comparison checks the
    // sorting as well as which rows are present.
    static QStringList codes(ui::DataGrid* grid, const QString& field = "ACCTCODE")
    {
        QStringList out;
        for (int row = 0; row < grid->rowCount(); ++row)
            out << grid->value(row, field).toString();
        return out;
    }
};

TEST_F(AccountPickListsTest, LedgerAccountListSortsByTitleAndIgnoresTheTransactionType)
{
    rows().ledgerAccount("100").income().description("Sales").gst().add();
    rows().ledgerAccount("300").expense().description("Freight").gst().add();
    rows().ledgerAccount("200").expense().description("Advertising").gst().add();
    // This account belongs to company 2 and must stay out of every list below.
    rows(2).ledgerAccount("900").income().description("Other company").gst().add();
    TAcctsListForm list;
    list.iCoyCode = 1;
    // The expense accounts are still expected, so this value must not filter the list.
    list.sTranType = "INC";
    list.runShow();
    EXPECT_EQ(list.windowTitle(), QStringLiteral("View/Select Ledger Accounts"));
    // The list opens in descending code order, whatever order the rows were added in.
    EXPECT_EQ(codes(list.DBGrid1), (QStringList{"300", "200", "100"}));
    list.TitleClick(0);
    EXPECT_EQ(codes(list.DBGrid1), (QStringList{"100", "200", "300"}));
    list.TitleClick(2);  // "Account Type": no re-read, but the direction flips
    EXPECT_EQ(codes(list.DBGrid1), (QStringList{"100", "200", "300"}));
    // One sort direction fits all these results: descending on opening, ascending after the first
    // click, flipped unseen to descending by column 2, and ascending again here. Without that
    // unseen flip the descriptions would come out as Sales, Freight, Advertising.
    list.TitleClick(1);
    EXPECT_EQ(codes(list.DBGrid1, "DESCR"), (QStringList{"Advertising", "Freight", "Sales"}));

    // Row 1 counts in the order now displayed, by description, so it is Freight and Select must
    // return 300.
    list.DBGrid1->setCurrentRow(1);
    list.SelectBtnClick();
    EXPECT_TRUE(list.bSelected);
    EXPECT_EQ(list.CodeHolder, QStringLiteral("300"));
    EXPECT_EQ(list.result(), int(QDialog::Accepted));
}

TEST_F(AccountPickListsTest, NewAccountFromTheListShowsAtOnce)
{
    rows().ledgerAccount("100").income().description("Sales").gst().add();
    // Stands in for the account form: it adds account 500 while the form would be open and raises
    // bNewAcct. It returns Rejected, so the list has to refresh even though the form was not
    // accepted.
    dialogs.onForm<TCBCashAccountForm>([this](TCBCashAccountForm& form) {
        EXPECT_EQ(form.iCoyCode, 1);
        rows().ledgerAccount("500").expense().description("Rent").gst().add();
        form.bNewAcct = true;
        return int(QDialog::Rejected);
    });
    TAcctsListForm list(nullptr, company::accountFormOpener<TCBCashAccountForm>());
    list.iCoyCode = 1;
    list.runShow();
    EXPECT_TRUE(list.NewBtn->isEnabled());
    list.NewBtnClick();
    EXPECT_EQ(codes(list.DBGrid1), (QStringList{"500", "100"}));
    EXPECT_FALSE(list.bSelected);

    // A list given no account form offers none.
    TAcctsListForm bare;
    bare.iCoyCode = 1;
    bare.runShow();
    EXPECT_EQ(bare.NewBtn->text(), QStringLiteral("New Acct."));
    EXPECT_FALSE(bare.NewBtn->isEnabled());
    // Forgets the account form shown earlier, so the check below sees only what this click opens.
    dialogs.clear();
    // Calls the handler directly, which a disabled button would not do, to show that the handler
    // itself copes without an opener.
    bare.NewBtnClick();
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
    EXPECT_EQ(codes(bare.DBGrid1), (QStringList{"500", "100"}));
}

TEST_F(AccountPickListsTest, EmptyListsSayWhyAndCannotSelect)
{
    struct Case {
        std::function<std::unique_ptr<ui::PickListForm>()> make;
        QString message;
    };
    const QList<Case> cases = {
        {[] { return std::make_unique<TAcctsListForm>(); }, NoLedgerAccountsText},
        {[] { return std::make_unique<TDeptAcctListForm>(); }, NoAccountsForCompanyText},
    };
    for (const Case& c : cases) {
        // The log is compared whole, so entries from the previous list must go first.
        dialogs.clear();
        auto list = c.make();
        list->iCoyCode = 1;
        list->runShow();
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", c.message}));
        // Starts as true so that a list without any Select button fails the check instead of
        // passing it.
        bool selectEnabled = true;
        for (QPushButton* b : list->findChildren<QPushButton*>())
            if (b->text() == "Select")
                selectEnabled = b->isEnabled();
        EXPECT_FALSE(selectEnabled);
    }
}

TEST_F(AccountPickListsTest, TypedListShowsOnlyItsTypeAndRefusesAnotherOnSelect)
{
    rows().ledgerAccount("100").income().description("Sales").gst().add();
    rows().ledgerAccount("200").expense().description("Advertising").gst().add();
    struct Case {
        QString type;
        QStringList rows;
    };
    for (const Case& c : QList<Case>{{"EXP", {"200"}}, {"INC", {"100"}}, {"BOTH", {"100", "200"}}}) {
        TDeptAcctListForm list;
        list.iCoycode = 1;
        list.sTypeCode = c.type;
        list.runShow();
        EXPECT_EQ(codes(list.DBGrid1), c.rows) << c.type.toStdString();
        // No row is chosen first, so the list must already stand on its first row: for BOTH that
        // is 100.
        list.SelectBtnClick();
        EXPECT_EQ(list.CodeHolder, c.rows.first());
    }
    // A row of the wrong type reaching Select is refused and the list stays open.
    TDeptAcctListForm list;
    list.iCoyCode = 1;
    list.sTypeCode = "BOTH";
    list.runShow();
    // Changing the type after the rows are loaded leaves income account 100 in the grid under an
    // expense type. A list opened as EXP would have filtered it out, and the check made on Select
    // would never be reached.
    list.sTypeCode = "EXP";
    list.DBGrid1->setCurrentRow(0);
    dialogs.clear();
    list.SelectBtnClick();
    EXPECT_TRUE(dialogs.saw(AccountTypeMismatchText));
    EXPECT_FALSE(list.bSelected);
}

TEST_F(AccountPickListsTest, DepartmentListReturnsTheDepartmentCode)
{
    TDeptViewForm empty;
    empty.iCoyCode = 1;
    empty.runShow();
    EXPECT_EQ(empty.DBGrid1->rowCount(), 0);
    // Unlike the account lists, an empty department list gives no message and still accepts
    // Select. A caller can therefore see bSelected true together with an empty code.
    empty.SelectBtnClick();
    EXPECT_TRUE(empty.bSelected);
    EXPECT_EQ(empty.CodeHolder, QString());
    EXPECT_TRUE(dialogs.texts().isEmpty());

    connection->exec("INSERT INTO CBCOY (COYCODE, BRANCH, LINKCODE, DEPTCODE, BUSNAME) VALUES (1, 1, '1-1', 'WKS', 'Workshop')");
    connection->exec("INSERT INTO CBCOY (COYCODE, BRANCH, LINKCODE, DEPTCODE, BUSNAME) VALUES (2, 1, '2-1', 'OTH', 'Other')");
    TDeptViewForm list;
    list.iCoyCode = 1;
    list.runShow();
    EXPECT_EQ(codes(list.DBGrid1, "BUSNAME"), (QStringList{"Workshop"}));
    list.SelectBtnClick();
    // The grid is checked by business name, but the value handed back is the row's DEPTCODE.
    EXPECT_EQ(list.CodeHolder, QStringLiteral("WKS"));
    EXPECT_EQ(list.result(), int(QDialog::Accepted));
}

TEST_F(AccountPickListsTest, AuditListPrintsTheChartOfAccounts)
{
    setCompany({{"BUSNAME", "Harbour Marine"}});
    // Added before 100 and without GST, so the report has to do its own ordering and print No in
    // the last column.
    rows().ledgerAccount("200").expense().description("Advertising").inactive().add();
    rows().ledgerAccount("100").type("").description("Sales").gst().add();
    TAcctAudRptForm audit;
    audit.iCoyCode = 1;
    const auto doc = audit.build(*connection);
    // Stops the test here when there is no document, since the lines below dereference it.
    ASSERT_TRUE(doc.has_value());
    const QString pdf = folders.path("audit.pdf");
    report::exportPdf(*doc, pdf);
    const QString text = testing_support::pdfText(pdf, true);
    for (const QString expected : {"Page : 1", "Quillfens Coinmarsh - chart of accounts", "Printed :", "Harbour Marine",
                                    "Code", "Description", "Type", "Status", "G.S.T. Applies"})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    const QStringList lines = text.split('\n');
    // Finds the first printed line for an account. The space added to the code keeps 100 from
    // matching 1000, and simplified() reduces the column gaps to single spaces so the whole line
    // can be compared. A missing account gives an empty string.
    auto lineOf = [&](const QString& code) {
        for (const QString& line : lines)
            if (line.trimmed().startsWith(code + " "))
                return line.simplified();
        return QString();
    };
    // A blank type prints as income; an inactive account as "Not Active".
    EXPECT_EQ(lineOf("100"), QStringLiteral("100 Sales Income Active Yes"));
    EXPECT_EQ(lineOf("200"), QStringLiteral("200 Advertising Expense Not Active No"));
    EXPECT_LT(text.indexOf("100 "), text.indexOf("200 "));

    // Every text keeps inside its own column: no title over another, no description into the type.
    rows().ledgerAccount("300").expense()
        .description("Freight, cartage and courier charges on parts ordered in for customer jobs and workshop stock")
        .gst().inactive().add();
    // Built again because the first document was made before account 300 existed.
    const auto wide = audit.build(*connection);
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(testing_support::textsWiderThanTheirBox(*wide, {report::BandKind::ColumnHeader, report::BandKind::Detail}),
              QStringList());
    EXPECT_TRUE(wide->texts(report::BandKind::Detail).contains("Expense"));

    TAcctAudRptForm none;
    // Company 2 has no accounts here, and the result is no document at all, not an empty one.
    none.iCoyCode = 2;
    EXPECT_FALSE(none.build(*connection).has_value());
}

} // namespace
