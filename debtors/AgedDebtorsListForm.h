// TAgedDebtorsListForm, the aged debtors list: the ageing of the company's customers up to a
// chosen date, one line per customer who owes something, from which the statements of all
// customers of the run or of the selected customer are started. Its run lives in the work table
// under its own key while the form is open and is rebuilt when the date changes.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace db {
class KeysetList;
class Table;
}
namespace ui {
class DataGrid;
}

namespace debtors {

inline const QString BuildingAgedDebtorsText = QStringLiteral("Please wait - building aged debtors analysis.");

class TAgedDebtorsListForm : public ui::DataForm {
public:
    explicit TAgedDebtorsListForm(QWidget* parent = nullptr);
    ~TAgedDebtorsListForm() override;

    int iCoyCode = 0;
    QString sKeyCode;     // the list's run key
    bool bQuOpen = false; // the first build has finished

    QLabel* StatusLabel = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QLabel* DateLabel = nullptr;
    QDateEdit* DatePicker = nullptr;
    QCheckBox* DueSinceCheck = nullptr;
    QComboBox* InclPaymentsCombo = nullptr;
    QComboBox* InclSlipCombo = nullptr;
    QCheckBox* LetterheadCheck = nullptr;
    QCheckBox* NotesCheck = nullptr;
    QPushButton* AllStatementsBtn = nullptr;
    QPushButton* SelectedBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void DatePickerChange();
    void DueSinceCheckClick();
    void AllStatementsBtnClick();
    void SelectedBtnClick();
    void ExitBtnClick();

    int rowCount() const;
    void moveTo(int row);

private:
    void openRows();

    std::unique_ptr<db::Table> work_;  // held open: another workstation's emptying waits for it
    std::unique_ptr<db::KeysetList> rows_;
};

// Opens the list for the company, modally, beside `parent`.
void openAgedDebtorsList(int coyCode, QWidget* parent);

} // namespace debtors
