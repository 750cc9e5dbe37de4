// TMaterialsPriceUpdateForm ("Update price lists from selected supplier for:  "): brings the
// prices of a company's stock items up to date from a newer copy of a price list or stock file,
// and, when asked, creates the items the file holds and the stock lacks. One transaction per
// run; it says what it changed.
#pragma once

#include <QString>

#include "platform/ui/DataForm.h"
#include "pricelists/PriceListSources.h"
#include "pricelists/RunScreen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace ui {
class CodeChoice;
class NumberBox;
}

namespace pricelists {

struct RunOptions;

inline const QString kSelectSupplier = QStringLiteral("Please select a supplier.");
inline const QString kUpdateCompleted = QStringLiteral("Price list update completed.");
inline const QString kUpdateFailed = QStringLiteral("Price list update failed. Make sure you have the correct list.");

class TMaterialsPriceUpdateForm : public ui::DataForm {
public:
    explicit TMaterialsPriceUpdateForm(QWidget* parent = nullptr);
    ~TMaterialsPriceUpdateForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    bool bFrmCash = false;  // no effect on the update

    bool isEditing() const override { return busy_; }
    void FormActivate() override;
    void FormClose() override;

    void SourceComboChange();
    void GetListBtnClick();
    void UpdateBtnClick();
    void ExitBtnClick();
    void CreateNewCheckClick();
    void SupplierEditChange();

    Source currentSource() const;
    QString fileName() const { return fileName_; }
    bool mayProceed() const { return mayProceed_; }

    QComboBox* SourceCombo = nullptr;
    QPushButton* GetListBtn = nullptr;
    QPushButton* UpdateBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QLabel* FileLabel = nullptr;
    QCheckBox* CreateNewCheck = nullptr;
    ui::CodeChoice* Supplier = nullptr;
    QCheckBox* GstCheck = nullptr;
    QGroupBox* ChainBox = nullptr;
    ui::NumberBox* MultiplierEdit = nullptr;
    QLabel* Counter1Label = nullptr;
    QLabel* Counter2Label = nullptr;
    QGroupBox* ImportBox = nullptr;
    QCheckBox* LinesGroupsCheck = nullptr;
    QCheckBox* UpdateLinesGroupsCheck = nullptr;
    QCheckBox* DistributorCheck = nullptr;
    QCheckBox* StockLevelsCheck = nullptr;
    QCheckBox* SupplierCodesCheck = nullptr;

private:
    void buildLayout();
    RunOptions options() const;
    void setBusy(bool busy);

    RunControls controls_;
    QString fileName_;
    bool books_ = false;
    bool busy_ = false;
    bool mayProceed_ = true;
    bool activated_ = false;
};

} // namespace pricelists
