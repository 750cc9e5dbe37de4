// The depreciation control record of a company: its financial year, the year to be depreciated
// next and the capital purchase and sale accounts; from here the register is filled from the
// year's capital purchases and the yearly depreciation is run.
#pragma once

#include <memory>

#include <QString>

#include "ledger/Depreciation.h"
#include "platform/ui/DataForm.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace ui {
class RecordMode;
}

namespace ledger {

inline const QString CouldNotSaveControlText = QStringLiteral("Could not save depreciation control record.  Try again.");
inline const QString LoadedText = QStringLiteral("items successfully loaded. Enter depreciation rates next.");
inline const QString NothingToLoadText = QStringLiteral("No capital items to load from journal transactions.");
inline const QString CouldNotLoadText =
    QStringLiteral("Could not load the capital items.  Nothing was added to the asset register; try again.");
inline const QString NoRatesText = QStringLiteral("Some assets do not have depreciation rates set.");
inline const QString RunCompletedText = QStringLiteral("Depreciation run completed.");
inline const QString RunNotCompletedText =
    QStringLiteral("Depreciation run did not complete.  Please check the schedule report.");
inline const QString NoAccountText = QStringLiteral("Cannot find this account!");
// The question before a run of a year that has not ended: "The 2027/2028 year ends on
// 31/03/2028 and has not ended yet. ..."
QString yearNotEndedQuestion(const FinancialYear& year);

class TDepreciation_Control_Form : public ui::DataForm {
public:
    explicit TDepreciation_Control_Form(QWidget* parent = nullptr);  // FormCreate
    ~TDepreciation_Control_Form() override;

    int iCoyCode = 0;

    void FormActivate() override;
    bool isEditing() const override;

    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void LoadBtnClick();
    void RunBtnClick();
    void MaintainBtnClick();
    void ReportsBtnClick();
    void PurchListBtnClick();
    void SaleListBtnClick();
    void FirstMonthChange();
    void PurchEditChange();
    void SaleEditChange();

    QGroupBox* SetupGroup = nullptr;
    QLineEdit* DescEdit = nullptr;
    QLineEdit* PurchEdit = nullptr;
    QToolButton* PurchListBtn = nullptr;
    QLabel* PurchLabel = nullptr;
    QLineEdit* SaleEdit = nullptr;
    QToolButton* SaleListBtn = nullptr;
    QLabel* SaleLabel = nullptr;
    QSpinBox* FirstDaySpin = nullptr;
    QSpinBox* FirstMonthSpin = nullptr;
    QSpinBox* LastDaySpin = nullptr;
    QSpinBox* LastMonthSpin = nullptr;
    QComboBox* YearCombo = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* LoadBtn = nullptr;
    QPushButton* RunBtn = nullptr;
    QPushButton* MaintainBtn = nullptr;
    QPushButton* ReportsBtn = nullptr;

    bool bNew = false;
    bool bEditing = false;
    bool bValidEntry = false;
    bool bGSTEnabled = false;
    sys::Percent dGSTPercent;
    QString sDepCode;
    QString sDepLink;
    QString sLinkCode;
    QDate dtBegDate;
    QDate dtEndDate;

private:
    void showRecord();      // step 2
    void readYearDates();   // step 3
    void lookUpAccount(QLineEdit* box, QLabel* label, bool purchase);
    void pickAccount(QLineEdit* box, const QString& tranType);
    QString storedDepCode();

    std::unique_ptr<ui::RecordMode> mode_;
    QString busName_;
    bool hasRecord_ = false;
};

} // namespace ledger
