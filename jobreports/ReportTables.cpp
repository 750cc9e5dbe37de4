// The tables of job-costing report dialogs and layouts.
#include "jobreports/ReportTables.h"

#include <stdexcept>

#include <QList>

namespace jobreports {

namespace {

using report::ExportFormat;
using report::Orientation;
using report::PageSize;
using D = DateDefaults;

// Keeps the fixed settings of the job-costing report dialogs and of their layouts in two tables
// and finds a row by name. Each table is built on the first call that needs it and then stays
// unchanged, so the references handed out remain valid while the program runs. The second entry of
// a layout row is the name of a dialog in the first table, so renaming a dialog means changing
// both tables. A name that is in neither search's table ends in a std::logic_error.
constexpr report::ExportFormats kText = int(ExportFormat::Text);
constexpr report::ExportFormats kCsv = int(ExportFormat::Csv);
constexpr report::ExportFormats kPdf = int(ExportFormat::Pdf);
constexpr report::ExportFormats kExcel = int(ExportFormat::Xlsx);
// The sets are combined bit by bit, so a row can allow any mixture: kText | kCsv | kPdf, for
// example, is this set without Excel.
constexpr report::ExportFormats kAll = kText | kCsv | kPdf | kExcel;

// The texts shared by several dialogs are kept here so that they stay the same in each row. They
// are set up during static initialization, so the tables must not be asked for from another file's
// static initializer, which might run earlier.
const QString kTimesheet = QStringLiteral("The timesheet preview is still active.  Close it.");
const QString kOverheads = QStringLiteral("The overheads preview is still active.  Close it.");
const QString kPlant = QStringLiteral("The plant ledger preview is still active.  Close it.");
const QString kBalances = QStringLiteral("The balances preview is still active.  Close it.");

const QList<DialogRow>& dialogs()
{
    // Built once, on the first call. The titles flagged true end in blanks and those flagged false
    // do not, so keep the flag and the ending of the title in step when editing a row.
    static const QList<DialogRow> rows = {
        {"TWIPRptForm", 1360, "Work-in-progress report - all customers for :  ", true, D::ToDateOnlyBox,
         "Work in progress", "The work in progress preview is still active.  Close it.", ""},
        {"TClientWIPRptForm", 1360, "Enter dates for Client's W.I.P. Report", false, D::ToDateOnlyBox,
         "Work in progress", "The preview is still active.  Close it.", ""},
        {"TClientJCBalancesForm", 1430, "Generate customer's ledger balances report", false, D::ToOnly, "Balances",
         kBalances, "ClientJCBalancesForm"},
        {"TManBalancesRptForm", 1300, "Generate Manager's Client Balances Report", false, D::Common, "Balances",
         kBalances, "ManBalancesRptForm"},
        {"TWorkTypeDiaForm", 1430, "Generate Clients' Work Type Report", false, D::Common, "Work type",
         "The work type preview is still active.  Close it.", ""},
        {"TAllTimeSheetFm", 1250, "Timesheet Ledger report for  ", true, D::Common, "Timesheet", kTimesheet, ""},
        {"TSelEmplRptForm", 1240, "Employee timesheet report for  ", true, D::Common, "Timesheet", kTimesheet, ""},
        {"TEmpJobCodeRptForm", 1240, "Generate Timesheet Report by project and  employee", false, D::Common,
         "Timesheet", kTimesheet, ""},
        {"TClientTSRptDia", 1275, "Timesheet reports for :  ", true, D::Fortnight, "Timesheet", kTimesheet, ""},
        {"TAllOverheadForm", 1310, "All overheads for  ", true, D::Common, "Overheads", kOverheads,
         "AllOverheadForm"},
        {"TSelOverheadForm", 1320, "Selected overheads report (and by labour unit) : ", true, D::OptionalMonth,
         "Overheads", kOverheads, "SelOverheadForm"},
        {"TAllDisbRptForm", 1260, "Materials Ledger items report for :  ", true, D::Common, "Materials",
         "The materials ledger preview is still active.  Close it.", "AllDisbRptForm"},
        {"TSelectDisbLedgerForm", 1290, "Selected materials ledger items for :  ", true, D::Common, "Materials",
         "The ledger preview is still active.  Close it.", ""},
        {"TAllPltLedgerFm", 1250, "Plant Ledger reports for  ", true, D::Common, "Plant", kPlant, ""},
        {"TSelPltRptForm", 1240, "Selected Plant item ledger report for  ", true, D::Common, "Plant", kPlant, ""},
        {"TPltJobCodeRptForm", 1210, "Generate plant ledger report by plant item and activity", false, D::Common,
         "Plant", "", "PltJobCodeRptForm"},
        {"TJobsStartFinishDiaForm", 0, "Produce jobs schedule.", false, D::Week, "Job dates",
         "The job schedulte preview is still active.  Close it.", ""},
        {"TEmplSchedForm", 1240, "Employee/Vehicle report for  ", true, D::Common, "Timesheet", kTimesheet, ""},
    };
    // Returned by reference to the static list, without a copy, which is what lets dialogRow()
    // hand out a reference to one of its rows.
    return rows;
}

const QList<LayoutRow>& layouts()
{
    const auto landscape = Orientation::Landscape;
    const auto portrait = Orientation::Portrait;
    // The first entry is the search key and must be unique, since a second row of the same name
    // would never be found. A dialog may appear in several rows: TPltJobCodeRptForm has one layout
    // on Letter and one on A4, which is why page size, orientation and export formats are kept per
    // layout and not per dialog.
    static const QList<LayoutRow> rows = {
        {"TClientWIPReportForm", "TClientWIPRptForm", PageSize::A4, portrait, kAll, false},
        {"TAllWIPReportForm", "TWIPRptForm", PageSize::A4, portrait, kAll, false},
        {"TCliJobBalancesReport", "TClientJCBalancesForm", PageSize::A4, portrait, kAll, true},
        {"TManAllClientBalanceForm", "TManBalancesRptForm", PageSize::A4, portrait, kAll, false},
        {"TManIncomeForm1", "TManBalancesRptForm", PageSize::A4, portrait, kText | kCsv | kPdf, false},
        {"TWTReport1Form", "TWorkTypeDiaForm", PageSize::A4, portrait, kText | kCsv | kPdf, false},
        {"TAllTSEntriesReport", "TAllTimeSheetFm", PageSize::Letter, landscape, kAll, false},
        {"TSelectedClientTSLedgerForm", "TAllTimeSheetFm", PageSize::Letter, landscape, kAll, false},
        {"TSelectedEmployeeallClientFm", "TSelEmplRptForm", PageSize::A4, landscape, kAll, false},
        {"TSelClientandEmployeeRptFm", "TSelEmplRptForm", PageSize::A4, landscape, kAll, false},
        {"TEmployeeJobCodeForm", "TEmpJobCodeRptForm", PageSize::Letter, landscape, kAll, false},
        {"TSelEmpJobCodeForm", "TEmpJobCodeRptForm", PageSize::A4, landscape, kAll, true},
        {"TCliTSAllRptFm", "TClientTSRptDia", PageSize::A4, landscape, kAll, false},
        {"TClientTSUnbilledRptFm", "TClientTSRptDia", PageSize::A4, landscape, kAll, false},
        {"TAllOverheadsForm", "TAllOverheadForm", PageSize::A4, portrait, kAll, false},
        {"TByOverheadsForm", "TAllOverheadForm", PageSize::A4, portrait, kAll, false},
        {"TOverheadReportFm", "TSelOverheadForm", PageSize::A4, portrait, kAll, false},
        {"TAllOverheadRptFm", "TSelOverheadForm", PageSize::A4, portrait, kCsv | kPdf | kExcel, false},
        {"TAllDisbReportForm", "TAllDisbRptForm", PageSize::A4, portrait, kAll, false},
        {"TSelClientDisbLedgerFm", "TAllDisbRptForm", PageSize::A4, portrait, kAll, false},
        {"TDisLedgerReportFm", "TSelectDisbLedgerForm", PageSize::A4, portrait, kAll, false},
        {"TAllDisLedgerRptFm", "TSelectDisbLedgerForm", PageSize::A4, portrait, kCsv | kPdf | kExcel, false},
        {"TAllPltEntriesReport", "TAllPltLedgerFm", PageSize::Letter, landscape, kAll, false},
        {"TSelectedClientPltLedgerForm", "TAllPltLedgerFm", PageSize::Letter, landscape, kCsv | kPdf | kExcel, false},
        {"TSelectedPlantallClientFm", "TSelPltRptForm", PageSize::A4, landscape, kAll, false},
        {"TSelClientandPlantRptFm", "TSelPltRptForm", PageSize::A4, landscape, kAll, false},
        {"TPlantJobCodeForm", "TPltJobCodeRptForm", PageSize::Letter, landscape, kAll, false},
        {"TSelPltJobCodeForm", "TPltJobCodeRptForm", PageSize::A4, landscape, kAll, true},
        {"TJobsStartEndReptForm", "TJobsStartFinishDiaForm", PageSize::A4, portrait, kCsv | kPdf, true},
        {"TEmpJobsStartEndReptForm", "TEmplSchedForm", PageSize::A4, portrait, kCsv | kPdf, true},
    };
    // The list must stay static for the same reason as the dialog list: layoutRow() returns a
    // reference into it.
    return rows;
}

} // namespace

// Searches from the top and returns the first row whose name matches exactly, upper and lower case
// included. The caller gets a reference to the shared row, not a copy of its own.
const DialogRow& dialogRow(const QString& form)
{
    for (const DialogRow& row : dialogs())
        if (row.form == form)
            return row;
    // The names are written in the program, not typed by the user, so an unknown one is a
    // programming error. It is thrown at once instead of returning an empty row that would fail
    // later.
    throw std::logic_error("No job-costing report dialog " + form.toStdString());
}

// Works like dialogRow(), but on layout names: "TSelPltJobCodeForm" yields the A4 landscape row
// with all four export formats. The name of a dialog is not accepted here, even though the rows
// contain it.
const LayoutRow& layoutRow(const QString& layout)
{
    for (const LayoutRow& row : layouts())
        if (row.layout == layout)
            return row;
    // Reached after the whole table has been searched, so a new layout needs its row in layouts()
    // before it is asked for here.
    throw std::logic_error("No job-costing report layout " + layout.toStdString());
}

} // namespace jobreports
