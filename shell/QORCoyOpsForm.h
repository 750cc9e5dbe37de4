// The workshop control centre: the company's customers with the job cards of the selected
// customer, a summary of staff, materials and plant charges and costs and of customer
// invoicing over a chosen date range, and the buttons that open the workshop forms.
#pragma once

#include <functional>

#include <memory>

#include <QDate>
#include <QHash>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
class Query;
}

namespace ui {
class DataGrid;
}

namespace shell {

class TQORCoyOpsForm : public ui::DataForm {
public:
    explicit TQORCoyOpsForm(QWidget* parent = nullptr);  // FormCreate
    ~TQORCoyOpsForm() override;

    int iCoyCode = 0;
    int iAccessLevel = 1;
    bool bFrmWkshp = false;  // opened from the workstation edition
    bool bTablesOpen = false;

    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;

    void DateChange();
    void CustomerRowChange();
    void CalculateSummary();
    void CalculateCustomerTotals();

    void CustomerMaintenanceBtnClick();
    void MaintainJobsBtnClick();
    void QuotesBtnClick();
    void MaintainReceiptsBtnClick();
    void JobWriteOffsBtnClick();
    void LedgersBtnClick();
    void BillFromLedgersBtnClick();
    void MaintainInvoicesBtnClick();
    void StaffTimesheetsBtnClick();
    void JobsLabelBtnClick();
    void JobSheetBtnClick();
    void JobReportsBtnClick();
    void JobsTimetableBtnClick();
    void StaffJobsBtnClick();
    void JobControlBtnClick();
    void CustomerItemsBtnClick();
    void WorkshopSettingsBtnClick();
    void WorkshopControlBtnClick();
    void ExitBtnClick();

    QPushButton* button(const QString& caption) const { return buttons_.value(caption); }
    QStringList buttonCaptions() const { return captions_; }
    // The value label of a summary caption ("Staff charges :" ...).
    QLabel* summaryValue(const QString& caption) const { return summary_.value(caption); }

    // Hidden when the hub is opened from the workstation edition.
    QPushButton* WorkshopSettingsBtn = nullptr;
    QPushButton* WorkshopControlBtn = nullptr;
    QLineEdit* BusNameEdit = nullptr;
    QLineEdit* CoyDescEdit = nullptr;
    QDateEdit* StartDatePicker = nullptr;
    QDateEdit* EndDatePicker = nullptr;
    QLabel* RangeLabel = nullptr;
    ui::DataGrid* CustomerGrid = nullptr;
    ui::DataGrid* JobGrid = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;

private:
    void buildLayout();
    bool openTables();
    void openCustomers();
    void setRangeText(const QString& lead);
    void setSummaryValue(const QString& caption, sys::Money value);

    std::unique_ptr<db::Query> customers_;
    std::unique_ptr<db::Query> jobs_;
    QHash<QString, QPushButton*> buttons_;
    QStringList captions_;
    QHash<QString, QLabel*> summary_;
    bool settingDates_ = false;
};

// The start date kept in ZRCCash.ini as "BegDate", in the short date format of this
// workstation (always with a four-digit year); `fallback` when the key is empty or not a date.
QDate readBeginDate(const QDate& fallback);
void writeBeginDate(const QDate& date);

} // namespace shell
