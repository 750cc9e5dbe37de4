// TCrDrNotesListForm: every supplier credit and debit note of a company, with its supplier and
// charge, by supplier code.
//
// Use:
//     purchasing::TCrDrNotesListForm notes(this);
//     notes.iCoyCode = coy;
//     ui::showModal(notes);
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

namespace purchasing {

class TCrDrNotesListForm : public ui::DataForm {
public:
    explicit TCrDrNotesListForm(QWidget* parent = nullptr);
    ~TCrDrNotesListForm() override;

    int iCoyCode = 0;

    void FormActivate() override;
    void FormClose() override;
    void ExitBtnClick();

    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
    std::unique_ptr<db::Query> rows_;
};

} // namespace purchasing
