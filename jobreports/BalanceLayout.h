// The layout the manager's reports and the work-type report share: a list of job cards, each
// with a heading and a block of its five balance figures for the period (the detailed manager's
// report lists the job's rows between the two), and the grand totals of the figures at the end.
// A layout is its setup: titles, captions, the job cards listed and how the figures are made.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "jobreports/JobFigures.h"
#include "jobreports/JobLayout.h"
#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace jobreports {

struct BalanceLayoutSetup {
    QString layout;             // its row of the table of layouts
    QString tag;                // the small text of the page header (empty: none)
    QString periodTo;           // the period line without a From date, before the To date
    QStringList jobs;           // the job cards listed: the statement's lines (:sCode bound below)
    QString code;               // the staff or work-type code the statement names as :sCode
    QString headingCaption;     // before the job's number and description (bold italic)
    QString blockHeading;
    QStringList blockCaptions;  // the five figures'
    QString paidCaption;        // a sixth line with the job's receipts (empty: none)
    QString summaryHeading;
    QStringList summaryCaptions;
    QString summaryPaidCaption; // with the receipts of all the jobs (empty: none)
    bool summaryBold = false;
    bool summaryHeadingItalicUnderlined = false;
    Taxes taxes = Taxes::Included;
    std::function<JobBalances(const JobSums&)> figures;
    // The job's rows between its heading and its block (sub-details of the job), if any.
    std::function<void(JobLayout&, const ReportPeriod&)> sections;
};

// Builds the layout for company `coyCode` over `period` with `title` as the report's title line.
// Throws db::Error.
report::Document buildBalanceLayout(db::Connection& connection, int coyCode, const ReportPeriod& period,
                                    const QString& title, const BalanceLayoutSetup& setup);

} // namespace jobreports
