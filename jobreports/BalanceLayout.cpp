// The balance layout of the manager's and work-type reports.
#include "jobreports/BalanceLayout.h"

#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"

namespace jobreports {

namespace {

// Lays out a report of job cards, each with a heading and a block of five balances, and ends with
// the grand totals. The bands are described first and filled during l.build(): printing a job's
// heading computes its figures into shared locals, the block below reads them, and the summary
// reads the running totals. So the heading has to print before its block, and once per job.
constexpr double kWidth = 190;
// Captions end at 80 + 78 = 158 and values run from 160 to 190, which is kWidth.
constexpr double kCaptionX = 80, kCaptionW = 78;
constexpr double kValueX = 160, kValueW = 30;
constexpr double kLineH = 5;

// The order is tied to blockCaptions and summaryCaptions, which are read by the same index; both
// lists need at least five entries.
const QList<sys::Money JobBalances::*> kFigures = {&JobBalances::workInProgress, &JobBalances::margin,
                                                    &JobBalances::balance, &JobBalances::due, &JobBalances::jobBalance};

} // namespace

// The callbacks hold references to the locals sums, job, totals and totalPaid, so the report must
// be built before this function returns.
report::Document buildBalanceLayout(db::Connection& connection, int coyCode, const ReportPeriod& period,
                                    const QString& title, const BalanceLayoutSetup& s)
{
    JobLayout l(connection, coyCode, s.layout);
    l.printedOnHeader(true, s.tag);
    JobSumQueries sumQueries(connection, coyCode, s.taxes);
    JobSums sums;
    JobBalances job;
    JobBalances totals;
    sys::Money totalPaid;

    const QString dates = period.hasFrom() ? QStringLiteral("From : ") + report::shortDate(period.from)
                                                 + QStringLiteral(" to ") + report::shortDate(period.to)
                                           : s.periodTo + report::shortDate(period.to);
    report::Band& titleBand = l.r.title();
    titleBand.setHeight(15);
    titleBand.label(title, 0, 1, kWidth, 7).size(12).bold().underline().center().clip();
    titleBand.label(dates, 0, 8, kWidth, 6).center();

    l.r.setSource(openStatement(connection, coyCode, s.jobs, {{QStringLiteral("sCode"), s.code.trimmed()}}));

    report::Group& group = l.r.group(QStringLiteral("JOBNO"));
    report::Band& heading = group.header();
    heading.setHeight(8);
    // Each run adds to the grand totals, so a heading printed twice for one job would count that
    // job twice. Receipts are summed apart because they are not one of the five figures.
    heading.onPrint([&](const db::Row& row) {
        sums = sumQueries.of(row.value(QStringLiteral("JOBNO")).toString().trimmed(), period);
        job = s.figures(sums);
        totals += job;
        totalPaid += sums.paid;
    });
    heading.label(s.headingCaption, 0, 2, 22, 5).bold().italic();
    heading.field(QStringLiteral("JOBNO"), 23, 2, 45, 5).bold().clip();
    heading.field(QStringLiteral("DESC"), 69, 2, 121, 5).clip();

    l.r.detail().setHeight(0);
    if (s.sections)
        s.sections(l, period);

    report::Band& block = group.footer();
    // One heading line plus five figures gives 6 lines and a height of 6 * 5 + 3 = 33; a receipts
    // line makes it 7 lines and 38.
    const int lines = 1 + int(kFigures.size()) + (s.paidCaption.isEmpty() ? 0 : 1);
    block.setHeight(lines * kLineH + 3);
    block.label(s.blockHeading, kCaptionX, 1, kCaptionW, kLineH).bold();
    double y = 1 + kLineH;
    for (int i = 0; i < kFigures.size(); ++i, y += kLineH) {
        block.label(s.blockCaptions.at(i), kCaptionX, y, kCaptionW, kLineH).right();
        // f is copied because it differs for each line, while job is captured by reference so that
        // the value is read at print time, after the heading has filled it.
        block.text([&job, f = kFigures.at(i)](const db::Row&) { return (job.*f).toDouble(); }, kValueX, y, kValueW, kLineH)
            .mask(BalanceMask)
            .right();
    }
    if (!s.paidCaption.isEmpty()) {
        block.label(s.paidCaption, kCaptionX, y, kCaptionW, kLineH).right();
        block.text([&sums](const db::Row&) { return sums.paid.toDouble(); }, kValueX, y, kValueW, kLineH)
            .mask(BalanceMask)
            .right();
    }

    report::Band& summary = l.r.summary();
    const int summaryLines = 1 + int(kFigures.size()) + (s.summaryPaidCaption.isEmpty() ? 0 : 1);
    summary.setHeight(summaryLines * kLineH + 4);
    report::TextItem head = summary.label(s.summaryHeading, 0, 3, kCaptionX, kLineH).bold();
    if (s.summaryHeadingItalicUnderlined)
        head.italic().underline();
    // The first total shares the line of the summary heading, which fits because that heading is
    // only kCaptionX wide and ends where the captions begin. The figures stand at 3, 8, 13, 18 and
    // 23, and the receipts at 28.
    y = 3;
    for (int i = 0; i < kFigures.size(); ++i, y += kLineH) {
        summary.label(s.summaryCaptions.at(i), kCaptionX, y, kCaptionW, kLineH).bold(s.summaryBold).right();
        summary.text([&totals, f = kFigures.at(i)](const db::Row&) { return (totals.*f).toDouble(); }, kValueX, y, kValueW,
                     kLineH)
            .mask(CurrencyMask)
            .bold(s.summaryBold)
            .right();
    }
    if (!s.summaryPaidCaption.isEmpty()) {
        summary.label(s.summaryPaidCaption, kCaptionX, y, kCaptionW, kLineH).bold(s.summaryBold).right();
        summary.text([&totalPaid](const db::Row&) { return totalPaid.toDouble(); }, kValueX, y, kValueW, kLineH)
            .mask(CurrencyMask)
            .bold(s.summaryBold)
            .right();
    }
    return l.build();
}

} // namespace jobreports
