// TJobControlForm ("Jobs control: "): the jobs hub of the workshop. Lists the company's job cards
// opened in a date range (all, open or closed), coloured by due date and state, finds a card by
// job code, bar code or registration, and opens every job function for the selected card.
#pragma once

#include <memory>
#include <optional>

#include <QColor>

#include <QDate>
#include <QString>

#include "platform/ui/DataForm.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class Connection;
class KeysetList;
}
namespace ui {
class DataGrid;
}

namespace jobs {

class TJobControlForm : public ui::DataForm {
public:
    explicit TJobControlForm(QWidget* parent = nullptr);
    ~TJobControlForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    // The company's minutes per charge unit.
    double dCharUnit = 0;

    QRadioButton* AllRadio = nullptr;
    QRadioButton* OpenRadio = nullptr;
    QRadioButton* ClosedRadio = nullptr;
    QDateEdit* FromDatePicker = nullptr;
    QDateEdit* ToDatePicker = nullptr;
    QLineEdit* JobSearchEdit = nullptr;
    QLineEdit* BarCodeSearchEdit = nullptr;
    QLineEdit* RegoSearchEdit = nullptr;
    ui::DataGrid* JobsGrid = nullptr;

    QPushButton* CloseBtn = nullptr;
    QPushButton* MaintainBtn = nullptr;
    QPushButton* JobSheetsBtn = nullptr;
    QPushButton* QuotesBtn = nullptr;
    QPushButton* CustomersBtn = nullptr;
    QPushButton* InvoicesBtn = nullptr;
    QPushButton* JobClockBtn = nullptr;
    QPushButton* NotesBtn = nullptr;
    QPushButton* ScheduleBtn = nullptr;
    QPushButton* LedgerBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;

    void SelectionClick();
    void FromDateChange();
    void ToDateChange();
    // kind: 0 job code, 1 bar code, 2 registration.
    void SearchChange(int kind);
    void JobsGridDblClick();
    void MaintainBtnClick();
    void JobSheetsBtnClick();
    void QuotesBtnClick();
    void CustomersBtnClick();
    void InvoicesBtnClick();
    void JobClockBtnClick();
    void NotesBtnClick();
    void ScheduleBtnClick();
    void LedgerBtnClick();
    void CloseBtnClick();

    // The colours of a row of the list: background and whether the text is white (nullopt:
    // drawn normally).
    struct RowLook {
        QColor background;
        bool whiteText = false;
    };
    static std::optional<RowLook> rowLook(const QDate& endDate, bool open, const QDate& today);

private:
    void readList();
    void goToJob(const QString& jobNo);
    QString currentField(const QString& field) const;

    std::unique_ptr<db::KeysetList> jobs_;
    QDate lastFrom_;
    QDate lastTo_;
    bool activating_ = false;
};

} // namespace jobs
