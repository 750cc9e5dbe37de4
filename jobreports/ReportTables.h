// The job-costing report dialogs and layouts as one table each: what every member of the family
// shares is written once in the frame (JobReportDialog, JobLayout), and what tells the members
// apart (captions, help, dates, preview key, the refusal on leaving, placement; page, exports,
// whether an empty report prints) is a row here.
#pragma once

#include <QString>

#include "platform/report/Export.h"
#include "platform/report/Report.h"

namespace jobreports {

// How a dialog's dates start on each activation.
enum class DateDefaults {
    Common,          // To today; From behind "Enter 'From' &date", today - 365 when ticked
    ToDateOnlyBox,   // "To date only" ticked (From hidden), To today
    ToOnly,          // one date: To today
    Fortnight,       // From today - 14 and To today, no From box
    OptionalMonth,   // To today; From behind "Enter 'From' &date", today - 30 when ticked
    Week,            // From today and To today + 7, no From box
};

struct DialogRow {
    QString form;             // "TWIPRptForm"
    int help = 0;
    QString caption;          // the design caption, or the text before the company's name
    bool captionWithName = false;
    DateDefaults dates = DateDefaults::Common;
    QString previewKey;
    QString exitRefusal;      // empty: Exit is never refused
    QString placement;        // section of ZRCCash.ini; empty: none kept
};

struct LayoutRow {
    QString layout;           // "TAllWIPReportForm"
    QString dialog;           // the dialog that makes it
    report::PageSize page = report::PageSize::A4;
    report::Orientation orientation = report::Orientation::Portrait;
    report::ExportFormats exports = 0;
    bool printsWhenEmpty = false;
};

// The row of dialog `form` / layout `layout`; throws std::logic_error for a name not in the table.
const DialogRow& dialogRow(const QString& form);
const LayoutRow& layoutRow(const QString& layout);

} // namespace jobreports
