// Maintenance of a company's booking reasons (the services a booking, a job card or a service
// item names as its reason), with function keys.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class DataGrid;
class RecordMode;
}

namespace jobs {

class TPOSServiceForm : public ui::DataForm {
public:
    explicit TPOSServiceForm(QWidget* parent = nullptr);
    ~TPOSServiceForm() override;

    int iCoyCode = 0;
    bool bBrowsing = true;
    bool bAdding = false;
    bool bEditing = false;

    ui::DataGrid* DBGrid1 = nullptr;
    QGroupBox* EntryPanel = nullptr;
    QLineEdit* CodeEdit = nullptr;
    QLineEdit* DescEdit = nullptr;
    QCheckBox* HasMenuCheckBox = nullptr;
    QPushButton* BackButton = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* EditButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* DeleteButton = nullptr;

    void FormShow() override;
    void FormClose() override;
    bool isEditing() const override { return !bBrowsing; }
    // A key clicks its button, only while that button is enabled; F4 also saves a new reason
    // before its code box is left (the save checks the code itself).
    void FormKeyDown(int key);
    void AddButtonClick();
    void EditButtonClick();
    void SaveButtonClick();
    void CancelButtonClick();
    void DeleteButtonClick();
    void BackButtonClick();
    void CodeEditExit();

    int rowCount() const;
    int currentRow() const;
    void moveTo(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void readReasons(const QString& currentCode);
    void showReason();
    void setMode(bool browsing, bool adding, bool editing);
    void deleteCurrent();
    bool codeListed(const QString& code) const;

    std::unique_ptr<db::Query> reasons_;
    std::unique_ptr<ui::RecordMode> mode_;
    // A new code has passed the check on leaving the code box.
    bool codeAccepted_ = false;
};

} // namespace jobs
