// TLoadpricesForm ("Import stock lists for:  "): the first load of a price list or stock file
// into a company's empty stock file. The user picks the file and its source, the supplier of the
// list and the source's options; "Load" runs the source's reader over the file in one
// transaction and says what it did. The stock hub opens it and reads bLoaded.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "platform/ui/DataForm.h"
#include "pricelists/PriceListSources.h"
#include "pricelists/RunScreen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ui {
class CodeChoice;
class NumberBox;
class RecordNavigator;
}

namespace pricelists {

struct RunOptions;

inline const QString kSelectMatchingSupplier = QStringLiteral("Please select a supplier code that matches the list source.");
inline const QString kSupplierNotFound = QStringLiteral("Cannot find this supplier code.");
inline const QString kStockLineNotFound = QStringLiteral("Stock line not found.");
inline const QString kLoadDidNotComplete = QStringLiteral("Stock list load did not complete. You may need to run update.");
inline const QString kBookLoadFailed = QStringLiteral("Stock list load failed. Make sure you have the correct list.");

class TLoadpricesForm : public ui::DataForm {
public:
    explicit TLoadpricesForm(QWidget* parent = nullptr);
    ~TLoadpricesForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    bool bFrmCash = false;  // no effect on the load
    // Read by the opener: a load completed while the form was open.
    bool bLoaded = false;

    bool isEditing() const override { return busy_; }
    void FormActivate() override;
    void FormClose() override;

    void SourceComboChange();
    void GetListBtnClick();
    void LoadBtnClick();
    void ExitBtnClick();
    void SupplierEditChange();
    void DivisionClick();
    void StockLineEditChange();
    void LinePickBtnClick();

    // The source the list shows now.
    Source currentSource() const;
    QString fileName() const { return fileName_; }

    QComboBox* SourceCombo = nullptr;
    QPushButton* GetListBtn = nullptr;
    QPushButton* LoadBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QLabel* FileLabel = nullptr;
    ui::CodeChoice* Supplier = nullptr;
    QCheckBox* GstCheck = nullptr;
    QCheckBox* DistributorCheck = nullptr;
    QGroupBox* MicoBox = nullptr;
    QGroupBox* DivisionGroup = nullptr;
    QRadioButton* ByLineRadio = nullptr;
    QRadioButton* EntireRadio = nullptr;
    QGroupBox* LineBox = nullptr;
    QLineEdit* LineEdit = nullptr;
    QToolButton* LinePickBtn = nullptr;
    QLabel* LineDescLabel = nullptr;
    QLabel* GroupDescLabel = nullptr;
    ui::RecordNavigator* GroupNavigator = nullptr;
    QGroupBox* MicoLinesGroup = nullptr;
    QRadioButton* MicoCreateRadio = nullptr;
    QRadioButton* MicoIgnoreRadio = nullptr;
    QGroupBox* CartersBox = nullptr;
    QRadioButton* CartersCreateRadio = nullptr;
    QRadioButton* CartersIgnoreRadio = nullptr;
    QGroupBox* ChainBox = nullptr;
    ui::NumberBox* MultiplierEdit = nullptr;
    QLabel* Counter1Label = nullptr;
    QLabel* Counter2Label = nullptr;
    QGroupBox* MyobBox = nullptr;
    QCheckBox* MyobCheck = nullptr;
    QGroupBox* ImportBox = nullptr;
    QCheckBox* LinesGroupsCheck = nullptr;

private:
    void buildLayout();
    RunOptions options() const;
    bool supplierConfirmed();
    void showGroup();
    void setBusy(bool busy);

    RunControls controls_;
    QString fileName_;
    bool books_ = false;
    bool busy_ = false;
    bool activated_ = false;
    QList<QPair<QString, QString>> groups_;  // the line's groups: code and description
    int group_ = -1;
};

} // namespace pricelists
