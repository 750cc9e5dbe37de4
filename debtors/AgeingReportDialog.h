// The frame of the ageing report dialogs, of debtors and of creditors alike: the one date the
// run ages to, the shared ageing work table held open while the dialog is (so another
// workstation's emptying waits for it), and the run's rows removed once its report has been
// shown or printed, the table emptied when no one else has it open.
#pragma once

#include <memory>

#include <QDate>
#include <QString>

#include "platform/report/ReportDialog.h"

class QDateEdit;

namespace db {
class Connection;
class Table;
}

namespace debtors {

class AgeingReportDialog : public report::ReportDialog {
public:
    ~AgeingReportDialog() override;

    QString sKeyCode;  // run key of the last run

    QDateEdit* DatePicker = nullptr;

    void FormActivate() override;
    void FormClose() override;
    // Ages to the date under the hourglass and builds the report of that run.
    report::Document build() override;

protected:
    // `dateCaption` names the date the run ages to.
    AgeingReportDialog(QWidget* parent, const Setup& setup, const QString& dateCaption);

    // Writes a run aged to `endDate` into the work table; its key.
    virtual QString runAgeing(db::Connection& connection, const QDate& endDate) = 0;
    // The report of run `runKey`.
    virtual report::Document runReport(db::Connection& connection, const QString& runKey, const QDate& endDate) = 0;
    void runDone() override;

private:
    std::unique_ptr<db::Table> work_;
};

} // namespace debtors
