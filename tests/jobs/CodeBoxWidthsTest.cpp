// Every code box takes exactly as many characters as the column that stores the code (or that
// holds the codes it looks up): a longer code could not be stored whole, and a shorter box could
// not reach every code.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QLineEdit>

#include "customers/NewContactForm.h"
#include "jobs/ClientClockForm.h"
#include "jobs/JobSheetForm.h"
#include "jobs/QJPOSBookingsForm.h"
#include "jobs/QORJobsForm.h"
#include "jobs/TSDirectForm.h"
#include "jobs/YUXQuickEntryForm.h"
#include "platform/db/Schema.h"
#include "platform/ui/Controls.h"
#include "shell/ValidationForm.h"

namespace jobs_tests {
namespace {

// The width of a box of a freshly made form.
template <class Form, class Get>
std::function<int()> boxOf(Get get)
{
    return [get] {
        Form form;
        return static_cast<QLineEdit*>(get(form))->maxLength();
    };
}

TEST(CodeBoxWidths, EachCodeBoxTakesItsColumnsWidth)
{
    const struct {
        const char* box;
        std::function<int()> maxLength;
        const char* table;
        const char* field;
    } cases[] = {
        {"overhead code", boxOf<shell::TValidationForm>([](auto& f) { return f.OverheadCodeEdit; }), "OHCODE", "OHCODE"},
        {"activity code", boxOf<shell::TValidationForm>([](auto& f) { return f.ActivityCodeEdit; }), "JOBCODE", "JOBCODE"},
        {"work type code", boxOf<shell::TValidationForm>([](auto& f) { return f.WorkTypeCodeEdit; }), "JOBTYPE", "TYPECODE"},
        {"brand code", boxOf<shell::TValidationForm>([](auto& f) { return f.edBrand; }), "GWBRAND", "BRANDCODE"},
        {"model code", boxOf<shell::TValidationForm>([](auto& f) { return f.edModelCode; }), "GWMODEL", "MODELCODE"},
        {"item type code", boxOf<shell::TValidationForm>([](auto& f) { return f.edTypeCode; }), "GWTYPE", "TYPECODE"},
        {"contact code", boxOf<customers::TNewContactForm>([](auto& f) { return f.CodeEdit; }), "CONTACTS", "CONTCODE"},
        {"job card's customer", boxOf<jobs::TQORJobsForm>([](auto& f) { return f.CliCodeEdit; }), "CLIENTS", "CLICODE"},
        {"job sheet's customer", boxOf<jobs::TJobSheetForm>([](auto& f) { return f.CliCodeEdit; }), "CLIENTS", "CLICODE"},
        {"booking's customer", boxOf<jobs::TQJPOSBookingsForm>([](auto& f) { return f.CustomerEdit; }), "CLIENTS", "CLICODE"},
        {"job clock's staff", boxOf<jobs::TClientClockForm>([](auto& f) { return f.EmployeeCodeEdit; }), "TIMCODE", "EMPCODE"},
        {"job clock's activity", boxOf<jobs::TClientClockForm>([](auto& f) { return f.JobCodeEdit; }), "JOBCODE", "JOBCODE"},
        {"timesheet's staff", boxOf<jobs::TTSDirectForm>([](auto& f) { return f.EmpCodeEdit; }), "TIMCODE", "EMPCODE"},
        {"timesheet's activity", boxOf<jobs::TTSDirectForm>([](auto& f) { return f.ActivityEdit; }), "JOBCODE", "JOBCODE"},
        {"quick entry's plant", boxOf<jobs::TYUXQuickEntryForm>([](auto& f) { return f.PltCodeEdit; }), "YUXPLANT", "PLTCODE"},
    };
    for (const auto& c : cases) {
        const db::Field* column = db::Schema::instance().get(c.table).field(c.field);
        ASSERT_NE(column, nullptr) << c.box;
        EXPECT_EQ(c.maxLength(), column->width) << c.box;
    }
}

} // namespace
} // namespace jobs_tests
