// TAddEditSuppForm: the suppliers of one company, one at a time: added, edited, found by code or
// name, stepped through and deleted (the rules are purchasing/Payables.h's).
//
// Use:
//     purchasing::TAddEditSuppForm suppliers(this);
//     suppliers.iCoyCode = coy;
//     suppliers.sSuppCoy = key;          // the supplier shown first; empty: the first supplier
//     ui::showModal(suppliers);
//     if (suppliers.bUpDated) ...        // a supplier was saved: read the list again
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"
#include "platform/ui/ShownRecord.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class RecordMode;
class RecordNavigator;
}

namespace purchasing {

class TAddEditSuppForm : public ui::DataForm {
public:
    explicit TAddEditSuppForm(QWidget* parent = nullptr);
    ~TAddEditSuppForm() override;

    int iCoyCode = 0;
    QString sSuppCoy;
    bool bUpDated = false;
    bool bValidSupp = false;

    bool bBrowsing() const;
    bool bAdding() const;
    bool bEditing() const;

    void FormActivate() override;
    void FormClose() override;
    bool FormCloseQuery() override;
    bool isEditing() const override;

    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void ExitBtnClick();
    void SuppCodeEditChange();
    void SearchCodeEditChange();
    void SearchNameEditChange();
    void moveSupplier(int step);  // the navigator's steps (ui::RecordNavigator::Steps)

    // The supplier shown (0 when the company has none).
    qint64 currentId() const { return current_; }

    QLineEdit* SuppCodeEdit = nullptr;
    QLineEdit* FirstNameEdit = nullptr;
    QLineEdit* InitialEdit = nullptr;
    QLineEdit* LastNameEdit = nullptr;
    QLineEdit* BusNameEdit = nullptr;
    QCheckBox* GstRegCheck = nullptr;
    QLineEdit* PhoneEdit = nullptr;
    QLineEdit* MobileEdit = nullptr;
    QLineEdit* FaxEdit = nullptr;
    QLineEdit* EmailEdit = nullptr;
    QLineEdit* PhyAddr1Edit = nullptr;
    QLineEdit* PhyAddr2Edit = nullptr;
    QLineEdit* PhyAddr3Edit = nullptr;
    QLineEdit* PostAddr1Edit = nullptr;
    QLineEdit* PostAddr2Edit = nullptr;
    QLineEdit* PostAddr3Edit = nullptr;
    QLineEdit* PostCodeEdit = nullptr;
    QPlainTextEdit* NotesMemo = nullptr;
    QLineEdit* BankAcctEdit = nullptr;
    QGroupBox* SearchGroup = nullptr;
    QLineEdit* SearchCodeEdit = nullptr;
    QLineEdit* SearchNameEdit = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showSupplier(qint64 id);
    // The boxes filled from supplier `id`, which becomes the one shown when it is on file.
    void fillBoxes(qint64 id);
    void clearBoxes();
    void search(const QString& field, const QString& text);

    std::unique_ptr<ui::RecordMode> mode_;
    qint64 current_ = 0;
    bool bTablesOpen = false;
    // The stored supplier shown, compared with the supplier as stored when an edit is saved.
    ui::ShownRecord shown_{QStringLiteral("supplier"), QStringLiteral("CBSUPP"),
                           {{QStringLiteral("CONFNAME"), QStringLiteral("Contact first name")},
                            {QStringLiteral("CONINITIAL"), QStringLiteral("Contact initial")},
                            {QStringLiteral("CONLNAME"), QStringLiteral("Contact last name")},
                            {QStringLiteral("BUSNAME"), QStringLiteral("Company name")},
                            {QStringLiteral("PHONENO"), QStringLiteral("Phone")},
                            {QStringLiteral("MOBNO"), QStringLiteral("Mobile")},
                            {QStringLiteral("FAXNO"), QStringLiteral("Fax")},
                            {QStringLiteral("EMAIL"), QStringLiteral("E-mail")},
                            {QStringLiteral("PHY_ADDR1"), QStringLiteral("Physical address")},
                            {QStringLiteral("PHY_ADDR2"), QStringLiteral("Physical address, line 2")},
                            {QStringLiteral("PHY_ADDR3"), QStringLiteral("Physical address, line 3")},
                            {QStringLiteral("POST_ADDR1"), QStringLiteral("Postal address")},
                            {QStringLiteral("POST_ADDR2"), QStringLiteral("Postal address, line 2")},
                            {QStringLiteral("POST_ADDR3"), QStringLiteral("Postal address, line 3")},
                            {QStringLiteral("POSTCODE"), QStringLiteral("Postal code")},
                            {QStringLiteral("BANKACCT"), QStringLiteral("Bank account")},
                            {QStringLiteral("DESCR"), QStringLiteral("Notes")},
                            {QStringLiteral("GSTREG"), QStringLiteral("GST registered")}}};
};

} // namespace purchasing
