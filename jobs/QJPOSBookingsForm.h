// TQJPOSBookingsForm ("Maintain workshop bookings."): the workshop bookings calendar. Lists the
// bookings of a day (or its week) for one company, adds, changes and deletes them, and from a
// booking creates a job card, generates an invoice from its standard service and e-mails the
// customer a reminder.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace db {
class Connection;
class Query;
}
namespace ui {
class BoldTitleHeader;
class CodeBox;
class DataGrid;
class RecordMode;
}

namespace jobs {

class BookingCalendar;

class TQJPOSBookingsForm : public ui::DataForm {
public:
    explicit TQJPOSBookingsForm(QWidget* parent = nullptr);
    ~TQJPOSBookingsForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    int iA4idx = -1;
    QString sA4Name;  // the report printer of the point-of-sale settings
    QString sOrder = QStringLiteral("ASC");  // flips at every title click

    bool bBrowsing = true;
    bool bAdding = false;
    bool bEditing = false;
    bool bIsClient = false;
    bool bHasStandServ = false;
    QString sInvNum;
    QString sServStart;
    QString sServStop;

    BookingCalendar* Calendar = nullptr;
    ui::DataGrid* BookingsGrid = nullptr;
    ui::BoldTitleHeader* TitleRow = nullptr;
    QLineEdit* NameSearchEdit = nullptr;
    QLabel* ClockLabel = nullptr;
    QPushButton* BackBtn = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* ReminderBtn = nullptr;
    QPushButton* CustomersBtn = nullptr;
    QPushButton* ClearBtn = nullptr;
    QPushButton* JobCardBtn = nullptr;
    QPushButton* InvoiceBtn = nullptr;
    QPushButton* ByDateBtn = nullptr;
    QPushButton* ByServiceBtn = nullptr;
    QLineEdit* ServiceSearchEdit = nullptr;
    QPushButton* LookupServicesBtn = nullptr;
    QPushButton* StandardServicesBtn = nullptr;
    QPushButton* ServicesBtn = nullptr;
    QPushButton* MaintainInvoiceBtn = nullptr;

    QGroupBox* EditPanel = nullptr;
    QLineEdit* NameEdit = nullptr;
    QLineEdit* ArrivalEdit = nullptr;
    QLabel* ArrivalLabel = nullptr;
    QDateEdit* BookDatePicker = nullptr;
    QLineEdit* ServiceEdit = nullptr;  // booking reasons are compared as stored, never upper-cased
    QPushButton* ServicePickBtn = nullptr;
    QLabel* ServiceLabel = nullptr;
    ui::CodeBox* CustomerEdit = nullptr;
    QPushButton* CustomerPickBtn = nullptr;
    QPushButton* NewClientBtn = nullptr;
    QPlainTextEdit* NotesMemo = nullptr;
    QCheckBox* ReminderCheck = nullptr;
    QDateEdit* ReminderDatePicker = nullptr;
    QLineEdit* ReminderTimeEdit = nullptr;
    QLabel* ReminderLabel = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool isEditing() const override { return !bBrowsing; }

    void CalendarChange();
    void BookingsGridTitleClick(int column);
    void NewBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void BackBtnClick();
    void ServiceEditChange();
    void CustomerEditChange();
    void NameEditChange();
    void NameSearchChange();
    void ServiceSearchChange();
    void LookupServicesBtnClick();
    void NewClientBtnClick();
    void StandardServicesBtnClick();
    void ServicesBtnClick();
    void ServicePickBtnClick();
    void CustomerPickBtnClick();
    void CustomersBtnClick();
    void ClearBtnClick();
    void JobCardBtnClick();
    void InvoiceBtnClick();
    void MaintainInvoiceBtnClick();
    void ReminderBtnClick();
    void ByDateBtnClick();
    void ByServiceBtnClick();
    void BookingsGridDblClick();

    // The booking shown (0: none).
    qint64 currentBookingId() const;

private:
    QString orderField_;  // the day list's sort field after a title click; empty: by date and arrival
    // `service`: only the bookings whose service contains it (any case).
    void readDay(qint64 showBooking = 0, bool last = false, const QString& service = {});
    void readReportPrinter();
    void showBooking();
    void setMode();
    QString currentText(const char* field) const;

    std::unique_ptr<db::Query> bookings_;
    std::unique_ptr<ui::RecordMode> mode_;
    QTimer* clock_ = nullptr;
    bool tablesOpen_ = false;
};

} // namespace jobs
