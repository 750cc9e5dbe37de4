// The buttons that act on the record a screen shows ("Edit", "Delete") can do nothing while its
// list is empty: each screen, opened as the program opens it with its opener active, keeps them
// off until it has a record to show, and on once it has one.
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPushButton>
#include <QTabWidget>

#include "cashbook/ChqEntryForm.h"
#include "company/CBValidationForm.h"
#include "invoicing/BillingForm.h"
#include "invoicing/CBRecInvoiceForm.h"
#include "invoicing/RecInvoiceForm.h"
#include "jobs/JobCards.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScreenRegistry.h"
#include "purchasing/AddEditSuppForm.h"
#include "quotes/ClientQuoteForm.h"
#include "quotes/JobEstimates.h"
#include "quotes/QuickQuoteForm.h"
#include "quotes/QuickQuotes.h"
#include "shell/CBSetupForm.h"
#include "stock/MaterialsForm.h"
#include "stock/StockTake.h"
#include "stock/StockTakeForm.h"
#include "tests/shell/OpenedScreens.h"

namespace shell_tests {

namespace {

// Opens a set of screens twice each, first with an empty list and then with one record, and
// compares the enabled state of their edit and delete buttons. Each table row pairs a function
// that adds the record with one that opens the screen by the program's own route, through a menu
// name or a parent form, and returns the states read while it is up. The loop at the end makes a
// folder for each row, opens, adds, and opens again, so a row's adding function can rely on what
// its first opening left behind.
class EmptyListButtons : public OpenedScreens {
protected:
    // Shows `form` as the program does, active, and reads whether each of `buttons` is enabled.
    static QList<bool> shownStates(QDialog& form, const QList<QAbstractButton*>& buttons)
    {
        // The form has to be shown and active before the buttons are read, since the states wanted
        // are those its opening leaves, not those it was constructed with.
        showActive(form);
        QList<bool> states;
        for (QAbstractButton* b : buttons)
            states << b->isEnabled();
        return states;
    }
};

struct Case {
    const char* screen;
    // Returns nothing because the ASSERT macros used in some of these functions need a void
    // function; a failed one leaves only that function, not the test.
    std::function<void()> addRecord;    // one record of the screen's list
    std::function<QList<bool>()> open;  // opens it and reads its Edit and Delete
};

} // namespace

TEST_F(EmptyListButtons, EditAndDeleteAreOffUntilTheListHasARecord)
{
    using company::TCBValidationForm;
    const QList<Case> cases{
        {"Divisions / Accounts (system settings)",
         [this] {
             department(1, "1-1", "WS", "Workshop");
             rows().ledgerAccount("200").description("Workshop sales").add();
         },
         [this] {
             // The settings form is built here as a child of the panel and given company 1 by
             // hand, then its button is clicked to bring up the form under test.
             return fromParent<shell::TCBSetupForm, TCBValidationForm>(
                 [this] {
                     shell::TCBSetupForm hub(&panel);
                     hub.iCoyCode = 1;
                     ui::showModal(hub);
                 },
                 [](shell::TCBSetupForm& hub) { hub.button(QStringLiteral("Divisions / Accounts"))->click(); },
                 [](TCBValidationForm& f) {
                     QList<bool> states = shownStates(f, {f.EditBtn, f.DeleteBtn});
                     // Both pages share one pair of buttons, so the states are read again after
                     // the page changes, with pending events run first. This row therefore returns
                     // four values: two for the first page, then two for the accounts page. The
                     // adding function supplies a record for each page.
                     f.PageControl->setCurrentIndex(TCBValidationForm::AccountsPage);
                     QApplication::processEvents();
                     return states << f.EditBtn->isEnabled() << f.DeleteBtn->isEnabled();
                 });
         }},
        {"Suppliers", [this] { rows().supplier("ACME").name("Acme Marine Supplies").add(); },
         [this] {
             return byName<purchasing::TAddEditSuppForm>(QStringLiteral("Suppliers"), [](purchasing::TAddEditSuppForm& f) {
                 return shownStates(f, {f.EditBtn, f.DeleteBtn});
             });
         }},
        {"Pay suppliers",
         [this] {
             rows().bankAccount("020100", "1234567-00").isDefault().add();
             // The key joins company, bank code and account number, so "1-020100-1234567-00" has
             // to match the 1, "020100" and "1234567-00" set on the entry below. The reservation
             // is checked before it is dereferenced for the transfer number.
             const auto numbers = cashbook::reservePaymentNumbers(*connection, "1-020100-1234567-00");
             ASSERT_TRUE(numbers.has_value());
             cashbook::PaymentEntry e;
             e.coyCode = 1;
             e.bankCode = "020100";
             e.acctNo = "1234567-00";
             e.number = numbers->transfer();
             e.date = sys::today();
             ASSERT_EQ(cashbook::addPayment(*connection, e, *numbers), cashbook::PaymentSave::Saved);
         },
         [this] {
             return byName<cashbook::TChqEntryForm>(QStringLiteral("Pay suppliers"), [](cashbook::TChqEntryForm& f) {
                 return shownStates(f, {f.EditBtn, f.DeleteBtn});
             });
         }},
        {"Job quotes",
         [this] {
             const QString jobNo = rows().jobCard("SMI01").description("Outboard service").add();
             // The estimate is tied to its job by the link stored in the job's row, so the job
             // card is added first and its link read back.
             const QString link = scalar("SELECT CLIJOBLINK FROM CLIJOBS WHERE JOBNO = ?", {jobNo}).toString();
             quotes::addEstimate(
                 *connection,
                 {.coyCode = 1, .cliCode = "SMI01", .jobNo = jobNo, .cliJobLink = link, .clientCoy = "SMI01-1"},
                 "Repower", sys::today());
         },
         [this] {
             // Opening runs twice for this row, so the customer is added only when there is none.
             // The first opening adds it, which also puts SMI01 in place before the job card is
             // made for that customer; the list of quotes is still empty then.
             if (count("CLIENTS") == 0)
                 rows().customer("SMI01").name("John", "Smith").add();
             return byName<quotes::TClientQuoteForm>(QStringLiteral("Job quotes"), [](quotes::TClientQuoteForm& f) {
                 return shownStates(f, {f.EditQuoteBtn, f.DeleteQuoteBtn});
             });
         }},
        {"Customer quick quote",
         [this] {
             // The quote number is taken from the database rather than made up, and the header is
             // saved under the same company, customer and number.
             const quotes::QuoteRef q{1, "SMI01", quotes::takeQuoteNumber(*connection, 1)};
             quotes::QuoteHeader h;
             h.date = sys::today();
             h.validTo = sys::today().addDays(30);
             h.description = "Outboard repower";
             ASSERT_EQ(quotes::saveQuoteHeader(*connection, q, h, true), quotes::QuoteSave::Saved);
         },
         [this] {
             // As with job quotes, the customer must exist for the empty pass too, and the second
             // opening must not add it twice.
             if (count("CLIENTS") == 0)
                 rows().customer("SMI01").name("John", "Smith").add();
             return byName<quotes::TQuickQuoteForm>(QStringLiteral("Customer quick quote"), [](quotes::TQuickQuoteForm& f) {
                 return shownStates(f, {f.EditBtn, f.DeleteBtn});
             });
         }},
        {"Recurring invoices set-up (invoice form)",
         [this] {
             insert("CBINVRECTR", {{"TRANCODE", "1001"}, {"COYNO", 1}, {"LASTINVNO", "1001"}, {"CLIENTCOY", "SMI01-1"},
                                   {"WHO", "SMI01"}, {"DESCR", "Mooring fee"}, {"AMOUNT", 10.0}, {"TRACTIVE", 1},
                                   {"TYPE", "CONT"}, {"RUNDAY", 1}, {"RUNMTH", 1}, {"NEXTRUN", sys::today().addDays(3)},
                                   {"RUNDATE", sys::today().addDays(3)}});
         },
         [this] {
             return fromParent<invoicing::TRecInvoiceForm, invoicing::TCBRecInvoiceForm>(
                 [this] {
                     // Two forms lie between the panel and the set-up screen: customer invoices
                     // opens the recurring run, whose set-up button opens the form that is read.
                     // This inner call serves only as the opener of the outer one, so it passes an
                     // empty reading function and its result is dropped.
                     fromParent<invoicing::TBillingForm, invoicing::TRecInvoiceForm>(
                         panelOpens(QStringLiteral("Customer invoices")),
                         [](invoicing::TBillingForm& billing) { billing.RecurringBtnClick(); },
                         std::function<QList<bool>(invoicing::TRecInvoiceForm&)>());
                 },
                 [](invoicing::TRecInvoiceForm& run) { run.SetupBtnClick(); },
                 [](invoicing::TCBRecInvoiceForm& f) { return shownStates(f, {f.EditBtn, f.DeleteBtn}); });
         }},
        {"Stock take (stock management)",
         [this] {
             rows().stockItem("OIL").description("Outboard oil").onHand(4).add();
             // The sheet is made after the stock item, so that there is an item for it to list.
             ASSERT_EQ(stock::createStockTakeSheet(*connection, 1, {}), stock::SheetResult::Created);
         },
         [this] {
             return fromParent<stock::TMaterialsForm, stock::TStockTakeForm>(
                 panelOpens(QStringLiteral("Stock management")), [](stock::TMaterialsForm& hub) { hub.StockTakeBtnClick(); },
                 [](stock::TStockTakeForm& f) { return shownStates(f, {f.EditBtn}); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // A folder is made for each row so that records added for one screen do not fill the list
        // of the next.
        makeFolder();
        const QList<bool> empty = c.open();
        // Without this check a screen that never opened would pass, because an empty list equals a
        // list of no false values. It ends the whole test, so later rows are not run.
        ASSERT_FALSE(empty.isEmpty()) << "the screen was not shown";
        EXPECT_EQ(empty, QList<bool>(empty.size(), false)) << "with an empty list";
        c.addRecord();
        const QList<bool> filled = c.open();
        // The expected length comes from the first opening, so four states before must be four
        // true ones now, and a screen that fails to open the second time is reported as a
        // mismatch.
        EXPECT_EQ(filled, QList<bool>(empty.size(), true)) << "with a record to show";
    }
}

} // namespace shell_tests
