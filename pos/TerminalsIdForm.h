// TTerminalsIdForm: the list of IP-connected EFTPOS terminals, where terminals are added and
// deleted. The opener (the EFTPOS settings' Find for POSLink) sets iCoyCode and shows it
// modally; nothing is read back.
#pragma once

#include <memory>

#include "platform/ui/DataForm.h"

class QPushButton;

namespace db {
class Query;
}

namespace ui {
class DataGrid;
}

namespace pos {

class TTerminalsIdForm : public ui::DataForm {
public:
    explicit TTerminalsIdForm(QWidget* parent = nullptr);
    ~TTerminalsIdForm() override;

    int iCoyCode = 0;
    bool bUpdate = false;  // the table has been opened

    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* NewBtn = nullptr;     // "New terminal"
    QPushButton* DeleteBtn = nullptr;  // "Delete terminal"
    QPushButton* ExitBtn = nullptr;    // "Exit"

    void FormActivate() override;
    void FormClose() override;
    void NewBtnClick();
    void DeleteBtnClick();

    void reload();

private:
    std::unique_ptr<db::Query> terminals_;
};

} // namespace pos
