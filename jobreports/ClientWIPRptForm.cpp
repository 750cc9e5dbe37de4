// The one-job work-in-progress dialog.
#include "jobreports/ClientWIPRptForm.h"

#include <QLabel>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

namespace jobreports {

// Shows which customer and job card the report is for, takes its dates and builds the one-job
// work-in-progress layout from them. The opener's sClientCoy and sJobNo drive everything:
// resetOptions() looks them up to fill the two labels, and choice() reads them again when build()
// asks for the document. The labels are for display and are not read back, so the keys have to be
// set before either method runs.
TClientWIPRptForm::TClientWIPRptForm(QWidget* parent)
    : JobReportDialog(parent, QStringLiteral("TClientWIPRptForm"),
                      {.print = QStringLiteral("Print "), .preview = QStringLiteral("Preview"),
                       .exit = QStringLiteral("Exit"), .colour = ui::WheatColour})
{
    CustomerNameLabel = new QLabel(this);
    addRow(QStringLiteral("Customer:"), CustomerNameLabel);
    JobLabel = new QLabel(this);
    addRow(QStringLiteral("Job :"), JobLabel);
    addDates();
    resize(440, 220);
}

void TClientWIPRptForm::resetOptions()
{
    // Both labels are emptied first, so a failed query or an unknown key can't leave the former
    // job's text on show.
    CustomerNameLabel->clear();
    JobLabel->clear();
    try {
        const QVariant name = connection().scalar(
            QStringLiteral("SELECT FULLNAME FROM CLIENTS WHERE CLIENTCOY = ?"), {sClientCoy.trimmed()});
        CustomerNameLabel->setText(name.toString().trimmed());
        db::Query job(connection());
        job.setSql(QStringLiteral("SELECT JOBNO, DESC FROM CLIJOBS WHERE CLIENTCOY =:sClientCoy AND JOBNO =:sJobNo"));
        job.bind(QStringLiteral("sClientCoy"), sClientCoy.trimmed());
        job.bind(QStringLiteral("sJobNo"), sJobNo.trimmed());
        job.open();
        // With no matching job card the label stays empty; JOBNO "J100" and DESC "Roof" give "J100
        // Roof".
        if (!job.eof())
            JobLabel->setText(job.asString(QStringLiteral("JOBNO")).trimmed() + QLatin1Char(' ')
                              + job.asString(QStringLiteral("DESC")).trimmed());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

WipChoice TClientWIPRptForm::choice()
{
    WipChoice c;
    c.iCoyCode = iCoyCode;
    // The layout wants CLICODE, not the CLIENTCOY the opener gave. Nothing is caught here, so a
    // db::Error goes on to the caller of build().
    c.sCliCode = connection()
                     .scalar(QStringLiteral("SELECT CLICODE FROM CLIENTS WHERE CLIENTCOY = ?"), {sClientCoy.trimmed()})
                     .toString()
                     .trimmed();
    c.sJobNo = sJobNo.trimmed();
    c.period = period();
    return c;
}

report::Document TClientWIPRptForm::build()
{
    return TClientWIPReportForm::build(connection(), choice());
}

} // namespace jobreports
