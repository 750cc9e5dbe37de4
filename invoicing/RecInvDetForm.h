// TRecInvDetForm ("Maintain recurring invoice schedule"): the frequency, end rule and active
// flag of one recurring invoice.
#pragma once

#include <QString>

#include "platform/ui/DataForm.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace invoicing {

struct RecurringDefinition;

class TRecInvDetForm : public ui::DataForm {
public:
    explicit TRecInvDetForm(QWidget* parent = nullptr);
    ~TRecInvDetForm() override;

    bool bBrowsing = true;
    bool bEditing = false;
    // Set by the opener: the definition was just added and needs its first schedule.
    bool bNewSched = false;
    bool bResetActiveFlag = false;
    bool bSchedChanged = false;
    // Set by the opener: the definition (row identity) whose schedule this is.
    qint64 iDefinitionId = 0;

    QGroupBox* TypeGroup = nullptr;          // " Transaction Type "
    QRadioButton* NoEndRadio = nullptr;      // "No set end"
    QRadioButton* StopDateRadio = nullptr;   // "Set stop Date"
    QRadioButton* FixedRadio = nullptr;      // "Fixed number of invoices"
    QGroupBox* FrequencyGroup = nullptr;     // " Run Frequency "
    QRadioButton* MonthDayRadio = nullptr;   // "Specify which date of month"
    QRadioButton* WeeklyRadio = nullptr;     // "Weekly"
    QRadioButton* TwoWeeksRadio = nullptr;   // "Every two weeks"
    QRadioButton* ThreeWeeksRadio = nullptr; // "Every three weeks"
    QGroupBox* DayGroup = nullptr;           // " Which day of which month "
    QSpinBox* DaySpin = nullptr;
    QSpinBox* MonthsSpin = nullptr;
    QWidget* NumberRow = nullptr;
    QSpinBox* NumberSpin = nullptr;          // "Number of invoices : "
    QWidget* StopRow = nullptr;
    QDateEdit* StopPicker = nullptr;         // "Stop Date :"
    QCheckBox* ActiveCheck = nullptr;        // "Active "
    QPushButton* EditBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    bool FormCloseQuery() override;
    bool isEditing() const override { return bEditing || bNewSched; }
    void EditBtnClick();
    void CancelBtnClick();
    void SaveBtnClick();
    void ExitBtnClick();

private:
    void loadDefinition();
    void setEditing(bool editing);
    void showTypeControls();

    bool initialised_ = false;
};

} // namespace invoicing
