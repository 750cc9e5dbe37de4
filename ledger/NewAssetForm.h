// Entry of an asset bought before the current financial year that has no purchase line in the
// cash journal: saving adds it to the register with the depreciation of every year since its
// purchase. The opener sets `iCoyCode` and shows it modally.
#pragma once

#include <QDate>
#include <QString>

#include "ledger/MethodBox.h"
#include "platform/ui/DataForm.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ui {
class NumberBox;
}

namespace ledger {

class TNewAssetForm : public ui::DataForm {
public:
    explicit TNewAssetForm(QWidget* parent = nullptr);  // FormCreate

    int iCoyCode = 0;
    QDate dtBegDate;
    QString sSrchCode;

    void FormActivate() override;
    void SaveBtnClick();
    void CancelBtnClick();
    void ChequeEditChange();
    void PriceEditExit();
    void InvCheckClick();
    void InvEditChange();
    void InvListBtnClick();

    QGroupBox* AssetGroup = nullptr;
    QLineEdit* DescEdit = nullptr;
    ui::NumberBox* PriceEdit = nullptr;
    QDateEdit* PurchaseDate = nullptr;
    QRadioButton* StraightLineRadio = nullptr;
    QRadioButton* DimValueRadio = nullptr;
    ui::NumberBox* RateEdit = nullptr;
    ui::NumberBox* DomesticEdit = nullptr;
    QLineEdit* ChequeEdit = nullptr;
    QLabel* ChequeLabel = nullptr;
    QCheckBox* InvCheck = nullptr;
    QLabel* InvCaption = nullptr;
    QLineEdit* InvEdit = nullptr;
    QToolButton* InvListBtn = nullptr;
    QLabel* InvDescLabel = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    MethodBox method_;
    bool hasControlRecord_ = false;
};

} // namespace ledger
