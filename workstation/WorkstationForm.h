// The workstation edition's control panel: the counter and workshop screens of the main program
// for the first company, the EFTPOS start of day once per run, and the backup offer on closing.
// Several copies run at once beside the main program.
#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QPoint>
#include <QString>

#include "platform/ui/DataForm.h"
#include "shell/PanelStart.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace workstation {

inline const QString NotSetUpText =
    QStringLiteral("Gearwell set up is not complete. This must be done from Back Office.");

// The panel's state (iCoyCode, bTablesOpen, the EFTPOS flags, startupFailed()) is the one both
// programs' panels keep (shell::PanelStart).
class TWorkstationForm : public ui::DataForm, public shell::PanelStart {
public:
    explicit TWorkstationForm(QWidget* parent = nullptr);  // FormCreate
    ~TWorkstationForm() override;

    // The panel opens a title bar's height down and to the right of the placement it shares
    // with the main program's panel, so that the one does not lie exactly over the other.
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    bool OpenTables();  // false when a table could not be opened (the panel closes)
    bool LoadPanel();   // false when the control record could not be read (the panel has said why)

    void BookingsBtnClick();
    void MaintainJobsBtnClick();
    void JobQuotesBtnClick();
    void LedgerEntriesBtnClick();
    void GearwellBtnClick();
    void ShutdownBtnClick();
    void JobsProgressBtnClick();
    void StockManagementBtnClick();
    void SupplierOperationsBtnClick();
    void CustomerItemsBtnClick();
    void ActionsCenterBtnClick();
    void JobsControlBtnClick();
    void EFTPOSPaymentsBtnClick();
    void CustomerInvoicesBtnClick();
    void InvoicePaymentsBtnClick();
    void CustomerOperationsBtnClick();

    QPushButton* BookingsBtn = nullptr;
    QPushButton* MaintainJobsBtn = nullptr;
    QPushButton* JobQuotesBtn = nullptr;
    QPushButton* LedgerEntriesBtn = nullptr;
    QPushButton* GearwellBtn = nullptr;
    QPushButton* ShutdownBtn = nullptr;
    QPushButton* JobsProgressBtn = nullptr;
    QPushButton* StockManagementBtn = nullptr;
    QPushButton* SupplierOperationsBtn = nullptr;
    QPushButton* CustomerItemsBtn = nullptr;
    QPushButton* ActionsCenterBtn = nullptr;
    QPushButton* JobsControlBtn = nullptr;
    QPushButton* EFTPOSPaymentsBtn = nullptr;
    QPushButton* CustomerInvoicesBtn = nullptr;
    QPushButton* InvoicePaymentsBtn = nullptr;
    QPushButton* CustomerOperationsBtn = nullptr;
    QPushButton* button(const QString& caption) const;  // nullptr when no button has it

    QLineEdit* BusNameEdit = nullptr;
    QLineEdit* CoyDescEdit = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;

private:
    void buildLayout();
    QList<QPushButton*> buttons_;
    bool eftposDecided_ = false;  // the start form ran (or was not due) for this run
    bool closing_ = false;
    // The shared placement's corner (client area) and where this panel stood once shown: the
    // placement written on closing is the shared one, moved as far as the user moved the panel.
    std::optional<QPoint> sharedPlace_;
    std::optional<QPoint> shownAt_;
};

} // namespace workstation
