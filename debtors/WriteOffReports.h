// The write-off reports: the company's write-offs (direct and job alike) between two dates,
// for all customers or one, grouped by customer with its total, under the caption "Write offs".
//   TAllWriteOffsJCReport   - all customers, with job cards (the job reports' dialog)
//   TSelWriteOffsReportForm - one customer, with job cards (the job reports' dialog)
//   TAllWriteOffsReport     - all customers or one, with invoices (the financial reports' dialog)
// A selection without rows gives a document without pages: nothing prints.
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/Document.h"
#include "platform/report/Export.h"

class QWidget;

namespace db {
class Connection;
}

namespace debtors {

inline const QString WriteOffsCaption = QStringLiteral("Write offs");

struct WriteOffReportChoice {
    int iCoyCode = 0;
    QString sCliCode;  // one customer; empty for all
    QDate from;        // a null date: from the first write-off on file
    QDate to;
};

class TAllWriteOffsJCReport {
public:
    static report::Document build(db::Connection& connection, const WriteOffReportChoice& choice);
    static constexpr report::ExportFormats exports = int(report::ExportFormat::Text) | int(report::ExportFormat::Csv);
};

class TSelWriteOffsReportForm {
public:
    static report::Document build(db::Connection& connection, const WriteOffReportChoice& choice);
    static constexpr report::ExportFormats exports = int(report::ExportFormat::Text) | int(report::ExportFormat::Csv)
                                                     | int(report::ExportFormat::Pdf) | int(report::ExportFormat::Xlsx);
};

class TAllWriteOffsReport {
public:
    static report::Document build(db::Connection& connection, const WriteOffReportChoice& choice);
    static constexpr report::ExportFormats exports = TSelWriteOffsReportForm::exports;
};

// Previews `doc` captioned "Write offs" beside `parent`, or prints it; a document without
// pages does neither. A report or printer failure is thrown (report::Error) for the dialog to
// show.
void showWriteOffReport(report::Document doc, bool preview, report::ExportFormats exports, QWidget* parent);

} // namespace debtors
