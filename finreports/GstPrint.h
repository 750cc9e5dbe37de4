// The printed GST return (one A4 page per saved return in the layout of the GST101A form, with
// its payment slip) and the audit lists of the three bases.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "finreports/GstReturn.h"
#include "platform/report/Document.h"

namespace finreports {

// The company's details the return prints.
struct GstCompany {
    QString name, address1, address2, address3, phone, gstNumber;
};

// The company's row. Throws db::Error.
GstCompany gstCompany(db::Connection& connection, int coy);

// How the dates of a page print: from the screen (dates "d mm yyyy", the screen's due date) or
// as a reprint (long month names, due 30 days after the period end).
struct GstPageDates {
    bool reprint = false;
    QDate dueDate;  // from the screen; a reprint works its own out
};

report::Document gstReturnPages(const GstCompany& company, const QList<SavedGstReturn>& returns,
                                const GstPageDates& dates);

// The audit list of `audit`'s basis for the company and period.
report::Document gstAuditReport(const GstAudit& audit, const QString& companyName, const GstPeriod& period,
                                const QDate& printedOn);

// The captions the screen gives the previews, by which a second one is refused.
inline const QString GstReturnPreviewCaption = QStringLiteral("G.S.T. return");
inline const QString GstReprintPreviewCaption = QStringLiteral("GST reprint");
// "G.S.T. audit report - payments basis", "... - invoice basis" or "... - hybrid basis"; empty
// for another basis.
QString gstAuditPreviewCaption(const QString& basis);

// What the return printed before its period is finalised says at its top.
inline const QString GstNotFinalisedText =
    QStringLiteral("WORKING FIGURES - NOT FINALISED - NOT TO BE FILED");

} // namespace finreports
