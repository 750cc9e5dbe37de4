// The base of the two write-off report dialogs (the job reports' and the financial reports'):
// the customer choice with its caption, the long-date pickers, Print, Preview and Exit, and the
// check that the write-off and customer tables can be read. A dialog says its words, what it
// refuses before a run and which report it makes.
#pragma once

#include <functional>
#include <utility>

#include <QString>
#include <QStringList>

#include "debtors/CustomerChoiceForm.h"
#include "platform/report/Document.h"
#include "platform/report/Export.h"

class QDateEdit;
class QPushButton;

namespace debtors {

struct WriteOffReportChoice;

class WriteOffReportDialog : public CustomerChoiceForm {
public:
    QLabel* CustCodeLabel = nullptr;
    QLineEdit* CustomerEdit = nullptr;  // the shared code box (capitals on leaving)
    QLabel* CustNameLabel = nullptr;
    QToolButton* CustPickBtn = nullptr;
    ui::RecordNavigator* CustNavigator = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormClose() override;
    void PrintBtnClick();
    void PreviewBtnClick();
    void ExitBtnClick();
    void CustPickBtnClick();
    virtual void CustomerEditChange() = 0;
    // What the layouts are built from.
    virtual WriteOffReportChoice choice() const = 0;

protected:
    struct Texts {
        QString codeCaption;          // beside the code box
        QStringList buttonCaptions;   // Print, Preview, Exit
        QString stillActiveText;      // Exit refused while the preview is open
    };
    WriteOffReportDialog(QWidget* parent, const QString& section, ui::Placement placement, const Texts& texts);

    // Makes the customer choice with its caption, then Print, Preview and Exit (after the
    // dialog's own choices, for the keyboard order).
    void makeControls();
    // A date picker in the locale's long date format.
    QDateEdit* longDatePicker();
    // Reads what the dialog needs (`read`, may be empty) after checking the tables; when they
    // cannot be read, says so and closes the dialog (false).
    bool openTables(const std::function<void()>& read = {});
    void showCustomerControls(bool on);
    // Whether a run may go ahead (refused runs say why themselves).
    virtual bool mayRun() = 0;
    // The report to show and the files its preview exports.
    virtual std::pair<report::Document, report::ExportFormats> buildReport() = 0;
    void customerCodeChanged() override { CustomerEditChange(); }

    bool bCanClose = false;  // set by Exit (and by the tables' failure)

private:
    void run(bool preview);

    Texts texts_;
};

} // namespace debtors
