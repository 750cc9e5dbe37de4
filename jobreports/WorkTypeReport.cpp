// The work-type report layout.
#include "jobreports/WorkTypeReport.h"

#include "jobreports/BalanceLayout.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace jobreports {

// Makes the work-type report by filling a BalanceLayoutSetup and handing it to the shared
// buildBalanceLayout(). The setup carries the job query, the captions and a function that turns
// one job's sums into its five balances. The type's description is looked up in JOBTYPE first, as
// it goes into the title.
report::Document TWTReport1Form::build(db::Connection& connection, const WorkTypeChoice& choice)
{
    const QString code = choice.sTypeCode.trimmed();
    const QString desc = RowLookUp(connection, choice.iCoyCode, QStringLiteral("JOBTYPE"), QStringLiteral("TYPECODE"),
                                   QStringLiteral("TYPEDESC"))
                             .find(code);

    BalanceLayoutSetup s;
    s.layout = QStringLiteral("TWTReport1Form");
    s.periodTo = QStringLiteral("For the period to : ");
    // Every job card of the type, enabled or not.
    s.jobs = {QStringLiteral("SELECT J.JOBNO, J.DESC FROM CLIJOBS J"), QStringLiteral("WHERE J.COYCODE =:sCoyCode"),
              QStringLiteral("AND J.WORKTYPE =:sCode"), QStringLiteral("ORDER BY J.JOBNO")};
    s.code = choice.sTypeCode;
    s.headingCaption = QStringLiteral("Job Card :");
    s.blockHeading = QStringLiteral("Client Balances :");
    s.blockCaptions = {QStringLiteral("Work in Progress : "), QStringLiteral("Charge minus Cost :"),
                       QStringLiteral("Total Balance :"), QStringLiteral("Total Due :"), QStringLiteral("Client Balance :")};
    s.summaryHeading = QStringLiteral("Total Balances  :");
    s.summaryHeadingItalicUnderlined = true;
    s.summaryCaptions = {QStringLiteral("Work in Progress :"), QStringLiteral("Charge - Cost :"),
                         QStringLiteral("Total Balance :"), QStringLiteral("Total Due :"), QStringLiteral("Client Balance :")};
    // The figures below subtract receipts and write-offs from billed amounts, so all of them have
    // to be on the same tax basis.
    s.taxes = Taxes::Excluded;
    // The values stand in the order of the captions above. With charges less write-offs of 1000,
    // 700 invoiced and 400 paid, Total Balance is 1000, Total Due 300 and Client Balance 600.
    s.figures = [](const JobSums& j) {
        return JobBalances{workInProgress(j), margin(j), chargesLessWriteOffs(j), j.invoiced - j.paid,
                           chargesLessWriteOffs(j) - j.paid};
    };
    return buildBalanceLayout(connection, choice.iCoyCode, choice.period,
                              QStringLiteral("Enabled jobs of ") + code + QLatin1Char(' ') + desc
                                  + QStringLiteral(" Summary Report."),
                              s);
}

} // namespace jobreports
