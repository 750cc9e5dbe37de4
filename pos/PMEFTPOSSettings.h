// TPMEFTPOSSettings: a company's EFTPOS settings (its row of QJGLOBAL): whether integrated EFTPOS
// is on, the provider, the merchant id or port, where the driver, configuration file, exchange
// folder or serial port is, and the EFTPOS receipt printer. Browse and edit modes; Save checks
// the entry first. "Find" picks the driver or configuration file, the serial port, or opens the
// IP terminal list, as the provider needs.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"
#include "pos/EftposSettings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {
class RecordMode;
}

namespace pos {

inline const QString SettingsRefusedText =
    QStringLiteral("Could not save system settings.  Is someone else editing system settings/company control?");
inline const QString SmartlinkMissingText =
    QStringLiteral("Smartlink PIPCAgent has not been installed.  Please contact Smartpay or your EFTPOS provider.");
inline const QString PosLinkMissingText =
    QStringLiteral("POSLink configuration not possible.  Contact Quillfen Systems for update.");

class TPMEFTPOSSettings : public ui::DataForm {
public:
    explicit TPMEFTPOSSettings(QWidget* parent = nullptr);
    ~TPMEFTPOSSettings() override;

    int iCoyCode = 0;
    bool bEditing = false;
    bool bAdding = false;       // the company has no row yet: Save inserts one
    QString sPrinterName;       // the printer last picked in the list

    QLabel* HintLabel = nullptr;
    QGroupBox* SettingsGroup = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLabel* ProvLabel = nullptr;
    QComboBox* ProviderList = nullptr;
    QLabel* MerchLabel = nullptr;
    QLineEdit* MerchantEdit = nullptr;
    QLabel* LocLabel = nullptr;
    QLineEdit* LocationEdit = nullptr;
    QPushButton* FindBtn = nullptr;
    QGroupBox* PrinterGroup = nullptr;
    QListWidget* PrinterList = nullptr;
    QLineEdit* PrinterNameEdit = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* SaveBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override;

    void LoadEftposSettings();
    void ApplyProviderLayout();
    void SaveEftposSettings();
    void SetEditMode();
    static bool IsSmartlinkAgentInstalled();

    void CheckBox1Click();
    void ProviderListChange();
    void PrinterListClick();
    void EditBtnClick();
    void CancelBtnClick();
    void SaveBtnClick();
    void ExitBtnClick();
    void FindBtnClick();

private:
    void showProviderControls(bool shown);
    void setFind(const QString& caption, int width, bool shown);

    std::unique_ptr<ui::RecordMode> mode_;
    bool activated_ = false;
    bool loading_ = false;
    bool saveAllowed_ = true;   // false while Smartlink is chosen without its agent
    QString storedProvider_;    // EFTPROV as stored, for a value the list does not hold
};

} // namespace pos
