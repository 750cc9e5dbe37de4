// TTSDirectForm ("Maintaining labour unit timesheets for :  "): the labour ledger kept by staff
// member. Shows all of one staff member's labour rows on job cards and overheads with the
// total and today's units, and adds, edits and deletes unbilled rows: job entries costed and
// charged at the rate in force, overhead entries costed only.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace db {
class Connection;
class KeysetList;
}
namespace ui {
class CodeBox;
class DataGrid;
class NumberBox;
class RecordMode;
}

namespace jobs {

// What the timesheet says when an entry cannot be written or deleted.
inline const QString EntryNotSavedText = QStringLiteral("The entry was not saved.  Please try again.");
inline const QString EntryNotDeletedText = QStringLiteral("The entry was not deleted.  Please try again.");
// What it says when its tables, a staff member's entries or an overhead cannot be read.
inline const QString TablesNotOpenedText = QStringLiteral("Unable to open all tables!");
inline const QString TimesheetNotReadText = QStringLiteral("The timesheet could not be read.  Please try again.");
inline const QString OverheadNotReadText = QStringLiteral("The overhead could not be read.  Please try again.");

class TTSDirectForm : public ui::DataForm {
public:
    explicit TTSDirectForm(QWidget* parent = nullptr);
    ~TTSDirectForm() override;

    // Set by the opener.
    int iCoyCode = 0;

    bool bBrowsing = true;
    bool bAppending = false;
    bool bEditing = false;
    bool bClientEntry = true;
    bool bOverheadEntry = false;
    bool bValidEntry = false;
    bool bValidClient = false;
    bool bValidJob = false;
    bool bCanChange = false;
    bool bTablesOpen = false;
    QString sCliCode;
    QString sLinkCode;
    sys::Money dChargeAmount;
    sys::Money dCostAmount;

    QLabel* UnitsInfoLabel = nullptr;
    QLabel* TotalUnitsLabel = nullptr;
    QLabel* TodayUnitsLabel = nullptr;
    QGroupBox* EmployeeGroup = nullptr;
    ui::CodeBox* EmpCodeEdit = nullptr;
    QPushButton* EmpPickBtn = nullptr;
    QLabel* EmpNameLabel = nullptr;
    ui::DataGrid* LedgerGrid = nullptr;
    QLabel* ModePanel = nullptr;
    QLabel* DatePanel = nullptr;

    QGroupBox* EntryGroup = nullptr;
    QLabel* CodeTitle = nullptr;
    ui::CodeBox* CodeEdit = nullptr;
    QPushButton* CodePickBtn = nullptr;
    QLabel* CodeLabel = nullptr;
    QLabel* ActivityTitle = nullptr;
    ui::CodeBox* ActivityEdit = nullptr;
    QPushButton* ActivityPickBtn = nullptr;
    QLabel* ActivityLabel = nullptr;
    QDateEdit* EntryDatePicker = nullptr;
    ui::NumberBox* UnitsEdit = nullptr;
    QComboBox* RateCombo = nullptr;
    QPlainTextEdit* DescMemo = nullptr;
    QLabel* BilledLabel = nullptr;
    QLabel* ChargeLabel = nullptr;
    QLabel* CostLabel = nullptr;

    QPushButton* JobBtn = nullptr;       // "For job F2"
    QPushButton* OverheadBtn = nullptr;  // "Overhead F7"
    QPushButton* EditBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* TimesheetBtn = nullptr;
    QPushButton* AuditBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override { return !bBrowsing; }

    void EmpCodeEditChange();
    void CodeEditChange();
    void ActivityEditChange();
    void UnitsEditChange();
    void JobBtnClick();
    void OverheadBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void ExitBtnClick();
    void TimesheetBtnClick();
    void AuditBtnClick();
    void EmpPickBtnClick();
    void CodePickBtnClick();
    void ActivityPickBtnClick();
    void moveEmployee(int step);  // -2 first, -1 prior, 1 next, 2 last

    // The employee shown, for the timesheet report.
    QString employeeCode() const;
    QString employeeName() const;

private:
    void readLedger(qint64 keepId = 0);
    void showRow();
    void countTotals();
    void setButtons();
    void startEntry(bool job);
    void endEntry();
    bool priceEntry(bool showMessages);
    QString timeType() const;

    std::unique_ptr<ui::RecordMode> mode_;
    std::unique_ptr<db::KeysetList> ledger_;
    QStringList employees_;
    QString empCode_;
    QString cliJobLink_;
    QString foundJobNo_;
};

} // namespace jobs
