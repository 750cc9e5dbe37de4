// The base of the two editors of the company control record (CBCNTRL): the boxes both show
// (name, description, address, e-mail, phone, fax, last invoice number, customer codes, sales
// tax, save on shutdown, logo), the Edit / Save / Cancel / Exit cycle with F3 to F5, the logo
// form, and reading and writing the fields both keep the same way. Each editor lays the boxes
// out with its own captions and adds its own.
#pragma once

#include <memory>

#include <QList>
#include <QString>

#include "platform/db/ShownRow.h"
#include "platform/ui/DataForm.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/ShownRecord.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace company {
struct CompanyControlEntry;
}

namespace db {
class Table;
}

namespace company {

class CompanyEditor : public ui::DataForm {
public:
    // `logoSlot`: which of the company's logo pictures the editor shows; `ownFields`: the fields
    // of the row the editor saves beside the shared ones, with its names for them.
    CompanyEditor(QWidget* parent, const QString& section, int logoSlot, const QList<db::ShownField>& ownFields);
    ~CompanyEditor() override;

    bool isEditing() const override { return bEditing; }
    void FormClose() override;

    void EditBtnClick();
    void CancelBtnClick();
    void ExitBtnClick();
    void LogoBtnClick();
    void AutoCodesClick();
    virtual void SaveBtnClick() = 0;
    virtual void LoadControls() = 0;

    bool bEditing = false;

    QLineEdit* BusNameEdit = nullptr;
    QLineEdit* CoyDescEdit = nullptr;
    QLineEdit* Address1Edit = nullptr;
    QLineEdit* Address2Edit = nullptr;
    QLineEdit* Address3Edit = nullptr;
    QLineEdit* SigNameEdit = nullptr;
    QLineEdit* PhoneEdit = nullptr;
    QLineEdit* FaxEdit = nullptr;
    QLineEdit* LastInvEdit = nullptr;
    QCheckBox* AutoCodesCheck = nullptr;
    QLabel* LastNumberLabel = nullptr;
    QLineEdit* LastNumberEdit = nullptr;
    QCheckBox* RecAutoCheck = nullptr;
    QCheckBox* RegisteredCheck = nullptr;
    QLineEdit* GstNumberEdit = nullptr;
    QLineEdit* GstPercentEdit = nullptr;
    QCheckBox* GstExclCheck = nullptr;
    QGroupBox* BasisGroup = nullptr;
    QRadioButton* PaymentRadio = nullptr;
    QRadioButton* HybridRadio = nullptr;
    QRadioButton* InvoiceRadio = nullptr;
    QSpinBox* GstPeriodSpin = nullptr;
    QLabel* LogoImage = nullptr;
    QPushButton* LogoBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

protected:
    // A line box that takes at most `length` characters.
    QLineEdit* lineEdit(int length);
    // The buttons' clicks, the function keys and what each mode enables; `inputs` are the boxes
    // typed into while editing. Called once the derived editor has made all its boxes.
    void setUpModes(const QList<QWidget*>& inputs);
    // Runs after every change between viewing and editing.
    virtual void modeChanged() {}
    void setBrowsing();
    void setEditing();

    // The company row, open on its code (nullptr when it could not be opened).
    db::Table* control() const;
    bool hasRecord() const;
    // Opens the control table of the data folder at its first row (throws db::Error).
    void openControlTable();
    void showLogo();

    // The fields both editors read and write alike.
    void loadSharedFields(const db::Table& t);
    // The shared boxes into `entry` (their text trimmed or as typed); throws
    // std::invalid_argument when the last customer number is not a number.
    void takeSharedFields(company::CompanyControlEntry& entry, bool trimmed) const;
    // Writes `entry` into the row shown, unless another workstation changed it since it was
    // shown, and re-reads it; a failure is said in the editors' words. True when saved.
    bool saveControl(const company::CompanyControlEntry& entry);
    void showCodeNumberBoxes();

    bool loading_ = false;

private:
    std::unique_ptr<db::Table> ControlTable;
    std::unique_ptr<ui::RecordMode> mode_;
    ui::ShownRecord shown_;
    int logoSlot_ = 1;
};

} // namespace company
