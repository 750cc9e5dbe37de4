// TYUXQuickEntryForm: quick entry of a job card's labour, stock and plant charges. The form
// selects a card (by job number or job bar code), shows its three ledgers on tabs with their
// billed and unbilled totals, and adds, edits and deletes unbilled entries.
#pragma once

#include <memory>

#include <QDate>
#include <QString>

#include "jobs/QuickEntryPosting.h"
#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace db {
class Connection;
class Query;
}

namespace ui {
class DataGrid;
class RecordMode;
class NumberBox;
class CodeBox;
}

namespace jobs {

struct TEmployeeRec {
    QString EmpCode;
    double ChargeRate = 0;
    double CostRate = 0;
    sys::Money CostAmount;
    sys::Money ChargeAmount;
};

class TYUXQuickEntryForm : public ui::DataForm {
public:
    enum Tab { StaffTab = 0, StockTab = 1, PlantTab = 2 };

    explicit TYUXQuickEntryForm(QWidget* parent = nullptr);
    ~TYUXQuickEntryForm() override;

    // Set by the opener.
    int iCoyCode = 0;

    // State of the selected card and the entry.
    QString sCliCode;
    QString sLinkCode;
    bool bBrowsing = true;
    bool bAdding = false;
    bool bEditing = false;
    bool bTablesOpen = false;
    bool bTSBilled = false;
    bool bMatBilled = false;
    bool bPltBilled = false;
    bool bValidCode = false;
    bool bGSTEnabled = false;
    sys::Percent dGSTPercent;
    bool bCustClosed = false;
    bool bCardClosed = false;
    TEmployeeRec EmpRec;
    sys::Money dMatCost;
    bool bHasPackage = false;
    double dOldItemCnt = 0;
    double dPltCost = 0;
    sys::Money CurrentTSCost;

    // Selected job group.
    QGroupBox* JobGroup = nullptr;
    QLineEdit* CardEdit = nullptr;
    QPushButton* CardPickBtn = nullptr;
    QLabel* CardDescLabel = nullptr;
    QLabel* CardStateLabel = nullptr;
    QLabel* JobInactiveLegend = nullptr;
    QLabel* StaffBilledLabel = nullptr;
    QLabel* StaffToBillLabel = nullptr;
    QLabel* StockBilledLabel = nullptr;
    QLabel* StockToBillLabel = nullptr;
    QLabel* PlantBilledLabel = nullptr;
    QLabel* PlantToBillLabel = nullptr;
    QLabel* TotalChargeableLabel = nullptr;
    QLabel* UnitsInfoLabel = nullptr;
    QLabel* SaveHintLabel = nullptr;    // what an entry still needs before "Save F4"

    QTabWidget* PageControl = nullptr;
    ui::DataGrid* StaffGrid = nullptr;
    ui::DataGrid* StockGrid = nullptr;
    ui::DataGrid* PlantGrid = nullptr;
    QGroupBox* StaffPanel = nullptr;
    QGroupBox* StockPanel = nullptr;
    QGroupBox* PlantPanel = nullptr;

    // Staff entry.
    ui::CodeBox* EmpCodeEdit = nullptr;
    QPushButton* EmpPickBtn = nullptr;
    QLabel* EmpNameLabel = nullptr;
    ui::CodeBox* ActivityEdit = nullptr;
    QPushButton* ActivityPickBtn = nullptr;
    QLabel* ActivityLabel = nullptr;
    QDateEdit* StaffDateEdit = nullptr;
    QComboBox* RateCombo = nullptr;
    ui::NumberBox* UnitsEdit = nullptr;
    QLineEdit* StaffDescEdit = nullptr;
    QLabel* StaffBilledStatus = nullptr;

    // Stock entry.
    QLineEdit* MatCodeEdit = nullptr;
    QPushButton* MatPickBtn = nullptr;
    QLabel* MatDescLabel = nullptr;
    QLabel* RetailLabel = nullptr;
    QLabel* BuyLabel = nullptr;
    QLabel* TradeLabel = nullptr;
    QDateEdit* MatDateEdit = nullptr;
    ui::NumberBox* DiscountEdit = nullptr;
    // The captions that say whether a price or a charge holds GST, by the company's settings.
    QGroupBox* CalcGroup = nullptr;
    QLabel* UnitPriceTitle = nullptr;
    QLabel* MatChargeTitle = nullptr;
    QRadioButton* RetailRadio = nullptr;
    QRadioButton* BuyRadio = nullptr;
    QRadioButton* TradeRadio = nullptr;
    QRadioButton* ManualRadio = nullptr;
    ui::NumberBox* UnitPriceEdit = nullptr;
    ui::NumberBox* MarkupEdit = nullptr;
    ui::NumberBox* QuantityEdit = nullptr;
    ui::NumberBox* MatChargeEdit = nullptr;
    QLabel* StockBilledStatus = nullptr;

    // Plant entry.
    QLineEdit* PltCodeEdit = nullptr;
    QPushButton* PltPickBtn = nullptr;
    QLabel* PltDescLabel = nullptr;
    QDateEdit* PltDateEdit = nullptr;
    ui::CodeBox* PltActivityEdit = nullptr;
    QPushButton* PltActivityPickBtn = nullptr;
    QLabel* PltActivityLabel = nullptr;
    QLineEdit* PltDescEdit = nullptr;
    ui::NumberBox* PltUnitsEdit = nullptr;
    ui::NumberBox* PltChargeEdit = nullptr;
    QLabel* ChargeRateLabel = nullptr;
    QLabel* CostRateLabel = nullptr;
    QLabel* PlantBilledStatus = nullptr;

    QPushButton* ExitBtn = nullptr;
    QPushButton* WIPBtn = nullptr;
    QPushButton* BillBtn = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    bool FormCloseQuery() override { return true; }

    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void ExitBtnClick();
    void WIPBtnClick();
    void BillBtnClick();
    void CardPickBtnClick();
    void EmpPickBtnClick();
    void ActivityPickBtnClick();
    void MatPickBtnClick();
    void PltPickBtnClick();
    void PltActivityPickBtnClick();
    void CardEditChange();
    void CalcTypeClick();
    void QuantityEditChange();
    void PltUnitsEditChange();

    // A function key as the form catches it; true when it acted.
    bool FormKeyDown(int key);

    // The job card navigator and the rows of the visible tab.
    void moveCard(int step);  // -2 first, -1 prior, 1 next, 2 last
    void setTab(Tab tab);
    Tab currentTab() const;
    void moveToRow(int row);  // in the visible tab's grid
    int rowCount() const;
    int currentRow() const;

    // The card entries are charged to (valid while a card is selected).
    const JobCardKey& selectedCard() const { return card_; }
    bool cardSelected() const { return cardFound_; }
    JobLedgerTotals totals() const { return totals_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildStaffTab();
    QWidget* buildStockTab();
    QWidget* buildPlantTab();
    ui::DataGrid* gridOf(Tab tab) const;
    QGroupBox* panelOf(Tab tab) const;
    void openLedgers();
    void refreshTotals();
    void setButtons();
    void layoutPanels();
    void showCurrentRow();
    void clearEntry(Tab tab);
    bool currentRowBilled() const;
    qint64 currentEntryId() const;

    void showStaffRow();
    void showStockRow();
    void showPlantRow();
    void empCodeChange();
    void activityChange();
    void matCodeChange();
    void pltCodeChange();
    void pltActivityChange();
    void computeStockCharge();
    void computePlantCharge();
    void setUnitPriceByType();
    QString calcType() const;
    void updateValid();
    void showSaveHint();
    bool saveStaff();
    bool saveStock();
    bool savePlant();

    std::unique_ptr<ui::RecordMode> mode_;
    std::unique_ptr<db::Query> staffRows_;
    std::unique_ptr<db::Query> stockRows_;
    std::unique_ptr<db::Query> plantRows_;
    JobCardKey card_;
    QString cardDesc_;
    bool cardFound_ = false;
    JobLedgerTotals totals_;
    bool showing_ = false;  // entry fields are being filled from a row
    bool empValid_ = false;
    bool activityValid_ = false;
    bool matValid_ = false;
    bool pltValid_ = false;
    bool pltActivityValid_ = false;
    sys::Money retail_, trade_;
    double buy_ = 0, chargeRate_ = 0;
    QButtonGroup* calcGroup_ = nullptr;
};

} // namespace jobs
