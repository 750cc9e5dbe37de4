// The choices of the registrations report: the date range, one customer or all, and the
// status of the actions; it previews or prints the report.
#pragma once

#include <memory>

#include "platform/ui/DataForm.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class Connection;
class Query;
}

namespace ui {
class RecordNavigator;
}

namespace customers {

inline const QString kReportAlreadyRunning = QStringLiteral("The report is already running.  Reselect it.");
inline const QString kActionsReportRunning = QStringLiteral("The actions report is still running.  Close it.");
inline const QString kClientCodeNotFound = QStringLiteral("Could not find this client code.");
// The caption the registrations form gives the dialog.
inline const QString kWarrantyDiagCaption = QStringLiteral("Report on actions.");

class TWarrantyDiagForm : public ui::DataForm {
public:
    explicit TWarrantyDiagForm(QWidget* parent = nullptr);
    ~TWarrantyDiagForm() override;

    int iCoyCode = 0;  // set by the opener

    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    bool FormCloseQuery() override;
    void SelectedCheckClick();
    void CodeEditChange();
    void PickBtnClick();
    void NavigateTo(int recNo);  // the customer navigator: 1-based place among the customers
    void PreviewBtnClick();
    void PrintBtnClick();
    void ExitBtnClick();
    QString statusChoice() const;  // "ALL", "OPEN" or "CLOSED"

    QDateEdit* FromDatePicker = nullptr;
    QDateEdit* ToDatePicker = nullptr;
    QCheckBox* SelectedCheck = nullptr;
    QGroupBox* CustomerGroup = nullptr;
    QLineEdit* CodeEdit = nullptr;
    QPushButton* PickBtn = nullptr;
    QLabel* NameLabel = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QGroupBox* StatusGroup = nullptr;
    QRadioButton* AllRadio = nullptr;
    QRadioButton* OpenRadio = nullptr;
    QRadioButton* ClosedRadio = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
    void runReport(bool preview);
    std::unique_ptr<db::Query> customers_;
};

} // namespace customers
