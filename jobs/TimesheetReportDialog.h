// The base of the two timesheet report dialogs (the staff timesheet and the ledger audit): a date
// range ending today, "Print", "PreView" and "Exit". A dialog says what its report is (build())
// and how it behaves; printing and previewing refuse while a timesheet preview is open.
#pragma once

#include <QColor>
#include <QString>

#include "platform/ui/DataForm.h"

class QDateEdit;
class QLabel;
class QPushButton;

namespace report {
struct Document;
}

namespace jobs {

class TimesheetReportDialog : public ui::DataForm {
public:
    ~TimesheetReportDialog() override;

    // Set by the opener.
    int iCoyCode = 0;

    QDateEdit* FromDatePicker = nullptr;
    QDateEdit* ToDatePicker = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void PrintBtnClick();
    void PreviewBtnClick();
    void ExitBtnClick();

    // The report as it would print; throws db::Error or report::Error.
    virtual report::Document build() = 0;

protected:
    struct Setup {
        QString section;
        QString title;
        int helpContext = 0;
        QColor colour;
        int daysBack = 7;          // the range starts this many days before today
        QString printText;         // the print button's caption
        QString fromText;          // the captions of the two dates (an "&" leads to its date)
        QString toText;
        int exports = 0;           // the preview's export formats
        bool closeAfterPrint = false;
        bool exitWhilePreviewOpen = false;  // Exit closes even while the preview is open
    };
    TimesheetReportDialog(QWidget* parent, const Setup& setup);
    // Lays the dialog out, `heading` (when given) across the top.
    void layOut(QLabel* heading);

private:
    Setup setup_;
};

} // namespace jobs
