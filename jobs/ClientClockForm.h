// TClientClockForm ("Employee job clock"): times one staff member's work on one job card against
// one activity, like a stopwatch with pause, and on stop posts the worked charge units to the
// labour ledger at the staff member's rates in force.
#pragma once

#include <functional>
#include <memory>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/system/Clock.h"
#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace db {
class Connection;
}
namespace ui {
class CodeBox;
class TouchButton;
}

namespace jobs {

// What the clock says when the time it stopped cannot be posted to the job.
inline const QString TimeNotPostedText =
    QStringLiteral("The time could not be posted to the job.  Please try again.");
// What it says when the staff and the company's settings cannot be read as it opens, and when a
// staff member cannot be looked up (an activity: quick_entry::ActivityNotReadText).
inline const QString ClockNotSetUpText = QStringLiteral("The clock could not be set up.  Please try again.");
inline const QString StaffNotReadText = QStringLiteral("The staff member could not be read.  Please try again.");

// Whole minutes worked between `start` and `stop` (full days count; seconds dropped) less the
// whole minutes of the finished pauses.
int workedMinutes(const QDateTime& start, const QDateTime& stop, int pausedMinutes);

class TClientClockForm : public ui::DataForm {
public:
    explicit TClientClockForm(QWidget* parent = nullptr);
    ~TClientClockForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    QString sJobCard;

    // Working state.
    bool bTimerOn = false;
    bool bPaused = false;
    bool bWasPaused = false;
    bool bSaved = false;
    bool bCancelled = false;
    bool bTablesOpen = false;
    bool bValidEntry = false;
    bool bValidClient = false;
    bool bValidJob = false;
    bool bJobOpen = true;
    int CurrentGlyph = 1;  // 1: the big button starts, 2: it saves
    QDateTime StartTime;
    QDateTime StopTime;
    QDateTime PauseStart;
    QString sLinkCode;
    QString sCliCode;
    QString sEmpCode;  // the staff code found, whole
    double dNoMinutes = 0;
    int iPausedMinutes = 0;  // whole minutes of the finished pauses

    // Where the clock reads the time; tests set their own.
    std::function<QDateTime()> now = [] { return sys::now(); };

    ui::CodeBox* EmployeeCodeEdit = nullptr;
    QLabel* EmpNameLabel = nullptr;
    QPushButton* EmpPickBtn = nullptr;
    ui::CodeBox* ClientCodeEdit = nullptr;
    QLabel* JobDescLabel = nullptr;
    ui::CodeBox* JobCodeEdit = nullptr;
    QPushButton* JobPickBtn = nullptr;
    QLabel* JobCodeLabel = nullptr;
    QLabel* UnitsLabel = nullptr;
    QLabel* PausedLabel = nullptr;
    QLabel* StartedLabel = nullptr;
    QLabel* ElapsedLabel = nullptr;
    QPlainTextEdit* DescMemo = nullptr;
    QPushButton* ExitBitBtn = nullptr;
    QPushButton* CancelBitBtn = nullptr;
    ui::TouchButton* StartStopSpeedButton = nullptr;
    ui::TouchButton* PauseButton = nullptr;
    QLabel* MessagePanel = nullptr;
    QLabel* StatePanel = nullptr;
    QTimer* ClientTimer = nullptr;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool isEditing() const override { return bTimerOn; }

    void EmployeeCodeEditChange();
    void ClientCodeEditChange();
    void JobCodeEditEnter();
    void JobCodeEditChange();
    void StartStopSpeedButtonClick();
    void PauseButtonClick();
    void ClientTimerTimer();
    void CancelBitBtnClick();
    void ExitBitBtnClick();
    void SpeedButton2Click();  // activity list
    void SpeedButton3Click();  // staff list
    void moveStaff(int step);  // -2 first, -1 prior, 1 next, 2 last

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startClock();
    void stopClock();
    bool saveEntry(double units, sys::Money cost, sys::Money charge);
    void resetDisplay();
    void setButtonStates();
    void styleBigButton(bool start);
    void stylePauseButton(bool running);

    QStringList staff_;
};

} // namespace jobs
