// The choices of the registrations report: the date range, one customer or all, and the
// status of the actions; it previews or prints the report.
#pragma once

#include "platform/report/ReportDialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace ui {
class RecordNavigator;
}

namespace customers {

inline const QString kReportAlreadyRunning = QStringLiteral("The report is already running.  Reselect it.");
inline const QString kActionsReportRunning = QStringLiteral("The actions report is still running.  Close it.");
inline const QString kClientCodeNotFound = QStringLiteral("Could not find this client code.");
// The caption the registrations form gives the dialog.
inline const QString kWarrantyDiagCaption = QStringLiteral("Report on actions.");

class TWarrantyDiagForm : public report::ReportDialog {
public:
    explicit TWarrantyDiagForm(QWidget* parent = nullptr);
    ~TWarrantyDiagForm() override;

    void SelectedCheckClick();
    void CodeEditChange();
    void PickBtnClick();
    QString statusChoice() const;  // "ALL", "OPEN" or "CLOSED"
    report::Document build() override;

    ui::CodeChoice* Customer = nullptr;
    QDateEdit* FromDatePicker = nullptr;
    QDateEdit* ToDatePicker = nullptr;
    QCheckBox* SelectedCheck = nullptr;
    QGroupBox* CustomerGroup = nullptr;
    QLineEdit* CodeEdit = nullptr;
    QToolButton* PickBtn = nullptr;
    QLabel* NameLabel = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QGroupBox* StatusGroup = nullptr;
    QRadioButton* AllRadio = nullptr;
    QRadioButton* OpenRadio = nullptr;
    QRadioButton* ClosedRadio = nullptr;

protected:
    void resetChoices() override;
};

} // namespace customers
