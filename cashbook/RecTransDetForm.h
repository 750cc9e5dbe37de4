// TRecTransDetForm, the schedule of a recurring bank entry: how it ends (no set end, a stop
// date, a fixed number of runs), how often it runs (a day every so many months, or every one,
// two or three weeks) and whether it is active. The recurring entries' tab sets the definition's
// key, whether its schedule is new, shows it modally and reads `bSchedChanged`.
//
// Use:
//     cashbook::TRecTransDetForm schedule(this);
//     schedule.iCoyCode = 1; schedule.sTranLinkCode = "1-1000004"; schedule.bNewSched = true;
//     ui::showModal(schedule);
//     if (schedule.bSchedChanged) reloadDefinitions();
#pragma once

#include <QString>

#include "platform/ui/DataForm.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace cashbook {

class TRecTransDetForm : public ui::DataForm {
public:
    explicit TRecTransDetForm(QWidget* parent = nullptr);

    // Set by the opener.
    int iCoyCode = 0;
    QString sTranLinkCode;
    bool bNewSched = false;
    // Read back: a schedule was saved.
    bool bSchedChanged = false;

    QRadioButton* TypeItems[3] = {};   // " Transaction Type "
    QLabel* StopDateLabel = nullptr;
    QDateEdit* StopDatePicker = nullptr;
    QLabel* NumTransLabel = nullptr;
    QSpinBox* NumTransSpin = nullptr;
    QRadioButton* FreqItems[4] = {};   // " Run Frequency "
    QGroupBox* DayGroup = nullptr;     // " Which day of which month "
    QSpinBox* DaySpin = nullptr;
    QSpinBox* MonthSpin = nullptr;
    QCheckBox* ActiveCheck = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QLabel* StatusPanel = nullptr;

    bool bBrowsing = true;
    bool bEditing = false;

    void FormActivate() override;
    bool isEditing() const override { return bEditing || bNewSched; }
    void EditBtnClick();
    void CancelBtnClick();
    void SaveBtnClick();
    void ExitBtnClick();

private:
    void loadSchedule();
    void showChoices();
    void setState(bool browsing);
};

} // namespace cashbook
