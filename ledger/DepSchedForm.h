// The depreciation schedule's choices: every asset of the company or one asset, every year or
// one financial year; previews or prints TAllAssetsReport.
#pragma once

#include <QString>

#include "platform/report/ReportDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace ledger {

inline const QString AssetNotFoundText = QStringLiteral("Cannot find this asset item.");
inline const QString AssetsReportStillRunningText = QStringLiteral("The assets report is still running.  Close it.");

// The company's assets, chosen by their key.
ui::CodeTable assetCodes();

class TDepSchedForm : public report::ReportDialog {
public:
    explicit TDepSchedForm(QWidget* parent = nullptr);

    QString sSelectedYear;
    QString sCode;

    QCheckBox* AssetCheck = nullptr;
    QGroupBox* AssetGroup = nullptr;
    ui::CodeChoice* Asset = nullptr;
    QLabel* PriceLabel = nullptr;
    QLabel* ValueLabel = nullptr;
    QGroupBox* YearGroup = nullptr;
    QRadioButton* AllYearsRadio = nullptr;
    QRadioButton* SelectedYearRadio = nullptr;
    QComboBox* YearList = nullptr;

    void AssetCheckClick();
    void CodeEditChange();
    void YearRadioClick();
    void YearListChange();

    report::Document build() override;

protected:
    void resetChoices() override;

private:
    bool yearsFilled_ = false;
};

} // namespace ledger
