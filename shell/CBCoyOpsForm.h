// The control panel of the main program: on activation it upgrades the table columns, checks
// that the company is set up, opens the company control record and the point-of-sale settings,
// and starts EFTPOS; its buttons open every area for the first company; closing it offers the
// full backup and keeps its window placement.
#pragma once

#include <memory>

#include <QHash>
#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;

namespace db {
class Connection;
class Table;
}

namespace shell {

inline const QString SetupIncompleteText = QStringLiteral("Gearwell set up is not complete.");

// Whether the company of the first control row is set up: any business name but exactly "Name".
bool companyIsSetUp(const QString& busName);

class TCBCoyOpsForm : public ui::Form {
public:
    explicit TCBCoyOpsForm(QWidget* parent = nullptr);  // FormCreate
    ~TCBCoyOpsForm() override;

    int iCoyCode = 0;
    int iAccessLevel = 1;
    bool bTablesOpen = false;
    bool bArchive = false;
    bool bDefActSet = false;
    bool bEFTPOSActive = false;
    int iEFTPOSId = 0;
    bool bEFTPOSOn = false;

    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;

    // Start-up steps
    bool OpenTables();     // step A; false when a table could not be opened (the panel closes)
    void RefreshPanel();   // step B

    // Buttons
    void EFTPOSPaymentsBtnClick();
    void GearwellBtnClick();
    void MaintainJobsBtnClick();
    void JobQuotesBtnClick();
    void LedgerEntriesBtnClick();
    void JobsControlBtnClick();
    void BookingsBtnClick();
    void ActionsCenterBtnClick();
    void CustomerItemsBtnClick();
    void SystemSettingsBtnClick();
    void ShutdownBtnClick();

    // The panel's button with `caption` (nullptr when there is none).
    QPushButton* button(const QString& caption) const;
    QStringList buttonCaptions() const;

    QLineEdit* BusNameEdit = nullptr;
    QLineEdit* CoyDescEdit = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;

    db::Connection* connection() const { return connection_.get(); }

private:
    void buildLayout();
    void refreshFromRecord();
    bool openConnection();
    void closeConnection();
    void startUp();
    bool runWizard();
    void startEftpos();

    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Table> ControlTable;
    std::unique_ptr<db::Table> PosSettingsTable;
    QHash<QString, QPushButton*> buttons_;
    QStringList captions_;
    bool activating_ = false;
};

} // namespace shell
