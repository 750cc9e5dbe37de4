// Every code box takes exactly as many characters as the column that stores the code (or that
// holds the codes it looks up): a longer code could not be stored whole, and a shorter box could
// not reach every code.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QLineEdit>

#include "customers/CustomerForm.h"
#include "customers/NewContactForm.h"
#include "debtors/PaymentsForm.h"
#include "debtors/WriteOffLedgerForm.h"
#include "invoicing/BillClientForm.h"
#include "invoicing/BillingForm.h"
#include "invoicing/CBInvoiceDetailsForm.h"
#include "invoicing/ClientBillingForm.h"
#include "invoicing/GenerateOrderInvoiceForm.h"
#include "invoicing/StockListForm.h"
#include "invoicing/YUXGenerateInvoiceForm.h"
#include "jobs/ClientClockForm.h"
#include "jobs/JobSheetForm.h"
#include "jobs/QJPOSBookingsForm.h"
#include "jobs/QORJobsForm.h"
#include "jobs/TSDirectForm.h"
#include "jobs/ValidationForm.h"
#include "jobs/YUXQuickEntryForm.h"
#include "platform/db/Schema.h"
#include "platform/ui/Controls.h"
#include "pos/EFTPOSPaymentsForm.h"
#include "quotes/CBQuoteDetailsForm.h"
#include "quotes/ClientQuoteForm.h"
#include "quotes/PltQuoteForm.h"
#include "quotes/QuickQuoteForm.h"

namespace jobs_tests {
namespace {

// The width of a box of a freshly made form.
template <class Form, class Get>
std::function<int()> boxOf(Get get)
{
    // Returns a function, not a number, so listing a box in the table below makes no form; the
    // form is made when the width is asked for. `get` is captured by value because the caller's
    // lambda is a temporary that is gone by then.
    return [get] {
        // The form is neither given a company nor shown, so the width has to be set by the time
        // its constructor ends. A width set while showing would not be seen here.
        Form form;
        // Only the number leaves; the form and its box are destroyed on return. The cast lets
        // boxes of classes derived from QLineEdit share this line, and it is not checked at run
        // time. A box with no width set returns Qt's default of 32767 and so fails the comparison.
        return static_cast<QLineEdit*>(get(form))->maxLength();
    };
}

// Sets the width of real boxes against the schema's description of the columns, without opening a
// data folder itself. Changing a column's width therefore fails here until the boxes that take its
// code follow.
TEST(CodeBoxWidths, EachCodeBoxTakesItsColumnsWidth)
{
    // Each row pairs a box with the column its text must fit. Several boxes may share one column,
    // as with CLIENTS.CLICODE, and similar boxes may have different ones: an invoice number is
    // measured by CBINVOICE on the write-off ledger but by DEBTORS at the counter. A code box
    // added to a form is not found by itself; it needs a row here.
    const struct {
        // Used in the failure messages. Words are clearer than member names here, since several
        // forms have a CodeEdit.
        const char* box;
        // One plain type for every row, whatever form the box belongs to; without it, boxes of
        // different forms could not sit in one array.
        std::function<int()> maxLength;
        // The table and field are looked up by name when the test runs, so a misspelt one is not
        // caught by the compiler.
        const char* table;
        const char* field;
    } cases[] = {
        {"overhead code", boxOf<jobs::TValidationForm>([](auto& f) { return f.OverheadCodeEdit; }), "OHCODE", "OHCODE"},
        {"activity code", boxOf<jobs::TValidationForm>([](auto& f) { return f.ActivityCodeEdit; }), "JOBCODE", "JOBCODE"},
        {"work type code", boxOf<jobs::TValidationForm>([](auto& f) { return f.WorkTypeCodeEdit; }), "JOBTYPE", "TYPECODE"},
        {"brand code", boxOf<jobs::TValidationForm>([](auto& f) { return f.edBrand; }), "GWBRAND", "BRANDCODE"},
        {"model code", boxOf<jobs::TValidationForm>([](auto& f) { return f.edModelCode; }), "GWMODEL", "MODELCODE"},
        {"item type code", boxOf<jobs::TValidationForm>([](auto& f) { return f.edTypeCode; }), "GWTYPE", "TYPECODE"},
        {"contact code", boxOf<customers::TNewContactForm>([](auto& f) { return f.CodeEdit; }), "CONTACTS", "CONTCODE"},
        {"job card's customer", boxOf<jobs::TQORJobsForm>([](auto& f) { return f.CliCodeEdit; }), "CLIENTS", "CLICODE"},
        {"job sheet's customer", boxOf<jobs::TJobSheetForm>([](auto& f) { return f.CliCodeEdit; }), "CLIENTS", "CLICODE"},
        {"booking's customer", boxOf<jobs::TQJPOSBookingsForm>([](auto& f) { return f.CustomerEdit; }), "CLIENTS", "CLICODE"},
        {"job clock's staff", boxOf<jobs::TClientClockForm>([](auto& f) { return f.EmployeeCodeEdit; }), "TIMCODE", "EMPCODE"},
        {"job clock's activity", boxOf<jobs::TClientClockForm>([](auto& f) { return f.JobCodeEdit; }), "JOBCODE", "JOBCODE"},
        {"timesheet's staff", boxOf<jobs::TTSDirectForm>([](auto& f) { return f.EmpCodeEdit; }), "TIMCODE", "EMPCODE"},
        {"timesheet's activity", boxOf<jobs::TTSDirectForm>([](auto& f) { return f.ActivityEdit; }), "JOBCODE", "JOBCODE"},
        {"quick entry's plant", boxOf<jobs::TYUXQuickEntryForm>([](auto& f) { return f.PltCodeEdit; }), "YUXPLANT", "PLTCODE"},
        {"quick entry's stock", boxOf<jobs::TYUXQuickEntryForm>([](auto& f) { return f.MatCodeEdit; }), "MATERIALS", "MATCODE"},
        {"job clock's job", boxOf<jobs::TClientClockForm>([](auto& f) { return f.ClientCodeEdit; }), "CLIJOBS", "JOBNO"},
        {"plant code", boxOf<jobs::TValidationForm>([](auto& f) { return f.EdPltCode; }), "YUXPLANT", "PLTCODE"},
        {"quick quote's customer", boxOf<quotes::TQuickQuoteForm>([](auto& f) { return f.CodeSearchEdit; }), "CLIENTS", "CLICODE"},
        {"quick quote's order number", boxOf<quotes::TQuickQuoteForm>([](auto& f) { return f.OrderNoEdit; }), "CLIJOBS", "JOBNO"},
        {"quote's customer", boxOf<quotes::TClientQuoteForm>([](auto& f) { return f.CustCodeEdit; }), "CLIENTS", "CLICODE"},
        {"quote line's stock", boxOf<quotes::TCBQuoteDetailsForm>([](auto& f) { return f.CodeEdit; }), "MATERIALS", "MATCODE"},
        {"estimate's plant", boxOf<quotes::TPltQuoteForm>([](auto& f) { return f.CodeEdit; }), "YUXPLANT", "PLTCODE"},
        {"invoice's order or job", boxOf<invoicing::TBillingForm>([](auto& f) { return f.Edit2; }), "CLIJOBS", "JOBNO"},
        {"invoice line's stock", boxOf<invoicing::TCBInvoiceDetailsForm>([](auto& f) { return f.CodeEdit; }), "MATERIALS", "MATCODE"},
        {"customer hub's customer", boxOf<invoicing::TBillClientForm>([](auto& f) { return f.CodeEdit; }), "CLIENTS", "CLICODE"},
        {"customer hub's search", boxOf<invoicing::TBillClientForm>([](auto& f) { return f.CodeSearchEdit; }), "CLIENTS", "CLICODE"},
        {"manual billing's customer", boxOf<invoicing::TClientBillingForm>([](auto& f) { return f.ClientCodeEdit; }), "CLIENTS", "CLICODE"},
        {"order invoice's order number", boxOf<invoicing::TGenerateOrderInvoiceForm>([](auto& f) { return f.OrderEdit; }), "CBINVOICE", "CLIJOBNO"},
        {"job invoice's order number", boxOf<invoicing::TYUXGenerateInvoiceForm>([](auto& f) { return f.OrderEdit; }), "CBINVOICE", "CLIJOBNO"},
        {"stock orders' customer search", boxOf<invoicing::TStockListForm>([](auto& f) { return f.ClientSrchEdit; }), "CLIENTS", "CLICODE"},
        {"customers' search", boxOf<customers::TCustomerForm>([](auto& f) { return f.CodeSrchEdit; }), "CLIENTS", "CLICODE"},
        {"write-off ledger's customer", boxOf<debtors::TWriteOffLedgerForm>([](auto& f) { return f.CustomerEdit; }), "CLIENTS", "CLICODE"},
        {"write-off ledger's invoice", boxOf<debtors::TWriteOffLedgerForm>([](auto& f) { return f.InvoiceEdit; }), "CBINVOICE", "INVOICENO"},
        {"receipt's payer", boxOf<debtors::TPaymentsForm>([](auto& f) { return f.PayerEdit; }), "CLIENTS", "CLICODE"},
        {"counter payments' customer", boxOf<pos::TEFTPOSPaymentsForm>([](auto& f) { return f.CliCodeEdit; }), "CLIENTS", "CLICODE"},
        {"counter payments' invoice", boxOf<pos::TEFTPOSPaymentsForm>([](auto& f) { return f.InvNoEdit; }), "DEBTORS", "INVOICENO"},
    };
    for (const auto& c : cases) {
        // Expected to be null when the table has no such field, which the next line turns into a
        // failure naming the box.
        const db::Field* column = db::Schema::instance().get(c.table).field(c.field);
        // Must come before the width is read through the pointer. It ends the whole test, so the
        // rows after a missing column are not compared in that run.
        ASSERT_NE(column, nullptr) << c.box;
        // Equal, not merely within the width, so a box that is too short fails as well as one that
        // is too long. The form is made and destroyed inside this call, one per row, and a
        // mismatch does not stop the loop, so one run lists every box that is off.
        EXPECT_EQ(c.maxLength(), column->width) << c.box;
    }
}

} // namespace
} // namespace jobs_tests
