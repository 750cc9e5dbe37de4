// TStockConfigForm ("Maintain stock configuration for :  "): the company's stock settings (key,
// description, last bar code, last stock order number, last sales slip, book mode) and the
// business's customer numbers at its suppliers, which the supplier order print shows.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class NumberBox;
class RecordMode;
}

namespace stock {

class TStockConfigForm : public ui::DataForm {
public:
    explicit TStockConfigForm(QWidget* parent = nullptr);
    ~TStockConfigForm() override;

    int iCoyCode = 0;
    bool bBrowsing = true;
    bool bEditing = false;   // a box is being edited (settings or a customer number)
    bool bAdding = false;    // the row being edited is new

    enum class Mode { Browsing, EditingSettings, EditingCustomer };
    Mode mode() const { return mode_; }
    bool isEditing() const override { return mode_ != Mode::Browsing; }

    void FormActivate() override;
    void FormClose() override;
    // Settings box
    void EditBtnClick();
    void CancelBtnClick();
    void SaveBtnClick();
    void DeleteBtnClick();
    // Customer-number box
    void CustEditBtnClick();
    void CustAddBtnClick();
    void CustCancelBtnClick();
    void CustSaveBtnClick();
    void CustDeleteBtnClick();
    void SuppEditChange();
    void SuppPickBtnClick();
    void moveCustomer(int step);  // -2 first, -1 prior, 1 next, 2 last
    int customerRowCount() const;
    void ExitBtnClick();

    QGroupBox* SettingsBox = nullptr;
    QLineEdit* KeyEdit = nullptr;        // "Unique code :"
    QLineEdit* DescEdit = nullptr;       // "Description :"
    QLineEdit* LastBarEdit = nullptr;    // "Last bar code: "
    ui::NumberBox* LastOrderEdit = nullptr;  // "Last Stock Order :"
    ui::NumberBox* LastSlipEdit = nullptr;   // "Last Sales Slip No. :"
    QCheckBox* BookCheck = nullptr;      // "Use book labels"
    QPushButton* ExitBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QGroupBox* CustomerBox = nullptr;
    QLineEdit* SuppEdit = nullptr;       // "For Supplier :"
    QToolButton* SuppPickBtn = nullptr;
    QLabel* SuppNameLabel = nullptr;
    QLineEdit* CustNumEdit = nullptr;    // "Number :"
    QWidget* CustNavigator = nullptr;
    QPushButton* CustEditBtn = nullptr;
    QPushButton* CustAddBtn = nullptr;
    QPushButton* CustCancelBtn = nullptr;
    QPushButton* CustSaveBtn = nullptr;
    QPushButton* CustDeleteBtn = nullptr;

private:
    void setMode(Mode mode, bool adding = false);
    void loadSettings();
    void openCustomers(int keepRow);
    void loadCustomer();

    std::unique_ptr<db::Query> customers_;
    std::unique_ptr<ui::RecordMode> settingsMode_;
    std::unique_ptr<ui::RecordMode> customerMode_;
    QString busName_;
    Mode mode_ = Mode::Browsing;
    int customerRow_ = 0;
    bool activated_ = false;
};

} // namespace stock
